/*
 * Edits the terrain's heights, over the whole course or over a selection held as two lists: the
 * first takes an edit in full, the second is a band that takes it by weight. Most edits write a
 * pending delta into each vertex, add them all in ApplyDeltas and end in Finish, which brings
 * heights, normals and splines up to date. Deltas must be back at zero between edits.
 * Simplification is requested into a single slot and run separately. The layer owns its splines
 * but not the tree.
 */
#include "terrain/VZ_HeightLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "terrain/VZ_HeightBrushGrid.h"

namespace VZR {
VZ_HeightLayer::VZ_HeightLayer()
{
    // The hook is a plain function without an object, so it reaches the layer through this
    // pointer; the layer built last receives the calls.
    s_pxGlobal = this;
    VZ_QTNode::SetVertexUnmarkHook(&VZ_HeightLayer::OnVertexReleased);
}

VZ_HeightLayer::~VZ_HeightLayer()
{
    for (VZ_HeightSpline*& pxSpline : m_apxSplines) {
        delete pxSpline;
        pxSpline = nullptr;
    }
    // A layer that a later one has replaced must not remove that one's hook.
    if (s_pxGlobal == this) {
        VZ_QTNode::SetVertexUnmarkHook(nullptr);
        s_pxGlobal = nullptr;
    }
}

// Drops the vertex from its list so that later edits don't write through a stale pointer. The cost
// is linear in the length of the list.
void VZ_HeightLayer::OnVertexReleased(VZ_QTVertex* pxVertex, int iList)
{
    if (!s_pxGlobal) return;
    std::vector<VZ_QTVertex*>& xList = iList == 0 ? s_pxGlobal->m_xFirst : s_pxGlobal->m_xSecond;
    xList.erase(std::remove(xList.begin(), xList.end(), pxVertex), xList.end());
    pxVertex->m_wFlags &= ~(iList == 0 ? VZ_QTV_FIRST_MARKED : VZ_QTV_SECOND_MARKED);
}

void VZ_HeightLayer::SetTerrain(VZ_QTNode* pxRoot, const VZ_AABB& xCourseBox)
{
    // This writes to the vertices still listed, so they must be alive at this point. No pass is
    // run, since the old tree is being given up.
    ClearMarks(false);
    m_pxRoot = pxRoot;
    m_xCourseBox = xCourseBox;
    m_iPendingPass = PASS_NONE;
    m_bTerrainChanged = false;
}

template <class Visit> void VZ_HeightLayer::ForEachLiveVertex(const Visit& fnVisit)
{
    for (auto* pxBlock = QTVertexPool().Head(); pxBlock; pxBlock = pxBlock->m_pxNext) {
        for (int i = 0; i < pxBlock->m_iCapacity; ++i) {
            VZ_QTVertex& xVertex = pxBlock->m_pxElements[i];
            if (xVertex.m_iUseCount > 0) fnVisit(xVertex);
        }
    }
}

// A 3 by 3 filter with weights 4, 2 and 1 that sum to 16, its outer points s metres away. A lone
// peak of 16 on ground at 0 comes out as 4. The centre height is passed in, not looked up.
float VZ_HeightLayer::SmoothedHeight(float x, float y, float z, float s) const
{
    const VZ_QTNode& r = *m_pxRoot;
    const float m = 4.0f * y + 2.0f * r.GetHeight(x + s, z) + 2.0f * r.GetHeight(x, z + s) +
                    2.0f * r.GetHeight(x - s, z) + 2.0f * r.GetHeight(x, z - s) + r.GetHeight(x + s, z + s) +
                    r.GetHeight(x - s, z + s) + r.GetHeight(x - s, z - s) + r.GetHeight(x + s, z - s);
    return m * 0.0625f;
}

void VZ_HeightLayer::ApplyDeltas()
{
    ForEachLiveVertex([](VZ_QTVertex& v) {
        if (v.m_fPendingDelta != 0.0f) {
            v.m_vPosition.y += v.m_fPendingDelta;
            // A delta left here would be added again by the next edit.
            v.m_fPendingDelta = 0.0f;
        }
    });
}

void VZ_HeightLayer::Finish(const VZ_AABB& xNormalsBox, bool bForce)
{
    m_pxRoot->RecomputeHeights();
    m_pxRoot->RefreshNormals(xNormalsBox, bForce);
    ReseatSplines();
    Refresh();
    m_bTerrainChanged = true;
}

// Each curve falls from 1 at t = 0 to 0 at t = 1. At t = 0.5 the square gives 0.75, the inverse
// square 0.25 and the linear default 0.5.
float VZ_HeightLayer::FalloffWeight(float t, int iFalloff)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (iFalloff) {
    case FALLOFF_SQUARE:
        return 1.0f - t * t;
    case FALLOFF_INVERSE_SQUARE:
        return (1.0f - t) * (1.0f - t);
    case FALLOFF_S_CURVE:
        // The two halves meet at 0.5: t = 0.25 gives 0.875 and t = 0.75 gives 0.125.
        if (t <= 0.5f) return (1.0f - (2.0f * t) * (2.0f * t)) / 2.0f + 0.5f;
        return ((1.0f - 2.0f * (t - 0.5f)) * (1.0f - 2.0f * (t - 0.5f))) / 2.0f;
    default:
        return 1.0f - t;
    }
}

