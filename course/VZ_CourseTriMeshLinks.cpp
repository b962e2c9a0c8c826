/*
 * Answers the mesh code's questions about lines and templates by casting the entity or key it is
 * handed back to the course's own types. An entity of the wrong type, or null, gets a neutral
 * answer instead of an error. Line order is a snapshot taken at construction, while lines,
 * templates and the water manager are looked up afresh on each call. An object of this class
 * should therefore not outlive a change to the course's line list.
 */
#include "course/VZ_CourseTriMeshLinks.h"

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Line.h"
#include "features/VZ_WaterLine.h"
#include "foundation/VZ_EntityRegistry.h"

namespace VZR {
namespace {
const VZ_Line* AsLine(const VZ_Entity* pxEntity)
{
    return dynamic_cast<const VZ_Line*>(pxEntity);
}

// Null when no library is registered, so callers that fall back on this can still return a null
// key.
VZ_GolfTemplate* DefaultTemplate()
{
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    return pxLibrary ? pxLibrary->GetDefault() : nullptr;
}
}  // namespace

VZ_CourseTriMeshLinks::VZ_CourseTriMeshLinks(VZ_Course2& xCourse) : m_xCourse(xCourse)
{
    const std::vector<VZ_Line*>& xLines = xCourse.GetLines();
    // The pointer serves as a key and is not followed later. Should a line be listed twice,
    // emplace keeps its first position.
    for (size_t i = 0; i < xLines.size(); ++i) m_xOrder.emplace(xLines[i], static_cast<int>(i));
}

// Both outputs are written in every case: an entity that is not a line gets scale 1 and rotation
// 0.
void VZ_CourseTriMeshLinks::GetLineTexturing(const VZ_Entity* pxLine, float& fScale, float& fRotation) const
{
    const VZ_Line* pxAsLine = AsLine(pxLine);
    fScale = pxAsLine ? pxAsLine->m_fTextureScale : 1.0f;
    fRotation = pxAsLine ? pxAsLine->m_fTextureRotation : 0.0f;
}

// While a course file is read, the meshes come before the lines' links and templates are
// resolved: a link not made yet is found by the identifier the line stored.
VZ_Entity* VZ_CourseTriMeshLinks::GetBlendSource(const VZ_Entity* pxBlendLine) const
{
    const VZ_Line* pxAsLine = AsLine(pxBlendLine);
    if (!pxAsLine) return nullptr;
    // A made link wins. With neither a link nor a stored identifier this returns null, which
    // spares the registry a search for a null identifier.
    if (pxAsLine->GetBlendSource() || pxAsLine->GetBlendSourceID().IsNull()) return pxAsLine->GetBlendSource();
    return VZ_EntityRegistry::FindByID(m_xCourse.GetRegistry(), pxAsLine->GetBlendSourceID());
}

// Tries three sources in turn: the template the line already points at, the one in the library
// under the line's stored identifier, then the default. A template that is not a VZ_GolfTemplate
// counts as not found and falls through to the identifier.
VZ_TemplateKey VZ_CourseTriMeshLinks::GetLineTemplate(const VZ_Entity* pxLine) const
{
    const VZ_Line* pxAsLine = AsLine(pxLine);
    const auto* pxTemplate = pxAsLine ? dynamic_cast<const VZ_GolfTemplate*>(pxAsLine->GetTemplate()) : nullptr;
    if (!pxTemplate && pxAsLine && !pxAsLine->GetTemplateID().IsNull())
        if (VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get())
            pxTemplate = pxLibrary->FindLoadedByID(pxAsLine->GetTemplateID());
    return pxTemplate ? pxTemplate : DefaultTemplate();
}

int VZ_CourseTriMeshLinks::GetLineOrder(const VZ_Entity* pxLine) const
{
    // Also the answer for a line added to the course after this object was built.
    const auto it = m_xOrder.find(pxLine);
    return it == m_xOrder.end() ? kNotListed : it->second;
}

void VZ_CourseTriMeshLinks::AddWaterTriangle(const VZ_Entity* pxLine, const VZ_Vector3& a, const VZ_Vector3& b,
                                             const VZ_Vector3& c)
{
    VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get();
    if (!pxWater) return;
    const auto* pxWaterLine = dynamic_cast<const VZ_WaterLine*>(pxLine);
    const DWORD dwColour = pxWaterLine ? pxWaterLine->m_dwWaterColour : 0xff000309;
    // Six floats a corner: the position, then (0, 1, 0), straight up, whatever the slope of the
    // triangle.
    const float af[3][6] = {
        {a.x, a.y, a.z, 0.0f, 1.0f, 0.0f}, {b.x, b.y, b.z, 0.0f, 1.0f, 0.0f}, {c.x, c.y, c.z, 0.0f, 1.0f, 0.0f}};
    pxWater->AddTriangle(dwColour, af[0], af[1], af[2]);
}

VZ_TemplateKey VZ_CourseTriMeshLinks::FindTemplate(const VZ_UniqueID& xID)
{
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    VZ_GolfTemplate* pxFound = pxLibrary ? pxLibrary->FindByID(xID) : nullptr;
    return pxFound ? pxFound : DefaultTemplate();
}

const VZ_UniqueID& VZ_CourseTriMeshLinks::GetTemplateID(VZ_TemplateKey pTemplate) const
{
    // Static because the method returns a reference, which must stay valid after the call when the
    // key is null.
    static const VZ_UniqueID s_xNone{};
    return pTemplate ? static_cast<const VZ_GolfTemplate*>(pTemplate)->GetID() : s_xNone;
}

VZ_Entity* VZ_CourseTriMeshLinks::FindLine(const VZ_UniqueID& xID)
{
    // The entity's type is not checked here; the methods above that take a line do that
    // themselves.
    return VZ_EntityRegistry::FindByID(m_xCourse.GetRegistry(), xID);
}

VZ_Texture* VZ_CourseTriMeshLinks::GetTemplateTexture(VZ_TemplateKey pTemplate)
{
    if (!pTemplate) return nullptr;
    // The library owns its templates; the key only hides the type from the terrain layer.
    auto* pxTemplate = const_cast<VZ_GolfTemplate*>(static_cast<const VZ_GolfTemplate*>(pTemplate));
    // Resolves on first use. If that yields no texture the result is null, and the next call tries
    // again as long as the template has a path.
    if (!pxTemplate->GetTexture() && pxTemplate->GetTexturePath()[0]) pxTemplate->Resolve();
    return pxTemplate->GetTexture();
}

VZ_Texture* VZ_CourseTriMeshLinks::GetLineTexture(const VZ_Entity* pxLine)
{
    const auto* pxBlend = dynamic_cast<const VZ_BlendLine*>(pxLine);
    return pxBlend ? pxBlend->GetBlendTexture() : nullptr;
}
}  // namespace VZR
