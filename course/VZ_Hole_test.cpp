#include "course/VZ_Hole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "course/VZ_CourseTestSupport.h"
#include "features/VZ_Hybrid.h"
#include "course/VZ_PinObject.h"
#include "physics/VZ_RigidBody.h"
#include "render/VZ_Obj2D.h"

using namespace VZR;

namespace {
// A tee box two metres across round the origin.
VZ_HybridParams TeeBoxAtOrigin()
{
    VZ_HybridParams params;
    params.m_uControlPointCount = 4;
    params.m_vCornerA = {-1.0f, 0.0f, -1.0f};
    params.m_vCornerB = {1.0f, 0.0f, 1.0f};
    params.m_dwFlags = HYBRID_MAKE_CORNERS;
    params.m_iClosed = 1;
    return params;
}

// A 300 m hole straight along z from a tee box round the origin, with one shot marker.
struct OneMarkerHole {
    explicit OneMarkerHole(const VZ_Vector3& marker)
    {
        hole.AddTee(&tee);
        hole.AddPin({0.0f, 0.0f, 300.0f});
        hole.AddShotMarker(marker);
    }
    VZ_Hybrid tee{nullptr, TeeBoxAtOrigin()};
    VZ_Hole hole;
};
}  // namespace

TEST(Hole, ParFromLength)
{
    EXPECT_EQ(VZ_Hole::ParFromLength(229.0), 3);
    EXPECT_EQ(VZ_Hole::ParFromLength(229.06), 4);
    EXPECT_EQ(VZ_Hole::ParFromLength(430.2), 4);
    EXPECT_EQ(VZ_Hole::ParFromLength(430.23), 5);
    EXPECT_EQ(VZ_Hole::ParFromLength(std::nan("")), 5);
    VZ_Hole hole;
    hole.m_iPar = 4;
    EXPECT_EQ(hole.GetPar(), 4);
}

TEST(Hole, TeeNumbersAndShotMarkerIndices)
{
    VZ_Hole hole;
    for (int i = 0; i < 6; ++i) hole.AddTee(nullptr);
    EXPECT_EQ(hole.m_xTees[5].iNumber, -1);
    hole.RemoveTee(&hole.m_xTees[1]);
    EXPECT_EQ(hole.AddTee(nullptr)->iNumber, 2);

    for (int i = 0; i < 3; ++i) hole.AddShotMarker({float(i), 0.0f, 0.0f});
    hole.DeleteShotMarker(hole.FindShotMarker(1));
    ASSERT_EQ(hole.m_xShotMarkers.size(), 2u);
    EXPECT_EQ(hole.m_xShotMarkers[0].iIndex, 0);
    EXPECT_EQ(hole.m_xShotMarkers[1].iIndex, 1);
    EXPECT_FLOAT_EQ(hole.m_xShotMarkers[1].vPosition.x, 2.0f);
}

TEST(Hole, ChoosePinByDifficulty)
{
    VZ_Hole hole;
    for (int d : {0, 2, 0, 0}) hole.AddPin({0.0f, 0.0f, 0.0f})->iDifficulty = d;
    hole.ChoosePin(1, 7);  // difficulty 1 missing: the difficulty-0 pins, entry 7 mod 3 = 1
    EXPECT_EQ(hole.m_iCurrentPin, 2);
    hole.ChoosePin(2, 5);
    EXPECT_EQ(hole.m_iCurrentPin, 1);
    hole.ChoosePin(0, -4);
    EXPECT_EQ(hole.m_iCurrentPin, 0);
}

TEST(ShotMarker, SizeFollowsHoleLength)
{
    EXPECT_FLOAT_EQ(VZ_Hole::MarkerSizeForLength(5.0f, 0.0f), 0.1f);
    EXPECT_FLOAT_EQ(VZ_Hole::MarkerSizeForLength(105.0f, 0.0f), 2.05f);
    EXPECT_FLOAT_EQ(VZ_Hole::MarkerSizeForLength(300.0f, 0.0f), 4.0f);
    EXPECT_FLOAT_EQ(VZ_Hole::MarkerSizeForLength(0.0f, 1118.0f), 4.0f);
}

TEST(Hole, LengthRunsThroughTheShotMarkers)
{
    VZ_Hybrid tee(nullptr, TeeBoxAtOrigin());
    VZ_Hole hole;
    hole.AddTee(&tee);
    hole.AddPin({0.0f, 0.0f, 200.0f});
    EXPECT_NEAR(hole.GetLength(1), 200.0f, 0.5f);
    EXPECT_EQ(hole.GetPar(), 3);
    hole.AddShotMarker({150.0f, 0.0f, 100.0f});
    EXPECT_GT(hole.GetLength(1), 300.0f);
    EXPECT_EQ(hole.GetLength(2), 0.0f);
}

