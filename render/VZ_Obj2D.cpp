/*
 * Turns a stored or newly placed picture into an upright quad and queues it for drawing.
 * Constructors, setters and UpdateBounds keep a world-space box in step with size and height
 * offset; picking and view culling read that box, not the quad. Draw and RenderToShadowMap both go
 * through BuildQuad and differ in the direction they pass and the batch they fill. Saving runs
 * through JXMObj2D, which copies the object's fields out, and loading passes a checked record to
 * the matching constructor. The texture manager and the editor flag are shared by all objects, so
 * the manager must be installed before a record is loaded.
 */
#include "render/VZ_Obj2D.h"

#include "foundation/VZ_ResourceList.h"

#include <cmath>
#include <cstring>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformText.h"
#include "render/JXMObj2D.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

namespace {

// Borrowed, not owned. While it is null, objects built from a record or copied from another get a
// texture name but no texture.
VZ_TextureManager* s_pxTextures = nullptr;
bool s_bEditorActive = false;

bool Finite(float value)
{
    return std::isfinite(value);
}

}  // namespace

// --- The record -------------------------------------------------------------------------------

JXMObj2D::JXMObj2D() : VZ_SaveData(kSize, "OB2D", kVersion)
{
    // Clears the whole payload, so a record that is never filled has zero sizes, an empty path and
    // a null identifier.
    std::memset(static_cast<void*>(&m_xData), 0, sizeof(m_xData));
}

JXMObj2D::JXMObj2D(const VZ_Obj2D& object) : JXMObj2D()
{
    FillFrom(object);
}

// The height offset is stored beside the position, not added to it, so loading does not apply it
// twice. The path comes from the object's own copy of the name, which is there even when the
// texture is not.
void JXMObj2D::FillFrom(const VZ_Obj2D& object)
{
    m_xData.fWidth = object.GetScale().x;
    m_xData.fHeight = object.GetScale().y;
    m_xData.fScaleZ = object.GetScale().z;
    m_xData.afPosition[0] = object.GetPosition().x;
    m_xData.afPosition[1] = object.GetPosition().y;
    m_xData.afPosition[2] = object.GetPosition().z;
    m_xData.fHeightOffset = object.GetHeightOffset();
    m_xData.xID = object.GetID();
    // Clears the full buffer first, so nothing of an earlier, longer path is left behind the new
    // terminator.
    std::memset(m_xData.szTexturePath, 0, sizeof(m_xData.szTexturePath));
    Platform::FormatWideBuffer(m_xData.szTexturePath, MAX_PATH, u"%s", object.GetTexturePath());
    m_xData.iMirrored = object.IsMirrored() ? 1 : 0;
}

bool JXMObj2D::Read(VZ_FileStream* stream)
{
    // The base class reads straight into the payload, so the values are set aside to be put back
    // if a float turns out to be unusable.
    const Payload kept = m_xData;
    if (!VZ_SaveData::Read(stream)) return false;
    // The file may hold a path with no terminator; ending it here keeps later string reads inside
    // the array.
    m_xData.szTexturePath[MAX_PATH - 1] = 0;
    const float values[] = {m_xData.fWidth,        m_xData.fHeight,       m_xData.fScaleZ,      m_xData.afPosition[0],
                            m_xData.afPosition[1], m_xData.afPosition[2], m_xData.fHeightOffset};
    // One NaN or infinity refuses the whole record, since it would spread into the bounds and the
    // quad's corners.
    for (float value : values) {
        if (!Finite(value)) {
            m_xData = kept;
            return false;
        }
    }
    return true;
}

// --- The object -------------------------------------------------------------------------------

void VZ_Obj2D::SetTextureManager(VZ_TextureManager* manager)
{
    s_pxTextures = manager;
}
void VZ_Obj2D::SetEditorActive(bool active)
{
    s_bEditorActive = active;
}

VZ_Obj2D::VZ_Obj2D(VZ_EntityRegistry* registry, const VZ_Vector3& position, VZ_Texture* texture)
    : VZ_Entity(registry, position, 0.0f, 0.0f, 0.0f), m_pxTexture(texture)
{
    SetType(VZ_ENTITY_TYPE_PLACED);
    if (m_pxTexture != nullptr) {
        UpdateBounds();
        CopyTexturePath();
    }
}

