/*
 * Chooses the ground point a computer golfer plays at, through Plan. Plan first asks TryDirect
 * whether the pin is in range; if not, BuildGrid lays out the cells and has ValueLines fill them,
 * failed shots are blocked out, and the cells are scored, smoothed and drawn from. Float 0 of each
 * cell holds a surface value until Plan swaps the scores in, so LineValue, LineBlocked and
 * ScoreCell must run before that swap. BuildGrid discards the previous grid, and LineBlocked calls
 * it too, so marks made earlier do not survive either call. Target is written along the way, and
 * TargetCopy receives the final choice.
 */
#include "gameplay/ai/VZ_ShotPlanner.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_LinePoint.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_Vector2.h"
#include "gameplay/ai/IVZ_AIRound.h"
#include "gameplay/ai/VZ_ComputerGolfer.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_LaunchRule.h"

namespace VZR {

namespace {

using AI = VZ_ComputerGolfer;

float PlannerDraw()
{
    return static_cast<float>(RandomNext()) / 32767.0f;
}

// Compares x and z only, so height plays no part, and boxes that merely touch count as
// overlapping.
bool Overlaps(const VZ_AABB& box, const VZ_Vector3& min, const VZ_Vector3& max)
{
    return !box.IsEmptyX() && box.m_vMin.x <= max.x && box.m_vMax.x >= min.x && box.m_vMin.z <= max.z &&
           box.m_vMax.z >= min.z;
}

bool Finite(const VZ_Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A polyline as a ring in millimetres that runs out and back, so its closing edge adds nothing.
VZ_SimpleLine PathRing(const std::vector<VZ_Vector3>& path)
{
    // A path A, B, C becomes A, B, C, B, A. Whole millimetres are used because AddPoint is given
    // integers; the cast drops any fraction.
    VZ_SimpleLine ring(1);
    auto add = [&](const VZ_Vector3& p) {
        ring.AddPoint(static_cast<INT>(p.x * 1000.0f), static_cast<INT>(p.z * 1000.0f));
    };
    for (const VZ_Vector3& p : path) add(p);
    for (size_t i = path.size(); i-- > 1;) add(path[i - 1]);
    return ring;
}

bool RingsCross(const VZ_SimpleLine& a, const VZ_Line& line)
{
    // Crossings are inserted into the lists themselves, so both sides are copied. CrossedFairways
    // reuses the same path ring for each line and must not find nodes left over from the line
    // before.
    VZ_SimpleLine p(a);
    VZ_SimpleLine q(line);
    // A course line with fewer than three points encloses no area, so it cannot count as crossed.
    if (p.GetCount() < 2 || q.GetCount() < 3) return false;
    VZ_SimpleLine::InsertCrossings(p, q, false);
    const VZ_SimpleLineNode* n = q.GetHead();
    // The count is read again after the insertion, so the walk covers the added nodes too. A node
    // with a partner is a crossing shared by both rings.
    for (UINT i = 0; i < q.GetCount() && n != nullptr; ++i, n = n->next)
        if (n->partner != nullptr) return true;
    return false;
}

}  // namespace

VZ_ShotPlanner::VZ_ShotPlanner(VZ_Golfer& golfer, IVZ_AIRound& round) : Golfer(golfer), Round(round) {}

VZ_Vector3 VZ_ShotPlanner::PinPosition() const
{
    return AI::PinOf(AI::CurrentHole());
}

VZ_Vector3 VZ_ShotPlanner::BallPosition() const
{
    const VZ_GolfBall* ball = Golfer.GetBall();
    return ball != nullptr ? ball->GetPos() : VZ_Vector3(0.0f, 0.0f, 0.0f);
}

// --- Paths ---------------------------------------------------------------------------------------------

std::vector<VZ_Vector3> VZ_ShotPlanner::RouteFrom(const VZ_Hole* hole, const VZ_Vector3& from)
{
    // An empty result stands for both no hole and no route. BuildGrid then skips the route's share
    // of the region, and ValueLines falls back to a straight line.
    std::vector<VZ_Vector3> route;
    if (hole == nullptr) return route;
    const std::unique_ptr<VZ_Hybrid> line = hole->BuildRouteFrom(from, false);
    if (!line) return route;
    const VZ_LinePoint* p = line->GetFirstPoint();
    for (UINT i = 0; i < line->GetPointCount() && p != nullptr; ++i, p = p->next) route.push_back(p->Position());
    return route;
}

// Measures on the ground plane like PointAlong, so lengths from one can be used as distances in
// the other. Fewer than two points give 0.
float VZ_ShotPlanner::PathLength(const std::vector<VZ_Vector3>& path)
{
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        const float dx = path[i].x - path[i - 1].x, dz = path[i].z - path[i - 1].z;
        length += std::sqrt(dx * dx + dz * dz);
    }
    return length;
}

// Uses up the distance segment by segment, then interpolates inside the one where it ends. With
// segments of 30 m and 40 m, a distance of 50 leaves 20 after the first, which is 20 / 40, or
// halfway along the second. Height is interpolated as well, though it does not count towards the
// distance.
VZ_Vector3 VZ_ShotPlanner::PointAlong(const std::vector<VZ_Vector3>& path, float distance)
{
    if (path.empty()) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    for (size_t i = 1; i < path.size(); ++i) {
        const float dx = path[i].x - path[i - 1].x, dz = path[i].z - path[i - 1].z;
        const float l = std::sqrt(dx * dx + dz * dz);
        // Repeated points give a segment of length 0, which must be passed over before the
        // division.
        if (distance <= l && l > 0.0f) return path[i - 1] + (path[i] - path[i - 1]) * (distance / l);
        distance -= l;
    }
    return path.back();
}

std::vector<VZ_Line*> VZ_ShotPlanner::CrossedFairways(const std::vector<VZ_Vector3>& path)
{
    std::vector<VZ_Line*> out;
    const VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    if (course == nullptr || path.size() < 2) return out;
    VZ_AABB box;
    for (const VZ_Vector3& p : path) box.AddPoint(p);
    const VZ_SimpleLine ring = PathRing(path);
    for (VZ_Line* line : course->GetLines()) {
        if (line == nullptr || AI::FeatureOf(*line) != SurfaceFeatureFairway) continue;
        // The box test is cheap and spares the ring copies and the crossing search for lines far
        // from the path.
        if (!Overlaps(line->GetBounds(), box.m_vMin, box.m_vMax)) continue;
        if (RingsCross(ring, *line)) out.push_back(line);
    }
    return out;
}

// --- Reach ---------------------------------------------------------------------------------------------

float VZ_ShotPlanner::FailedShotFactor(size_t n)
{
    // No failures means full reach; the formula alone would give 0.9. One failure gives 8 / 10,
    // and from five on it stays at 4 / 10. The minimum is taken before the cast, so a large count
    // cannot overflow the int.
    if (n == 0) return 1.0f;
    return static_cast<float>(9 - static_cast<int>(std::min<size_t>(n, 5))) / 10.0f;
}

// Runs the launch rule and then the ball's own flight prediction, so the result depends on the
// selected club, the shot type and the lie at the time of the call. Landing point and landing
// velocity from SimulateFlight feed Launch, which gives the distance returned. Without a ball the
// reach is 0.
float VZ_ShotPlanner::MaxShotDistance()
{
    VZ_GolfBall* ball = Golfer.GetBall();
    if (ball == nullptr) return 0.0f;
    // The launch rule's full swing at the lie's middle power, struck straight.
    VZ_ShotInputs in = AI::ShotInputs(Golfer, Round);
    // Starts from a default setup so that only the shot type is carried over from the round.
    in.Shot = VZ_ShotSetup();
    in.Shot.ShotType = Round.GetShotType();
    in.Swing.Power = (in.Lie.Club.Surface.MaxPower + in.Lie.Club.Surface.MinPower) * 0.5f;
    in.Swing.Planned = true;
    in.Straight = true;
    const VZ_ShotOutcome shot = VZ_LaunchRule::Shot(in);
    VZ_Vector3 landing, landingVelocity;
    ball->SimulateFlight(shot.Velocity, shot.Spin, &landingVelocity, &landing);
    return ball->Launch(landing, landingVelocity);
}

// Sets Target first and decides on reach last, so Target changes even when the answer is false.
// The branches run from the most special lie to the ordinary approach, and their order matters: a
// bunker ball close to the pin must take the bunker branch.
bool VZ_ShotPlanner::TryDirect(const std::vector<VZ_FailedShot>& failed)
{
    const VZ_GolfBall* ball = Golfer.GetBall();
    const VZ_Hole* hole = AI::CurrentHole();
    const VZ_Vector3 pin = PinPosition();
    const VZ_Vector3 from = BallPosition();
    const float dx = pin.x - from.x, dz = pin.z - from.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    Target = pin;
    if (ball == nullptr) return false;
    const SurfaceProperties lie = AI::LieValues(*ball, 1.0f);
    const VZ_Line* green = hole != nullptr ? hole->m_pxGreen : nullptr;
    const int type = Round.GetShotType();
    const VZ_Vector3 share = from + (pin - from) * VZ_ComputerGolfer::kChipShare;

    if ((type == VZ_SHOT_CHIP || type == VZ_SHOT_CHIP_AND_RUN) && lie.MinPower > 0.8f) {
        Target = share;
    } else if (AI::BallFeature(*ball) == SurfaceFeatureBunker) {
        // In a bunker the ball is aimed kChipShare of the way to the pin, unless that point misses
        // the green, in which case the pin itself is used. Without a known green the shared point
        // stands.
        Target = green != nullptr && !green->ContainsPointXZ(share) ? pin : share;
    } else if (ball->IsOnGreen() || d < kNearPin) {
        Target = pin;
    } else if (green != nullptr && d > 0.0f) {
        // Unit vector from the pin back towards the ball. The search for the green's outline
        // starts at the pin and goes no further than the ball.
        const VZ_Vector2 u(dx / -d, dz / -d);
        float limit = d;
        VZ_Vector2 hit;
        if (green->IntersectSegment(VZ_Vector2(pin.x, pin.z), u, &limit, hit)) {
            const float e = std::sqrt((hit.x - pin.x) * (hit.x - pin.x) + (hit.y - pin.z) * (hit.y - pin.z));
            const VZ_ClubData* club = VZ_Clubs::Get(Golfer.GetSelectedClubType());
            const float loft = club != nullptr ? club->Loft * 0.017453292f : 0.0f;
            // Aims short of the pin by 4 m times the square root of the loft in radians, capped at
            // 4 m and at the distance to the hit on the green's outline. A loft of 45 degrees is
            // 0.785 rad, whose root is 0.886, giving about 3.5 m. With no club data the loft is 0
            // and the target stays on the pin.
            const float shortBy = std::min(e, 4.0f * std::clamp(std::sqrt(std::max(loft, 0.0f)), 0.0f, 1.0f));
            Target = pin + VZ_Vector3(u.x, 0.0f, u.y) * shortBy;
        }
    }
    Target.y = AI::TerrainHeight(Target.x, Target.z);

    // Reach is compared with the distance to the pin, not to the adjusted Target. With a maximum
    // power of 1 and one failed shot, a 200 m club counts as 160 m, so a pin at 170 m is out of
    // direct range.
    const float w = lie.MaxPower * FailedShotFactor(failed.size());
    return MaxShotDistance() * w >= d;
}

// --- Plan ----------------------------------------------------------------------------------------------

VZ_Vector3 VZ_ShotPlanner::Plan(const std::vector<VZ_FailedShot>& failed)
{
    // Clears the last decision first, so HasGrid and Direct describe this call even when it
    // returns early.
    Cells.clear();
    CellSize = 0.0f;
    Region.Reset();
    Direct = 0;
    const VZ_GolfBall* ball = Golfer.GetBall();
    const VZ_Vector3 from = BallPosition();
    auto aimAtPin = [&]() {
        Target = PinPosition();
        Target.y = AI::TerrainHeight(Target.x, Target.z);
    };

    if (TryDirect(failed)) {
        Direct = 1;
        const bool nearPin = ball != nullptr && ball->DistanceToPin() <= kDirectReach;
        // LineBlocked comes last because it builds the whole grid; the shorter tests keep it to a
        // first try close to the pin. TryDirect's own target is kept if that line is clear or the
        // ball lies in a bunker. Otherwise the pin becomes the target and the golfer's club
        // changes to the pitching wedge.
        if (!(failed.empty() && nearPin && LineBlocked(from) == 0) &&
            !(ball != nullptr && AI::BallFeature(*ball) == SurfaceFeatureBunker)) {
            aimAtPin();
            Golfer.SelectClub(VZ_Golfer::kClubPitchingWedge, false);
        }
        TargetCopy = Target;
        return Target;
    }

    // With no grid there are no cells to choose from, so the pin is the fallback target.
    if (!BuildGrid()) {
        aimAtPin();
        TargetCopy = Target;
        return Target;
    }
    // Must follow BuildGrid, which resets the cells. The marks overwrite whatever lies on the
    // failed line, the pin cell included.
    for (const VZ_FailedShot& shot : failed) MarkSegmentCells(shot.BallPos, shot.Target, kBlocked);

    const int ballCell = CellAt(from, true);
    const float reach = MaxShotDistance();
    // Scores go into a copy because ScoreCell reads the surface values of many other cells along
    // its lines. Copying also carries over the coordinates stored beside each value, which
    // CellCentre still needs after the swap.
    std::vector<float> scored(Cells);
    for (int i = 0; i < CellCount; ++i) {
        float* cell = &scored[static_cast<size_t>(i) * kCellFloats];
        cell[0] = CellValue(i) < 0.0f ? kBlocked : ScoreCell(i, ballCell, reach);
    }
    Cells.swap(scored);
    Smooth();

    std::vector<int> order(static_cast<size_t>(CellCount));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort leaves equal scores in grid order, so the same scores and draws lead to the
    // same target.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return CellValue(a) > CellValue(b); });
    const int m = std::min(3, CellCount);
    // With three candidates the factor is 2.99: a draw of 0.5 gives 1.495 and picks index 1, and a
    // draw of 1 still truncates to 2. A grid of one cell gives a factor of 0.99 and index 0. The x
    // and z draws follow, in that order.
    const int index = static_cast<int>(PlannerDraw() * (static_cast<float>(m - 1) + 0.99f));
    const float* cell = Cell(order[static_cast<size_t>(index)]);
    const float x = cell[1] + (cell[3] - cell[1]) * PlannerDraw();
    const float z = cell[2] + (cell[4] - cell[2]) * PlannerDraw();
    Target = VZ_Vector3(x, AI::TerrainHeight(x, z), z);
    TargetCopy = Target;
    return Target;
}

// --- The grid ------------------------------------------------------------------------------------------

void VZ_ShotPlanner::ColumnRow(float x, float z, int* column, int* row) const
{
    // Far points clamp before the cast: they only need to fall outside the grid.
    auto index = [](float f) { return static_cast<int>(std::clamp(std::floor(f), -1e8f, 1e8f)); };
    *column = index(x / CellSize - static_cast<float>(FirstColumn));
    *row = index(z / CellSize - static_cast<float>(FirstRow));
}

// Cells are numbered row by row. Clamping moves an outside point to the nearest edge cell, and a
// point that is not finite goes to cell 0. With an empty grid the result is -1 even when clamped,
// so callers check for a grid before indexing.
int VZ_ShotPlanner::CellAt(const VZ_Vector3& p, bool clamp) const
{
    if (Cells.empty() || !Finite(p)) return clamp && !Cells.empty() ? 0 : -1;
    int column, row;
    ColumnRow(p.x, p.z, &column, &row);
    if (clamp) {
        column = std::clamp(column, 0, Columns - 1);
        row = std::clamp(row, 0, Rows - 1);
    }
    return Inside(column, row) ? row * Columns + column : -1;
}

// The height is 0, so distances between centres are purely horizontal.
VZ_Vector3 VZ_ShotPlanner::CellCentre(int i) const
{
    const float* c = Cell(i);
    return VZ_Vector3((c[1] + c[3]) * 0.5f, 0.0f, (c[2] + c[4]) * 0.5f);
}

// Lays the grid over ball, pin and route, then values it. On failure the cell array stays empty.
// It calls MaxShotDistance when there is a route, so it also runs a flight prediction.
bool VZ_ShotPlanner::BuildGrid()
{
    CellSize = kCellSize;
    Cells.clear();
    Columns = Rows = CellCount = 0;
    const VZ_Vector3 from = BallPosition();
    const VZ_Vector3 pin = PinPosition();
    // Two cells' worth of room, 10 m, around both the ball and the pin keeps them off the edge of
    // the grid.
    const float margin = CellSize + 5.0f;
    const VZ_Vector3 m(margin, margin, margin);
    Region.Reset();
    Region.AddPoint(from - m);
    Region.AddPoint(from + m);
    Region.AddPoint(pin - m);
    Region.AddPoint(pin + m);
    const std::vector<VZ_Vector3> route = RouteFrom(AI::CurrentHole(), from);
    if (!route.empty()) {
        for (const VZ_Vector3& p : route) Region.AddPoint(p);
        Region.AddPoint(PointAlong(route, kRouteReach * MaxShotDistance()));
        // Grows the box about its centre, so a 200 m wide region becomes 300 m wide, with 50 m
        // added on each side.
        const VZ_Vector3 centre = (Region.m_vMin + Region.m_vMax) * 0.5f;
        const VZ_Vector3 half = (Region.m_vMax - Region.m_vMin) * (0.5f * kRegionGrowth);
        Region = VZ_AABB(centre - half, centre + half);
    }
    if (!Finite(Region.m_vMin) || !Finite(Region.m_vMax)) return false;

    // Sized in doubles first: the cap is checked before anything is allocated.
    const double firstColumn = std::trunc(Region.m_vMin.x / CellSize) - 1.0;
    // The last column is exclusive. Truncation goes towards zero, so the extra column on each side
    // is what guarantees cover: for x from -12 to 12 the columns run from -3 up to 3, six of them
    // spanning -15 to 15.
    const double lastColumn = std::trunc(Region.m_vMax.x / CellSize) + 1.0;
    const double firstRow = std::trunc(Region.m_vMin.z / CellSize) - 1.0;
    const double lastRow = std::trunc(Region.m_vMax.z / CellSize) + 1.0;
    const double cells = (lastColumn - firstColumn) * (lastRow - firstRow);
    // Written as a negated comparison so that a NaN is refused too. The cap equals a square of 500
    // by 500 cells, 2.5 km on a side.
    if (!(cells > 0.0) || cells > static_cast<double>(kMaxCells)) return false;
    FirstColumn = static_cast<int>(firstColumn);
    LastColumn = static_cast<int>(lastColumn);
    FirstRow = static_cast<int>(firstRow);
    LastRow = static_cast<int>(lastRow);
    Columns = LastColumn - FirstColumn;
    Rows = LastRow - FirstRow;
    CellCount = Columns * Rows;
    Cells.assign(static_cast<size_t>(CellCount) * kCellFloats, 0.0f);
    for (int i = 0; i < Rows; ++i)
        for (int j = 0; j < Columns; ++j) {
            float* c = Cell(i * Columns + j);
            const float x0 = static_cast<float>(FirstColumn + j) * CellSize;
            const float z0 = static_cast<float>(FirstRow + i) * CellSize;
            const float x1 = x0 + CellSize, z1 = z0 + CellSize;
            // Layout of a cell: its value, then minimum x and z, maximum x and z, then five x, z
            // sample points, namely two opposite corners, the centre and the other two corners.
            // MarkLineCells depends on the samples starting at float 5. The value starts as
            // blocked, so ground that no line covers is not a landing place.
            const float values[kCellFloats] = {kBlocked,         x0, z0, x1, z1, x0, z0, x1, z1, (x0 + x1) * 0.5f,
                                               (z0 + z1) * 0.5f, x0, z1, x1, z0};
            std::copy(values, values + kCellFloats, c);
        }
    // Needed before ValueLines, which uses these bounds to skip features outside the grid.
    GridMin = VZ_Vector3(static_cast<float>(FirstColumn) * CellSize, 0.0f, static_cast<float>(FirstRow) * CellSize);
    GridMax = GridMin + VZ_Vector3(static_cast<float>(Columns) * CellSize, 0.0f, static_cast<float>(Rows) * CellSize);

    ValueLines();

    // Set after all surfaces and objects, so nothing below the pin lowers its cell.
    const int pinCell = CellAt(pin, false);
    if (pinCell >= 0) Cell(pinCell)[0] = kPinCell;
    return true;
}

// Works in layers: course lines, then water outlines, then objects. Lines and water overwrite, so
// where two overlap the later one wins and water beats the lines; objects add to what is there.
void VZ_ShotPlanner::ValueLines()
{
    VZ_Course2* course = VZ_GolfBall::GetContext().m_pxCourse;
    if (course == nullptr) return;
    const VZ_Hole* hole = AI::CurrentHole();
    const VZ_Vector3 from = BallPosition();

    std::vector<VZ_Line*> lines;
    for (VZ_Line* line : course->GetLines()) {
        if (line == nullptr || !Overlaps(line->GetBounds(), GridMin, GridMax)) continue;
        const INT type = line->GetType();
        if (type == VZ_ENTITY_TYPE_BLEND_LINE || type == VZ_ENTITY_TYPE_OVERLAY) continue;
        if (line->m_iRole != LINE_ROLE_DERIVED_SHAPE && line->m_iRole != LINE_ROLE_COURSE_BOUNDARY) continue;
        lines.push_back(line);
    }

    std::vector<VZ_Vector3> path = RouteFrom(hole, from);
    // Without a usable route the straight line from ball to pin decides which fairways count as
    // being on the way.
    if (path.size() < 2) path = {from, PinPosition()};
    const std::vector<VZ_Line*> routeFairways = CrossedFairways(path);
    auto onRoute = [&](const VZ_Line* line) {
        return std::find(routeFairways.begin(), routeFairways.end(), line) != routeFairways.end();
    };
    auto holdsPin = [&](const VZ_Line* line) {
        if (hole == nullptr) return false;
        // Checks all pin records of the hole, not only the pin in play.
        for (const PinRecord& p : hole->m_xPins)
            if (line->ContainsPointXZ(p.vPosition)) return true;
        return false;
    };

    for (const VZ_Line* line : lines) {
        const int feature = AI::FeatureOf(*line);
        float value;
        // Water and penalty surfaces are tested first, so a water line is blocked whatever its
        // feature says. Features not named here leave the cells as they are.
        if (line->GetType() == VZ_ENTITY_TYPE_WATER_LINE || feature == SurfaceFeatureBunker ||
            feature == SurfaceFeatureHazard || feature == SurfaceFeatureOutOfBounds)
            value = kBlocked;
        else if (feature == SurfaceFeatureOther) value = kOtherGreen;
        else if (feature == SurfaceFeatureFairway)
            value = !onRoute(line) ? kOtherGreen : (holdsPin(line) ? kPinFairway : kRouteFairway);
        else if (feature == SurfaceFeatureGreen)
            value = hole != nullptr && hole->m_pxGreen == line ? kThisGreen : kOtherGreen;
        else continue;
        MarkLineCells(*line, value);
    }

    for (VZ_WaterMarker* marker : course->GetWaterMarkers()) {
        if (marker == nullptr) continue;
        for (const VZ_Line* outline : marker->GetOutlines())
            if (outline != nullptr && Overlaps(const_cast<VZ_Line*>(outline)->GetBounds(), GridMin, GridMax))
                MarkLineCells(*outline, kBlocked);
    }

    for (VZ_Entity* entity : course->GetRegistry()->GetEntities()) {
        if (entity == nullptr || entity->GetType() != VZ_ENTITY_TYPE_PLACED) continue;
        const auto* placed = dynamic_cast<const VZ_PlacedEntity*>(entity);
        if (placed == nullptr || (placed->GetKind() != PLACED_OBJ3D && placed->GetKind() != PLACED_TREE)) continue;
        const VZ_AABB box = entity->GetBounds();
        if (!Overlaps(box, GridMin, GridMax)) continue;
        // Taller objects cost more, and several on one cell add up. A 10 m tree takes off 200: a
        // route fairway cell of 10 drops to -190 and is treated as blocked, while a pin fairway
        // cell of 2000 stays usable at 1800.
        AddToCellsInBox(box, kObjectPerMetre * (box.m_vMax.y - box.m_vMin.y));
    }
}

// --- Cell operations -------------------------------------------------------------------------------------

bool VZ_ShotPlanner::CellRange(const VZ_AABB& box, int* c0, int* r0, int* c1, int* r1) const
{
    if (box.IsEmptyX() || Cells.empty() || !Finite(box.m_vMin) || !Finite(box.m_vMax)) return false;
    ColumnRow(box.m_vMin.x, box.m_vMin.z, c0, r0);
    ColumnRow(box.m_vMax.x, box.m_vMax.z, c1, r1);
    *c0 = std::max(*c0, 0), *r0 = std::max(*r0, 0);
    *c1 = std::min(*c1, Columns - 1), *r1 = std::min(*r1, Rows - 1);
    // A box wholly outside ends up with its limits crossed. Columns -4 to -2, for example, become
    // 0 to -2, which is reported as covering nothing.
    return *c0 <= *c1 && *r0 <= *r1;
}

void VZ_ShotPlanner::MarkLineCells(const VZ_Line& line, float value)
{
    int c0, r0, c1, r1;
    if (!CellRange(const_cast<VZ_Line&>(line).GetBounds(), &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            float* cell = Cell(r * Columns + c);
            // One sample point inside the outline is enough to mark the cell, so a shape that
            // slips between the five points leaves it unchanged.
            for (int k = 0; k < 5; ++k)
                if (line.ContainsPoint(cell[5 + 2 * k], cell[6 + 2 * k])) {
                    cell[0] = value;
                    break;
                }
        }
}

void VZ_ShotPlanner::AddToCellsInBox(const VZ_AABB& box, float value)
{
    int c0, r0, c1, r1;
    if (!CellRange(box, &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) Cell(r * Columns + c)[0] += value;
}

// Centres 20 m apart in x and 10 m in z give 4 + 1 steps of 5 m and 2.5 m, each 5.59 m long, and
// six visits counting the start. The extra step goes past the end cell, so the visitor can be
// handed -1 and must check for it. Returning false from the visitor ends the walk.
template <class F> void VZ_ShotPlanner::Walk(int from, int to, int extra, F visit) const
{
    const VZ_Vector3 a = CellCentre(from), b = CellCentre(to);
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float longer = std::max(std::fabs(dx), std::fabs(dz));
    // Equal cells are not visited at all, which is why the callers deal with that case themselves.
    // This also protects the divisions below.
    if (!(longer > 0.0f)) return;
    const int steps = static_cast<int>(longer / CellSize) + extra;
    const float sx = dx / longer * CellSize, sz = dz / longer * CellSize;
    const float stride = std::sqrt(sx * sx + sz * sz);
    for (int i = 0; i <= steps; ++i) {
        const float walked = static_cast<float>(i) * stride;
        const int cell =
            CellAt(VZ_Vector3(a.x + sx * static_cast<float>(i), 0.0f, a.z + sz * static_cast<float>(i)), false);
        if (!visit(cell, walked)) return;
    }
}

void VZ_ShotPlanner::MarkSegmentCells(const VZ_Vector3& from, const VZ_Vector3& to, float value)
{
    if (Cells.empty()) return;
    const int toCell = CellAt(to, true);
    // The end cell is marked directly, so a shot that starts and ends in one cell still leaves its
    // mark.
    Cell(toCell)[0] = value;
    const int fromCell = CellAt(from, true);
    if (fromCell == toCell) return;
    // (difference / CellSize) + 2 steps from the start.
    Walk(toCell, fromCell, 1, [&](int cell, float) {
        if (cell >= 0) Cell(cell)[0] = value;
        return true;
    });
}

// Answers 1 when the ball's cell or a cell met on the way to the pin has a negative value, and 0
// when no grid can be built. It reads fresh surface values, without the marks of failed shots.
int VZ_ShotPlanner::LineBlocked(const VZ_Vector3& from)
{
    if (!BuildGrid()) return 0;
    const int fromCell = CellAt(from, true);
    const int pinCell = CellAt(PinPosition(), true);
    if (CellValue(fromCell) < 0.0f) return 1;
    if (fromCell == pinCell) return 0;
    int blocked = 0;
    Walk(fromCell, pinCell, 1, [&](int cell, float) {
        if (cell >= 0 && CellValue(cell) < 0.0f) {
            blocked = 1;
            return false;
        }
        return true;
    });
    return blocked;
}

// In flight mode the ball passes over negative cells, which only lower the average; in run-out
// mode the first negative cell ends the walk. Steps outside the grid are not counted.
float VZ_ShotPlanner::LineValue(int from, int to, float distance, bool runOut) const
{
    if (from == to) return CellValue(from);
    float sum = 0.0f;
    int count = 0;
    bool stopped = false;
    Walk(from, to, 1, [&](int cell, float walked) {
        if (cell < 0) return true;
        const float value = CellValue(cell);
        if (runOut && value < 0.0f) {
            stopped = true;
            return false;
        }
        // For a 100 m flight, cells in the first 80 m weigh a tenth and those from 80 m on weigh
        // fully, since trouble near the landing matters more than ground flown over.
        const float weight = runOut || walked >= kFlightShare * distance ? 1.0f : kFlightWeight;
        sum += weight * value;
        ++count;
        return true;
    });
    if (stopped || count == 0) return sum;
    return sum / static_cast<float>(count);
}

// Rates a cell as a landing point from its surface values. Cells out of reach, nearer than 20 m or
// too far off the pin's direction get kBlocked, the same value Plan gives to cells with a negative
// surface value.
float VZ_ShotPlanner::ScoreCell(int cell, int ballCell, float reach) const
{
    const VZ_Vector3 c = CellCentre(cell), b = CellCentre(ballCell);
    const float d = (c - b).Length();
    if (d > reach || d < kMinLanding) return kBlocked;
    const VZ_Vector3 pin = PinPosition();
    VZ_Vector3 toCell(c.x - b.x, 0.0f, c.z - b.z);
    VZ_Vector3 toPin(pin.x - b.x, 0.0f, pin.z - b.z);
    const float lc = toCell.Length(), lp = toPin.Length();
    // Cosine of the angle between the cell and the pin as seen from the ball. The limit of 0.3
    // allows about 72 degrees to either side.
    const float dot = lc > 0.0f && lp > 0.0f ? (toCell.x * toPin.x + toCell.z * toPin.z) / (lc * lp) : 0.0f;
    if (dot <= kDirectionLimit) return kBlocked;

    const float flight = LineValue(ballCell, cell, d, false) + CellValue(cell);
    // Extends the line by a twentieth of the shot, 10 m or two cells for 200 m. The minimum
    // landing distance above keeps lc from being 0 here.
    const VZ_Vector3 beyond = c + toCell * (kRunOut * d / lc);
    const int runOutCell = CellAt(beyond, true);
    const float runout = LineValue(cell, runOutCell, kRunOut * d, true);
    const float toPinDistance = (VZ_Vector3(pin.x, 0.0f, pin.z) - c).Length();
    // Each metre closer to the pin is worth 10 points: a cell 100 m away earns 4486.4 before
    // run-out and flight are added.
    return 10.0f * (kFarDistance - toPinDistance) + runout + flight;
}

// Averages each score with its neighbours, so a good cell beside trouble loses rank. Eight cells
// of 4500 and one blocked cell average about 2889.
void VZ_ShotPlanner::Smooth()
{
    // Results go into a copy so that each average is taken from unsmoothed scores.
    std::vector<float> smoothed(Cells);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            float sum = 0.0f;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (Inside(c + dc, r + dr)) sum += CellValue((r + dr) * Columns + c + dc);
            // The divisor stays 9 at the border, so places outside the grid count as 0: a corner
            // cell with four scores of 900 gets 400.
            smoothed[static_cast<size_t>(r * Columns + c) * kCellFloats] = sum / 9.0f;
        }
    Cells.swap(smoothed);
}

}  // namespace VZR