void VZ_HeightLayer::SelectByLines(const VZ_QTNode::LineTest& fnFirst, const VZ_AABB& xFirstBox,
                                   const VZ_QTNode::LineTest* pfnSecond, const VZ_AABB& xSecondBox,
                                   const BandPosition& fnBand, int iFalloff)
{
    ClearMarks(!m_xFirst.empty() || !m_xSecond.empty());
    if (!m_pxRoot) return;
    m_pxRoot->CollectVerticesInSpline(xFirstBox, fnFirst, 0, m_xFirst);
    if (pfnSecond) {
        m_pxRoot->CollectVerticesInSpline(xSecondBox, *pfnSecond, 1, m_xSecond);
        // Without a band function the position is 1, which every falloff turns into weight 0.
        for (VZ_QTVertex* pxVertex : m_xSecond)
            pxVertex->m_fMarkWeight = FalloffWeight(fnBand ? fnBand(pxVertex->m_vPosition) : 1.0f, iFalloff);
    }
    if (pfnSecond && !m_xSecond.empty()) {
        // The mean of the box's width and depth.
        const float fExtent =
            ((xSecondBox.m_vMax.x - xSecondBox.m_vMin.x) + (xSecondBox.m_vMax.z - xSecondBox.m_vMin.z)) * 0.5f;
        SmoothBandWeights(fExtent);
    }
}

void VZ_HeightLayer::SmoothBandWeights(float fExtent)
{
    // From coarse to fine: an extent of 100 metres is smoothed at steps of 2, 1, 0.5 and 0.2
    // metres.
    for (float fDivisor : {50.0f, 100.0f, 200.0f, 500.0f}) {
        const float s = fExtent / fDivisor;
        const VZ_QTNode& r = *m_pxRoot;
        for (VZ_QTVertex* pxVertex : m_xSecond) {
            const float x = pxVertex->m_vPosition.x, z = pxVertex->m_vPosition.z;
            const float m = 4.0f * pxVertex->m_fMarkWeight +
                            2.0f * (r.GetMarkWeight(x + s, z) + r.GetMarkWeight(x, z + s) + r.GetMarkWeight(x - s, z) +
                                    r.GetMarkWeight(x, z - s)) +
                            r.GetMarkWeight(x + s, z + s) + r.GetMarkWeight(x - s, z + s) +
                            r.GetMarkWeight(x - s, z - s) + r.GetMarkWeight(x + s, z - s);
            // The delta field is borrowed for weights here, so that each pass reads only the
            // weights of the pass before. It has to return to zero below, or ApplyDeltas would add
            // it to the height.
            pxVertex->m_fPendingDelta = m / 16.0f - pxVertex->m_fMarkWeight;
        }
        for (VZ_QTVertex* pxVertex : m_xSecond) {
            pxVertex->m_fMarkWeight += pxVertex->m_fPendingDelta;
            pxVertex->m_fPendingDelta = 0.0f;
        }
    }
}

