#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"

#include <gtest/gtest.h>

#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"
#include "foundation/VZ_EntityRegistry.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
namespace {
class TextureRotScale : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({}); }
};

TEST_F(TextureRotScale, PreviewCoordinatesFollowScaleAndTurn)
{
    struct Case {
        float fDegrees, fScale;
        float afU[4], afV[4];  // top-left, top-right, bottom-right, bottom-left
    } const axCases[] = {
        {0, 1, {0, 1, 1, 0}, {0, 0, 1, 1}},              // the texture once, upright
        {0, 2, {0, 0.5f, 0.5f, 0}, {0, 0, 0.5f, 0.5f}},  // a quarter of it, enlarged
    };
    for (const Case& c : axCases) {
        const float afValues[2] = {c.fDegrees * 3.1415927f / 180.0f, c.fScale};
        VZ_UI_TextureRotScale xDialog(afValues, nullptr);
        const VZ_Quad2D q = xDialog.BuildPreview();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q.axUVs[i].x, c.afU[i], 1e-5f) << c.fScale << " corner " << i;
            EXPECT_NEAR(q.axUVs[i].y, c.afV[i], 1e-5f) << c.fScale << " corner " << i;
        }
    }
    // A quarter turn moves each corner's coordinates to a neighbour's, about the centre.
    const float afStraight[2] = {0.0f, 1.0f}, afTurned[2] = {3.1415927f / 2.0f, 1.0f};
    VZ_UI_TextureRotScale xStraight(afStraight, nullptr), xTurned(afTurned, nullptr);
    EXPECT_NEAR(xTurned.m_xRotation.value, 90.0f, 1e-3f);
    const VZ_Quad2D a = xStraight.BuildPreview(), b = xTurned.BuildPreview();
    for (int i = 0; i < 4; ++i) {
        bool bFound = false;
        for (int j = 0; j < 4; ++j)
            bFound |= j != i && std::abs(b.axUVs[i].x - a.axUVs[j].x) < 1e-4f &&
                      std::abs(b.axUVs[i].y - a.axUVs[j].y) < 1e-4f;
        EXPECT_TRUE(bFound) << "corner " << i;
    }
    EXPECT_EQ(xTurned.m_xRotation.minimum, 0.0f);
    EXPECT_EQ(xTurned.m_xRotation.maximum, 360.0f);
    EXPECT_EQ(xTurned.m_xScale.minimum, 0.1f);
    EXPECT_EQ(xTurned.m_xScale.maximum, 10.0f);
}
}  // namespace
}  // namespace VZR
