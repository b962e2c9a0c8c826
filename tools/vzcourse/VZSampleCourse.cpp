#include "tools/vzcourse/VZSampleCourse.h"

#include <cmath>
#include <string>
#include <vector>

#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Obj2D.h"
#include "terrain/VZ_QTNode.h"
#include "tools/vzcourse/VZCourseBuilder.h"

namespace VZR {
namespace {
using namespace CourseBuild;
struct Green {
    float x, z, rx, rz;
};
// Hole 1: a par 3 over the pond; hole 2: a par 4 bending left; hole 3: a par 5.
const Green kGreens[3] = {
    {-630.0f, -300.0f, 16.0f, 13.0f}, {-345.0f, 40.0f, 18.0f, 14.0f}, {330.0f, 200.0f, 20.0f, 15.0f}};
const float kPondX = -720.0f, kPondZ = -305.0f;
// The practice ground east of the holes: a driving range played east from its tee line, a
// chipping green and a putting green south of it.
const float kRangeTeeX = 470.0f, kRangeZ = -60.0f;
const Green kChipping = {640.0f, -290.0f, 15.0f, 12.0f};
const Green kPutting = {820.0f, -290.0f, 24.0f, 17.0f};
// The greenkeeper's hut, south of the second tee.
const float kHutX = -585.0f, kHutZ = -198.0f;

float Bump(float x, float z, float cx, float cz, float r)
{
    const float d2 = ((x - cx) * (x - cx) + (z - cz) * (z - cz)) / (r * r);
    return d2 >= 1.0f ? 0.0f : (1.0f - d2) * (1.0f - d2);
}

void SetHeights(VZ_QTNode* pxNode)
{
    for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
        if (pxVertex) pxVertex->m_vPosition.y = SampleCourseHeight(pxVertex->m_vPosition.x, pxVertex->m_vPosition.z);
    if (pxNode->HasChildren())
        for (VZ_QTNode* pxChild : pxNode->m_apxChildren) SetHeights(pxChild);
}

const float kTeeAreas[3][2] = {{-790.0f, -298.0f}, {-565.0f, -151.0f}, {-155.0f, 251.0f}};

// Where no tree may stand: greens and their aprons, tees, the pond and its banks, the cart
// path, the out-of-bounds bands and the course's edge.
bool Clear(float x, float z)
{
    if (std::fabs(x) > 960.0f || std::fabs(z) > 440.0f) return false;
    if (std::hypot(x - kHutX, z - kHutZ) < 12.0f) return false;
    for (const Green& g : kGreens)
        if (std::hypot(x - g.x, z - g.z) < g.rx + 22.0f) return false;
    // The practice ground, with room round it.
    if (x > 420.0f && x < 940.0f && z > -370.0f && z < 20.0f) return false;
    const float fPond =
        ((x - kPondX) * (x - kPondX)) / (62.0f * 62.0f) + ((z - kPondZ) * (z - kPondZ)) / (46.0f * 46.0f);
    if (fPond < 1.0f) return false;
    for (const float* p : {kTeeAreas[0], kTeeAreas[1], kTeeAreas[2]})
        if (std::hypot(x - p[0], z - p[1]) < 30.0f) return false;
    // The path beside hole 3 runs along z = 300..312 from x = -170 to 300.
    if (x > -180.0f && x < 310.0f && std::fabs(z - (x < 170.0f ? 306.0f : 300.0f - (x - 170.0f) * 0.38f)) < 7.0f)
        return false;
    return true;
}
// A range: hole number -kind, its name, a tee box of the size at (x, z).
VZ_Hole* AddRange(VZ_Course2& xCourse, Builder& b, INT iKind, const char16_t* pszName, float x, float z, float fHalfX,
                  float fHalfZ)
{
    VZ_Hole* pxRange = xCourse.AddHole(-iKind);
    pxRange->m_iPracticeKind = iKind;
    SetText(pxRange->m_acName, 128, pszName);
    pxRange->AddTee(b.Area({{x - fHalfX, 0.0f, z - fHalfZ},
                            {x + fHalfX, 0.0f, z - fHalfZ},
                            {x + fHalfX, 0.0f, z + fHalfZ},
                            {x - fHalfX, 0.0f, z + fHalfZ}},
                           u"Tee"));
    return pxRange;
}

void AddPin(VZ_Hole* pxHole, float x, float z, INT iDifficulty)
{
    pxHole->AddPin({x, SampleCourseHeight(x, z), z})->iDifficulty = iDifficulty;
}

// The practice ground: rough round it; a driving range (hole -1) with a long tee line and a
// mown landing ground holding target greens at 100 to 250 m; a chipping range (hole -2): a
// fringed green with a bunker and semi-rough round it, chipped to from 25 to 40 m; a putting
// range (hole -3): a large green with six holes cut.
void AddPracticeGround(VZ_Course2& xCourse, Builder& b)
{
    b.Area({{440.0f, 0.0f, -375.0f}, {930.0f, 0.0f, -375.0f}, {930.0f, 0.0f, 15.0f}, {440.0f, 0.0f, 15.0f}}, u"Rough");

    b.Soften(b.Band({{kRangeTeeX + 20.0f, 0.0f, kRangeZ}, {700.0f, 0.0f, kRangeZ}, {900.0f, 0.0f, kRangeZ}}, 100.0f,
                    u"Fairway"),
             6.0f);
    VZ_Hole* pxDriving = AddRange(xCourse, b, 1, u"Driving Range", kRangeTeeX, kRangeZ, 5.0f, 30.0f);
    const float afTargets[4][3] = {
        {100.0f, 18.0f, 7.0f}, {150.0f, -20.0f, 8.0f}, {200.0f, 10.0f, 9.0f}, {250.0f, -8.0f, 10.0f}};
    VZ_Line* pxTarget = nullptr;
    for (int i = 0; i < 4; ++i) {
        const float x = kRangeTeeX + afTargets[i][0], z = kRangeZ + afTargets[i][1], r = afTargets[i][2];
        b.Soften(b.Ellipse(x, z, r + 2.0f, r * 0.8f + 2.0f, u"Fringe", 10), 1.0f);
        pxTarget = b.Soften(b.Ellipse(x, z, r, r * 0.8f, u"Green", 10), 0.6f);
        AddPin(pxDriving, x, z, i);
    }
    pxDriving->m_pxGreen = pxTarget;

    const Green& c = kChipping;
    b.Soften(b.Ellipse(c.x, c.z, 48.0f, 40.0f, u"Semi-Rough", 12), 4.0f);
    b.Soften(b.Ellipse(c.x, c.z, c.rx + 3.0f, c.rz + 3.0f, u"Fringe", 12), 1.5f);
    VZ_Line* pxChipGreen = b.Soften(b.Ellipse(c.x, c.z, c.rx, c.rz, u"Green", 12), 0.8f);
    b.Ellipse(c.x + 4.0f, c.z + c.rz + 6.0f, 7.0f, 3.5f, u"Bunker", 8);
    VZ_Hole* pxChipping = AddRange(xCourse, b, 2, u"Chipping Range", c.x - 36.0f, c.z, 3.0f, 3.0f);
    pxChipping->m_pxGreen = pxChipGreen;
    AddPin(pxChipping, c.x - 4.0f, c.z + 3.0f, 0);
    AddPin(pxChipping, c.x + 6.0f, c.z - 4.0f, 1);
    AddPin(pxChipping, c.x + 2.0f, c.z + 6.0f, 2);

    const Green& p = kPutting;
    b.Soften(b.Ellipse(p.x, p.z, p.rx + 3.0f, p.rz + 3.0f, u"Fringe", 14), 1.5f);
    VZ_Line* pxPuttGreen = b.Soften(b.Ellipse(p.x, p.z, p.rx, p.rz, u"Green", 14), 0.8f);
    VZ_Hole* pxPutting = AddRange(xCourse, b, 3, u"Putting Range", p.x - p.rx - 6.0f, p.z, 2.0f, 2.0f);
    pxPutting->m_pxGreen = pxPuttGreen;
    const float afCups[6][2] = {{-14.0f, 5.0f}, {-6.0f, -9.0f}, {0.0f, 4.0f},
                                {8.0f, -3.0f},  {13.0f, 8.0f},  {17.0f, -7.0f}};
    for (int i = 0; i < 6; ++i) AddPin(pxPutting, p.x + afCups[i][0], p.z + afCups[i][1], i % 3);
}
}  // namespace

float SampleCourseHeight(float x, float z)
{
    // Rolling ground falling gently towards the south, greens raised, a basin for the pond.
    float h = 4.0f * std::sin(x / 190.0f) * std::cos(z / 150.0f) + 0.004f * z + 1.5f * std::sin((x + z) / 95.0f);
    for (const Green& g : kGreens) h += 1.6f * Bump(x, z, g.x, g.z, g.rx * 2.2f);
    h -= 3.5f * Bump(x, z, kPondX, kPondZ, 70.0f);
    return h;
}

bool BuildSampleCourse(VZ_Course2& xCourse)
{
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    if (!pxLibrary) return false;
    xCourse.Reset();
    xCourse.CreateEmpty();
    VZ_QTNode* pxRoot = xCourse.GetTerrain();
    if (!pxRoot) return false;

    // Finer ground under the greens and the pond, then the shape.
    for (const Green& g : {kGreens[0], kGreens[1], kGreens[2], kChipping, kPutting})
        pxRoot->SplitInBoxToWidth(VZ_AABB({g.x - 40.0f, -100.0f, g.z - 40.0f}, {g.x + 40.0f, 100.0f, g.z + 40.0f}),
                                  8.0f);
    pxRoot->SplitInBoxToWidth(
        VZ_AABB({kPondX - 60.0f, -100.0f, kPondZ - 60.0f}, {kPondX + 60.0f, 100.0f, kPondZ + 60.0f}), 16.0f);
    SetHeights(pxRoot);
    pxRoot->RecomputeHeights();
    pxRoot->RefreshNormals(VZ_AABB({-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}), true);

    Builder b(xCourse, *pxLibrary);
    // Out of bounds along the north and south edges, rough inside.
    b.Band({{-1000.0f, 0.0f, 480.0f}, {0.0f, 0.0f, 480.0f}, {1000.0f, 0.0f, 480.0f}}, 40.0f, u"Out Of Bounds");
    b.Band({{-1000.0f, 0.0f, -480.0f}, {0.0f, 0.0f, -480.0f}, {1000.0f, 0.0f, -480.0f}}, 40.0f, u"Out Of Bounds");
    b.Area({{-900.0f, 0.0f, -420.0f},
            {-200.0f, 0.0f, -430.0f},
            {520.0f, 0.0f, 40.0f},
            {520.0f, 0.0f, 320.0f},
            {-250.0f, 0.0f, 320.0f},
            {-900.0f, 0.0f, -150.0f}},
           u"Rough");

    // Semi-rough round each hole's corridor, then fairways.
    const std::vector<VZ_Vector3> xHole2 = {
        {-585.0f, 0.0f, -150.0f}, {-390.0f, 0.0f, -150.0f}, {-355.0f, 0.0f, -60.0f}, {-347.0f, 0.0f, 30.0f}};
    const std::vector<VZ_Vector3> xHole3 = {
        {-160.0f, 0.0f, 250.0f}, {0.0f, 0.0f, 275.0f}, {160.0f, 0.0f, 260.0f}, {318.0f, 0.0f, 205.0f}};
    // Each mown area runs out into the longer grass round it over a few metres.
    b.Soften(b.Band(xHole2, 70.0f, u"Semi-Rough"), 5.0f);
    b.Soften(b.Band(xHole3, 75.0f, u"Semi-Rough"), 5.0f);
    b.Soften(
        b.Area({{-680.0f, 0.0f, -345.0f}, {-610.0f, 0.0f, -330.0f}, {-600.0f, 0.0f, -270.0f}, {-680.0f, 0.0f, -260.0f}},
               u"Semi-Rough"),
        4.0f);
    b.Soften(
        b.Band({{-480.0f, 0.0f, -150.0f}, {-395.0f, 0.0f, -148.0f}, {-358.0f, 0.0f, -70.0f}, {-349.0f, 0.0f, 15.0f}},
               40.0f, u"Fairway"),
        3.0f);
    b.Soften(b.Band({{-90.0f, 0.0f, 258.0f}, {0.0f, 0.0f, 274.0f}, {160.0f, 0.0f, 258.0f}, {300.0f, 0.0f, 210.0f}},
                    42.0f, u"Fairway"),
             3.0f);
    // A cart path beside hole 3.
    b.Band({{-170.0f, 0.0f, 300.0f}, {0.0f, 0.0f, 312.0f}, {170.0f, 0.0f, 300.0f}, {300.0f, 0.0f, 250.0f}}, 3.0f,
           u"Path");

    // Fringes, greens, bunkers.
    VZ_Line* apxGreen[3];
    for (int i = 0; i < 3; ++i) {
        const Green& g = kGreens[i];
        b.Soften(b.Ellipse(g.x, g.z, g.rx + 3.0f, g.rz + 3.0f, u"Fringe", 12), 1.5f);
        apxGreen[i] = b.Soften(b.Ellipse(g.x, g.z, g.rx, g.rz, u"Green", 12), 0.8f);
    }
    b.Ellipse(-640.0f, -280.0f, 7.0f, 4.0f, u"Bunker", 8);
    b.Ellipse(-360.0f, -120.0f, 12.0f, 6.0f, u"Bunker", 8);
    b.Ellipse(-325.0f, 55.0f, 5.0f, 8.0f, u"Bunker", 8);
    b.Ellipse(60.0f, 250.0f, 10.0f, 5.0f, u"Bunker", 8);
    b.Ellipse(345.0f, 180.0f, 8.0f, 5.0f, u"Bunker", 8);

    // The pond in front of the first green: its bed painted as water, and a water line over
    // the basin for the water meshes.
    // Its shore: the bed's colour fades up the bank.
    b.Pond(kPondX, kPondZ, 45.0f, 30.0f);

    // Tee boxes (two per hole), holes, pins and shot markers.
    struct TeeSpot {
        float x, z;
    };
    const TeeSpot kTees[3][2] = {{{-800.0f, -300.0f}, {-775.0f, -295.0f}},
                                 {{-575.0f, -150.0f}, {-552.0f, -152.0f}},
                                 {{-170.0f, 250.0f}, {-140.0f, 252.0f}}};
    for (int i = 0; i < 3; ++i) {
        VZ_Hole* pxHole = xCourse.AddHole(i + 1);
        const char16_t* const kNames[3] = {u"Over the Pond", u"The Dogleg", u"Long Way Home"};
        SetText(pxHole->m_acName, 128, kNames[i]);
        for (const TeeSpot& t : kTees[i])
            pxHole->AddTee(b.Area({{t.x - 4.0f, 0.0f, t.z - 6.0f},
                                   {t.x + 4.0f, 0.0f, t.z - 6.0f},
                                   {t.x + 4.0f, 0.0f, t.z + 6.0f},
                                   {t.x - 4.0f, 0.0f, t.z + 6.0f}},
                                  u"Tee"));
        pxHole->m_pxGreen = apxGreen[i];
        const Green& g = kGreens[i];
        const float afOffsets[3][2] = {{-5.0f, 3.0f}, {4.0f, -4.0f}, {7.0f, 5.0f}};
        for (int p = 0; p < 3; ++p) {
            const float x = g.x + afOffsets[p][0], z = g.z + afOffsets[p][1];
            pxHole->AddPin({x, SampleCourseHeight(x, z), z})->iDifficulty = p;
        }
    }
    auto Marker = [&](int iHole, float x, float z) {
        xCourse.FindHole(iHole)->AddShotMarker({x, SampleCourseHeight(x, z), z});
    };
    Marker(1, -715.0f, -300.0f);
    Marker(2, -390.0f, -150.0f);
    Marker(3, 0.0f, 272.0f);
    Marker(3, 165.0f, 258.0f);
    AddPracticeGround(xCourse, b);
    for (const auto& pxHole : xCourse.GetHoles()) {
        const float fSize = VZ_Hole::MarkerSizeForLength(pxHole->GetGuideLength(), 0.0f);
        for (ShotMarkerRecord& m : pxHole->m_xShotMarkers) m.fScale = fSize;
    }

    // The pond's water body, traced from the basin 2.5 m above its floor.
    auto* pxMarker = new VZ_WaterMarker(xCourse.GetRegistry(), {kPondX, SampleCourseHeight(kPondX, kPondZ), kPondZ});
    pxMarker->m_fLevel = SampleCourseHeight(kPondX, kPondZ) + 2.5f;
    pxMarker->m_dwColour = 0xff0a2a3a;
    xCourse.RefreshWaterMarkers();
    if (pxMarker->GetOutlines().empty()) b.m_bOk = false;

    // The course's fly-by: from behind the first tee, over the pond, round the first green.
    auto* pxFlyByKey =
        new VZ_Obj2D(xCourse.GetRegistry(), {-820.0f, SampleCourseHeight(-820.0f, -300.0f), -300.0f}, nullptr);
    VZ_FlyByPath* pxFlyBy = VZ_FlyByPath::Create(xCourse.m_xFlyBys, pxFlyByKey);
    pxFlyBy->m_fDuration = 24.0f;
    pxFlyBy->m_iLookAtMode = 1;
    pxFlyBy->m_vLookAt = {kGreens[0].x, 2.0f, kGreens[0].z};
    // Each key stands high enough that the path between them clears the crowns of the trees
    // south of the green by several metres.
    const float afKeys[][4] = {{0.0f, -840.0f, 30.0f, -300.0f},
                               {0.35f, -740.0f, 26.0f, -330.0f},
                               {0.7f, -650.0f, 27.0f, -345.0f},
                               {1.0f, -600.0f, 20.0f, -300.0f}};
    for (const auto& k : afKeys) {
        const size_t i = pxFlyBy->AddKey(k[0]);
        pxFlyBy->m_xKeys[i].vPosition = {k[1], SampleCourseHeight(k[1], k[3]) + k[2], k[3]};
    }

    // Trees along every hole, stands of wood between the holes and behind the greens.
    Planter xPlanter(xCourse, &SampleCourseHeight, &Clear, 2718);
    for (const auto& pxHole : xCourse.GetHoles())
        if (!pxHole->IsPracticeRange() && !pxHole->m_xTees.empty())
            xPlanter.Along(pxHole->GetGuidePoints(&pxHole->m_xTees.front()));
    xPlanter.Stand(-470.0f, -250.0f, 45.0f, kPine, 40);
    xPlanter.Stand(-560.0f, 60.0f, 50.0f, kOak, 38);
    xPlanter.Stand(-690.0f, -400.0f, 40.0f, kBirch, 26);
    xPlanter.Stand(-250.0f, 160.0f, 55.0f, kOak, 45);
    xPlanter.Stand(100.0f, 160.0f, 60.0f, kPine, 50);
    xPlanter.Stand(420.0f, 230.0f, 45.0f, kOak, 35);
    xPlanter.Stand(-880.0f, -250.0f, 40.0f, kPine, 30);

    // The greenkeeper's hut beside the second tee, its door towards the tee.
    {
        const float x = kHutX, z = kHutZ;
        VZ_Model* pxHut = nullptr;
        if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get())
            pxHut = pxModels->GetInFolder(u"Hut.VQ2", PlacedServices().m_sObjectsFolder.c_str(), 0);
        auto* pxObject =
            new VZ_Obj3D(xCourse.GetRegistry(), {x, SampleCourseHeight(x, z) - 0.2f, z}, pxHut, u"Hut.VQ2");
        pxObject->SetRotation({0.0f, 3.1415927f, 0.0f});
    }

    SetCourseTexts(xCourse, u"Sample Links",
                   u"Three holes of parkland golf: a short carry over the pond, a dogleg and a long par five; "
                   u"a driving range, a chipping green and a putting green.");
    return b.m_bOk;
}
}  // namespace VZR