void VZ_HeightLayer::ClearMarks(bool bRunPass)
{
    if (m_xFirst.empty() && m_xSecond.empty()) return;
    for (VZ_QTVertex* pxVertex : m_xFirst) {
        pxVertex->m_fPendingDelta = 0.0f;
        pxVertex->m_wFlags &= ~(VZ_QTV_FIRST_MARKED | VZ_QTV_IMPORT_MARK);
    }
    for (VZ_QTVertex* pxVertex : m_xSecond) {
        pxVertex->m_fPendingDelta = 0.0f;
        pxVertex->m_wFlags &= ~(VZ_QTV_SECOND_MARKED | VZ_QTV_IMPORT_MARK);
    }
    // The lists are emptied before the pass, which may merge leaves and give up vertices.
    m_xFirst.clear();
    m_xSecond.clear();
    if (bRunPass && m_pxRoot) {
        RequestSimplify(0.001f);
        RunPendingSimplify();
    }
}

// Deltas are worked out for all vertices before one is applied; writing heights directly would let
// later vertices average neighbours that are already smoothed.
void VZ_HeightLayer::SmoothTerrain(float fFilterSize, bool bForceNormals)
{
    if (!m_pxRoot) return;
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        const VZ_Vector3& p = v.m_vPosition;
        v.m_fPendingDelta = SmoothedHeight(p.x, p.y, p.z, fFilterSize) - p.y;
    });
    ApplyDeltas();
    Finish(m_xCourseBox, bForceNormals);
}

void VZ_HeightLayer::SmoothTerrainInBox(const VZ_AABB& xBox, float fFilterSize)
{
    if (!m_pxRoot) return;
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        const VZ_Vector3& p = v.m_vPosition;
        // Samples may come from beyond the box, but only vertices inside it move.
        if (BoxContainsPointXZ(xBox, p)) v.m_fPendingDelta = SmoothedHeight(p.x, p.y, p.z, fFilterSize) - p.y;
    });
    ApplyDeltas();
    Finish(xBox, false);
}

void VZ_HeightLayer::SmoothInside(float fFilterSize)
{
    if (!m_pxRoot) return;
    EnsureSelection();
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        if (!(v.m_wFlags & (VZ_QTV_FIRST_MARKED | VZ_QTV_SECOND_MARKED))) return;
        const VZ_Vector3& p = v.m_vPosition;
        float d = SmoothedHeight(p.x, p.y, p.z, fFilterSize) - p.y;
        // A band vertex of weight 0.25 goes a quarter of the way to its smoothed height.
        if (!(v.m_wFlags & VZ_QTV_FIRST_MARKED)) d *= v.m_fMarkWeight;
        v.m_fPendingDelta = d;
    });
    ApplyDeltas();
    Finish(m_xCourseBox, false);
}

void VZ_HeightLayer::SmoothOutside(float fFilterSize)
{
    if (!m_pxRoot) return;
    EnsureSelection();
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        if (v.m_wFlags & VZ_QTV_FIRST_MARKED) return;
        const VZ_Vector3& p = v.m_vPosition;
        float d = SmoothedHeight(p.x, p.y, p.z, fFilterSize) - p.y;
        // The band takes the remaining share, so weight 0.25 moves three quarters of the way here.
        if (v.m_wFlags & VZ_QTV_SECOND_MARKED) d *= 1.0f - v.m_fMarkWeight;
        v.m_fPendingDelta = d;
    });
    ApplyDeltas();
    Finish(m_xCourseBox, false);
}

