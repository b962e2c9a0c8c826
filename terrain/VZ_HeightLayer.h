// VZ_HeightLayer: the course editor's height mode over the terrain quadtree.
//
// It keeps the two marked lists that the height splines select (the first at full strength, the
// second a blending band whose vertices carry a weight from 1 at the first spline to 0 at the
// second), a pending simplification pass, and the terrain-changed flag; and it runs the height
// edits: smoothing (everywhere, in a box, inside or outside the selection), raising and
// lowering, flattening inside or outside, and resetting. Every edit computes the change of each
// vertex first and applies all of them afterwards, so no result depends on a vertex already
// moved in the same pass; edits that touch every vertex walk the vertex pool, not the tree.
//
// The splines themselves are line entities of the course features: the layer sees them as
// inside tests and boxes, with the band position t of a vertex computed by the caller.
//
// One instance at a time (the global one): it keeps the tree's vertex-release link so that a
// vertex freed by a merge leaves its list. Terrain borrowed. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
class VZ_HeightLayer {
public:
    enum Falloff : int { FALLOFF_LINEAR = 0, FALLOFF_SQUARE = 1, FALLOFF_INVERSE_SQUARE = 2, FALLOFF_S_CURVE = 3 };
    enum FlattenTarget : int { FLATTEN_HIGHEST = 0, FLATTEN_AVERAGE = 1, FLATTEN_LOWEST = 2 };
    enum PendingPass : int { PASS_NONE = 0, PASS_WHOLE = 1, PASS_INSIDE = 2, PASS_OUTSIDE = 3 };
    // Position of a band vertex between the splines: 0 at the first, 1 at the second.
    using BandPosition = std::function<float(const VZ_Vector3&)>;

    VZ_HeightLayer();
    ~VZ_HeightLayer();
    VZ_HeightLayer(const VZ_HeightLayer&) = delete;
    VZ_HeightLayer& operator=(const VZ_HeightLayer&) = delete;
    static VZ_HeightLayer* GetGlobal() { return s_pxGlobal; }

    // The terrain being edited and the course's box.
    void SetTerrain(VZ_QTNode* pxRoot, const VZ_AABB& xCourseBox);

    // ---- Selection ----------------------------------------------------------------------------

    // Rebuilds both lists: the vertices inside the first line, then those inside the second and
    // not the first, with their band weights (none without a second line).
    void SelectByLines(const VZ_QTNode::LineTest& fnFirst, const VZ_AABB& xFirstBox,
                       const VZ_QTNode::LineTest* pfnSecond, const VZ_AABB& xSecondBox, const BandPosition& fnBand,
                       int iFalloff);
    // Weight of a band position by fall-off type (t clamped to 0..1).
    static float FalloffWeight(float t, int iFalloff);
    // Smooths the band weights over the terrain four times, with steps e/50 .. e/500.
    void SmoothBandWeights(float fExtent);
    // Empties both lists (pending deltas and mark bits cleared); with the pass, then simplifies
    // the whole terrain with threshold 0.001.
    void ClearMarks(bool bRunPass);
    const std::vector<VZ_QTVertex*>& GetFirstList() const { return m_xFirst; }
    const std::vector<VZ_QTVertex*>& GetSecondList() const { return m_xSecond; }

    // ---- Edits ----------------------------------------------------------------------------------

    void SmoothTerrain(float fFilterSize, bool bForceNormals);
    void SmoothTerrainInBox(const VZ_AABB& xBox, float fFilterSize);
    void SmoothInside(float fFilterSize);
    void SmoothOutside(float fFilterSize);
    void RaiseSelection(float fAmount);
    void Flatten(int iTarget);
    void FlattenOutside(int iTarget);
    void ResetTerrain();
    // Resets the terrain, then presses fractal noise of the magnitude (metres) and frequency
    // into it through a 2-metre brush grid over the course, refining where the noise has detail.
    void GenerateNoiseTerrain(float fMagnitude, float fFrequency);

    // ---- Simplification -------------------------------------------------------------------------

    void RequestSimplify(float fThreshold);
    void RunPendingSimplify();
    int GetPendingPass() const { return m_iPendingPass; }

    // Splits the terrain along each segment of the polyline (as many segments as points, the
    // last closing the line) down to the width at the segment's ends and at points at most
    // one width apart between them.
    static void RefineTerrainAlongLine(VZ_QTNode& xRoot, const std::vector<VZ_Vector3>& xPoints, float fWidth);
    // The program-wide edit serial: 2, 3, ..., 32767, -32768, ..., -2, then 1 again; never -1
    // or 0, so a fresh vertex (serial 0) is never taken for visited.
    static SHORT NextTerrainEditSerial();

    bool IsTerrainChanged() const { return m_bTerrainChanged; }
    void ClearTerrainChanged() { m_bTerrainChanged = false; }

    // The smoothed height of a vertex at (x, z) of height y: 1-2-1 weights over 16, the centre
    // from the vertex, the others from the ground.
    float SmoothedHeight(float x, float y, float z, float fFilterSize) const;

private:
    template <class Visit> void ForEachLiveVertex(const Visit& fnVisit);
    // Adds every non-zero pending delta to its height and clears it.
    void ApplyDeltas();
    void SpreadDeltas(VZ_QTNode* pxNode, const VZ_AABB& xBox);
    void Finish(const VZ_AABB& xNormalsBox, bool bForce);
    static void OnVertexReleased(VZ_QTVertex* pxVertex, int iList);

    VZ_QTNode* m_pxRoot = nullptr;
    VZ_AABB m_xCourseBox;
    std::vector<VZ_QTVertex*> m_xFirst;
    std::vector<VZ_QTVertex*> m_xSecond;
    int m_iPendingPass = PASS_NONE;
    float m_fPendingThreshold = 0.0f;
    bool m_bTerrainChanged = false;
    static inline VZ_HeightLayer* s_pxGlobal = nullptr;
    static inline SHORT s_sEditSerial = 1;
};
} // namespace VZR
