/*
 * Checks the preview of the texture dialog in two ways: the texture coordinates BuildPreview
 * derives from the sliders, which need no drawing, and the quads VDraw adds to the render queue.
 * The drawing test finds its quads by texture pointer and by position, then compares their layers.
 */
#include "courseeditor/vegetation/VZ_UI_TextureRotScale.h"

#include <gtest/gtest.h>

#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"
#include "foundation/VZ_EntityRegistry.h"
#include "render/VZ_Rendering.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Skin.h"

namespace VZR {
namespace {
class TextureRotScale : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({}); }
};

TEST_F(TextureRotScale, PreviewCoordinatesFollowScaleAndTurn)
{
    // Expected coordinates run from 0 to 1/scale, so a scale of 2 ends at 0.5.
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
    // The constructor's change from radians to degrees rounds, hence the tolerance.
    EXPECT_NEAR(xTurned.m_xRotation.value, 90.0f, 1e-3f);
    const VZ_Quad2D a = xStraight.BuildPreview(), b = xTurned.BuildPreview();
    for (int i = 0; i < 4; ++i) {
        // Each turned corner must land on another corner's coordinates. Leaving out j == i makes
        // an unturned quad fail, and either direction of turn passes. A turn about the origin
        // instead of the centre would send (1, 1) outside the 0 to 1 square and find no match.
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

// The picture lies on the layer of the dialog's texts, its black frame one layer further back;
// both in front of the dialog's panel.
TEST_F(TextureRotScale, PreviewLiesWithTheTextsAndItsFrameJustBehind)
{
    // The texture manager has to be ready before it can take over the raw texture below.
    textures.Initialise(nullptr);
    IDirect3DTexture9* pxRaw = nullptr;
    ASSERT_EQ(real->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pxRaw, nullptr), D3D_OK);
    VZ_Texture* pxTexture = textures.AddExisting(pxRaw);
    ASSERT_NE(pxTexture, nullptr);
    // VDraw draws no frame for an inset of zero, so the test sets one: 2 pixels at a height of
    // 768, within the 4 pixels the search below allows.
    VZ_UI_Skin::Get().inset = 2.0f / 768.0f;
    const float afValues[2] = {0.0f, 1.0f};
    VZ_UI_TextureRotScale xDialog(afValues, pxTexture);
    const VZ_Quad2D xPreview = xDialog.BuildPreview();
    const int iLayer = 40;
    // The queue may already hold quads, so only those added from this index on are examined.
    const int iBefore = VZ_Rendering::GetQueuedQuadCount();
    xDialog.VDraw(1, iLayer);
    const VZ_Quad2D* pxPicture = nullptr;
    const VZ_Quad2D* pxFrame = nullptr;
    for (int i = iBefore; i < VZ_Rendering::GetQueuedQuadCount(); ++i) {
        const VZ_Quad2D* q = VZ_Rendering::GetQueuedQuad(i);
        // The queued quad carries the raw Direct3D pointer, which tells the picture from the
        // dialog's other quads.
        if (q->pxTexture == pxRaw) pxPicture = q;
        // The frame has no texture to know it by, so it is found by reaching slightly beyond the
        // picture at the left and at the bottom.
        if (q->axCorners[0].x < xPreview.axCorners[0].x && q->axCorners[0].x > xPreview.axCorners[0].x - 4.0f &&
            q->axCorners[2].y > xPreview.axCorners[2].y && q->axCorners[2].y < xPreview.axCorners[2].y + 4.0f)
            pxFrame = q;
    }
    ASSERT_NE(pxPicture, nullptr);
    ASSERT_NE(pxFrame, nullptr);
    EXPECT_EQ(pxPicture->iLayer, iLayer + 1);
    // A higher layer number lies further back, so one more than the picture's puts the frame
    // behind it.
    EXPECT_EQ(pxFrame->iLayer, iLayer + 2);
    EXPECT_EQ(pxFrame->adwColours[0], 0xff000000u);
}
}  // namespace
}  // namespace VZR