// The par follows the guide line: flat, from the middle of all tees through the markers to the
// pins (the green only without pins); the length from one tee still ends at the green.
TEST(Hole, ParFollowsTheFlatGuideLineToThePins)
{
    VZ_Hybrid tee(nullptr, TeeBoxAtOrigin());
    VZ_HybridParams greenParams = TeeBoxAtOrigin();
    greenParams.m_vCornerA = {-5.0f, 0.0f, 235.0f};
    greenParams.m_vCornerB = {5.0f, 0.0f, 245.0f};
    VZ_Hybrid green(nullptr, greenParams);
    VZ_Hole hole;
    hole.AddTee(&tee);
    hole.m_pxGreen = &green;
    hole.AddPin({0.0f, 0.0f, 220.0f});
    EXPECT_NEAR(hole.GetLength(1), 240.0f, 0.5f);
    EXPECT_NEAR(hole.GetGuideLength(), 220.0f, 0.5f);
    EXPECT_EQ(hole.GetPar(), 3);

    // A pin high above the tee: the climb does not count.
    hole.m_xPins.front().vPosition.y = 100.0f;
    EXPECT_NEAR(hole.GetGuideLength(), 220.0f, 0.5f);
    EXPECT_EQ(hole.GetPar(), 3);

    // A back tee 40 m behind: the line starts between the two tees.
    VZ_HybridParams backParams = TeeBoxAtOrigin();
    backParams.m_vCornerA = {-1.0f, 0.0f, -41.0f};
    backParams.m_vCornerB = {1.0f, 0.0f, -39.0f};
    VZ_Hybrid backTee(nullptr, backParams);
    hole.AddTee(&backTee);
    EXPECT_NEAR(hole.GetGuideLength(), 240.0f, 0.5f);
    EXPECT_EQ(hole.GetPar(), 4);
}

// A marker that bends the hole by only some 15 degrees is a point of every line through it: the
// guide line, the length from the tee and a route.
TEST(Hole, AGentleBendKeepsItsShotMarker)
{
    OneMarkerHole bent({20.0f, 0.0f, 150.0f});
    VZ_Hole& hole = bent.hole;
    ASSERT_NE(hole.GetGuideLine(), nullptr);
    EXPECT_EQ(hole.GetGuideLine()->GetControlPointCount(), 3u);
    EXPECT_GT(hole.GetGuideLength(), 302.0f);
    EXPECT_GT(hole.GetLength(1), 302.0f);
    const auto route = hole.BuildRouteFrom({0.0f, 0.0f, 10.0f}, false);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->GetControlPointCount(), 3u);
}

TEST(Hole, FocusBandHalfWidthCoversTeesAndGreen)
{
    // The band's line runs north along x = 0; a tee box 2 m across at the line and a green
    // 30 m wide whose far edge lies 40 m east of it.
    auto box = [](float x0, float z0, float x1, float z1) {
        VZ_HybridParams params;
        params.m_uControlPointCount = 4;
        params.m_vCornerA = {x0, 0.0f, z0};
        params.m_vCornerB = {x1, 0.0f, z1};
        params.m_dwFlags = HYBRID_MAKE_CORNERS;
        params.m_iClosed = 1;
        return std::make_unique<VZ_Hybrid>(nullptr, params);
    };
    VZ_HybridParams lineParams;
    lineParams.m_uControlPointCount = 2;
    lineParams.m_vCornerA = {0.0f, 0.0f, 0.0f};
    lineParams.m_vCornerB = {0.0f, 0.0f, 300.0f};
    lineParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    VZ_Hybrid line(nullptr, lineParams);
    ASSERT_GE(line.GetPointCount(), 2u);

    VZ_Hole hole;
    const auto tee = box(-1.0f, -1.0f, 1.0f, 1.0f);
    hole.AddTee(tee.get());
    hole.AddPin({55.0f, 0.0f, 280.0f});                        // a pin without its flagstick does not count
    EXPECT_FLOAT_EQ(hole.GetFocusBandHalfWidth(line), 50.0f);  // 2.5 x the 20 m floor
    const auto green = box(10.0f, 270.0f, 40.0f, 290.0f);
    hole.m_pxGreen = green.get();
    EXPECT_NEAR(hole.GetFocusBandHalfWidth(line), 100.0f, 0.5f);  // 2.5 x 40 m
    hole.m_pxGreen = nullptr;
}

