#include "tools/vzcourse/VZSampleCourse.h"

#include <cmath>
#include <string>
#include <vector>

#include "course/VZ_GolfTemplateLibrary.h"
#include "course/features/VZ_BlendLine.h"
#include "course/features/VZ_Hybrid.h"
#include "course/features/VZ_Line.h"
#include "course/features/VZ_Obj3D.h"
#include "course/features/VZ_PlacedServices.h"
#include "course/features/VZ_WaterLine.h"
#include "course/features/VZ_WaterMarker.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Obj2D.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
struct Green {
    float x, z, rx, rz;
};
// Hole 1: a par 3 over the pond; hole 2: a par 4 bending left; hole 3: a par 5.
const Green kGreens[3] = {
    {-630.0f, -300.0f, 16.0f, 13.0f}, {-345.0f, 40.0f, 18.0f, 14.0f}, {330.0f, 200.0f, 20.0f, 15.0f}};
const float kPondX = -720.0f, kPondZ = -305.0f;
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

class Builder {
public:
    Builder(VZ_Course2& xCourse, VZ_GolfTemplateLibrary& xLibrary) : m_xCourse(xCourse), m_xLibrary(xLibrary) {}

    VZ_GolfTemplate* Template(const char16_t* pszName)
    {
        VZ_GolfTemplate* pxTemplate = m_xLibrary.FindOrLoad(pszName);
        if (!pxTemplate) m_bOk = false;
        return pxTemplate;
    }

    VZ_Hybrid* Add(VZ_Hybrid* pxLine, const char16_t* pszTemplate)
    {
        if (VZ_GolfTemplate* pxTemplate = Template(pszTemplate)) pxLine->SetTemplate(pxTemplate);
        // Blades grow in the rough (long, thick) and the semi-rough (short, thinner).
        const std::u16string sTemplate(pszTemplate);
        if (sTemplate == u"Rough" || sTemplate == u"Semi-Rough") {
            const bool bRough = sTemplate == u"Rough";
            pxLine->m_iGrassEnabled = 1;
            pxLine->m_fGrassMinHeight = bRough ? 0.18f : 0.08f;
            pxLine->m_fGrassMaxHeight = bRough ? 0.36f : 0.14f;
            pxLine->m_fGrassMinDensity = bRough ? 0.85f : 0.6f;
            pxLine->m_fGrassMaxDensity = bRough ? 1.0f : 0.85f;
        }
        pxLine->Rebuild(1);
        m_xCourse.AddEntity(pxLine);
        return pxLine;
    }

    // A closed area through the points (smooth spline).
    VZ_Hybrid* Area(const std::vector<VZ_Vector3>& xPoints, const char16_t* pszTemplate)
    {
        VZ_HybridParams xParams = AreaParams();
        return Add(new VZ_Hybrid(m_xCourse.GetRegistry(), xPoints.data(), static_cast<UINT>(xPoints.size()), xParams),
                   pszTemplate);
    }

    // An ellipse of n control points.
    VZ_Hybrid* Ellipse(float x, float z, float rx, float rz, const char16_t* pszTemplate, UINT n = 10)
    {
        VZ_HybridParams xParams = AreaParams();
        xParams.m_uControlPointCount = n;
        xParams.m_vCornerA = {x - rx, 0.0f, z - rz};
        xParams.m_vCornerB = {x + rx, 0.0f, z + rz};
        return Add(new VZ_Hybrid(m_xCourse.GetRegistry(), xParams), pszTemplate);
    }

    // A closed band of the width along the points.
    VZ_Hybrid* Band(const std::vector<VZ_Vector3>& xPoints, float fWidth, const char16_t* pszTemplate)
    {
        VZ_HybridParams xParams = AreaParams();
        xParams.m_dwFlags = HYBRID_MAKE_BAND;
        xParams.m_fBandWidth = fWidth;
        return Add(new VZ_Hybrid(m_xCourse.GetRegistry(), xPoints.data(), static_cast<UINT>(xPoints.size()), xParams),
                   pszTemplate);
    }

    // A blend line of the width (metres) round the area: its surface runs out softly into
    // what lies round it instead of ending at a ruled edge.
    VZ_Line* Soften(VZ_Line* pxArea, float fWidth)
    {
        auto* pxBlend = new VZ_BlendLine(m_xCourse.GetRegistry(), pxArea, fWidth);
        m_xCourse.AddEntity(pxBlend);
        return pxArea;
    }

    bool m_bOk = true;

private:
    static VZ_HybridParams AreaParams()
    {
        VZ_HybridParams xParams;
        xParams.m_iClosed = 1;
        xParams.m_iFilled = 1;
        xParams.m_uSegmentSteps = 8;
        xParams.m_iRole = LINE_ROLE_DERIVED_SHAPE;
        xParams.m_iCanAddRemove = 1; // as a load gives areas of this role
        xParams.m_iCanMove = 1;
        return xParams;
    }

