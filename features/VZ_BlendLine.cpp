/*
 * Turns a closed source line and a width into a ring of points, then into the textured vertices
 * and triangle indices of the faded band. Rebuild runs the whole chain: offset points, removal of
 * crossings, the final ring, BuildBand, UploadBand, then a notice to the lines that follow this
 * one. It runs on construction from a source and again when OnNotify receives a change. A line
 * loaded from a record knows its source only by identifier until ResolveSourceLink attaches it.
 * CollectBandTriangles reads the ring itself and relies on the outer count Rebuild left.
 */
#include "features/VZ_BlendLine.h"

#include <cmath>

#include "features/VZ_BlendLine_SaveData.h"
#include "features/VZ_LineOffsets.h"
#include "features/VZ_OutlineTriangleSet.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_ResourceList.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {
constexpr const WCHAR* kTexturesFolder = u"Textures";
}  // namespace

VZ_BlendLine::VZ_BlendLine(VZ_EntityRegistry* pxRegistry, VZ_Line* pxSource, float fWidth) : VZ_Line(pxRegistry, 1, 1)
{
    SetType(VZ_ENTITY_TYPE_BLEND_LINE);
    m_iRole = 0;
    SetSourceLine(pxSource);
    m_fWidth = fWidth;
    // Source and width must be set by now, since Rebuild reads both.
    Rebuild(1);
    SetBlendTexture(u"Default Blend.tga");
}

void VZ_BlendLine::CollectResources(VZ_ResourceList* pxList)
{
    VZ_Line::CollectResources(pxList);
    if (pxList) pxList->AddTexture(m_awcBlendTexture, 0);
}

VZ_BlendLine::VZ_BlendLine(VZ_EntityRegistry* pxRegistry, const VZ_BlendLine_SaveData& xRecord)
    : VZ_Line(pxRegistry, 1, 1)
{
    SetType(VZ_ENTITY_TYPE_BLEND_LINE);
    const VZ_BlendLine_SaveData::Payload& d = xRecord.m_xData;
    if (!d.xID.IsNull()) m_xID = d.xID;
    m_fWidth = d.fWidth;
    m_iRole = d.iRole;
    // The source is known only by identifier here, so this constructor builds no band.
    m_xBlendSourceID = d.xSourceID;
    SetBlendTexture(d.awcTexture);
}

VZ_BlendLine::~VZ_BlendLine()
{
    if (m_pxBlendTexture) ReleaseTextureRef(m_pxBlendTexture);
}

VZ_BlendLine* VZ_BlendLine::Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry)
{
    VZ_BlendLine_SaveData xRecord;
    if (!xRecord.Read(pxStream)) return nullptr;
    return new VZ_BlendLine(pxRegistry, xRecord);
}

// The name is kept even when no texture can be taken, so saving and the resource list still use
// it.
void VZ_BlendLine::SetBlendTexture(const WCHAR* szName)
{
    StoredName::Copy(m_awcBlendTexture, szName);
    if (m_pxBlendTexture) ReleaseTextureRef(m_pxBlendTexture);
    VZ_TextureManager* pxManager = TGlobal<VZ_TextureManager>::Get();
    // A name read from a course must stay inside the textures folder.
    if (pxManager && StoredName::IsBareRelative(m_awcBlendTexture))
        m_pxBlendTexture = pxManager->GetInFolder(m_awcBlendTexture, kTexturesFolder, 0);
}

void VZ_BlendLine::FillRecord(VZ_BlendLine_SaveData& xRecord) const
{
    VZ_BlendLine_SaveData::Payload& d = xRecord.m_xData;
    d.iRole = m_iRole;
    d.fWidth = m_fWidth;
    d.xID = m_xID;
    // Taken from the attached line, not from m_xBlendSourceID.
    d.xSourceID = m_pxBlendSource ? m_pxBlendSource->GetID() : VZ_UniqueID::GetNull();
    StoredName::Copy(d.awcTexture, m_awcBlendTexture);
}

INT VZ_BlendLine::Save(VZ_FileStream* pxStream)
{
    VZ_BlendLine_SaveData xRecord;
    FillRecord(xRecord);
    return xRecord.Write(pxStream) ? 1 : 0;
}

void VZ_BlendLine::ResolveSourceLink(VZ_EntityRegistry* pxRegistry)
{
    const VZ_UniqueID xID = m_xBlendSourceID;
    SetSourceLine(LineOffsets::FindSourceLine(pxRegistry, xID, this));
}

