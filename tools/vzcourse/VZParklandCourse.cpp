#include "tools/vzcourse/VZParklandCourse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "features/VZ_WaterMarker.h"
#include "render/VZ_Obj2D.h"
#include "terrain/VZ_QTNode.h"
#include "tools/vzcourse/VZCourseBuilder.h"

namespace VZR {
namespace {
using namespace CourseBuild;

// A hole as laid out: its par, its length along the route from the back tee to the middle of
// the green, how far the route bends aside at its middle (metres, + to the left of play) and
// how far the green lies aside of the row's line.
struct HolePlan {
    int par;
    float length, bend, drift;
    const char16_t* name;
};

// Six rows of three holes, played east and west in turn, each next tee a short walk from the
// green before: a front nine and a back nine of par 36 each.
constexpr int kRows = 6, kPerRow = 3;
const HolePlan kPlans[kRows][kPerRow] = {
    {{4, 392.0f, 0.0f, 8.0f, u"The Avenue"},
     {3, 168.0f, 0.0f, -4.0f, u"Mill Pond"},
     {5, 512.0f, 22.0f, -10.0f, u"Long Meadow"}},
    {{4, 365.0f, -18.0f, 6.0f, u"Chestnut Bend"},
     {4, 412.0f, 0.0f, -8.0f, u"High Field"},
     {3, 192.0f, 0.0f, 5.0f, u"The Spinney"}},
    {{5, 486.0f, -20.0f, 10.0f, u"Keeper's Walk"},
     {4, 348.0f, 16.0f, -6.0f, u"Fox Covert"},
     {4, 402.0f, 0.0f, 4.0f, u"Home Farm"}},
    {{4, 376.0f, 14.0f, -6.0f, u"Lime Row"},
     {3, 152.0f, 0.0f, 6.0f, u"Water Meadow"},
     {5, 528.0f, -24.0f, 8.0f, u"The Long Acre"}},
    {{4, 421.0f, 0.0f, -8.0f, u"Beech Hanger"},
     {4, 334.0f, -15.0f, 6.0f, u"Copper Beech"},
     {3, 204.0f, 0.0f, -4.0f, u"Lakeside"}},
    {{5, 497.0f, 18.0f, -8.0f, u"Thornfield Brook"},
     {4, 386.0f, 0.0f, 6.0f, u"Old Oaks"},
     {4, 368.0f, -12.0f, 0.0f, u"The Lawn"}},
};
constexpr float kRowStep = 150.0f, kFirstRowZ = -375.0f, kWalk = 48.0f;

struct Hole {
    HolePlan plan;
    int number;
    float dir;                    // +1 played east, -1 west
    VZ_Vector3 tee, bend, green;  // route: back tee, middle, middle of the green
    float greenRx, greenRz;
};

struct Pond {
    float x, z, rx, rz;
};

// The whole layout, worked out from the plans.
struct Layout {
    std::vector<Hole> holes;
    std::vector<Pond> ponds;

    Layout()
    {
        int number = 1;
        for (int r = 0; r < kRows; ++r) {
            const float dir = (r % 2 == 0) ? 1.0f : -1.0f, z = kFirstRowZ + kRowStep * r;
            float total = kWalk * (kPerRow - 1);
            for (const HolePlan& p : kPlans[r]) total += p.length;
            float x = -dir * total * 0.5f;
            for (const HolePlan& p : kPlans[r]) {
                Hole h;
                h.plan = p;
                h.number = number++;
                h.dir = dir;
                h.tee = {x, 0.0f, z};
                h.green = {x + dir * p.length, 0.0f, z + p.drift};
                // Left of play is +z going east, -z going west.
                h.bend = {x + dir * p.length * 0.55f, 0.0f, z + p.drift * 0.55f + dir * p.bend * 1.6f};
                h.greenRx = p.par == 3 ? 15.0f : 18.0f + (h.number % 3);
                h.greenRz = p.par == 3 ? 12.0f : 13.0f + (h.number % 2);
                holes.push_back(h);
                x = h.green.x + dir * kWalk;
            }
        }
        // A pond to carry on holes 2 and 11, one short left of the 15th green, and a lake
        // right of the landing ground on the 16th.
        auto Along = [&](int number, float f, float aside, float rx, float rz) {
            const Hole& h = holes[number - 1];
            const VZ_Vector3 p = h.tee + (h.green - h.tee) * f;
            ponds.push_back({p.x, p.z - h.dir * aside, rx, rz});
        };
        Along(2, 0.52f, 0.0f, 34.0f, 24.0f);
        Along(11, 0.55f, -6.0f, 30.0f, 22.0f);
        Along(15, 0.78f, 30.0f, 26.0f, 18.0f);
        Along(16, 0.5f, -52.0f, 40.0f, 20.0f);
    }

