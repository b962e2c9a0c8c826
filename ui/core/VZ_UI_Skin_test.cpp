// The skin's tables and measures: sprite rectangles as atlas fractions, colour conversion,
// title heights before and after the application's values, the UI colours, the texture's
// reference, and the game skin's whole-pixel measures.
#include "ui/core/VZ_UI_Skin.h"

#include <gtest/gtest.h>

#include "render/VZ_Quad2D.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_SkinDrawing.h"

namespace VZR {
namespace {

class SkinTest : public UITest::UIFixture {
protected:
    void SetUp() override { SetUpUI({1024, 768, false, false}); }
};

TEST_F(SkinTest, SpritesAreAtlasFractionsWithNominalSizes)
{
    // Rectangles are given in pixels over a 256 by 512 atlas, with the drawn size kept apart. The
    // panel covers 241 by 91 texels but reports 256 by 105, so a size worked out from the UVs
    // would fail here. The last row passes a bare sprite number.
    const struct {
        int n;
        float u, v, du, dv, width, height;
    } cases[] = {
        {VZ_UI_Skin::kPanel, 7.0f / 256, 51.0f / 512, 241.0f / 256, 91.0f / 512, 256, 105},
        {VZ_UI_Skin::kFrameTopLeft, 108.0f / 256, 5.0f / 512, 5.0f / 256, 5.0f / 512, 5, 5},
        {VZ_UI_Skin::kTabLeft, 15.0f / 256, 438.0f / 512, 36.0f / 256, 25.0f / 512, 36, 25},
        {60, 132.0f / 256, 408.0f / 512, 32.0f / 256, 64.0f / 512, 32, 64},
    };
    for (const auto& c : cases) {
        VZ_Quad2D quad;
        quad.Initialise();
        float size[2] = {};
        SetUISprite(c.n, quad, size);
        // Vertices 0 and 2 are opposite corners. For the panel, u runs from 7/256 to 248/256.
        EXPECT_FLOAT_EQ(quad.axUVs[0].x, c.u) << c.n;
        EXPECT_FLOAT_EQ(quad.axUVs[0].y, c.v) << c.n;
        EXPECT_FLOAT_EQ(quad.axUVs[2].x, c.u + c.du) << c.n;
        EXPECT_FLOAT_EQ(quad.axUVs[2].y, c.v + c.dv) << c.n;
        EXPECT_EQ(size[0], c.width) << c.n;
        EXPECT_EQ(size[1], c.height) << c.n;
        EXPECT_EQ(quad.pxTexture, nullptr) << "no skin texture: untextured";
    }
}

TEST_F(SkinTest, ColoursAndHeights)
{
    EXPECT_EQ(SkinColour(0), 0xFFB0BCD0u);
    EXPECT_EQ(SkinColour(2), 0xFF505C60u);
    EXPECT_EQ(SkinColour(3), 0x64000000u);
    EXPECT_EQ(SkinColour(5), 0x19000000u);
    // Channels come as red, green, blue, alpha. 1.5 is held at 0xFF, -0.2 at 0, and 0.5 becomes
    // 127.5, rounded up to 0x80.
    const float overRange[4] = {1.5f, -0.2f, 0.5f, 1.0f};
    EXPECT_EQ(SkinColourToARGB(overRange), 0xFFFF0080u);

    EXPECT_FLOAT_EQ(TitleHeight(), 20.0f) << "before the application's value";
    EXPECT_FLOAT_EQ(SmallTitleHeight(), 16.0f);
    // The stored height is a share of the screen height, so 29/768 on this 768-pixel screen gives
    // 29 pixels again.
    VZ_UI_Skin::Get().titleHeight = 29.0f / 768.0f;
    EXPECT_FLOAT_EQ(TitleHeight(), 29.0f);

    // The asked alpha of 0x80 becomes the top byte; the colour 0x4B6797 below it stays.
    EXPECT_EQ(UIColour(1, 0x80), 0x804B6797u);
    SetUIColour(1, 0xFF000000u);
    EXPECT_EQ(UIColour(1, 0x80), 0xFF000000u) << "the game's black stays opaque whatever alpha is asked";
    EXPECT_EQ(TemplateColour(5), 0xFF8299C3u);
    EXPECT_EQ(TemplateColour(99), TemplateColour(11)) << "an index past the table stays inside it";
}

TEST_F(SkinTest, TextureReferenceIsGivenBack)
{
    textures.Initialise(nullptr);
    IDirect3DTexture9* raw = nullptr;
    ASSERT_EQ(real->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &raw, nullptr), D3D_OK);
    VZ_Texture* texture = textures.AddExisting(raw);
    ASSERT_NE(texture, nullptr);
    // Counted before the skin has the texture. Setting and releasing together end one below this,
    // so the release gives back a reference that was already held here.
    const int before = texture->GetReferenceCount();
    // Spoils a colour first, so that the reset by SetSkinTexture can be seen.
    VZ_UI_Skin::Get().colours[0][0] = 0.0f;
    EXPECT_EQ(SetSkinTexture(texture), 1);
    EXPECT_EQ(SkinColour(0), 0xFFB0BCD0u) << "colours reset with the texture";
    ReleaseSkinTexture();
    EXPECT_EQ(texture->GetReferenceCount(), before - 1);
    EXPECT_EQ(VZ_UI_Skin::Get().texture, nullptr);
    ReleaseSkinTexture();
    EXPECT_EQ(texture->GetReferenceCount(), before - 1) << "a second release changes nothing";
}

TEST_F(SkinTest, GameSkinMeasuresAreWholePixels)
{
    EXPECT_FLOAT_EQ(SkinBorderWidth(), 10.0f);
    EXPECT_FLOAT_EQ(SkinInset(), 2.0f);
}

}  // namespace
}  // namespace VZR
