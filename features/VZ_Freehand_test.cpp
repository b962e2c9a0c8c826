// Freehand strokes and water lines.
#include "features/VZ_Freehand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "features/VZ_LineServices.h"
#include "features/VZ_WaterLine.h"
#include "features/VZ_WaterLine_SaveData.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_Language.h"

namespace VZR {
namespace {
namespace fs = std::filesystem;

TEST(Freehand, SpacingFollowsTheCamera)
{
    LineServices().m_vCameraPosition = VZ_Vector3(0, 101, 0);
    VZ_Freehand xStroke(nullptr, FREEHAND_CAMERA_HEIGHT);
    EXPECT_EQ(xStroke.GetType(), VZ_ENTITY_TYPE_FREEHAND);
    EXPECT_EQ(xStroke.m_iClosed, 1);
    // Height 101 is halfway through the range: 99 / 198 * 9.7 + 0.3 = 5.15.
    EXPECT_FLOAT_EQ(xStroke.MinSpacing(), 5.15f);
    ASSERT_NE(xStroke.AddStrokePoint(VZ_Vector3(0, 0, 0), 0, 0, 0), nullptr);
    // 5.1 is under the spacing of 5.15 and is refused; 5.2 in the next line is over it.
    EXPECT_EQ(xStroke.AddStrokePoint(VZ_Vector3(5.1f, 0, 0), 0, 0, 0), nullptr);
    EXPECT_NE(xStroke.AddStrokePoint(VZ_Vector3(5.2f, 0, 0), 0, 0, 0), nullptr);
    // The distance to the last point is 0, so only the force argument gets it in, and its mark
    // shows that it became the last point.
    EXPECT_NE(xStroke.AddStrokePoint(VZ_Vector3(5.2f, 0, 0), 1, 1, 0), nullptr);  // forced
    EXPECT_EQ(xStroke.GetLastPoint()->mark, 1);

    VZ_Freehand xNear(nullptr, FREEHAND_CAMERA_DISTANCE);
    // The stroke is still empty, so there is no end point to measure the camera distance from.
    EXPECT_EQ(xNear.MinSpacing(), 0.0f);
    EXPECT_NE(xNear.AddStrokePoint(VZ_Vector3(0, 0, 0), 0, 0, 0), nullptr);
    VZ_Freehand xFree(nullptr, FREEHAND_NO_SPACING);
    EXPECT_NE(xFree.AddStrokePoint(VZ_Vector3(0, 0, 0), 0, 0, 0), nullptr);
    // The same position twice: 0 > 0 is false, so a zero spacing does not filter duplicates.
    EXPECT_NE(xFree.AddStrokePoint(VZ_Vector3(0, 0, 0), 0, 0, 0), nullptr);
    VZ_Freehand xFixed(nullptr, FREEHAND_FIXED_SPACING);
    xFixed.m_fFixedSpacing = 2.5f;
    EXPECT_EQ(xFixed.MinSpacing(), 2.5f);
    // 7 is not one of the modes and takes the default branch.
    VZ_Freehand xOther(nullptr, 7);
    EXPECT_EQ(xOther.MinSpacing(), 10.0f);
    // The camera position is shared through LineServices, so it goes back to the origin for the
    // tests that follow.
    LineServices().m_vCameraPosition = VZ_Vector3(0, 0, 0);
}

TEST(Freehand, AFigureOfEightLosesOneLoop)
{
    // Simplify is off while the points are added, so the crossing is still there for the explicit
    // call. The last point stops at (-1, -1), short of the first segment, which leaves the second
    // lobe open and only one loop to cut.
    VZ_Freehand xStroke(nullptr, FREEHAND_NO_SPACING);
    // Out along one lobe, through the middle, round the other lobe.
    const float axPoints[][2] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {-10, 10}, {-10, 0}, {-1, -1}};
    for (const auto& p : axPoints) xStroke.AddStrokePoint(VZ_Vector3(p[0], 0, p[1]), 0, 0, 0);
    // Two points go and one comes in, so seven points become six.
    EXPECT_EQ(xStroke.Simplify(), 1);
    // The crossing at (5, 5) became a point; the points of the first loop are gone.
    std::vector<std::pair<float, float>> xLeft;
    const VZ_LinePoint* p = xStroke.GetFirstPoint();
    for (UINT i = 0; i < xStroke.GetPointCount(); ++i, p = p->next) xLeft.push_back({p->x, p->z});
    EXPECT_EQ(xLeft, (std::vector<std::pair<float, float>>{{0, 0}, {5, 5}, {0, 10}, {-10, 10}, {-10, 0}, {-1, -1}}));
    // A second run finds no meeting segments, so the cut is complete after one pass.
    EXPECT_EQ(xStroke.Simplify(), 0);
}

TEST(Freehand, ScreenStrokesTestInScreenCoordinatesAndKeepTheirBox)
{
    VZ_Freehand xLasso(nullptr, FREEHAND_SCREEN);
    // Forced, so the spacing plays no part in building the square.
    for (const auto& p :
         {VZ_Vector3(100, 100, 0), VZ_Vector3(200, 100, 0), VZ_Vector3(200, 200, 0), VZ_Vector3(100, 200, 0)})
        xLasso.AddStrokePoint(p, 0, 1, 0);
    // Only the edge at x = 200 lies to the right, which makes one crossing: odd, so inside.
    EXPECT_TRUE(xLasso.ContainsPoint(150, 150));
    EXPECT_FALSE(xLasso.ContainsPoint(200, 150));  // the x test is strict
    // Both vertical edges lie to the right, which makes two crossings: even, so outside. The
    // second is the closing edge from the last point to the first.
    EXPECT_FALSE(xLasso.ContainsPoint(50, 150));
    // A screen Rebuild skips the line's own, so the box must be empty or still have 0 as its
    // greatest x.
    EXPECT_TRUE(xLasso.GetOwnBounds().IsEmptyX() || xLasso.GetOwnBounds().m_vMax.x == 0.0f);
}

// --- Water lines ---------------------------------------------------------------------------------------

class WaterLineRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before use as well as in TearDown, so files left by an interrupted run cannot
        // reach a test.
        folder = FileTest::ScratchPath("vzwtrl");
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::u16string Path(const char* name) const { return Platform::ToUtf16((folder / name).string()); }
    // The stream is closed before the file is read back, so the bytes compared are those of the
    // finished file.
    std::vector<BYTE> SaveBytes(VZ_Line& x, const char* name)
    {
        VZ_FileStream xOut;
        EXPECT_TRUE(xOut.OpenWrite(Path(name).c_str()));
        EXPECT_EQ(x.Save(&xOut), 1);
        EXPECT_TRUE(xOut.Close());
        return FileTest::ReadBytes(folder / name);
    }
    // Gives null when Load refuses the bytes; otherwise the test owns the loaded line.
    std::unique_ptr<VZ_WaterLine> LoadBytes(const std::vector<BYTE>& xBytes, DWORD dwEnd = 0)
    {
        FileTest::WriteBytes(folder / "in.bin", xBytes);
        VZ_FileStream xIn;
        EXPECT_TRUE(xIn.OpenRead(Path("in.bin").c_str()));
        return std::unique_ptr<VZ_WaterLine>(VZ_WaterLine::Load(&xIn, nullptr, dwEnd));
    }
    fs::path folder;
};