    VZ_Course2& m_xCourse;
    VZ_GolfTemplateLibrary& m_xLibrary;
};

void SetText(WCHAR* pxOut, size_t n, const char16_t* pszText)
{
    size_t i = 0;
    for (; i + 1 < n && pszText[i]; ++i) pxOut[i] = pszText[i];
    for (; i < n; ++i) pxOut[i] = 0;
}

// The shipped trees (tools/vztree), named under the objects folder.
const char16_t* const kTreeNames[] = {u"Trees\\OAK.VZM", u"Trees\\PINE.VZM", u"Trees\\BIRCH.VZM",
                                      u"Trees\\BUSH.VZM"};
enum TreeKind { kOak, kPine, kBirch, kBush };

// A fixed sequence, so every build plants the same course.
class Planter {
public:
    explicit Planter(VZ_Course2& xCourse) : m_xCourse(xCourse) {}

    float Rnd()
    {
        m_uSeed = m_uSeed * 1664525u + 1013904223u;
        return static_cast<float>((m_uSeed >> 8) & 0xffff) / 65535.0f;
    }

    // Where no tree may stand: greens and their aprons, tees, the pond and its banks, the cart
    // path, the out-of-bounds bands and the course's edge.
    static bool Clear(float x, float z)
    {
        if (std::fabs(x) > 960.0f || std::fabs(z) > 440.0f) return false;
        if (std::hypot(x - kHutX, z - kHutZ) < 12.0f) return false;
        for (const Green& g : kGreens)
            if (std::hypot(x - g.x, z - g.z) < g.rx + 22.0f) return false;
        const float fPond = ((x - kPondX) * (x - kPondX)) / (62.0f * 62.0f) + ((z - kPondZ) * (z - kPondZ)) / (46.0f * 46.0f);
        if (fPond < 1.0f) return false;
        for (const float* p : {kTeeAreas[0], kTeeAreas[1], kTeeAreas[2]})
            if (std::hypot(x - p[0], z - p[1]) < 30.0f) return false;
        // The path beside hole 3 runs along z = 300..312 from x = -170 to 300.
        if (x > -180.0f && x < 310.0f && std::fabs(z - (x < 170.0f ? 306.0f : 300.0f - (x - 170.0f) * 0.38f)) < 7.0f)
            return false;
        return true;
    }

    void Plant(TreeKind eKind, float x, float z, float fScale)
    {
        if (!Clear(x, z)) return;
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        SetText(xTree.acModel, 260, kTreeNames[eKind]);
        xTree.afPosition[0] = x;
        xTree.afPosition[1] = SampleCourseHeight(x, z);
        xTree.afPosition[2] = z;
        xTree.afRotation[1] = Rnd() * 6.2831853f;
        xTree.afScale[0] = xTree.afScale[1] = xTree.afScale[2] = fScale;
        xTree.iModelSize = 0; // no model at hand here: the game finds it by name
        xTree.xID.Generate();
        m_xCourse.m_xTrees.push_back(xTree);
    }

    TreeKind Pick(float fOak, float fPine, float fBirch)
    {
        const float f = Rnd();
        return f < fOak ? kOak : f < fOak + fPine ? kPine : f < fOak + fPine + fBirch ? kBirch : kBush;
    }

    // Lines of mixed trees along both sides of a hole, clear of its fairway and semi-rough.
    void Along(const std::vector<VZ_Vector3>& xLine)
    {
        for (size_t i = 0; i + 1 < xLine.size(); ++i) {
            VZ_Vector3 vAlong = xLine[i + 1] - xLine[i];
            vAlong.y = 0.0f;
            const float fLength = vAlong.Length();
            if (fLength < 1.0f) continue;
            vAlong = vAlong * (1.0f / fLength);
            const VZ_Vector3 vAcross(-vAlong.z, 0.0f, vAlong.x);
            for (float f = 30.0f; f < fLength; f += 9.0f + 10.0f * Rnd())
                for (float fSide : {-1.0f, 1.0f}) {
                    const float fOut = 40.0f + 30.0f * Rnd();
                    const VZ_Vector3 v = xLine[i] + vAlong * f + vAcross * (fSide * fOut);
                    Plant(Pick(0.35f, 0.35f, 0.18f), v.x, v.z, 0.85f + 0.4f * Rnd());
                }
        }
    }

