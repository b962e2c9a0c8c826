// The import of older course files, on fixtures written from the format's description by a
// writer of its own (VZ_OldCourseFixture.h).
#include "course/VZ_OldCourseImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_EditPassword.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_OldCourseFixture.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_FileStream.h"
#include "terrain/VZ_QTNode.h"

using namespace VZR;
using namespace VZR::CourseTest;
namespace F = VZR::OldFixture;

namespace {

INT KindOf(const VZ_Line* pxLine)
{
    const auto* t = dynamic_cast<const VZ_GolfTemplate*>(pxLine->GetTemplate());
    return t ? t->GetHoleSplineType() : -1;
}

const VZ_Line* FirstOfKind(const VZ_Course2& c, INT iKind)
{
    for (const VZ_Line* p : c.GetLines())
        if (KindOf(p) == iKind) return p;
    return nullptr;
}

// A course of every record kind: the plot with its fairway, green and banks, a hole of two
// tees, a green, pins, a centre line, a fly-by line and lines of the kinds the import drops
// or changes; objects, trees, particle systems and a height grid of three by three samples.
F::Course FixtureCourse(float fCentreLength)
{
    F::Course c;
    F::Spline plot;
    plot.kind = 3;
    plot.points = F::Box(0, 0, 100, 100);
    plot.own = 1;
    plot.curveVersion = 2;  // control point flags as whole words
    F::Spline fairway;
    fairway.points = F::Box(10, 10, 90, 40);
    fairway.own = 2;
    F::Spline fringe;
    fringe.record = F::kBordered;
    fringe.kind = 22;
    fringe.own = 3;
    fringe.link = 2;
    F::Spline dropped = fairway;
    dropped.kind = 25;
    dropped.own = 4;
    F::Spline oldLake = fairway;
    oldLake.kind = 26;
    oldLake.own = 5;
    oldLake.points = F::Box(60, 60, 80, 80);
    F::Spline oldBanks = oldLake;
    oldBanks.kind = 27;
    oldBanks.own = 6;
    oldBanks.link = 5;
    F::Spline overlay = fairway;
    overlay.kind = 37;
    overlay.own = 7;
    overlay.hazard = true;
    F::Spline bank;
    bank.record = F::kBank;
    bank.kind = 5;
    bank.own = 8;
    bank.link = 1;
    F::Spline fairway2 = fairway;  // the same surface: one template for both
    fairway2.own = 9;
    fairway2.points = F::Box(10, 45, 90, 55);
    c.splines = {plot, fairway, fringe, dropped, oldLake, oldBanks, overlay, fairway2, bank};
    c.objects = {{u"Objects\\Hut.vzo", {20, 0, 20}}, {u"..\\..\\etc\\passwd", {0, 0, 0}}};
    c.trees = {{u"Trees\\OAK.VZM", {30, 0, 30}}};
    c.particles = 2;
    c.grid.spacing = 50.0f;
    c.grid.samples = {0, 0, 0, 0, 65535, 0, 0, 0, 0};  // a hill of 30 m in the middle
    F::Hole h;
    h.number = 1;
    h.origin = {10, 0, 50};
    h.angle = 0.5f;
    h.pins = {{5, 0, 0}, {0, 0, 5}};
    F::Spline tee;
    tee.kind = 9;
    tee.points = F::Box(-2, -2, 2, 2);
    tee.own = 20;
    F::Spline tee2 = tee;
    tee2.kind = 13;
    tee2.own = 21;
    F::Spline green = tee;
    green.kind = 8;
    green.own = 22;
    green.points = F::Box(70, -5, 80, 5);
    F::Spline centre;
    centre.kind = 1;
    centre.own = 23;
    centre.closed = false;
    centre.points = F::Straight(fCentreLength);
    F::Spline flyBy = centre;
    flyBy.kind = 45;
    flyBy.own = 24;
    F::Spline plotInHole = tee;
    plotInHole.kind = 3;
    plotInHole.own = 25;
    h.splines = {tee, tee2, green, centre, flyBy, plotInHole};
    h.objects = 1;
    h.trees = 1;
    h.particles = 1;
    c.holes = {h};
    return c;
}

class OldCourseImport : public ::testing::Test, public CourseFixture {
protected:
    void TearDown() override { VZ_Course2::SetEditingAllowed(true); }