TEST(Hole, FocusAreasFrameTheHole)
{
    VZ_Hybrid tee(nullptr, TeeBoxAtOrigin());
    VZ_Hole hole;
    EXPECT_EQ(hole.BuildFocusArea(0), nullptr);  // no tee, no end: nothing to band
    hole.AddTee(&tee);
    hole.AddPin({0.0f, 0.0f, 300.0f});
    hole.m_iCurrentPin = 0;

    // The band: 2.5 x 20 m to either side of the straight guide line.
    const std::unique_ptr<VZ_Line> band = hole.BuildFocusArea(0);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->m_iClosed, 1);
    struct Case {
        float x, z;
        bool inside;
    };
    for (const Case& c : {Case{0.0f, 0.0f, true}, Case{0.0f, 300.0f, true}, Case{45.0f, 150.0f, true},
                          Case{-45.0f, 150.0f, true}, Case{56.0f, 150.0f, false}, Case{-56.0f, 150.0f, false}})
        EXPECT_EQ(band->ContainsPoint(c.x, c.z), c.inside) << c.x << ", " << c.z;

    // The guide line is made again only when its points move.
    const VZ_Hybrid* guide = hole.GetGuideLine();
    ASSERT_NE(guide, nullptr);
    EXPECT_NEAR(guide->GetLength(), 300.0f, 0.5f);
    EXPECT_EQ(hole.GetGuideLine(), guide);
    hole.AddShotMarker({100.0f, 0.0f, 150.0f});
    EXPECT_GT(hole.GetGuideLine()->GetLength(), 340.0f);
    EXPECT_TRUE(hole.BuildFocusArea(0)->ContainsPoint(100.0f, 150.0f));  // the band bends with it

    // Round the pin: 45.72 m, or 5 m for a hole without a green.
    const std::unique_ptr<VZ_Line> pinArea = hole.BuildFocusArea(1);
    ASSERT_NE(pinArea, nullptr);
    EXPECT_TRUE(pinArea->ContainsPoint(0.0f, 340.0f));
    EXPECT_FALSE(pinArea->ContainsPoint(0.0f, 350.0f));
    const std::unique_ptr<VZ_Line> greenless = hole.BuildFocusArea(2);
    ASSERT_NE(greenless, nullptr);
    EXPECT_TRUE(greenless->ContainsPoint(0.0f, 304.0f));
    EXPECT_FALSE(greenless->ContainsPoint(0.0f, 306.0f));
}

TEST(FlyByPath, SamplingWithAndWithoutLoop)
{
    VZ_FlyByPath path;
    path.m_xKeys = {{0.2f, {0.0f, 0.0f, 0.0f}, 0}, {0.6f, {10.0f, 0.0f, 0.0f}, 0}};
    EXPECT_FLOAT_EQ(path.Sample(0.4f, false).x, 5.0f);
    EXPECT_FLOAT_EQ(path.Sample(0.1f, false).x, 0.0f);
    EXPECT_FLOAT_EQ(path.Sample(0.9f, false).x, 10.0f);
    EXPECT_NEAR(path.Sample(0.9f, true).x, 5.0f, 1e-5f);
    EXPECT_NEAR(path.Sample(0.1f, true).x, 10.0f - 10.0f * 5.0f / 6.0f, 1e-4f);

    VZ_FlyByPath equal;
    equal.m_xKeys = {{0.5f, {1.0f, 0, 0}, 0}, {0.5f, {2.0f, 0, 0}, 0}, {0.8f, {5.0f, 0, 0}, 0}};
    EXPECT_FLOAT_EQ(equal.Sample(0.5f, false).x, 1.0f);
    EXPECT_NEAR(equal.Sample(0.6f, false).x, 3.0f, 1e-5f);
    const size_t k = equal.AddKey(0.5f);
    EXPECT_EQ(k, 2u);
    EXPECT_FLOAT_EQ(equal.m_xKeys[k].vPosition.x, 2.0f);

    VZ_FlyByList empty;
    EXPECT_EQ(VZ_FlyByPath::PickRandom(empty, 1000), nullptr);
}

