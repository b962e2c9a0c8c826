// VZ_ShotPlanner: where a computer golfer aims a full shot. When the pin is within reach it
// aims at the pin (or short of it, by the lie); otherwise it lays a grid of 5 m cells over the
// course between the ball and the pin, values every cell from the surfaces, water, objects and
// the golfer's failed shots on this hole, scores every cell as a landing point (reach,
// direction, flight line, run-out, closeness to the pin), smooths the scores and picks a random
// point in one of the three best cells.
//
// One planner per decision, on the stack; it owns its cell array. It reads the course, the
// terrain and the templates through the ball's context (VZ_GolfBall::GetContext), the HUD
// through IVZ_AIRound, and draws from the program-wide random source (its own three draws and
// those of the ball's flight predictions, in that order).
//
// Bound: the grid is sized by course data; above kMaxCells cells it is not built and the
// planner aims at the pin, so no course file can make it allocate without bound.
//
// Units: metres; grid cells are squares of CellSize on the ground (x, z). Main thread.
#pragma once

#include <vector>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

class IVZ_AIRound;
class VZ_GolfBall;
class VZ_Hole;
class VZ_Line;

class VZ_ShotPlanner {
public:
    static constexpr int kCellFloats = 15;
    static constexpr float kCellSize = 5.0f;
    static constexpr float kBlocked = -10000.0f;
    static constexpr float kRouteReach = 1.3f;
    static constexpr float kRegionGrowth = 1.5f;
    static constexpr float kMinLanding = 20.0f;
    static constexpr float kDirectionLimit = 0.3f;
    static constexpr float kRunOut = 0.05f;
    static constexpr float kFlightWeight = 0.1f;
    static constexpr float kFlightShare = 0.8f;
    static constexpr float kFarDistance = 548.64f;  // 600 yd
    static constexpr float kPinCell = 10000.0f;
    static constexpr float kDirectReach = 22.859999f;  // 25 yd
    static constexpr float kNearPin = 50.0f;
    static constexpr int kMaxCells = 250000;

    // Values of the cell kinds.
    static constexpr float kOtherGreen = -5000.0f;
    static constexpr float kThisGreen = 5000.0f;
    static constexpr float kPinFairway = 2000.0f;
    static constexpr float kRouteFairway = 10.0f;
    static constexpr float kObjectPerMetre = -20.0f;

    VZ_ShotPlanner(VZ_Golfer& golfer, IVZ_AIRound& round);
    VZ_ShotPlanner(const VZ_ShotPlanner&) = delete;
    VZ_ShotPlanner& operator=(const VZ_ShotPlanner&) = delete;

    // The target for the golfer's ball; may select the pitching wedge.
    VZ_Vector3 Plan(const std::vector<VZ_FailedShot>& failed);

    // Predicted total distance of a full shot with the selected club.
    float MaxShotDistance();
    // Whether the pin is within reach (the reach shrinks with failed shots); sets Target.
    bool TryDirect(const std::vector<VZ_FailedShot>& failed);
    // The reach factor of the lie's maximum power for n failed shots: 1, 0.8 ... 0.4.
    static float FailedShotFactor(size_t n);

    // The valued grid; false (no grid) when it would exceed kMaxCells or the region is not finite.
    bool BuildGrid();
    int LineBlocked(const VZ_Vector3& from);

    // --- Cells.
    // Index of the cell of a point; -1 outside the grid unless clamped into it.
    int CellAt(const VZ_Vector3& p, bool clamp) const;
    void MarkLineCells(const VZ_Line& line, float value);
    void MarkSegmentCells(const VZ_Vector3& from, const VZ_Vector3& to, float value);
    void AddToCellsInBox(const VZ_AABB& box, float value);
    float LineValue(int from, int to, float distance, bool runOut) const;
    float ScoreCell(int cell, int ballCell, float reach) const;
    void Smooth();

    // --- Results and the grid, as the tests and the heat map read them.
    VZ_Vector3 Target{0.0f, 0.0f, 0.0f};
    VZ_Vector3 TargetCopy{0.0f, 0.0f, 0.0f};
    int Direct = 0;
    float CellSize = 0.0f;
    int Columns = 0, Rows = 0, CellCount = 0;
    int FirstColumn = 0, FirstRow = 0, LastColumn = 0, LastRow = 0;
    VZ_Vector3 GridMin{0.0f, 0.0f, 0.0f}, GridMax{0.0f, 0.0f, 0.0f};
    VZ_AABB Region;
    float CellValue(int cell) const { return Cells[static_cast<size_t>(cell) * kCellFloats]; }
    VZ_Vector3 CellCentre(int cell) const;
    bool HasGrid() const { return !Cells.empty(); }

    // The course lines of feature 2 (fairway) that the open polyline crosses, in line order
    // (the crossing search of the area geometry on rings in millimetres).
    static std::vector<VZ_Line*> CrossedFairways(const std::vector<VZ_Vector3>& path);
    // The hole's route from a point as a polyline; empty without a hole or route.
    static std::vector<VZ_Vector3> RouteFrom(const VZ_Hole* hole, const VZ_Vector3& from);
    // The point at a horizontal distance along a polyline (its last point beyond its end).
    static VZ_Vector3 PointAlong(const std::vector<VZ_Vector3>& path, float distance);
    static float PathLength(const std::vector<VZ_Vector3>& path);

private:
    float* Cell(int i) { return &Cells[static_cast<size_t>(i) * kCellFloats]; }
    const float* Cell(int i) const { return &Cells[static_cast<size_t>(i) * kCellFloats]; }
    bool Inside(int column, int row) const { return column >= 0 && column < Columns && row >= 0 && row < Rows; }
    // The grid's columns and rows a box covers, clamped; false when it covers none.
    bool CellRange(const VZ_AABB& box, int* c0, int* r0, int* c1, int* r1) const;
    // Column and row of a point (unclamped).
    void ColumnRow(float x, float z, int* column, int* row) const;
    // The cells met walking from one cell centre to another in CellSize steps along the axis
    // with the larger difference: (difference / CellSize) + extra steps after the start.
    template <class F> void Walk(int from, int to, int extra, F visit) const;
    void ValueLines();
    VZ_Vector3 PinPosition() const;
    VZ_Vector3 BallPosition() const;

    VZ_Golfer& Golfer;
    IVZ_AIRound& Round;
    std::vector<float> Cells;
};

}  // namespace VZR