    // The route of a hole as points from the back tee to the green.
    std::vector<VZ_Vector3> Route(const Hole& h) const
    {
        if (h.plan.par == 3) return {h.tee, h.green};
        return {h.tee, h.bend, h.green};
    }
};

float ParklandBump(float x, float z, float cx, float cz, float r)
{
    const float d2 = ((x - cx) * (x - cx) + (z - cz) * (z - cz)) / (r * r);
    return d2 >= 1.0f ? 0.0f : (1.0f - d2) * (1.0f - d2);
}

// A pond's basin: its depth below the level ground and its reach (in the pond's radii).
constexpr float kDepth = 3.5f, kBasin = 1.4f;

float Swells(float x, float z)
{
    return 5.0f * std::sin(x / 260.0f) * std::cos(z / 210.0f) + 2.0f * std::sin((x - 0.6f * z) / 120.0f) + 0.006f * z;
}

// The level ground round a pond: the swells' height at its middle.
float PondGround(const Pond& p)
{
    return Swells(p.x, p.z);
}

float Height(const Layout& l, float x, float z)
{
    // Rolling parkland: long swells, a gentle rise towards the north, greens and tees raised,
    // basins under the ponds.
    float h = Swells(x, z);
    for (const Hole& hole : l.holes) {
        h += 1.3f * ParklandBump(x, z, hole.green.x, hole.green.z, hole.greenRx * 2.0f);
        h += 0.6f * ParklandBump(x, z, hole.tee.x, hole.tee.z, 16.0f);
    }
    // Each pond lies in a basin dug into level ground round it, so its water (a metre below the
    // level) stays in the basin whatever the swells do.
    for (const Pond& p : l.ponds) {
        const float d = std::hypot((x - p.x) / p.rx, (z - p.z) / p.rz);
        if (d >= 2.4f) continue;
        const float fFlat = std::clamp((2.4f - d) / 0.8f, 0.0f, 1.0f);
        h += (PondGround(p) - h) * fFlat;
        if (d < kBasin) h -= kDepth * (1.0f - d * d / (kBasin * kBasin)) * (1.0f - d * d / (kBasin * kBasin));
    }
    return h;
}

void SetParklandHeights(const Layout& l, VZ_QTNode* pxNode)
{
    for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
        if (pxVertex) pxVertex->m_vPosition.y = Height(l, pxVertex->m_vPosition.x, pxVertex->m_vPosition.z);
    if (pxNode->HasChildren())
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SetParklandHeights(l, pxChild);
}

// The point at distance d along the points.
VZ_Vector3 PointAlong(const std::vector<VZ_Vector3>& xRoute, float d)
{
    for (size_t i = 0; i + 1 < xRoute.size(); ++i) {
        const float fLength = (xRoute[i + 1] - xRoute[i]).Length();
        if (d <= fLength || i + 2 == xRoute.size()) return xRoute[i] + (xRoute[i + 1] - xRoute[i]) * (d / fLength);
        d -= fLength;
    }
    return xRoute.back();
}

float RouteLength(const std::vector<VZ_Vector3>& xRoute)
{
    float f = 0.0f;
    for (size_t i = 0; i + 1 < xRoute.size(); ++i) f += (xRoute[i + 1] - xRoute[i]).Length();
    return f;
}

// The route between two distances, a point every 40 m or so, so the band's spline keeps to it.
std::vector<VZ_Vector3> Stretch(const std::vector<VZ_Vector3>& xRoute, float d0, float d1)
{
    std::vector<VZ_Vector3> xOut;
    const int n = std::max(2, static_cast<int>((d1 - d0) / 40.0f) + 1);
    for (int i = 0; i <= n; ++i) xOut.push_back(PointAlong(xRoute, d0 + (d1 - d0) * i / n));
    return xOut;
}

// Distance from (x, z) to the route's segments.
float DistanceToRoute(const std::vector<VZ_Vector3>& xRoute, float x, float z)
{
    float fBest = 1e30f;
    for (size_t i = 0; i + 1 < xRoute.size(); ++i) {
        const VZ_Vector3& a = xRoute[i];
        const VZ_Vector3& b = xRoute[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        const float t = std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f);
        fBest = std::min(fBest, std::hypot(x - a.x - t * dx, z - a.z - t * dz));
    }
    return fBest;
}

// A tee box 8 x 12 m across the line of play at p.
std::vector<VZ_Vector3> TeeBox(const VZ_Vector3& p)
{
    return {{p.x - 6.0f, 0.0f, p.z - 4.0f},
            {p.x + 6.0f, 0.0f, p.z - 4.0f},
            {p.x + 6.0f, 0.0f, p.z + 4.0f},
            {p.x - 6.0f, 0.0f, p.z + 4.0f}};
}
}  // namespace

bool BuildParklandCourse(VZ_Course2& xCourse)
{
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    if (!pxLibrary) return false;
    const Layout l;
    xCourse.Reset();
    xCourse.CreateEmpty();
    VZ_QTNode* pxRoot = xCourse.GetTerrain();
    if (!pxRoot) return false;

    // Finer ground under the greens, tees and ponds, then the shape.
    for (const Hole& h : l.holes) {
        pxRoot->SplitInBoxToWidth(
            VZ_AABB({h.green.x - 36.0f, -100.0f, h.green.z - 36.0f}, {h.green.x + 36.0f, 100.0f, h.green.z + 36.0f}),
            8.0f);
        pxRoot->SplitInBoxToWidth(
            VZ_AABB({h.tee.x - 20.0f, -100.0f, h.tee.z - 20.0f}, {h.tee.x + 20.0f, 100.0f, h.tee.z + 20.0f}), 16.0f);
    }
    for (const Pond& p : l.ponds)
        pxRoot->SplitInBoxToWidth(VZ_AABB({p.x - p.rx - 20.0f, -100.0f, p.z - p.rz - 20.0f},
                                          {p.x + p.rx + 20.0f, 100.0f, p.z + p.rz + 20.0f}),
                                  16.0f);
    SetParklandHeights(l, pxRoot);
    pxRoot->RecomputeHeights();
    pxRoot->RefreshNormals(VZ_AABB({-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}), true);

    Builder b(xCourse, *pxLibrary);
    // Out of bounds along the north and south edges, rough over the whole park.
    b.Band({{-1000.0f, 0.0f, 480.0f}, {0.0f, 0.0f, 480.0f}, {1000.0f, 0.0f, 480.0f}}, 40.0f, u"Out Of Bounds");
    b.Band({{-1000.0f, 0.0f, -480.0f}, {0.0f, 0.0f, -480.0f}, {1000.0f, 0.0f, -480.0f}}, 40.0f, u"Out Of Bounds");
    b.Area({{-960.0f, 0.0f, -455.0f},
            {0.0f, 0.0f, -458.0f},
            {960.0f, 0.0f, -455.0f},
            {962.0f, 0.0f, 0.0f},
            {960.0f, 0.0f, 455.0f},
            {0.0f, 0.0f, 458.0f},
            {-960.0f, 0.0f, 455.0f},
            {-962.0f, 0.0f, 0.0f}},
           u"Rough");

    // Each hole: semi-rough along its corridor, the fairway from the landing ground to the
    // green's apron, then fringe, green and bunkers; a par 3 has a short apron only.
    std::vector<VZ_Line*> xGreens;
    for (const Hole& h : l.holes) {
        const std::vector<VZ_Vector3> xRoute = l.Route(h);
        const float fLength = RouteLength(xRoute);
        b.Soften(b.Band(Stretch(xRoute, 0.0f, fLength + 10.0f), h.plan.par == 3 ? 48.0f : 68.0f, u"Semi-Rough"), 5.0f);
        const float fStart = h.plan.par == 3 ? fLength - 36.0f : std::min(150.0f, fLength * 0.32f);
        b.Soften(b.Band(Stretch(xRoute, fStart, fLength - h.greenRx * 0.5f),
                        h.plan.par == 3 ? 22.0f : 34.0f + 2.0f * (h.number % 4), u"Fairway"),
                 3.0f);
    }
    // The ponds after the mown grass, so their water lies over it.
    for (const Pond& p : l.ponds) b.Pond(p.x, p.z, p.rx, p.rz);
    for (const Hole& h : l.holes) {
        b.Soften(b.Ellipse(h.green.x, h.green.z, h.greenRx + 3.0f, h.greenRz + 3.0f, u"Fringe", 12), 1.5f);
        xGreens.push_back(b.Soften(b.Ellipse(h.green.x, h.green.z, h.greenRx, h.greenRz, u"Green", 12), 0.8f));
        // Greenside bunkers: short on one side, and for the longer holes one beyond on the other.
        const float fSide = (h.number % 2 == 0) ? 1.0f : -1.0f;
        b.Ellipse(h.green.x - h.dir * (h.greenRx * 0.55f), h.green.z + fSide * (h.greenRz + 7.0f), 8.0f, 4.5f,
                  u"Bunker", 8);
        if (h.plan.par != 3 || h.number % 3 == 0)
            b.Ellipse(h.green.x + h.dir * (h.greenRx * 0.4f), h.green.z - fSide * (h.greenRz + 6.0f), 6.0f, 4.0f,
                      u"Bunker", 8);
        // A fairway bunker at the long hitter's landing ground.
        if (h.plan.par != 3) {
            const std::vector<VZ_Vector3> xRoute = l.Route(h);
            const VZ_Vector3 p = PointAlong(xRoute, 235.0f + 10.0f * (h.number % 3));
            const float fOut = (h.number % 2 == 0 ? 1.0f : -1.0f) * 23.0f;
            b.Ellipse(p.x, p.z + fOut, 11.0f, 5.0f, u"Bunker", 8);
        }
    }

    // Tees (back and forward), pins and shot markers.
    for (size_t i = 0; i < l.holes.size(); ++i) {
        const Hole& h = l.holes[i];
        VZ_Hole* pxHole = xCourse.AddHole(h.number);
        SetText(pxHole->m_acName, 128, h.plan.name);
        pxHole->m_iPar = h.plan.par;
        const std::vector<VZ_Vector3> xRoute = l.Route(h);
        const VZ_Vector3 vForward = PointAlong(xRoute, h.plan.par == 3 ? 18.0f : 32.0f);
        for (const VZ_Vector3& t : {h.tee, vForward}) pxHole->AddTee(b.Area(TeeBox(t), u"Tee"));
        pxHole->m_pxGreen = xGreens[i];
        const float afOffsets[3][2] = {{-0.3f, 0.25f}, {0.25f, -0.3f}, {0.45f, 0.35f}};
        for (int p = 0; p < 3; ++p) {
            const float x = h.green.x + afOffsets[p][0] * h.greenRx, z = h.green.z + afOffsets[p][1] * h.greenRz;
            pxHole->AddPin({x, Height(l, x, z), z})->iDifficulty = p;
        }
        if (h.plan.par == 4) {
            const VZ_Vector3 m = h.plan.bend != 0.0f ? h.bend : PointAlong(xRoute, RouteLength(xRoute) - 140.0f);
            pxHole->AddShotMarker({m.x, Height(l, m.x, m.z), m.z});
        } else if (h.plan.par == 5) {
            for (const float f : {0.5f, 0.78f}) {
                const VZ_Vector3 m = PointAlong(xRoute, RouteLength(xRoute) * f);
                pxHole->AddShotMarker({m.x, Height(l, m.x, m.z), m.z});
            }
        }
        const float fSize = VZ_Hole::MarkerSizeForLength(pxHole->GetGuideLength(), 0.0f);
        for (ShotMarkerRecord& m : pxHole->m_xShotMarkers) m.fScale = fSize;
    }

    // The ponds' water bodies, traced from their basins a metre below the level ground.
    std::vector<VZ_WaterMarker*> xMarkers;
    for (const Pond& p : l.ponds) {
        const float fFloor = Height(l, p.x, p.z);
        auto* pxMarker = new VZ_WaterMarker(xCourse.GetRegistry(), {p.x, fFloor, p.z});
        pxMarker->m_fLevel = PondGround(p) - 1.0f;
        pxMarker->m_dwColour = 0xff0a2a3a;
        xMarkers.push_back(pxMarker);
    }
    xCourse.RefreshWaterMarkers();
    for (const VZ_WaterMarker* pxMarker : xMarkers)
        if (pxMarker->GetOutlines().empty()) b.m_bOk = false;

    // The course's fly-by: down the first hole from behind its tee to its green.
    {
        const Hole& h = l.holes.front();
        const VZ_Vector3 vBehind = h.tee - VZ_Vector3(h.dir * 30.0f, 0.0f, 0.0f);
        auto* pxKey =
            new VZ_Obj2D(xCourse.GetRegistry(), {vBehind.x, Height(l, vBehind.x, vBehind.z), vBehind.z}, nullptr);
        VZ_FlyByPath* pxFlyBy = VZ_FlyByPath::Create(xCourse.m_xFlyBys, pxKey);
        pxFlyBy->m_fDuration = 26.0f;
        pxFlyBy->m_iLookAtMode = 1;
        pxFlyBy->m_vLookAt = {h.green.x, Height(l, h.green.x, h.green.z) + 2.0f, h.green.z};
        const float afKeys[][3] = {
            {0.0f, -0.08f, 35.0f}, {0.4f, 0.35f, 26.0f}, {0.75f, 0.75f, 20.0f}, {1.0f, 1.05f, 16.0f}};
        for (const auto& k : afKeys) {
            const size_t i = pxFlyBy->AddKey(k[0]);
            const VZ_Vector3 p = h.tee + (h.green - h.tee) * k[1] + VZ_Vector3(0.0f, 0.0f, -25.0f);
            pxFlyBy->m_xKeys[i].vPosition = {p.x, Height(l, p.x, p.z) + k[2], p.z};
        }
    }

    // Trees: lines between the holes, woods at the park's ends. None on a corridor of play,
    // near a green, a tee or a pond, nor at the park's edge.
    auto Clear = [&l](float x, float z) {
        if (std::fabs(x) > 955.0f || std::fabs(z) > 445.0f) return false;
        for (const Hole& h : l.holes) {
            if (std::hypot(x - h.green.x, z - h.green.z) < h.greenRx + 24.0f) return false;
            if (std::hypot(x - h.tee.x, z - h.tee.z) < 26.0f) return false;
            if (DistanceToRoute(l.Route(h), x, z) < (h.plan.par == 3 ? 30.0f : 40.0f)) return false;
        }
        for (const Pond& p : l.ponds)
            if (std::hypot((x - p.x) / (p.rx + 14.0f), (z - p.z) / (p.rz + 14.0f)) < 1.0f) return false;
        return true;
    };
    Planter xPlanter(
        xCourse, [&l](float x, float z) { return Height(l, x, z); }, Clear, 1618);
    for (const Hole& h : l.holes) xPlanter.Along(l.Route(h));
    const float afWoods[][4] = {{-800.0f, -300.0f, 70.0f, kOak},  {-820.0f, 0.0f, 80.0f, kPine},
                                {-790.0f, 320.0f, 70.0f, kBirch}, {800.0f, -320.0f, 70.0f, kPine},
                                {820.0f, 20.0f, 80.0f, kOak},     {790.0f, 330.0f, 70.0f, kPine}};
    for (const auto& w : afWoods) xPlanter.Stand(w[0], w[1], w[2], static_cast<TreeKind>(static_cast<int>(w[3])), 55);

    SetCourseTexts(xCourse, u"Thornfield Park",
                   u"Eighteen holes of parkland golf between lines of oak, pine and birch: four ponds, "
                   u"doglegs both ways and a par of 72.");
    return b.m_bOk;
}
}  // namespace VZR
