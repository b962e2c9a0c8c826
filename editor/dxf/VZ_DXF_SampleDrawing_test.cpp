// A realistic course routing drawing written and read back whole.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"
#include "editor/dxf/VZ_DXF_TestSupport.h"

using namespace VZR;
using namespace VZR::DXFTest;

namespace {
class DXFSampleDrawingTest : public DrawingFileTest {};
}  // namespace

TEST_F(DXFSampleDrawingTest, CourseRoutingReadsBack)
{
    const SampleRouting routing;
    auto document = Import(WriteSampleRouting(routing));
    EXPECT_FALSE(document->IsIncomplete());
    ASSERT_EQ(document->GetLayerCount(), 6);
    const int faces = 2 * routing.groundCells * routing.groundCells;
    ASSERT_GE(faces, 10000);
    // Per hole a tee, a fairway, a green and two bunkers; then the spot heights and the faces.
    EXPECT_EQ(document->m_xEntities.size(), size_t(5 * routing.holes + routing.spotHeights + faces));
    // The drawing's centre is the middle of its extents at its lowest height.
    EXPECT_EQ(document->m_vCentre, VZ_Vector3(700, 700, 0));

    const VZ_DXF_Layer* fairways = Layer(*document, "FAIRWAYS");
    ASSERT_TRUE(fairways && fairways->HasLineMesh());
    EXPECT_FALSE(fairways->m_bHeightLayer);
    EXPECT_EQ(fairways->m_xLineMesh.size(), size_t(routing.holes * 47 * 2));
    EXPECT_EQ(Layer(*document, "GREENS")->m_xLineMesh.size(), size_t(routing.holes * 24 * 2));
    EXPECT_EQ(Layer(*document, "BUNKERS")->m_xLineMesh.size(), size_t(routing.holes * 2 * 12 * 2));
    EXPECT_EQ(Layer(*document, "TEES")->m_xLineMesh.size(), size_t(routing.holes * 4 * 2));
    EXPECT_EQ(Layer(*document, "SPOT HEIGHTS")->m_xLineMesh.size(), size_t(routing.spotHeights * 2));
    // Every outline lies inside the site.
    for (const VZ_Vector3& p : fairways->m_xLineMesh) {
        EXPECT_LT(std::fabs(p.x), 700.0f);
        EXPECT_LT(std::fabs(p.z), 700.0f);
    }

    const VZ_DXF_Layer* ground = Layer(*document, "GROUND");
    ASSERT_TRUE(ground->m_bHeightLayer);
    ASSERT_TRUE(ground->HasFaceMesh());
    VZ_DXF_FaceMesh& mesh = *ground->m_pFaceMesh;
    EXPECT_EQ(mesh.GetTriangleCount(), size_t(faces));
    EXPECT_NEAR(mesh.GetBox().m_vMin.x, -700.0f, 1e-3f);
    EXPECT_NEAR(mesh.GetBox().m_vMax.z, 700.0f, 1e-3f);

    // At every spot height the mesh gives the surveyed height (within the error of its flat
    // triangles), with the quadtree or without it.
    mesh.BuildQuadTree();
    int checked = 0;
    for (const auto& entity : document->m_xEntities) {
        if (entity->m_iType != VZ_DXF_BaseDrawingEntity::kPoint) continue;
        VZ_DXF_PointBuffer buffer(2);
        entity->VEmitSecondVertices(&buffer, VZ_DXF_Placement());
        const VZ_Vector3 spot = buffer.GetPoints()[0];
        const float height = mesh.GetHeight(spot.x, spot.z);
        EXPECT_NEAR(height, spot.y, 0.2f) << spot.x << "," << spot.z;
        if (checked++ % 50 == 0) {
            mesh.FreeQuadTree();
            EXPECT_FLOAT_EQ(mesh.GetHeight(spot.x, spot.z), height);
            mesh.BuildQuadTree();
        }
    }
    EXPECT_EQ(checked, routing.spotHeights);
    EXPECT_EQ(mesh.GetHeight(710.0f, 0.0f), 0.0f);
    mesh.FreeQuadTree();
}