void VZ_HeightLayer::RaiseSelection(float fAmount)
{
    if (!m_pxRoot) return;
    EnsureSelection();
    if (m_xFirst.empty()) return;
    VZ_AABB xBox;
    for (VZ_QTVertex* p : m_xFirst) {
        p->m_fPendingDelta = fAmount;
        // The box gathers both lists; it bounds the spreading of the deltas and then the refresh
        // of the normals.
        xBox.AddPoint(p->m_vPosition);
    }
    for (VZ_QTVertex* p : m_xSecond) {
        p->m_fPendingDelta = p->m_fMarkWeight * fAmount;
        xBox.AddPoint(p->m_vPosition);
    }
    // This works on the pending deltas, so it has to come before ApplyDeltas adds and clears them.
    m_pxRoot->SpreadDeltas(xBox);
    ApplyDeltas();
    Finish(xBox, false);
}

namespace {
float TargetHeight(const std::vector<float>& xHeights, int iTarget)
{
    // Guards the dereference of the largest and smallest element and the division by the count.
    if (xHeights.empty()) return 0.0f;
    switch (iTarget) {
    case VZ_HeightLayer::FLATTEN_HIGHEST:
        return *std::max_element(xHeights.begin(), xHeights.end());
    case VZ_HeightLayer::FLATTEN_AVERAGE: {
        float fSum = 0.0f;
        for (float f : xHeights) fSum += f;
        return fSum / static_cast<float>(xHeights.size());
    }
    case VZ_HeightLayer::FLATTEN_LOWEST:
        return *std::min_element(xHeights.begin(), xHeights.end());
    default:
        return 0.0f;
    }
}
}  // namespace

void VZ_HeightLayer::Flatten(int iTarget)
{
    if (!m_pxRoot) return;
    EnsureSelection();
    if (m_xFirst.empty()) return;
    std::vector<float> xHeights;
    for (VZ_QTVertex* p : m_xFirst) xHeights.push_back(p->m_vPosition.y);
    // Taken from the first list alone; the band follows the target but has no say in it.
    const float b = TargetHeight(xHeights, iTarget);
    VZ_AABB xBox;
    for (VZ_QTVertex* p : m_xFirst) {
        p->m_fPendingDelta = b - p->m_vPosition.y;
        xBox.AddPoint(p->m_vPosition);
    }
    for (VZ_QTVertex* p : m_xSecond) {
        // With a target of 4, a band vertex at 10 with weight 0.5 gets a delta of -3.
        p->m_fPendingDelta = p->m_fMarkWeight * (b - p->m_vPosition.y);
        xBox.AddPoint(p->m_vPosition);
    }
    m_pxRoot->SpreadDeltas(xBox);
    ApplyDeltas();
    Finish(xBox, true);
}

void VZ_HeightLayer::FlattenOutside(int iTarget)
{
    if (!m_pxRoot) return;
    EnsureSelection();
    std::vector<float> xHeights;
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        // Band vertices count towards the target here, unlike in Flatten.
        if (!(v.m_wFlags & VZ_QTV_FIRST_MARKED)) xHeights.push_back(v.m_vPosition.y);
    });
    if (xHeights.empty()) return;
    const float b = TargetHeight(xHeights, iTarget);
    // The target is already fixed, as these heights are the ones it was taken from.
    m_pxRoot->SetUnmarkedHeights(b);
    m_pxRoot->SplitInBoxToWidth(m_xCourseBox, 32.0f);
    VZ_AABB xBox;
    for (VZ_QTVertex* p : m_xSecond) {
        p->m_fPendingDelta = (1.0f - p->m_fMarkWeight) * (b - p->m_vPosition.y);
        xBox.AddPoint(p->m_vPosition);
    }
    m_pxRoot->SpreadDeltas(xBox);
    ApplyDeltas();
    m_pxRoot->RecomputeHeights();
    m_pxRoot->RefreshNormals(m_xCourseBox, true);
    // Requested once the band's deltas are in the heights, so the pass judges the finished ground.
    RequestSimplify(0.01f);
    RunPendingSimplify();
    Refresh();
    ReseatSplines();
    m_bTerrainChanged = true;
}

