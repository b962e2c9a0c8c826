// Water markers: the water traced from the terrain at a level (basin, islands, no water), the
// outlines' records, the point test, the surface mesh and the collision body.
#include "features/VZ_WaterMarker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterBodyEntry.h"
#include "features/VZ_WaterContours.h"
#include "features/VZ_WaterMarker_SaveData.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "platform/VZTestFolders.h"
#include "render/GeometryBuffer.h"
#include "foundation/VZ_HookRecords.h"

namespace VZR {
namespace {
// A cone-shaped basin about (50, 50) with its floor at -5 and an island rising to 3 m at
// (60, 50); water at -1 reaches 40 m out and leaves an island of radius 4.
float BasinHeight(float x, float z)
{
    const float r = std::hypot(x - 50.0f, z - 50.0f);
    const float island = 3.0f - std::hypot(x - 60.0f, z - 50.0f);
    return std::max(r / 10.0f - 5.0f, island);
}

bool BasinTerrain(float x, float z, float* h)
{
    *h = BasinHeight(x, z);
    return true;
}
bool FlatTerrain(float, float, float* h)
{
    *h = 2.0f;
    return true;
}

class WaterMarkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlacedServices().m_xCourseBox = VZ_AABB(VZ_Vector3(0, -10, 0), VZ_Vector3(100, 10, 100));
        PlacedServices().m_pfnTerrainHeight = &BasinTerrain;
    }
    VZ_ScopedHook services{PlacedServices()};
};

TEST_F(WaterMarkerTest, BasinWithAnIslandLeavesAHole)
{
    VZ_WaterMarker xMarker(nullptr, VZ_Vector3(35, 0, 50));
    EXPECT_EQ(xMarker.GetType(), VZ_ENTITY_TYPE_WATER_MARKER);
    xMarker.m_fLevel = -1.0f;
    ASSERT_TRUE(xMarker.RebuildAgainstTerrain());
    ASSERT_FALSE(xMarker.GetOutlines().empty());
    for (const VZ_Line* pxLine : xMarker.GetOutlines()) {
        EXPECT_EQ(pxLine->m_iClosed, 1);
        const VZ_LinePoint* p = pxLine->GetFirstPoint();
        for (UINT i = 0; i < pxLine->GetPointCount(); ++i, p = p->next) {
            ASSERT_EQ(p->y, -1.0f);
            // Every outline point lies on the shore or on a cell's cut, never outside the water.
            EXPECT_LE(std::hypot(p->x - 50.0f, p->z - 50.0f), 40.6f);
        }
    }
    EXPECT_TRUE(xMarker.ContainsPoint(VZ_Vector3(35, 0, 50)));
    EXPECT_TRUE(xMarker.ContainsPoint(VZ_Vector3(50, 0, 85)));
    EXPECT_FALSE(xMarker.ContainsPoint(VZ_Vector3(60, 0, 50)));  // the island
    EXPECT_FALSE(xMarker.ContainsPoint(VZ_Vector3(50, 0, 95)));  // the shore
    EXPECT_NEAR(xMarker.GetOwnBounds().m_vMin.x, 10.0f, 0.6f);

    // No surface triangle covers the island.
    GeometryBuffer xSurface;
    xMarker.BuildSurfaceFromOutlines(xSurface);
    const auto& p = xSurface.Positions();
    ASSERT_GT(p.size(), 9u);
    EXPECT_EQ(xSurface.Indices().size() * 3, p.size());
    float fArea = 0.0f;
    for (size_t t = 0; t + 8 < p.size(); t += 9) {
        const float cx = (p[t] + p[t + 3] + p[t + 6]) / 3.0f, cz = (p[t + 2] + p[t + 5] + p[t + 8]) / 3.0f;
        EXPECT_GT(std::hypot(cx - 60.0f, cz - 50.0f), 3.5f);
        fArea +=
            0.5f * std::fabs((p[t + 3] - p[t]) * (p[t + 8] - p[t + 2]) - (p[t + 5] - p[t + 2]) * (p[t + 6] - p[t]));
    }
    // pi (40^2 - 4^2), within the grid's and the notch removal's error.
    EXPECT_NEAR(fArea, 3.14159f * (1600.0f - 16.0f), 80.0f);

    // The body is at the level and reports contacts without pushing.
    VZ_PhysicsWorld xWorld(1.0f);
    xMarker.AddToPhysics(&xWorld);
    ASSERT_NE(xMarker.GetRigidBody(0), nullptr);
    EXPECT_TRUE(xMarker.GetRigidBody(0)->HasBodyFlag(VZ_BODY_NO_RESPONSE));
    xMarker.RemoveFromPhysics(&xWorld);
    EXPECT_TRUE(xWorld.GetBodies().empty());
}