    // A stand: a round wood of one main kind with a few others and bushes at its edge.
    void Stand(float cx, float cz, float fRadius, TreeKind eMain, int iCount)
    {
        for (int i = 0; i < iCount; ++i) {
            const float fAngle = Rnd() * 6.2831853f, fR = fRadius * std::sqrt(Rnd());
            const TreeKind eKind = fR > 0.8f * fRadius && Rnd() < 0.5f ? kBush : (Rnd() < 0.75f ? eMain : Pick(0.4f, 0.3f, 0.3f));
            Plant(eKind, cx + fR * std::cos(fAngle), cz + fR * std::sin(fAngle), 0.8f + 0.5f * Rnd());
        }
    }

    static constexpr float kTeeAreas[3][2] = {{-790.0f, -298.0f}, {-565.0f, -151.0f}, {-155.0f, 251.0f}};

private:
    VZ_Course2& m_xCourse;
    uint32_t m_uSeed = 2718;
};
} // namespace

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
    for (const Green& g : kGreens)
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
    b.Soften(b.Area({{-680.0f, 0.0f, -345.0f}, {-610.0f, 0.0f, -330.0f}, {-600.0f, 0.0f, -270.0f},
                     {-680.0f, 0.0f, -260.0f}},
                    u"Semi-Rough"),
             4.0f);
    b.Soften(b.Band({{-480.0f, 0.0f, -150.0f}, {-395.0f, 0.0f, -148.0f}, {-358.0f, 0.0f, -70.0f},
                     {-349.0f, 0.0f, 15.0f}},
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
    b.Soften(b.Ellipse(kPondX, kPondZ, 47.0f, 32.0f, u"Water", 10), 4.0f);
    {
        VZ_HybridParams xParams;
        xParams.m_uControlPointCount = 10;
        xParams.m_vCornerA = {kPondX - 45.0f, 0.0f, kPondZ - 30.0f};
        xParams.m_vCornerB = {kPondX + 45.0f, 0.0f, kPondZ + 30.0f};
        xParams.m_iClosed = 1;
        xParams.m_iFilled = 1;
        xParams.m_iRole = LINE_ROLE_DERIVED_SHAPE;
        xParams.m_iCanAddRemove = 1;
        VZ_Hybrid xShape(nullptr, xParams);
        auto* pxPond = new VZ_WaterLine(xCourse.GetRegistry(), xShape, xParams);
        if (VZ_GolfTemplate* pxWater = b.Template(u"Water")) pxPond->SetTemplate(pxWater);
        pxPond->Rebuild(1);
        xCourse.AddEntity(pxPond);
    }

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
    auto* pxFlyByKey = new VZ_Obj2D(xCourse.GetRegistry(), {-820.0f, SampleCourseHeight(-820.0f, -300.0f), -300.0f}, nullptr);
    VZ_FlyByPath* pxFlyBy = VZ_FlyByPath::Create(xCourse.m_xFlyBys, pxFlyByKey);
    pxFlyBy->m_fDuration = 24.0f;
    pxFlyBy->m_iLookAtMode = 1;
    pxFlyBy->m_vLookAt = {kGreens[0].x, 2.0f, kGreens[0].z};
    const float afKeys[][4] = {{0.0f, -840.0f, 30.0f, -300.0f},
                               {0.35f, -740.0f, 22.0f, -330.0f},
                               {0.7f, -650.0f, 18.0f, -345.0f},
                               {1.0f, -600.0f, 16.0f, -300.0f}};
    for (const auto& k : afKeys) {
        const size_t i = pxFlyBy->AddKey(k[0]);
        pxFlyBy->m_xKeys[i].vPosition = {k[1], SampleCourseHeight(k[1], k[3]) + k[2], k[3]};
    }

    // Trees along every hole, stands of wood between the holes and behind the greens.
    Planter xPlanter(xCourse);
    for (const auto& pxHole : xCourse.GetHoles())
        if (!pxHole->m_xTees.empty()) xPlanter.Along(pxHole->GetGuidePoints(&pxHole->m_xTees.front()));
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
        auto* pxObject = new VZ_Obj3D(xCourse.GetRegistry(), {x, SampleCourseHeight(x, z) - 0.2f, z}, pxHut, u"Hut.VQ2");
        pxObject->SetRotation({0.0f, 3.1415927f, 0.0f});
    }

    CourseSettingsPayload& d = xCourse.m_xSettings.m_xData;
    SetText(d.acName, 128, u"Sample Links");
    SetText(d.acAuthor, 128, u"Zorvik Course Team");
    SetText(d.acDescription, 256,
            u"Three holes of parkland golf: a short carry over the pond, a dogleg and a long par five.");
    const char16_t* const kTeeSets[2] = {u"Championship", u"Member"};
    for (int i = 0; i < 2; ++i) SetText(d.aacTeeSetNames[i], 32, kTeeSets[i]);
    return b.m_bOk;
}
} // namespace VZR