TEST_F(WaterLineRecord, RoundTripKeepsShapeStepsIdentifierAndColour)
{
    VZ_Line xShape(nullptr, 1, 1);
    for (const auto& v : {VZ_Vector3(0, 0, 0), VZ_Vector3(60, 0, 0), VZ_Vector3(60, 0, 60), VZ_Vector3(0, 0, 60)})
        xShape.AddPoint(v);
    xShape.Rebuild(0);
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    xParams.m_iFilled = 1;
    xParams.m_iCanAddRemove = 1;
    xParams.m_uSegmentSteps = 6;
    VZ_WaterLine xWater(nullptr, xShape, xParams);
    EXPECT_EQ(xWater.GetType(), VZ_ENTITY_TYPE_WATER_LINE);
    EXPECT_EQ(xWater.m_iRole, 0);
    EXPECT_EQ(std::u16string(xWater.GetDescription()), std::u16string(GetUIString(116)));
    ASSERT_GE(xWater.GetControlPointCount(), 3u);
    // One corner among the points shows that the flag is stored per point.
    xWater.ControlPointAt(1)->m_iCorner = 1;
    xWater.m_dwWaterColour = 0xff204060;
    xWater.m_iGrassEnabled = 1;

    const std::vector<BYTE> xBytes = SaveBytes(xWater, "a.bin");
    // 60 fixed bytes plus 16 for each control point, so four points would make 124.
    ASSERT_EQ(xBytes.size(), 60u + 16u * xWater.GetControlPointCount());
    auto pxLoaded = LoadBytes(xBytes);
    ASSERT_NE(pxLoaded, nullptr);
    EXPECT_EQ(pxLoaded->GetControlPointCount(), xWater.GetControlPointCount());
    EXPECT_EQ(pxLoaded->ControlPointAt(1)->m_iCorner, 1);
    EXPECT_EQ(pxLoaded->m_uSegmentSteps, 6u);
    EXPECT_EQ(pxLoaded->GetID(), xWater.GetID());
    EXPECT_EQ(pxLoaded->m_dwWaterColour, 0xff204060u);
    // Switched on before saving, yet expected to be off after loading: this setting does not
    // travel with the record.
    EXPECT_EQ(pxLoaded->m_iGrassEnabled, 0);
    EXPECT_EQ(pxLoaded->m_iClosed, 1);
    EXPECT_EQ(pxLoaded->m_iFilled, 1);
    // Saving the loaded line must give the same bytes, which catches a stored field that loading
    // drops or alters.
    EXPECT_EQ(SaveBytes(*pxLoaded, "b.bin"), xBytes);
    // Rebuild comes before the area test; (30, 30) is the middle of the 60 by 60 square.
    pxLoaded->Rebuild(0);
    EXPECT_TRUE(pxLoaded->ContainsPoint(30, 30));
}

TEST_F(WaterLineRecord, EmptyAndBadRecords)
{
    // A default record without points must load. The three damaged copies made from it below must
    // each be refused.
    VZ_WaterLine_SaveData xRecord;
    const fs::path xFile = folder / "e.bin";
    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(Platform::ToUtf16(xFile.string()).c_str()));
        ASSERT_TRUE(xRecord.Write(&xOut));
        ASSERT_TRUE(xOut.Close());
    }
    const std::vector<BYTE> xEmpty = FileTest::ReadBytes(xFile);
    auto px = LoadBytes(xEmpty);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->GetControlPointCount(), 0u);
    EXPECT_EQ(px->m_dwWaterColour, 0xff000309u);

    std::vector<BYTE> xCount = xEmpty, xTag = xEmpty, xShort = xEmpty;
    // Changes the count although no point data follows the record.
    xCount[16] = 1;
    xTag[7] = 'X';
    // Ends inside the 60 fixed bytes.
    xShort.resize(40);
    EXPECT_EQ(LoadBytes(xCount), nullptr);
    EXPECT_EQ(LoadBytes(xTag), nullptr);
    EXPECT_EQ(LoadBytes(xShort), nullptr);
}
}  // namespace
}  // namespace VZR