TEST(FlyByPath, WrittenPathReadsBackWithItsKey)
{
    CourseTest::CourseFixture fixture;
    VZ_EntityRegistry registry(0);
    VZ_FlyByList list;
    auto* key = new VZ_Obj2D(&registry, {0.0f, 0.0f, 0.0f}, nullptr);
    key->GetID().Generate();
    // Any other entity is no key: its paths are dropped.
    auto* other = new VZ_Entity(&registry, {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 1.0f);
    other->SetType(VZ_FlyByPath::kKeyEntityType);
    other->GetID().Generate();
    VZ_FlyByPath::Create(list, other);
    VZ_FlyByPath* path = VZ_FlyByPath::Create(list, key);
    path->m_iExtra = 9;
    for (float t : {0.0f, 0.5f, 1.0f}) path->m_xKeys[path->AddKey(t)].vPosition = {t * 100.0f, 20.0f, 0.0f};
    const auto file = fixture.WidePath("fly.bin");
    {
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(file.c_str()));
        EXPECT_EQ(VZ_FlyByPath::Write(&out, list), 2);
        ASSERT_TRUE(out.Close());
    }
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(file.c_str()));
    VZ_FlyByList read;
    DWORD pos = 0;
    for (int i = 0; i < 2; ++i) {
        in.Seek(pos);
        FileSectionHeader header;
        ASSERT_TRUE(header.Read(&in));
        ASSERT_EQ(VZ_FlyByPath::Read(read, &in, &registry, pos + header.dwLength), 1);
        pos += header.dwLength;
    }
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->m_pxKey, key);
    EXPECT_EQ(read[0]->m_iExtra, 9);
    ASSERT_EQ(read[0]->m_xKeys.size(), 3u);
    EXPECT_FLOAT_EQ(read[0]->m_xKeys[2].vPosition.x, 100.0f);
}

TEST(WaterManager, MergesEqualVerticesAndWritesItsSection)
{
    CourseTest::CourseFixture fixture;
    VZ_WaterManager& water = fixture.water;
    const float a[6] = {0, 0, 0, 0, 1, 0}, b[6] = {1, 0, 0, 0, 1, 0}, c[6] = {0, 0, 1, 0, 1, 0},
                d[6] = {1, 0, 1, 0, 1, 0};
    const float negZero[6] = {-0.0f, 0, 0, 0, 1, 0}, tilted[6] = {0, 0, 0, 0, 0, 1};
    water.AddTriangle(0xFF0000FF, a, b, c);
    water.AddTriangle(0xFF0000FF, b, d, c);
    EXPECT_EQ(water.GetVertices().size(), 4u);
    EXPECT_EQ(water.GetIndices().size(), 6u);
    EXPECT_EQ(water.FindOrAddVertex(negZero, 0xFF0000FF), 0u);
    EXPECT_EQ(water.FindOrAddVertex(tilted, 0xFF0000FF), 4u);
    EXPECT_EQ(water.FindOrAddVertex(a, 0xFF00FF00), 5u);

    const auto file = fixture.WidePath("water.bin");
    {
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(file.c_str()));
        EXPECT_EQ(water.Write(&out), 1);
        ASSERT_TRUE(out.Close());
    }
    const auto bytes = CourseTest::ReadBytes(fixture.Path("water.bin"));
    EXPECT_EQ(CourseTest::GetWord(bytes, 8), 12u + 28u + 28u * 6u + 4u * 6u);
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(file.c_str()));
    in.Seek(12);
    EXPECT_EQ(water.Read(&in, static_cast<DWORD>(bytes.size())), 1);
    EXPECT_EQ(water.GetMeshVertexCount(), 6u);
    EXPECT_EQ(water.GetMeshIndexCount(), 6u);

    water.Clear();
    VZ_FileStream empty;
    ASSERT_TRUE(empty.OpenWrite(fixture.WidePath("none.bin").c_str()));
    EXPECT_EQ(water.Write(&empty), 0);
}

TEST(WaterManager, LargerStoredVertexIsReadInPartAndBadIndicesRefused)
{
    CourseTest::CourseFixture fixture;
    // WTRM with one vertex of 32 stored bytes and three indices.
    std::vector<BYTE> body(16 + 12 + 32 + 12, 0);
    const DWORD header[7] = {28, 0x4D525457, 1, 1, 1, 32, 3};
    std::memcpy(body.data(), header, sizeof(header));
    const float position[3] = {1.0f, 2.0f, 3.0f};
    std::memcpy(body.data() + 28, position, 12);
    CourseTest::WriteBytes(fixture.Path("w.bin"), body);
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(fixture.WidePath("w.bin").c_str()));
    EXPECT_EQ(fixture.water.Read(&in, static_cast<DWORD>(body.size())), 1);
    EXPECT_EQ(fixture.water.GetMeshVertexCount(), 1u);

    CourseTest::PutWord(body, 28 + 32, 5);  // index past the one vertex
    CourseTest::WriteBytes(fixture.Path("w2.bin"), body);
    VZ_FileStream bad;
    ASSERT_TRUE(bad.OpenRead(fixture.WidePath("w2.bin").c_str()));
    EXPECT_EQ(fixture.water.Read(&bad, static_cast<DWORD>(body.size())), 0);
    EXPECT_EQ(fixture.water.GetMesh(), nullptr);
}