VZ_Entity* VZ_BlendLine::RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT)
{
    return LineOffsets::HitsBandOnGround(*this, m_pxBlendSource, vOrigin, vDirection, pfT) ? this : nullptr;
}

INT VZ_BlendLine::OnNotify(INT iCode, VZ_Line*, const VZ_Vector3*)
{
    // Codes outside this range go back unchanged. The test needs the change codes to stay
    // contiguous, with these two at the ends.
    if (iCode < LINE_NOTIFY_POINT_MOVED || iCode > LINE_NOTIFY_REBUILT) return iCode;
    Rebuild(0);
    return 1;
}

void VZ_BlendLine::ScaleAbout(float fFactor, const VZ_Vector3& vCentre)
{
    VZ_Line::ScaleAbout(fFactor, vCentre);
    // Without this the next rebuild would use the old width: at factor 2 a width of 1.5 has to
    // become 3.
    m_fWidth *= fFactor;
}

// Called by RemoveSelfIntersections during Rebuild. The pair moves to the replacement point or,
// without one, to the previous pair's point (for the first pair, the last pair's). Pairs are
// redirected and not erased, so the outer ring keeps one position per source point and still
// matches the inner ring.
void VZ_BlendLine::OnPointRemoved(void* pUser, VZ_LinePoint* pxRemoved, VZ_LinePoint* pxReplacement)
{
    auto& axPairs = static_cast<VZ_BlendLine*>(pUser)->m_axPairs;
    for (size_t i = 0; i < axPairs.size(); ++i) {
        if (axPairs[i].second != pxRemoved) continue;
        if (pxReplacement) axPairs[i].second = pxReplacement;
        else axPairs[i].second = i > 0 ? axPairs[i - 1].second : axPairs.back().second;
        return;
    }
}

void VZ_BlendLine::Rebuild(INT)
{
    // The notice at the end is sent with the flag still set, so a chain of followers leading back
    // here stops. Both exits below must clear it.
    if (m_bRebuilding) return;
    m_bRebuilding = true;
    ClearPoints();
    m_axBand.clear();
    m_awBandIndices.clear();
    m_uOuterCount = 0;
    const VZ_Line* pxSource = m_pxBlendSource;
    if (!pxSource || !pxSource->m_iClosed || pxSource->GetPointCount() == 0) {
        RecomputeBox();
        m_bRebuilding = false;
        return;
    }
    // Own offset points, paired with the source point each stands for.
    m_axPairs.clear();
    VZ_LinePoint* h = pxSource->GetFirstPoint();
    for (UINT i = 0; i < pxSource->GetPointCount(); ++i, h = h->next)
        m_axPairs.emplace_back(h, AddPoint(h->Position() + LineOffsets::AveragedNormal(*h) * m_fWidth));
    // On a tight bend the offset points can cross over each other; the callback keeps the pairs in
    // step while points are taken out.
    RemoveSelfIntersections(&VZ_BlendLine::OnPointRemoved, this);

    // Outer ring, then inner ring walked backward; positions are taken before the ring is reset.
    std::vector<VZ_Vector3> avRing;
    for (const auto& p : m_axPairs) avRing.push_back(p.second->Position());
    avRing.push_back(m_axPairs.front().second->Position());
    m_uOuterCount = static_cast<UINT>(m_axPairs.size()) + 1;
    // Walking backward makes outer index j face inner index n - 1 - j. Four source points give O0
    // O1 O2 O3 O0 S0 S3 S2 S1 S0: n is 10, the outer count 5, and O1 at 1 faces S1 at 8.
    const VZ_LinePoint* s = pxSource->GetFirstPoint();
    for (UINT i = 0; i < pxSource->GetPointCount(); ++i, s = s->prev) avRing.push_back(s->Position());
    avRing.push_back(pxSource->GetFirstPoint()->Position());
    // The pairs point at the points cleared here, so they are dropped with them.
    ClearPoints();
    m_axPairs.clear();
    for (const VZ_Vector3& v : avRing) AddPoint(v);

    RecomputeBox();
    BuildBand();
    UploadBand();
    NotifyDependents(LINE_NOTIFY_REBUILT, this, nullptr);
    m_bRebuilding = false;
}