    bool Import(const F::Bytes& xBytes, VZ_Course2& xCourse)
    {
        WriteBytes(Path("old.VZC"), xBytes);
        VZ_FileStream xStream;
        if (!xStream.OpenRead(WidePath("old.VZC").c_str())) return false;
        xCourse.Reset();
        return xCourse.ImportOldCourse(&xStream);
    }
};

TEST_F(OldCourseImport, BothLayoutsGiveTheSameCourse)
{
    F::Course xFixed = FixtureCourse(300.0f);
    F::Course xKeyed = xFixed;
    xKeyed.layout = 2;
    xKeyed.order = {F::kHolesID, 0xDEADBEEF, F::kTreesID, F::kSplinesID, F::kGridID, F::kParticlesID, F::kObjectsID};
    for (const F::Course* pxFixture : {&xFixed, &xKeyed}) {
        SCOPED_TRACE(pxFixture->layout);
        VZ_Course2 c;
        ASSERT_TRUE(Import(F::Write(*pxFixture), c));

        // Kinds: 25 dropped, 26 and 27 become lake and lake banks; the hole's plot, centre and
        // fly-by lines are not kept as lines.
        std::vector<INT> xKinds;
        for (const VZ_Line* p : c.GetLines()) xKinds.push_back(KindOf(p));
        EXPECT_EQ(xKinds, (std::vector<INT>{3, 5, 22, 21, 21, 29, 28, 9, 13, 8, 37}))  // the drawing order
            << ::testing::PrintToString(xKinds);
        // Within one kind, the later line first.
        VZ_AABB xFirstFairway;
        FirstOfKind(c, 21)->GetPointBounds(xFirstFairway);
        EXPECT_GT(xFirstFairway.m_vMin.z, 40.0f);
        EXPECT_EQ(c.GetBoundary()->m_iRole, LINE_ROLE_COURSE_BOUNDARY);
        EXPECT_EQ(FirstOfKind(c, 37)->GetType(), VZ_ENTITY_TYPE_OVERLAY);
        EXPECT_EQ(FirstOfKind(c, 21)->GetType(), VZ_ENTITY_TYPE_HYBRID);
        EXPECT_EQ(FirstOfKind(c, 22)->GetType(), VZ_ENTITY_TYPE_BORDER);
        const size_t uFairway = size_t(std::find(xKinds.begin(), xKinds.end(), 21) - xKinds.begin());
        EXPECT_EQ(FirstOfKind(c, 22)->GetBorderSource(), c.GetLines()[uFairway + 1]);  // linked by identifier
        EXPECT_GT(FirstOfKind(c, 22)->GetPointCount(), 3u);

        // Templates: named after their kind, equal surfaces sharing one.
        const auto* pxGreen = dynamic_cast<const VZ_GolfTemplate*>(FirstOfKind(c, 8)->GetTemplate());
        ASSERT_NE(pxGreen, nullptr);
        EXPECT_EQ(std::u16string(pxGreen->GetName()), u"Import Green");
        EXPECT_EQ(std::u16string(dynamic_cast<const VZ_GolfTemplate*>(FirstOfKind(c, 28)->GetTemplate())->GetName()),
                  u"Import Lake");
        EXPECT_FLOAT_EQ(pxGreen->GetNormal().KineticFriction, 0.4f);
        EXPECT_FLOAT_EQ(pxGreen->GetDry().Rolling, 0.2f);
        EXPECT_TRUE(pxGreen->GetBlendEdges());
        EXPECT_EQ(c.GetLines()[uFairway]->GetTemplate(), c.GetLines()[uFairway + 1]->GetTemplate());
        EXPECT_NE(FirstOfKind(c, 9)->GetTemplate(), FirstOfKind(c, 13)->GetTemplate());
        const auto* pxOverlay = dynamic_cast<const VZ_GolfTemplate*>(FirstOfKind(c, 37)->GetTemplate());
        EXPECT_TRUE(pxOverlay->GetHazardMarkers());
        EXPECT_FLOAT_EQ(pxOverlay->GetHazardSpacing(), 6.0f);

        // The hole: tees, green, pins turned by the hole's angle about its origin, two shot
        // markers along a 300 m centre line, a fly-by path.
        ASSERT_EQ(c.GetHoles().size(), 1u);
        const VZ_Hole& h = *c.GetHoles()[0];
        EXPECT_EQ(h.m_iNumber, 1);
        EXPECT_EQ(std::u16string(h.m_acName), u"First");
        ASSERT_EQ(h.m_xTees.size(), 2u);
        EXPECT_EQ(h.m_pxGreen, FirstOfKind(c, 8));
        ASSERT_EQ(h.m_xPins.size(), 2u);
        EXPECT_NEAR(h.m_xPins[0].vPosition.x, 10.0f + 5.0f * std::cos(0.5f), 1e-4f);
        EXPECT_NEAR(h.m_xPins[0].vPosition.z, 50.0f - 5.0f * std::sin(0.5f), 1e-4f);
        EXPECT_NEAR(h.m_xPins[1].vPosition.x, 10.0f + 5.0f * std::sin(0.5f), 1e-4f);
        ASSERT_EQ(h.m_xShotMarkers.size(), 2u);
        // On the centre line, which runs from the origin along the turned hole, in order.
        float fLast = 0.0f;
        for (const ShotMarkerRecord& m : h.m_xShotMarkers) {
            EXPECT_NEAR(std::atan2(-(m.vPosition.z - 50.0f), m.vPosition.x - 10.0f), 0.5f, 0.02f);
            const float fAlong = std::hypot(m.vPosition.x - 10.0f, m.vPosition.z - 50.0f);
            EXPECT_GT(fAlong, fLast + 10.0f);
            EXPECT_LT(fAlong, 300.0f);
            fLast = fAlong;
        }
        ASSERT_EQ(h.m_xFlyBys.size(), 1u);
        EXPECT_GE(h.m_xFlyBys[0]->m_xKeys.size(), 2u);

        // Objects (the one whose name leaves its folder is not made), trees, header fields.
        EXPECT_EQ(c.m_xTrees.size(), 1u);
        EXPECT_EQ(std::u16string(c.m_xSettings.m_xData.acName), u"Old Links");
        EXPECT_EQ(std::u16string(c.m_xSettings.m_xData.acAuthor), u"Greenkeeper");

        // The grid's hill, up to the highest height and no further.
        ASSERT_NE(c.GetTerrain(), nullptr);
        const float fTop = c.GetTerrain()->GetHeight(50.0f, 50.0f);
        EXPECT_GT(fTop, 25.0f);
        EXPECT_LE(fTop, 30.001f);
        EXPECT_NEAR(c.GetTerrain()->GetHeight(5.0f, 5.0f), -9.6f, 1.5f);
    }
}

TEST_F(OldCourseImport, ShortCentreLineGivesOneShotMarker)
{
    VZ_Course2 c;
    ASSERT_TRUE(Import(F::Write(FixtureCourse(200.0f)), c));
    ASSERT_EQ(c.GetHoles().size(), 1u);
    EXPECT_EQ(c.GetHoles()[0]->m_xShotMarkers.size(), 1u);
}

// Imported into the open editor, the course takes the mode's heights: laid flat for the Surface
// mode's plan, on its ground in the Height mode; outside the editor it is left as read.
TEST_F(OldCourseImport, InTheOpenEditorTheCourseTakesTheModesHeights)
{
    struct Case {
        const char* name;
        bool bEditor, bSurface, bFlat;
    } cases[] = {
        {"surface mode", true, true, true}, {"height mode", true, false, false}, {"no editor", false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlacedServices().m_bEditorActive = k.bEditor;
        PlacedServices().m_bEditorSurfaceMode = k.bSurface;
        VZ_Course2 c;
        const bool bImported = Import(F::Write(FixtureCourse(300.0f)), c);
        PlacedServices().m_bEditorActive = PlacedServices().m_bEditorSurfaceMode = false;
        ASSERT_TRUE(bImported);
        EXPECT_EQ(c.IsLaidFlat(), k.bFlat);
    }
}

TEST_F(OldCourseImport, PasswordOfTheOlderFileIsAcceptedInAnyCase)
{
    F::Course x = FixtureCourse(300.0f);
    VZ_EditPassword::ComputeSHA1(u"FAIRWAY", 7, x.digest.data());
    VZ_Course2 c;
    ASSERT_TRUE(Import(F::Write(x), c));
    EXPECT_FALSE(VZ_Course2::IsEditingAllowed());
    EXPECT_FALSE(c.CheckEditPassword(u"bunker"));
    EXPECT_TRUE(c.CheckEditPassword(u"fairway"));
    EXPECT_TRUE(c.CheckEditPassword(u"FairWay"));
}

TEST_F(OldCourseImport, FlyByPathsSurviveASaveAndLoad)
{
    VZ_Course2 c;
    ASSERT_TRUE(Import(F::Write(FixtureCourse(300.0f)), c));
    ASSERT_TRUE(c.SaveEditorFile(WidePath("Imported.VJ2").c_str()));
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("Imported.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    ASSERT_EQ(loaded.GetHoles().size(), 1u);
    const VZ_Hole& h = *loaded.GetHoles()[0];
    EXPECT_EQ(h.m_xTees.size(), 2u);
    EXPECT_EQ(h.m_xPins.size(), 2u);
    EXPECT_EQ(h.m_xShotMarkers.size(), 2u);
    ASSERT_EQ(h.m_xFlyBys.size(), 1u);
    EXPECT_EQ(h.m_xFlyBys[0]->m_xKeys.size(), c.GetHoles()[0]->m_xFlyBys[0]->m_xKeys.size());
}

// Truncated and lying files end the import with false and never read past the file.
TEST_F(OldCourseImport, TruncatedAndLyingFilesFail)
{
    const F::Bytes xGood = F::Write(FixtureCourse(300.0f));
    F::Course xKeyed = FixtureCourse(300.0f);
    xKeyed.layout = 2;
    xKeyed.order = {F::kSplinesID, F::kGridID, F::kHolesID};
    const F::Bytes xGoodKeyed = F::Write(xKeyed);
    auto Word = [](F::Bytes& b, size_t at, uint32_t v) {
        ASSERT_LE(at + 4, b.size());
        std::memcpy(b.data() + at, &v, 4);
    };
    const size_t uFirstSpline = 9248, uFirstCurve = uFirstSpline + 20;
    struct Case {
        const char* what;
        bool keyed;
        std::function<void(F::Bytes&)> damage;
    } const cases[] = {
        {"another tag", false, [&](F::Bytes& b) { b[4] = 'X'; }},
        {"header version 2", false, [&](F::Bytes& b) { Word(b, 8, 2); }},
        {"header larger than its kind", false, [&](F::Bytes& b) { Word(b, 0, 9252); }},
        {"cut in the header", false, [](F::Bytes& b) { b.resize(5000); }},
        {"cut in a spline", false, [&](F::Bytes& b) { b.resize(uFirstCurve + 100); }},
        {"cut in the holes", false, [](F::Bytes& b) { b.resize(b.size() - 40); }},
        {"unknown spline kind", false, [&](F::Bytes& b) { Word(b, uFirstSpline + 16, 1012); }},
        {"spline count past the file", false, [&](F::Bytes& b) { Word(b, 1044, 0x7fffffff); }},
        {"negative hole count", false, [&](F::Bytes& b) { Word(b, 1040, 0xffffffff); }},
        {"control points past the file", false, [&](F::Bytes& b) { Word(b, uFirstCurve + 20, 0x10000000); }},
        {"one control point", false, [&](F::Bytes& b) { Word(b, uFirstCurve + 20, 1); }},
        {"section shorter than its header", true, [&](F::Bytes& b) { Word(b, 9248 + 8, 4); }},
        {"section past the file", true, [&](F::Bytes& b) { Word(b, 9248 + 8, 0x7ffffff0); }},
        {"wrong section magic", true, [&](F::Bytes& b) { Word(b, 9248, 0x12345678); }},
    };
    for (const Case& x : cases) {
        F::Bytes b = x.keyed ? xGoodKeyed : xGood;
        x.damage(b);
        VZ_Course2 c;
        EXPECT_FALSE(Import(b, c)) << x.what;
    }
    // Pins beyond sixteen and a grid finer than the format allows, found by their records.
    auto Find = [](const F::Bytes& b, const char* tag, size_t from = 0) {
        for (size_t i = from; i + 4 < b.size(); ++i)
            if (std::memcmp(&b[i], tag, 4) == 0) return i - 4;
        return size_t(0);
    };
    F::Bytes xPins = xGood;
    Word(xPins, Find(xPins, "VZH\0") + 1300, 17);
    F::Bytes xGrid = xGood;
    const float fTiny = 0.001f;
    std::memcpy(&xGrid[Find(xGrid, "GHG\0") + 60], &fTiny, 4);
    for (const F::Bytes* pb : {&xPins, &xGrid}) {
        VZ_Course2 c;
        EXPECT_FALSE(Import(*pb, c));
    }
}

size_t CountLeaves(const VZ_QTNode* pxNode)
{
    if (!pxNode) return 0;
    if (!pxNode->HasChildren()) return 1;
    size_t uLeaves = 0;
    for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) uLeaves += CountLeaves(pxChild);
    return uLeaves;
}

// What a course file cannot hold is refused at import, not written to be refused at every load:
// a course reaching further from its centre than a course's terrain. One that fits saves and
// loads again.
TEST_F(OldCourseImport, ACourseTooLargeForTheFormatIsRefused)
{
    struct Case {
        const char* what;
        std::vector<F::Point> plot;
        F::Point object;
        bool fits;
    } const cases[] = {
        {"9 km from its centre", F::Box(0, 0, 9000, 9000), {10, 0, 10}, false},
        {"far beyond", F::Box(0, 0, 9.0e8f, 500), {10, 0, 10}, false},
        {"12 km across about its centre", F::Box(-6000, -6000, 6000, 6000), {10, 0, 10}, true},
    };
    for (const Case& x : cases) {
        SCOPED_TRACE(x.what);
        F::Course xFixture;
        F::Spline plot;
        plot.kind = 3;
        plot.points = x.plot;
        xFixture.splines = {plot};
        xFixture.objects = {{u"Objects\\Hut.vzo", x.object}};
        // A coarse grid over the plot's control points (which reach a quarter beyond its corners).
        xFixture.grid.spacing = 1000.0f;
        xFixture.grid.samples.assign(16 * 16, 1000);
        VZ_Course2 c;
        WriteBytes(Path("wide.VZC"), F::Write(xFixture));
        ASSERT_EQ(c.ImportOldCourseFromFile(WidePath("wide.VZC").c_str()), x.fits);
        if (!x.fits) continue;
        ASSERT_TRUE(c.SaveEditorFile(WidePath("Wide.VJ2").c_str()));
        VZ_Course2 loaded;
        EXPECT_EQ(loaded.LoadFile(WidePath("Wide.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
        EXPECT_NE(loaded.GetTerrain(), nullptr);
    }
}

// However fine a height grid, the tree it is laid on stays within a bounded number of leaves
// (memory bounded by what the file describes, not by its spacing), and loads again.
TEST_F(OldCourseImport, AFineHeightGridIsLaidOnABoundedTree)
{
    F::Course xFixture;
    F::Spline plot;
    plot.kind = 3;
    plot.points = F::Box(0, 0, 2400, 2400);
    xFixture.splines = {plot};
    xFixture.grid.spacing = 4.0f;  // 601 x 601 samples: a leaf every 2 m were 1.4 million
    xFixture.grid.samples.resize(601 * 601);
    for (size_t i = 0; i < xFixture.grid.samples.size(); ++i)
        xFixture.grid.samples[i] = uint16_t((i * 2654435761u) >> 16);  // rough ground: nothing merges
    VZ_Course2 c;
    ASSERT_TRUE(Import(F::Write(xFixture), c));
    ASSERT_NE(c.GetTerrain(), nullptr);
    EXPECT_LE(CountLeaves(c.GetTerrain()), size_t(1) << 19);
    ASSERT_TRUE(c.SaveEditorFile(WidePath("Fine.VJ2").c_str()));
    VZ_Course2 loaded;
    EXPECT_EQ(loaded.LoadFile(WidePath("Fine.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
}

// The editor's import: a file that is not an older course changes nothing; one that fails
// half way leaves an empty course, not half of one.
TEST_F(OldCourseImport, AFailedImportLeavesNoHalfCourse)
{
    VZ_Course2 c;
    c.CreateEmpty();
    c.AddHole(7);
    WriteBytes(Path("not.VZC"), {'n', 'o'});
    EXPECT_FALSE(c.ImportOldCourseFromFile(WidePath("not.VZC").c_str()));
    EXPECT_EQ(c.GetHoles().size(), 1u);  // nothing dropped for a file that is not one

    F::Bytes b = F::Write(FixtureCourse(300.0f));
    b.resize(b.size() - 40);
    WriteBytes(Path("cut.VZC"), b);
    EXPECT_FALSE(c.ImportOldCourseFromFile(WidePath("cut.VZC").c_str()));
    EXPECT_TRUE(c.GetHoles().empty());
    EXPECT_EQ(c.GetLines().size(), 1u);  // the new course's boundary

    WriteBytes(Path("good.VZC"), F::Write(FixtureCourse(300.0f)));
    EXPECT_TRUE(c.ImportOldCourseFromFile(WidePath("good.VZC").c_str()));
    EXPECT_EQ(c.GetHoles().size(), 1u);
}

}  // namespace

TEST_F(OldCourseImport, WaterBecomesMarkersOverBasinsWithIslandsAndBunkersSunk)
{
    VZ_Course2 c;
    F::Course xWater = F::WaterCourse();
    xWater.splines[1].bedTexture = u"Bed.png";  // a bed unlike the lake's own surface
    ASSERT_TRUE(Import(F::Write(xWater), c));
    for (const VZ_Line* p : c.GetLines()) EXPECT_NE(KindOf(p), 30) << "water banks are gone";
    const std::vector<VZ_WaterMarker*> xMarkers = c.GetWaterMarkers();
    ASSERT_EQ(xMarkers.size(), 2u) << "two banks of one lake make one marker";
    const VZ_Line* pxCrescent = nullptr;
    for (const VZ_Line* p : c.GetLines()) {
        VZ_AABB xBox;
        p->GetPointBounds(xBox);
        if (KindOf(p) == 28 && xBox.m_vMax.x < 200.0f) pxCrescent = p;
    }
    ASSERT_NE(pxCrescent, nullptr);
    // The crescent's marker and the square lake's, by where they stand.
    const bool bCrescentFirst = xMarkers[0]->GetPosition().x < 200.0f;
    VZ_WaterMarker* pxCrescentMarker = xMarkers[bCrescentFirst ? 0 : 1];
    VZ_WaterMarker* pxIslandMarker = xMarkers[bCrescentFirst ? 1 : 0];
    const VZ_Vector3 vCrescent = pxCrescentMarker->GetPosition();
    EXPECT_TRUE(pxCrescent->ContainsPointXZ(vCrescent)) << vCrescent.x << ", " << vCrescent.z;
    EXPECT_NEAR(vCrescent.y, -1.65f, 1e-4f);
    EXPECT_NEAR(pxCrescentMarker->m_fLevel, -0.65f, 1e-4f);
    EXPECT_EQ(pxCrescentMarker->m_dwColour, 0xFF112233u);
    const auto* pxBed = dynamic_cast<const VZ_GolfTemplate*>(pxCrescent->GetTemplate());
    EXPECT_EQ(std::u16string(pxBed->GetName()), u"Water Bed");
    EXPECT_EQ(std::u16string(pxBed->GetTexturePath()), u"Bed.png");

    const VZ_QTNode* pxTerrain = c.GetTerrain();
    ASSERT_NE(pxTerrain, nullptr);
    EXPECT_NEAR(pxTerrain->GetHeight(60.0f, 140.0f), -1.65f, 0.05f) << "the lake's bed";
    EXPECT_NEAR(pxTerrain->GetHeight(100.0f, 20.0f), 0.0f, 0.05f) << "outside the banks";
    // The island: raised to the water plus a metre, its marker moved out into the water.
    EXPECT_NEAR(pxTerrain->GetHeight(350.0f, 150.0f), -0.65f + 1.0f, 0.05f);
    const VZ_Vector3 vIslandMarker = pxIslandMarker->GetPosition();
    EXPECT_FALSE(FirstOfKind(c, 31)->ContainsPointXZ(vIslandMarker));
    EXPECT_TRUE(vIslandMarker.x > 300.0f && vIslandMarker.x < 400.0f && vIslandMarker.z > 100.0f &&
                vIslandMarker.z < 200.0f)
        << vIslandMarker.x << ", " << vIslandMarker.z;
    // The bunker, sunk by its banks' depth.
    EXPECT_NEAR(pxTerrain->GetHeight(240.0f, 240.0f), -0.8f, 0.05f);
    EXPECT_NEAR(pxTerrain->GetHeight(280.0f, 240.0f), 0.0f, 0.05f);
}

// A green hugging a lake's corner without reaching into the water is no island: the lake's
// bed beside it keeps its depth.
TEST_F(OldCourseImport, AnAreaBesideTheWaterRaisesNoIsland)
{
    F::Course xWater = F::WaterCourse();
    xWater.splines.push_back(
        F::Area(7, 70, 0, {{401, 0, 120}, {460, 0, 120}, {460, 0, 260}, {320, 0, 260}, {320, 0, 201}, {401, 0, 201}}));
    VZ_Course2 c;
    ASSERT_TRUE(Import(F::Write(xWater), c));
    ASSERT_NE(FirstOfKind(c, 7), nullptr);
    const VZ_QTNode* pxTerrain = c.GetTerrain();
    ASSERT_NE(pxTerrain, nullptr);
    for (const auto& p : {std::pair{394.0f, 198.0f}, std::pair{398.0f, 198.0f}, std::pair{360.0f, 198.0f}})
        EXPECT_NEAR(pxTerrain->GetHeight(p.first, p.second), -1.65f, 0.05f) << p.first << ", " << p.second;
    EXPECT_NEAR(pxTerrain->GetHeight(350.0f, 150.0f), -0.65f + 1.0f, 0.05f) << "the island in the lake";
}