VZ_Obj2D::VZ_Obj2D(VZ_EntityRegistry* registry, const JXMObj2D& record)
    : VZ_Entity(registry,
                VZ_Vector3(record.m_xData.afPosition[0], record.m_xData.afPosition[1], record.m_xData.afPosition[2]),
                0.0f, 0.0f, 0.0f)
{
    SetType(VZ_ENTITY_TYPE_PLACED);
    WCHAR path[MAX_PATH] = {};
    std::memcpy(path, record.m_xData.szTexturePath, sizeof(path));
    path[MAX_PATH - 1] = 0;
    if (s_pxTextures != nullptr && path[0] != 0) {
        // The lookup hands over a reference, which this object must release even when the entry
        // turns out to hold no texture.
        m_pxTexture = s_pxTextures->GetInFolder(path, nullptr, 0);
        // A failed load leaves an entry without a texture: the object then has none.
        if (m_pxTexture != nullptr && m_pxTexture->GetTexture() == nullptr) ReleaseTextureRef(m_pxTexture);
    }
    if (m_pxTexture != nullptr) CopyTexturePath();
    // A texture missing on this machine keeps its name, so that a save does not lose it.
    else Platform::WideCopy(m_szTexturePath, MAX_PATH, path);
    m_vScale = VZ_Vector3(record.m_xData.fWidth, record.m_xData.fHeight, record.m_xData.fScaleZ);
    m_fHeightOffset = record.m_xData.fHeightOffset;
    m_iMirrored = record.m_xData.iMirrored != 0 ? 1 : 0;
    // A null identifier in the record leaves the one the entity already has, so the object still
    // ends up with a usable one.
    if (!record.m_xData.xID.IsNull()) m_xID = record.m_xData.xID;
    UpdateBounds();
}

// The copy keeps its own identifier; only position, size, offset, mirroring and picture are taken
// over.
VZ_Obj2D::VZ_Obj2D(VZ_EntityRegistry* registry, const VZ_Obj2D& other)
    : VZ_Entity(registry, other.GetPosition(), 0.0f, 0.0f, 0.0f), m_vScale(other.m_vScale),
      m_fHeightOffset(other.m_fHeightOffset), m_iMirrored(other.m_iMirrored)
{
    SetType(VZ_ENTITY_TYPE_PLACED);
    std::memcpy(m_szTexturePath, other.m_szTexturePath, sizeof(m_szTexturePath));
    // The same entry, one more reference (the manager finds it by its path).
    if (other.m_pxTexture != nullptr && s_pxTextures != nullptr)
        m_pxTexture = s_pxTextures->Get(other.m_pxTexture->GetPath(), static_cast<DWORD>(other.m_pxTexture->GetKind()));
    UpdateBounds();
}

VZ_Obj2D::~VZ_Obj2D()
{
    if (m_pxTexture != nullptr) ReleaseTextureRef(m_pxTexture);
}

void VZ_Obj2D::CollectResources(VZ_ResourceList* list)
{
    // The texture's own file: a search by its name alone could find another of the same name.
    if (list != nullptr && m_pxTexture != nullptr) list->AddTexture(m_pxTexture->GetPath(), m_pxTexture->GetKind());
}

// Needs a texture. The path kept is the relative one, the form in which the record constructor
// looks it up again.
void VZ_Obj2D::CopyTexturePath()
{
    Platform::FormatWideBuffer(m_szTexturePath, MAX_PATH, u"%s", m_pxTexture->GetRelativePath());
}

void VZ_Obj2D::SetTexture(VZ_Texture* texture)
{
    // Even if the new texture is the same entry, the caller's reference keeps it alive through
    // this release.
    if (m_pxTexture != nullptr) ReleaseTextureRef(m_pxTexture);
    m_pxTexture = texture;
    if (m_pxTexture != nullptr) CopyTexturePath();
    else m_szTexturePath[0] = 0;
    UpdateBounds();
}

void VZ_Obj2D::SetScale(const VZ_Vector3& scale)
{
    m_vScale = scale;
    UpdateBounds();
}

void VZ_Obj2D::SetHeightOffset(float offset)
{
    m_fHeightOffset = offset;
    UpdateBounds();
}

void VZ_Obj2D::UpdateBounds()
{
    const float w = m_vScale.x, h = m_vScale.y;
    VZ_AABB box;
    // The width serves for depth as well: the quad turns about the vertical axis, so its edge can
    // reach w / 2 along x or z. A 4 by 3 picture gives a box from (-2, 0, -2) to (2, 3, 2) before
    // it is moved to the base.
    box.AddPoint(VZ_Vector3(-w / 2.0f, 0.0f, -w / 2.0f));
    box.AddPoint(VZ_Vector3(w / 2.0f, h, w / 2.0f));
    const VZ_Vector3 base(m_vPosition.x, m_vPosition.y + m_fHeightOffset, m_vPosition.z);
    m_xBounds = VZ_AABB(box.GetCentre() - box.GetHalfExtents() + base, box.GetCentre() + box.GetHalfExtents() + base);
}