// Needs an attached source, the finished ring and the outer count. Indices are appended, so
// Rebuild has to empty the list first.
void VZ_BlendLine::BuildBand()
{
    const UINT n = m_uPointCount;
    if (n == 0) return;
    m_axBand.resize(n + 1);
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < n; ++i, p = p->next)
        m_axBand[i] = {p->x, p->y, p->z, m_dwVertexColour, 0.0f, i < m_uOuterCount ? 1.0f : 0.0f};
    m_axBand[n] = m_axBand[0];

    // u runs around the inner ring a whole number of times; the outer vertex opposite each
    // inner vertex takes the same u.
    const float L = m_pxBlendSource->GetLength();
    // A whole number of repeats, at least one, lets the texture meet itself at the seam. A length
    // of 12.4 gives 13 repeats, slightly more than one per metre.
    const float k = std::trunc(L) + 1.0f;
    const UINT uInner = n - m_uOuterCount;
    float fWalked = 0.0f;
    for (UINT j = 0; j < uInner; ++j) {
        BandVertex& v = m_axBand[m_uOuterCount + j];
        if (j > 0) {
            const BandVertex& w = m_axBand[m_uOuterCount + j - 1];
            fWalked += std::sqrt((v.x - w.x) * (v.x - w.x) + (v.y - w.y) * (v.y - w.y) + (v.z - w.z) * (v.z - w.z));
        }
        v.u = L > 0.0f ? fWalked * k / L : 0.0f;
        // Mirrors the index across the band: with an outer count of 5, inner vertex 1 (index 6)
        // passes its u to outer vertex 3.
        if (j < m_uOuterCount) m_axBand[m_uOuterCount - 1 - j].u = v.u;
    }
    // Indices are 16 bits wide, so a larger band gets none and its fill is not drawn.
    if (n < 3 || n + 1 > 65536) return;
    UINT a = n - 1;
    // j climbs the outer ring while a descends the inner one, two triangles per step. With n = 10
    // the first quad is (0, 1, 9), (9, 1, 8) and the last (3, 4, 6), (6, 4, 5): 24 indices in all.
    for (UINT j = 0; j + 1 < m_uOuterCount && a >= 1; ++j, --a) {
        const WORD tri[6] = {WORD(j), WORD(j + 1), WORD(a), WORD(a), WORD(j + 1), WORD(a - 1)};
        m_awBandIndices.insert(m_awBandIndices.end(), tri, tri + 6);
    }
}

void VZ_BlendLine::CollectBandTriangles(const VZ_AABB& xBox, VZ_OutlineTriangleSet& xSet) const
{
    // Set before the size test, so the owner changes even when no triangle is added.
    xSet.m_pxOwnerLine = const_cast<VZ_BlendLine*>(this);
    const UINT n = m_uPointCount;
    if (n < 3 || m_uOuterCount < 2) return;
    std::vector<VZ_Vector3> av;
    av.reserve(n);
    const VZ_LinePoint* p = m_pxFirstPoint;
    for (UINT i = 0; i < n; ++i, p = p->next) av.push_back(p->Position());
    auto corner = [](const VZ_Vector3& v, float u, float w) {
        VZ_OutlineVertex x{};
        x.position = v;
        x.normal = VZ_Vector3(0.0f, 1.0f, 0.0f);
        x.u = u;
        x.v = w;
        x.flags = OUTLINE_VERTEX_HAS_UV;
        return x;
    };
    float d = 0.0f;
    // The second test stops the descending inner index before it passes below the last outer
    // vertex.
    for (UINT j = 0; j + 1 < m_uOuterCount && n - 2 - j >= m_uOuterCount - 1; ++j) {
        const VZ_Vector3& o0 = av[j];
        const VZ_Vector3& o1 = av[j + 1];
        const VZ_Vector3& i0 = av[n - 1 - j];
        const VZ_Vector3& i1 = av[n - 2 - j];
        const float e = (i1 - i0).Length();
        VZ_AABB xQuad;
        xQuad.AddPoint(o0);
        xQuad.AddPoint(o1);
        xQuad.AddPoint(i0);
        xQuad.AddPoint(i1);
        if (xQuad.m_vMin.x <= xBox.m_vMax.x && xQuad.m_vMax.x >= xBox.m_vMin.x && xQuad.m_vMin.z <= xBox.m_vMax.z &&
            xQuad.m_vMax.z >= xBox.m_vMin.z) {
            xSet.AddTriangle(corner(o0, d, 1.0f), corner(o1, d + e, 1.0f), corner(i0, d, 0.0f));
            xSet.AddTriangle(corner(i0, d, 0.0f), corner(o1, d + e, 1.0f), corner(i1, d + e, 0.0f));
        }
        // Advances for quads outside the box too, so u does not depend on which quads were kept:
        // inner edges of 3 and 4 metres always span 0 to 3 and 3 to 7.
        d += e;
    }
}
}  // namespace VZR