namespace {
// A flagstick with its collision body, as the pin object of play time.
class TestPin : public VZ_Entity, public VZ_PinObject {
public:
    TestPin() : m_xBody(nullptr, "pin") {}
    VZ_Entity* GetEntity() override { return this; }
    void RebuildFlag(bool, VZ_PhysicsWorld*) override {}
    void ReleaseFlagObjects(VZ_PhysicsWorld*) override {}
    VZ_RigidBody* GetRigidBody(INT) override { return &m_xBody; }
    VZ_RigidBody m_xBody;
};
}  // namespace

TEST(Hole, PinTakenOutAndPutBack)
{
    VZ_Hole hole;
    hole.m_iNumber = 1;
    EXPECT_TRUE(hole.IsPinShown());  // no pin: nothing to take out
    hole.DisablePinBody();
    TestPin pin;
    hole.AddPin({0.0f, 0.0f, 0.0f})->pxPin = &pin;
    hole.ChoosePin(0, 0);
    hole.DisablePinBody();
    EXPECT_FALSE(hole.IsPinShown());
    EXPECT_TRUE(pin.m_xBody.HasBodyFlag(VZ_BODY_DISABLED));
    hole.EnablePinBody();
    EXPECT_TRUE(hole.IsPinShown());
    EXPECT_FALSE(pin.m_xBody.HasBodyFlag(VZ_BODY_DISABLED));
    // The toggle leaves the pin alone while the ball lies on the green.
    hole.ToggleFlagstick(true);
    EXPECT_TRUE(hole.IsPinShown());
    hole.ToggleFlagstick(false);
    EXPECT_FALSE(hole.IsPinShown());
    EXPECT_TRUE(pin.m_xBody.HasBodyFlag(VZ_BODY_DISABLED));
    hole.ToggleFlagstick(false);
    EXPECT_TRUE(hole.IsPinShown());
    // A practice range keeps its pins.
    hole.m_iPracticeKind = 2;
    hole.DisablePinBody();
    EXPECT_TRUE(pin.IsHidden() == false);
    hole.m_xPins.front().pxPin = nullptr;
}

TEST(Hole, RouteRunsThroughTheShotMarkersStillAhead)
{
    VZ_Hole hole;
    EXPECT_EQ(hole.BuildRouteFrom({0.0f, 0.0f, 0.0f}, false), nullptr);  // neither pins nor green
    hole.AddPin({0.0f, 0.0f, 300.0f});
    hole.AddShotMarker({30.0f, 0.0f, 100.0f});
    hole.AddShotMarker({0.0f, 0.0f, 200.0f});
    auto route = hole.BuildRouteFrom({0.0f, 0.0f, 0.0f}, false);
    ASSERT_NE(route, nullptr);
    EXPECT_GT(route->GetLength(), 301.0f);  // by way of the marker off the straight line
    const VZ_LinePoint* first = route->GetFirstPoint();
    const VZ_LinePoint* last = route->GetLastPoint();
    ASSERT_TRUE(first && last);
    EXPECT_NEAR(first->z, 0.0f, 1e-3f);
    EXPECT_NEAR(last->z, 300.0f, 1e-3f);
    // From past the first marker only the second lies ahead: a straight line to the pin.
    route = hole.BuildRouteFrom({0.0f, 0.0f, 150.0f}, false);
    ASSERT_NE(route, nullptr);
    EXPECT_NEAR(route->GetLength(), 150.0f, 0.5f);
}

// A ball in the rough beside the hole's line, past the marker along it but farther from the pin
// than the marker: following the guide line it plays straight to the pin.
TEST(Hole, RouteAlongTheGuideLineSkipsMarkersBehind)
{
    OneMarkerHole straightOn({0.0f, 0.0f, 100.0f});
    VZ_Hole& hole = straightOn.hole;
    const VZ_Vector3 ball(120.0f, 0.0f, 130.0f);
    const auto straight = hole.BuildRouteFrom(ball, true);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->GetControlPointCount(), 2u);
    EXPECT_NEAR(straight->GetLength(), std::hypot(120.0f, 170.0f), 0.5f);
    const auto byMarker = hole.BuildRouteFrom(ball, false);
    ASSERT_NE(byMarker, nullptr);
    EXPECT_EQ(byMarker->GetControlPointCount(), 3u);
    // From behind the marker both ways pass it.
    const auto fromTee = hole.BuildRouteFrom({20.0f, 0.0f, 20.0f}, true);
    ASSERT_NE(fromTee, nullptr);
    EXPECT_EQ(fromTee->GetControlPointCount(), 3u);
}
