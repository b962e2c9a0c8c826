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
// The splines themselves are line entities of the course features: the layer sees them through
// VZ_HeightSpline, owns the two in its slots and hands one it drops to the editor's undo history
// (VZ_HeightSplineHistory) when there is one. Selections are rebuilt lazily: an edit that reads
// them first reselects when a spline changed since the last selection.
//
// In the editor's height mode the layer also keeps its own terrain texture (VZ_MegaTexture) and
// render quadtree, through which it draws the ground (with the blueprint laid over it when one
// is given) and picks it with the mouse ray.
//
// One instance at a time (the global one): it keeps the tree's vertex-release link so that a
// vertex freed by a merge leaves its list. Terrain, course, camera and blueprint borrowed. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "terrain/VZ_HeightSpline.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_RenderQTNode.h"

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
    VZ_QTNode* GetTerrain() const { return m_pxRoot; }
    // How the noise edits read the box of the course's first line, which their grid covers: the
    // line as it stands at the edit. Without one the course box given with the terrain serves.
    void SetFirstLineBounds(std::function<void(VZ_AABB&)> fnBounds) { m_fnFirstLineBounds = std::move(fnBounds); }
    // The fall-off type (FALLOFF_*) of the band weights when an edit has to reselect.
    void SetFalloff(int iFalloff) { m_iFalloff = iFalloff; }
    int GetFalloff() const { return m_iFalloff; }

    // ---- Splines ----------------------------------------------------------------------------------

    // Puts the spline into the slot (0 first, 1 second), taking it; the spline there before is
    // dropped. Null only empties the slot. The spline gets the slot's role.
    void SetSpline(int iSlot, VZ_HeightSpline* pxSpline);
    VZ_HeightSpline* GetSpline(int iSlot) const { return m_apxSplines[iSlot & 1]; }
    // Empties the slot holding the spline (nothing for another one): the history takes it.
    void DeleteSpline(VZ_HeightSpline* pxSpline);
    // Exchanges the splines with their roles.
    void SwapSplines();
    // The undo histories' own slot access, which tells the history nothing: TakeSpline empties
    // the slot and hands its spline (or null) to the caller; PlaceSpline puts a spline into the
    // slot with the slot's role, deleting the one there before.
    VZ_HeightSpline* TakeSpline(int iSlot);
    void PlaceSpline(int iSlot, VZ_HeightSpline* pxSpline);
    void SetSplineHistory(VZ_HeightSplineHistory* pxHistory) { m_pxHistory = pxHistory; }
    // Where new splines come from (installed by the course features), or none.
    void SetSplineFactory(VZ_HeightSplineFactory* pxFactory) { m_pxFactory = pxFactory; }
    // What the editor runs after the user drew a new first spline (it installs this while its
    // option for it is on), or nothing.
    void SetFirstSplineFollowUp(std::function<void()> fnFollowUp) { m_fnFirstFollowUp = std::move(fnFollowUp); }
    // A spline drawn by the user into the slot (0 first, 1 second): the spline there dropped to
    // the history, a new one made through the points (grown to three) unless there are none.
    // A new first spline runs the editor's follow-up. Nothing without a factory.
    void AddSpline(const std::vector<VZ_Vector3>& xPoints, int iSlot);
    // The first spline anew from a stored point record, or the second from a line's points:
    // made, set, then seated on the ground. Nothing without a factory.
    void AddSplineFromRecord(const std::vector<VZ_Vector3>& xPoints);
    void SetSecondSplineFrom(const std::vector<VZ_Vector3>& xPoints);
    // The second spline becomes the first's outline pushed outward by the width; nothing
    // without a first spline, a factory or a positive width.
    void BorderFromSpline(float fWidth);
    // The spline under the ray, or null: one whose own ray test hits it, the first before the
    // second, else one around the ground point the ray meets. The distance is along the ray in
    // units of the direction's length.
    VZ_HeightSpline* PickSpline(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float& fDistance);
    // A spline's change callback: the global layer reselects before its next edit.
    static void OnSplineChanged();
    bool AreSplinesChanged() const { return m_bSplinesChanged; }
    // Every control point of both splines onto the ground, then each spline redrawn.
    void ReseatSplines();

    // ---- Selection ----------------------------------------------------------------------------

    // Rebuilds both lists from the splines: the old marks cleared (a whole-terrain simplify when
    // there were any), the splines turned to winding 1, the tree refined along them, the
    // vertices inside the first collected, those inside the second and not the first collected
    // with their band weights. Nothing is selected without a first spline.
    void SelectBySplines(int iFalloff);
    void SelectBySplinesIfBoth(int iFalloff);
    // Band position of a point between the first spline (0) and the second (1), from the rays
    // through the point from the nearest point of either spline; 1 when neither ray meets.
    float BandPositionOf(const VZ_Vector3& vPoint) const;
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
    // into it through a 2-metre brush grid over the course's first line, refining where the
    // noise has detail.
    void GenerateNoiseTerrain(float fMagnitude, float fFrequency);

    // ---- Exact heights for undo -----------------------------------------------------------------

    // A vertex's height before and after an edit, with where it stood: a vertex freed since (by
    // a merge, or the tree made again) is known by its place.
    struct HeightChange {
        VZ_QTVertex* pxVertex;
        float x, z;
        float fOld, fNew;
    };
    // The heights of the live vertices an edit of the selection can reach (the box of both
    // lists, which the spreading of the edit stays within); empty without a selection.
    std::vector<HeightChange> SnapshotSelectionHeights();
    // Keeps the entries whose vertex still stands there and moved, with its height now.
    static void KeepChanged(std::vector<HeightChange>& xChanges);
    // Puts back the old (or the new) heights; a vertex gone since gives its height to the one
    // standing at its place now, if any. Heights and normals over the changes are refreshed.
    void RestoreHeights(const std::vector<HeightChange>& xChanges, bool bOld);

    // ---- Simplification -------------------------------------------------------------------------

    void RequestSimplify(float fThreshold);
    // Simplification inside, or outside, the first spline; the value is kept, not used.
    void RequestSimplifyInside(int iValue, float fThreshold);
    void RequestSimplifyOutside(int iValue, float fThreshold);
    // Runs the pending pass (none without a terrain, or a spline for the inside and outside
    // ones) and clears it.
    void RunPendingSimplify();
    int GetPendingPass() const { return m_iPendingPass; }

    // ---- Noise inside and outside the splines -----------------------------------------------

    // Presses fractal noise through a 2-metre brush grid over the splines' box into the
    // selection: the first list takes the grid's height, the band blends towards it by its
    // weight. Nothing without a first spline.
    void NoiseInSplines(float fMagnitude, float fFrequency);
    // The same over the course's first line for every vertex outside the first list, the band blending
    // towards the noise by 1 - weight.
    void NoiseOutsideSplines(float fMagnitude, float fFrequency);

    // ---- Terrain texture, view and picking ----------------------------------------------------

    // Entering the height mode: the editor's terrain texture for the course (7 levels), the
    // splines and selection emptied, nothing pending.
    void CreateMegaTexture(VZ_MegaTextureCourse& xCourse);
    // Leaving it: the texture destroyed, the marks cleared (no pass), the splines deleted.
    void DropMegaTexture();
    VZ_MegaTexture* GetMegaTexture() const { return m_pxMegaTexture.get(); }
    void InvalidateDeviceObjects();
    void RestoreDeviceObjects();
    // The texture's levels and the view state back to their start.
    void Reset();
    // The camera the view is refreshed and drawn from.
    void SetCamera(const VZ_TerrainCamera& xCamera) { m_xCamera = xCamera; }
    void SetDetail(float fDetail) { m_fDetail = fDetail; }
    float GetDetail() const { return m_fDetail; }
    // The blueprint laid over the ground by Render, or none.
    void SetBlueprint(const VZ_TerrainOverlay* pxBlueprint) { m_pxBlueprint = pxBlueprint; }
    // Rebuilds the render quadtree for the camera over the terrain, in the height mode (with
    // the terrain texture's course); picking rebuilds it itself when it is missing.
    void Refresh();
    bool IsRefreshed() const { return m_bRefreshed; }
    // Runs the pending pass, brings the texture's levels to the camera and refreshes: once a
    // frame in the height mode, and after the tree was rebuilt.
    void ReapplyEdit();
    // The ground through the terrain texture, plain or as a wireframe (nothing without one).
    void Render(bool bWireframe, DWORD dwAmbient);
    // Where the ray first meets the ground as drawn, searched over the course's box; false when
    // it misses the box or the ground.
    bool PickTerrain(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, VZ_Vector3& vOut);
    VZ_RenderQTNode& GetRenderRoot() { return m_xRenderRoot; }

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
    void Finish(const VZ_AABB& xNormalsBox, bool bForce);
    // Reselects when a spline changed since the last selection.
    void EnsureSelection();
    // SelectBySplines; without the pass the old marks are cleared without simplifying.
    void SelectBySplinesWith(int iFalloff, bool bRunPass);
    // The tree refined along the spline's control-point segments to the level.
    void RefineAlongSpline(const VZ_HeightSpline& xSpline, int iLevel);
    // Drops the spline in the slot: to the history when asked and there is one, else deleted.
    void DropSpline(int iSlot, bool bRecord);
    void RunSplinePass(bool bInside);
    // A made spline set into the slot and seated on the ground.
    void SetSeated(int iSlot, std::unique_ptr<VZ_HeightSpline> pxSpline);
    VZ_AABB FirstLineBox() const;
    // The render quadtree rebuilt for the camera over the terrain.
    void UpdateView();
    static void OnVertexReleased(VZ_QTVertex* pxVertex, int iList);

    VZ_QTNode* m_pxRoot = nullptr;
    VZ_AABB m_xCourseBox;
    std::function<void(VZ_AABB&)> m_fnFirstLineBounds;
    std::vector<VZ_QTVertex*> m_xFirst;
    std::vector<VZ_QTVertex*> m_xSecond;
    int m_iPendingPass = PASS_NONE;
    int m_iPendingValue = 0;
    float m_fPendingThreshold = 0.0f;
    bool m_bTerrainChanged = false;
    int m_iFalloff = FALLOFF_SQUARE;        // the editor starts with 1 - t squared
    VZ_HeightSpline* m_apxSplines[2] = {};  // owned
    bool m_bSplinesChanged = false;
    VZ_HeightSplineHistory* m_pxHistory = nullptr;
    VZ_HeightSplineFactory* m_pxFactory = nullptr;
    std::function<void()> m_fnFirstFollowUp;
    VZ_MegaTextureCourse* m_pxCourse = nullptr;
    std::unique_ptr<VZ_MegaTexture> m_pxMegaTexture;
    VZ_RenderQTNode m_xRenderRoot;
    bool m_bRefreshed = false;
    VZ_TerrainCamera m_xCamera;
    float m_fDetail = 0.0f;
    const VZ_TerrainOverlay* m_pxBlueprint = nullptr;
    static inline VZ_HeightLayer* s_pxGlobal = nullptr;
    static inline SHORT s_sEditSerial = 1;
};
}  // namespace VZR