const WCHAR* VZ_Obj2D::GetDescription()
{
    // One buffer serves all objects, so the returned text lasts only until the next call on any of
    // them.
    static WCHAR s_szDescription[MAX_PATH];
    Platform::FormatWideBuffer(s_szDescription, MAX_PATH, u"%s", m_szTexturePath);
    return s_szDescription;
}

VZ_Entity* VZ_Obj2D::RayIntersect(const VZ_Vector3& origin, const VZ_Vector3& direction, float* t, INT flag)
{
    // From inside the box the hit still counts, but at a huge distance, so that an object in front
    // of the origin wins when hits are compared by distance.
    if (m_xBounds.ContainsPoint(origin)) {
        if (t != nullptr) *t = 1e30f;
        return this;
    }
    return m_xBounds.IntersectRay(origin, direction, t) ? this : nullptr;
}

void VZ_Obj2D::BuildQuad(const VZ_Vector3& towards, VZ_Render2DRecord& record) const
{
    const VZ_Vector3 base(m_vPosition.x, m_vPosition.y + m_fHeightOffset, m_vPosition.z);
    // Dropping y keeps the quad upright however steeply it is seen.
    VZ_Vector3 d(towards.x, 0.0f, towards.z);
    // Seen from straight above or below, no horizontal direction is left, so the quad falls back
    // to facing along z.
    if (d.Normalise() == 0.0f) d = VZ_Vector3(0.0f, 0.0f, 1.0f);
    // r is d turned a quarter about the vertical, half a width long: d = (0, 0, 1) with width 4
    // gives (2, 0, 0).
    const VZ_Vector3 r = VZ_Vector3(d.z, 0.0f, -d.x) * (m_vScale.x / 2.0f);
    const VZ_Vector3 up(0.0f, m_vScale.y, 0.0f);
    // Order: lower left, upper left, upper right, lower right. Both UV tables follow it, and
    // mirroring swaps only u.
    const VZ_Vector3 corners[4] = {base - r, base - r + up, base + r + up, base + r};
    static constexpr float kUVs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    static constexpr float kMirroredUVs[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    const auto& uvs = m_iMirrored != 0 ? kMirroredUVs : kUVs;
    // The normal is -d, back towards the viewer, and the vertex colour is opaque white.
    for (int i = 0; i < 4; ++i)
        record.axVertices[i] = {corners[i].x, corners[i].y, corners[i].z, -d.x,     -d.y,
                                -d.z,         0xFFFFFFFFu,  uvs[i][0],    uvs[i][1]};
    record.pxTexture = m_pxTexture != nullptr ? m_pxTexture->GetTexture() : nullptr;
}

void VZ_Obj2D::Draw()
{
    // Without its picture the object is only a marker: the editor shows it, play does not.
    if (m_pxTexture == nullptr && !s_bEditorActive) return;
    const VZ_SceneCamera& camera = GetSceneCamera();
    const VZ_Vector3 base(m_vPosition.x, m_vPosition.y + m_fHeightOffset, m_vPosition.z);
    const float detail = GetDetailViewDistance();
    if ((base - camera.vPosition).LengthSquared() - m_xBounds.GetRadius() > detail * detail) return;
    SliceFrustum view;
    BuildSliceFrustum(view, camera.xView, camera.xProjection);
    // Tests the box rather than the quad, so objects out of view cost no quad building.
    if (ClassifyBoxFrustum(view.axPlanes, m_xBounds.GetCentre(), m_xBounds.GetHalfExtents()) == VZ_BOX_OUTSIDE) return;

    VZ_Render2DRecord record;
    BuildQuad(base - camera.vPosition, record);
    int renderType = 0;
    // Selected wins over picked when both flags are set; outside the editor both are ignored.
    if (s_bEditorActive) renderType = HasFlags(VZ_ENTITY_SELECTED) ? 1 : (HasFlags(VZ_ENTITY_PICKED) ? 2 : 0);
    record.pxTechnique = &g_xObjectsEffect.GetObjectTechnique(renderType);
    g_xRender2DObjects.AddMain(record);
}

// Makes no distance or view test, because an object out of sight can still throw a shadow into
// view. An object without a picture casts none, even in the editor.
INT VZ_Obj2D::RenderToShadowMap()
{
    if (m_pxTexture == nullptr) return 0;
    VZ_Render2DRecord record;
    BuildQuad(GetSceneLightDirection(), record);
    // The plain technique, whatever the editor state, so selection does not affect the shadow
    // pass.
    record.pxTechnique = &g_xObjectsEffect.GetObjectTechnique(0);
    g_xRender2DObjects.AddSecond(record);
    return 0;
}

bool VZ_Obj2D::Save(VZ_FileStream* stream) const
{
    JXMObj2D record(*this);
    return record.Write(stream);
}

}  // namespace VZR