void VZ_HeightLayer::ResetTerrain()
{
    if (!m_pxRoot) return;
    m_pxRoot->SetAllHeights(0.0f);
    RequestSimplify(0.01f);
    RunPendingSimplify();
    // Splitting comes after the pass, which could otherwise merge these still flat leaves again.
    m_pxRoot->SplitInBoxToWidth(m_xCourseBox, 32.0f);
    Finish(m_xCourseBox, true);
}

void VZ_HeightLayer::GenerateNoiseTerrain(float fMagnitude, float fFrequency)
{
    if (!m_pxRoot) return;
    // The ground is levelled first, so the refinement below measures the noise against a flat
    // surface.
    ResetTerrain();
    VZ_HeightBrushGrid xGrid;
    // With cells of 2 metres, the 32-metre leaves left by the reset are split wherever one of
    // their vertices lies in the grid's box.
    xGrid.Build(FirstLineBox(), 2.0f, nullptr, true, fMagnitude, fFrequency);
    m_pxRoot->ApplyHeightGrid(xGrid, 0.1f);
    ApplyHeightGridToVertices(*m_pxRoot, xGrid);
    xGrid.Release();
    Finish(m_xCourseBox, true);
}

VZ_AABB VZ_HeightLayer::FirstLineBox() const
{
    if (!m_fnFirstLineBounds) return m_xCourseBox;
    VZ_AABB xBox;
    // The box is handed over empty; if the callback adds nothing, the noise grid shrinks to one
    // cell.
    m_fnFirstLineBounds(xBox);
    return xBox;
}

SHORT VZ_HeightLayer::NextTerrainEditSerial()
{
    // The step is made unsigned because a signed 32767 + 1 would overflow; it wraps to -32768
    // instead. From -2 the serial jumps to 1, passing over -1 and 0.
    s_sEditSerial = s_sEditSerial == -2 ? 1 : static_cast<SHORT>(static_cast<uint16_t>(s_sEditSerial) + 1);
    return s_sEditSerial;
}

// The points between a segment's ends are spaced by the width (length / width of them), so no
// stretch longer than a leaf of that width is left unrefined whatever the width.
void VZ_HeightLayer::RefineTerrainAlongLine(VZ_QTNode& xRoot, const std::vector<VZ_Vector3>& xPoints, float fWidth)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(fWidth > 0.0f)) return;
    const size_t uCount = xPoints.size();
    for (size_t i = 0; i < uCount; ++i) {
        const VZ_Vector3& a = xPoints[i];
        // The last point joins the first, so the line is refined as a closed ring.
        const VZ_Vector3& b = xPoints[(i + 1) % uCount];
        const float s = std::hypot(b.x - a.x, b.z - a.z);
        const int n = static_cast<int>(s / fWidth);
        xRoot.SplitAtPointToWidth(a.x, a.z, fWidth);
        for (int k = 1; k <= n + 1; ++k) {
            // A segment of 10 metres with a width of 4 gives n = 2 and points at 1/4, 2/4 and 3/4,
            // that is 2.5 metres apart. Dividing by n + 2 keeps the spacing below the width.
            const float f = static_cast<float>(k) / static_cast<float>(n + 2);
            xRoot.SplitAtPointToWidth(a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f, fWidth);
        }
        xRoot.SplitAtPointToWidth(b.x, b.z, fWidth);
    }
}

// There is one slot for all three kinds of request, so a later one replaces an earlier one that
// hasn't run.
void VZ_HeightLayer::RequestSimplify(float fThreshold)
{
    m_iPendingPass = PASS_WHOLE;
    m_fPendingThreshold = fThreshold;
}

void VZ_HeightLayer::RequestSimplifyInside(int iValue, float fThreshold)
{
    m_iPendingPass = PASS_INSIDE;
    m_iPendingValue = iValue;
    m_fPendingThreshold = fThreshold;
}

