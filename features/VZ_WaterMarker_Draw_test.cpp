// The water marker's play-time pieces: the rain-drop frames and the surface mesh it draws.
#include <gtest/gtest.h>

#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_HookRecords.h"
#include "render/GeometryBuffer.h"

namespace VZR {
namespace {

TEST(WaterMarkerDraw, DropFramesStepEveryFortiethOfASecondAndWrap)
{
    VZ_EntityRegistry registry(0);
    VZ_WaterMarker marker(&registry, VZ_Vector3(0, 0, 0));
    std::vector<int> frames;
    for (int i = 0; i < 10; ++i) frames.push_back(marker.SelectDropsTexture(0.041f));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
    // At most one step a call, however long the frame; nothing for a frame of no time.
    VZ_WaterMarker slow(&registry, VZ_Vector3(0, 0, 0));
    EXPECT_EQ(slow.SelectDropsTexture(0.5f), 1);
    EXPECT_EQ(slow.SelectDropsTexture(0.0f), 2);  // the long frame's time is still owed
    EXPECT_EQ(slow.SelectDropsTexture(-1.0f), 3);
    VZ_WaterMarker still(&registry, VZ_Vector3(0, 0, 0));
    EXPECT_EQ(still.SelectDropsTexture(0.0f), 0);
    EXPECT_EQ(still.SelectDropsTexture(0.03f), 0);
    EXPECT_EQ(still.SelectDropsTexture(0.03f), 1);
}

TEST(WaterMarkerDraw, SurfaceMeshFromTheOutlinesAtTheLevel)
{
    VZ_EntityRegistry registry(0);
    VZ_WaterMarker marker(&registry, VZ_Vector3(5, 0, 5));
    marker.m_fLevel = 2.5f;
    auto* square = new VZ_Line(nullptr, 1, 1);
    for (const VZ_Vector3& p : {VZ_Vector3(0, 0, 0), VZ_Vector3(0, 0, 10), VZ_Vector3(10, 0, 10), VZ_Vector3(10, 0, 0)})
        square->AddPoint(p);
    square->Rebuild(1);
    marker.AddOutline(square);
    EXPECT_EQ(marker.GetSurfaceMesh(), nullptr);
    marker.BuildSurfaceMesh();  // no device: the arrays only
    ASSERT_NE(marker.GetSurfaceMesh(), nullptr);
    EXPECT_EQ(marker.GetSurfaceMesh()->GetIndexCount(), 6u);
    for (size_t i = 1; i < marker.GetSurfaceMesh()->Positions().size(); i += 3)
        EXPECT_FLOAT_EQ(marker.GetSurfaceMesh()->Positions()[i], 2.5f);
    // Without a water surface, play draws nothing (and needs no device to find that out).
    marker.Render(0);
    marker.SetMode(1);
    EXPECT_EQ(marker.m_iMode, 1);
    marker.SetMode(1);
    marker.SetMode(0);
    EXPECT_EQ(marker.m_iMode, 0);
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

TEST(WaterMarkerDraw, HandlePickedOnlyInHeightModeWhileShown)
{
    VZ_EntityRegistry registry(0);
    VZ_WaterMarker marker(&registry, VZ_Vector3(0, 0, 10));
    VZ_PlacedServices& s = PlacedServices();
    const VZ_ScopedHook xBack(s);
    float t = 0.0f;
    const VZ_Vector3 origin(0, 0, 0), ahead(0, 0, 1);
    const struct {
        bool editor, height, shown, hit;
    } cases[] = {
        {false, true, true, false}, {true, false, true, false}, {true, true, false, false}, {true, true, true, true}};
    for (const auto& c : cases) {
        s.m_bEditorActive = c.editor;
        s.m_bEditorHeightMode = c.height;
        s.m_bShowWaterMarkers = c.shown;
        EXPECT_EQ(marker.RayIntersect(origin, ahead, &t, 0) != nullptr, c.hit);
    }
    EXPECT_NEAR(t, 10.0f - VZ_WaterMarker::WaterMarkerHandleSize(), 1e-4f);
}

}  // namespace
}  // namespace VZR