TEST_F(WaterMarkerTest, NoWaterIsSaidAndNeverHangs)
{
    // Ground above the level everywhere: no crossing, no water (the frame alone would flood
    // the course).
    PlacedServices().m_pfnTerrainHeight = &FlatTerrain;
    VZ_WaterMarker xDry(nullptr, VZ_Vector3(50, 0, 50));
    xDry.m_fLevel = 0.0f;
    EXPECT_FALSE(xDry.RebuildAgainstTerrain());
    EXPECT_TRUE(xDry.GetOutlines().empty());
    EXPECT_TRUE(
        VZ_WaterContours::Trace([](float, float) { return 2.0f; }, PlacedServices().m_xCourseBox, 0.0f, 1.0f).empty());

    // A marker outside the course and its frame: nothing encloses it.
    PlacedServices().m_pfnTerrainHeight = &BasinTerrain;
    VZ_WaterMarker xOutside(nullptr, VZ_Vector3(500, 0, 500));
    xOutside.m_fLevel = -1.0f;
    EXPECT_FALSE(xOutside.RebuildAgainstTerrain());
    EXPECT_TRUE(xOutside.GetOutlines().empty());

    // Without terrain nothing is traced.
    PlacedServices().m_pfnTerrainHeight = nullptr;
    VZ_WaterMarker xNoTerrain(nullptr, VZ_Vector3(50, 0, 50));
    EXPECT_FALSE(xNoTerrain.RebuildAgainstTerrain());
    EXPECT_TRUE(xNoTerrain.GetOutlines().empty());
}

TEST_F(WaterMarkerTest, OutlineFromALineAndTheWaterBodyRecord)
{
    TestSupport::ScopedTempFolder folder("vz-water");
    const std::u16string path = Platform::ToUtf16(folder.Join("w.bin"));
    VZ_EntityRegistry xRegistry(0);
    auto* pxMarker = new VZ_WaterMarker(&xRegistry, VZ_Vector3(0, 0, 0));
    VZ_Line xSquare(nullptr, 1, 1);
    for (const auto& v : {VZ_Vector3(40, 0, 40), VZ_Vector3(40, 0, 60), VZ_Vector3(60, 0, 60), VZ_Vector3(60, 0, 40)})
        xSquare.AddPoint(v);
    xSquare.Rebuild(0);
    pxMarker->SetOutlineFromLine(xSquare);
    // The ground at the square's centre is the basin floor.
    EXPECT_FLOAT_EQ(pxMarker->m_fLevel, -5.0f);
    EXPECT_EQ(pxMarker->m_iOutlineFixed, 1);
    ASSERT_EQ(pxMarker->GetOutlines().size(), 1u);
    EXPECT_EQ(pxMarker->GetOutlines()[0]->GetFirstPoint()->y, -5.0f);
    // Fixed outlines survive a rebuild against the terrain.
    pxMarker->RebuildAgainstTerrain();
    EXPECT_EQ(pxMarker->GetOutlines().size(), 1u);

    GeometryBuffer xSurface;
    pxMarker->BuildSurfaceFromOutlines(xSurface);
    EXPECT_EQ(xSurface.Positions().size(), 18u);  // two triangles, six vertices
    EXPECT_EQ(xSurface.Indices().size(), 6u);

    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(path.c_str()));
        EXPECT_EQ(pxMarker->Save(&xOut), 1);
        EXPECT_TRUE(pxMarker->WriteBody(&xOut));
        ASSERT_TRUE(xOut.Close());
    }
    const VZ_UniqueID xID = pxMarker->GetID();
    xRegistry.Clear();

    VZ_FileStream xIn;
    ASSERT_TRUE(xIn.OpenRead(path.c_str()));
    VZ_WaterMarker_SaveData xRecord;
    ASSERT_TRUE(xRecord.Read(&xIn));
    auto* pxLoaded = new VZ_WaterMarker(&xRegistry, xRecord);
    EXPECT_EQ(pxLoaded->GetID(), xID);
    EXPECT_FLOAT_EQ(pxLoaded->m_fLevel, -5.0f);
    ASSERT_TRUE(VZ_WaterMarker::Load(&xIn, &xRegistry, 0));
    ASSERT_EQ(pxLoaded->GetOutlines().size(), 1u);
    EXPECT_EQ(pxLoaded->GetOutlines()[0]->GetPointCount(), 4u);
    EXPECT_EQ(pxLoaded->m_iOutlineFixed, 1);
    EXPECT_TRUE(pxLoaded->ContainsPoint(VZ_Vector3(50, 0, 50)));
    EXPECT_FALSE(pxLoaded->ContainsPoint(VZ_Vector3(30, 0, 50)));

    // An entry naming no marker fails the section.
    VZ_WaterBodyEntry xEntry;
    xEntry.m_xMarkerID.Generate();
    {
        VZ_FileStream xOut;
        ASSERT_TRUE(xOut.OpenWrite(path.c_str()));
        ASSERT_TRUE(xEntry.Write(&xOut));
        ASSERT_TRUE(xOut.Close());
    }
    VZ_FileStream xOrphan;
    ASSERT_TRUE(xOrphan.OpenRead(path.c_str()));
    EXPECT_FALSE(VZ_WaterMarker::Load(&xOrphan, &xRegistry, 0));
}
}  // namespace
}  // namespace VZR