void VZ_HeightLayer::RequestSimplifyOutside(int iValue, float fThreshold)
{
    m_iPendingPass = PASS_OUTSIDE;
    m_iPendingValue = iValue;
    m_fPendingThreshold = fThreshold;
}

void VZ_HeightLayer::RunPendingSimplify()
{
    const int iPass = m_iPendingPass;
    // Cleared first: the passes end in a reselection that may ask for a pass of its own.
    m_iPendingPass = PASS_NONE;
    // Without a tree the request is dropped, not kept for the next one.
    if (!m_pxRoot) return;
    if (iPass == PASS_WHOLE) {
        m_pxRoot->RecomputeHeights();
        m_pxRoot->MarkMergeable(m_fPendingThreshold, 0);
        m_pxRoot->TryMerge();
        // Repeated because merging changes the leaves from which the first run worked.
        m_pxRoot->RecomputeHeights();
        m_pxRoot->RefreshNormals(m_xCourseBox, false);
        ReseatSplines();
        Refresh();
        m_bTerrainChanged = true;
    } else if (iPass == PASS_INSIDE || iPass == PASS_OUTSIDE) {
        RunSplinePass(iPass == PASS_INSIDE);
    }
}
}  // namespace VZR

namespace VZR {
namespace {
// Vertices live in a pool, so a slot may since have been released or taken by a vertex elsewhere.
// The exact comparison holds because x and z were copied from the vertex, not computed.
bool StillThere(const VZ_HeightLayer::HeightChange& c)
{
    const VZ_QTVertex& v = *c.pxVertex;
    return v.m_iUseCount > 0 && v.m_vPosition.x == c.x && v.m_vPosition.z == c.z;
}
}  // namespace

// Records every live vertex in the selection's box, marked or not, since an edit's spread deltas
// may move neighbours too. Old and new heights start equal; KeepChanged fills in the new one after
// the edit.
std::vector<VZ_HeightLayer::HeightChange> VZ_HeightLayer::SnapshotSelectionHeights()
{
    std::vector<HeightChange> xOut;
    if (!m_pxRoot) return xOut;
    EnsureSelection();
    VZ_AABB xBox;
    for (const VZ_QTVertex* p : m_xFirst) xBox.AddPoint(p->m_vPosition);
    for (const VZ_QTVertex* p : m_xSecond) xBox.AddPoint(p->m_vPosition);
    if (m_xFirst.empty()) return xOut;
    ForEachLiveVertex([&](VZ_QTVertex& v) {
        if (BoxContainsPointXZ(xBox, v.m_vPosition))
            xOut.push_back({&v, v.m_vPosition.x, v.m_vPosition.z, v.m_vPosition.y, v.m_vPosition.y});
    });
    return xOut;
}

void VZ_HeightLayer::KeepChanged(std::vector<HeightChange>& xChanges)
{
    // Run after the edit: entries whose vertex is gone or has not moved are dropped, the rest take
    // their new height.
    std::erase_if(xChanges, [](HeightChange& c) {
        if (!StillThere(c)) return true;
        c.fNew = c.pxVertex->m_vPosition.y;
        return c.fNew == c.fOld;
    });
}

void VZ_HeightLayer::RestoreHeights(const std::vector<HeightChange>& xChanges, bool bOld)
{
    if (!m_pxRoot) return;
    VZ_AABB xBox;
    for (const HeightChange& c : xChanges) {
        // Splits and merges may have put another vertex at the same place, so the position decides
        // when the pointer no longer fits.
        VZ_QTVertex* pxVertex = StillThere(c) ? c.pxVertex : m_pxRoot->FindVertexAt(c.x, c.z);
        if (!pxVertex) continue;
        pxVertex->m_vPosition.y = bOld ? c.fOld : c.fNew;
        xBox.AddPoint(pxVertex->m_vPosition);
    }
    // No vertex was found, so there is nothing to refresh and the terrain isn't flagged as
    // changed.
    if (xBox.IsEmptyX()) return;
    Finish(xBox, true);
}
}  // namespace VZR
