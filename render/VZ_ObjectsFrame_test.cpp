// A whole frame through the objects effect: the built-in sphere and cube above a ground slab,
// lit by the sun and shadowed through a hardware shadow map drawn with the shadow-map effect,
// saved as objects_frame.png in the frames folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/VZDirectX.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "render/MyEffectIncludeHandler.h"
#include "render/VZ_ObjectsEffect.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_ShadowMapEffect.h"

namespace VZR {
namespace {

using RenderTest::Multiply;
using RenderTest::SolidTexture;

// Side in pixels of the square back buffer. Project and the pixel indexing at the end of the test
// both rely on it.
constexpr UINT kSize = 256;
constexpr UINT kMapSize = 1024;

// One thing to draw. The sphere flag picks DrawSphere over DrawPrimitive2, in the shadow pass and
// the camera pass alike. The texture stays null until the test makes one from colour, and the
// reference is released by hand at the end.
struct Object {
    D3DXMATRIX world;
    bool sphere;
    DWORD colour;
    IDirect3DTexture9* texture = nullptr;
};

// Direct3D's row-vector order: scale first, then move, so the position is not scaled.
D3DXMATRIX World(float sx, float sy, float sz, float x, float y, float z)
{
    D3DXMATRIX scale, move, world;
    D3DXMatrixScaling(&scale, sx, sy, sz);
    D3DXMatrixTranslation(&move, x, y, z);
    D3DXMatrixMultiply(&world, &scale, &move);
    return world;
}

// Screen pixel of a world point.
void Project(const D3DXMATRIX& viewProjection, const D3DXVECTOR3& point, int& x, int& y)
{
    // TransformCoord divides by w, giving -1..1 across the screen with y up, while pixels count
    // downwards, hence the sign change for y. With kSize 256, p = (0.5, 0.5) becomes pixel (192,
    // 64). A point outside the view gives a pixel outside the frame, so callers check the range
    // before indexing.
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, &point, &viewProjection);
    x = static_cast<int>((p.x * 0.5f + 0.5f) * kSize);
    y = static_cast<int>((0.5f - p.y * 0.5f) * kSize);
}

// The vector must not be zero: its length is the divisor.
D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

// SetRenderState takes a DWORD even for states that hold a float, so the bit pattern is passed and
// not a converted number: 1.0f becomes 0x3F800000, not 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Mean of red, green and blue, with alpha ignored: the ground colour 0xFF4FA040 gives (79 + 160 +
// 64) / 3 = 101.
float Brightness(DWORD c)
{
    return static_cast<float>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0f;
}

class ObjectsFrame : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false, kSize, kSize);
        // Without a device there is nothing to load the effects on.
        if (real == nullptr) return;
        ASSERT_TRUE(VZ_Rendering::HardwareShadowMaps());
        SetShadowMapCount(1);
        ASSERT_TRUE(RenderTest::BuildEffectsArchive(RenderTest::MakeTestFolder("frame")));
        ASSERT_EQ(objects.LoadFromArchive(u"Objects.FX", 0), 0);
        ASSERT_EQ(shadows.LoadFromArchive(u"ShadowMap.fx", 0), 0);
    }

    void TearDown() override
    {
        // The effects are released while the fixture, and with it the device, is still up. The map
        // count goes back to 0 so that the 1 from SetUp does not reach other tests.
        objects.Release();
        shadows.Release();
        SetShadowMapCount(0);
        RenderTest::RenderingFixture::TearDown();
    }

    VZ_ObjectsEffect objects;
    VZ_ShadowMapEffect shadows;
};

TEST_F(ObjectsFrame, SphereAndCubeLitAndShadowed)
{
    // Ground slab, sphere, cube. For a cube mesh reaching from -1 to 1, the slab's scale of 0.1
    // and centre at y = -0.1 put its top at y = 0, the height used for the ground points checked
    // below, and the small cube rests on it.
    Object scene[3] = {{World(7.0f, 0.1f, 7.0f, 0.0f, -0.1f, 0.0f), false, 0xFF4FA040},
                       {World(1.0f, 1.0f, 1.0f, -0.6f, 2.2f, 0.2f), true, 0xFFD04030},
                       {World(0.7f, 0.7f, 0.7f, 2.2f, 0.7f, -1.2f), false, 0xFF3060C0}};
    for (Object& o : scene) ASSERT_NE(o.texture = SolidTexture(real, o.colour), nullptr);

    // The sun, its view of the scene, and the map's texture space.
    const D3DXVECTOR3 toSun(-0.35f, 1.0f, -0.25f);
    const D3DXVECTOR3 sun = Normalised(toSun);
    // The direction points towards the sun, so the light's eye is 20 units out along it, looking
    // back at the origin. That puts the origin at depth 20, inside the 1 to 50 range of the
    // projection.
    const D3DXVECTOR3 sunEye(sun.x * 20.0f, sun.y * 20.0f, sun.z * 20.0f), origin(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX lightView, lightProjection;
    D3DXMatrixLookAtLH(&lightView, &sunEye, &origin, &up);
    // Sunlight is parallel, hence an orthographic view. It is 16 units wide over 1024 texels, so
    // one texel covers 1/64 of a unit.
    D3DXMatrixOrthoLH(&lightProjection, 16.0f, 16.0f, 1.0f, 50.0f);
    const D3DXMATRIX light = Multiply(lightView, lightProjection);
    D3DXMATRIX scaleBias;
    D3DXMatrixIdentity(&scaleBias);
    // Turns clip space (-1..1, y up) into texture space (0..1, v down). The extra half texel, 0.5
    // / 1024, accounts for Direct3D 9 placing texel centres half a texel in, so the clip-space
    // centre lands at 0.50049.
    scaleBias._11 = 0.5f;
    scaleBias._22 = -0.5f;
    scaleBias._41 = scaleBias._42 = 0.5f + 0.5f / kMapSize;
    const D3DXMATRIX textureMatrix = Multiply(light, scaleBias);

    // --- The shadow map: depth only, from the sun ----------------------------------------------
    Platform::Test::Held<IDirect3DTexture9> colourMap, depthMap;
    Platform::Test::Held<IDirect3DSurface9> colourSurface, depthSurface, savedTarget, savedDepth;
    // Direct3D 9 needs a colour target bound even for a depth-only pass. This one matches the
    // depth map's size and nothing reads it.
    ASSERT_EQ(real->CreateTexture(kMapSize, kMapSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  colourMap.Out(), nullptr),
              D3D_OK);
    ASSERT_EQ(real->CreateTexture(kMapSize, kMapSize, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT,
                                  depthMap.Out(), nullptr),
              D3D_OK);
    colourMap->GetSurfaceLevel(0, colourSurface.Out());
    depthMap->GetSurfaceLevel(0, depthSurface.Out());
    // The fixture's own surfaces are kept so that the camera pass can draw to them again.
    real->GetRenderTarget(0, savedTarget.Out());
    real->GetDepthStencilSurface(savedDepth.Out());
    // Setting a render target also resets the viewport to its full size: 1024 here, and 256 again
    // when the saved target goes back.
    real->SetRenderTarget(0, colourSurface.Get());
    real->SetDepthStencilSurface(depthSurface.Get());
    real->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 1.0f, 0);
    VZ_Rendering::SetColourWrite(0);
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    // The bias pushes the stored depth away from the sun, so that a lit surface does not shadow
    // itself through rounding. The constant part, 0.0005 of the 49-unit depth range, is about
    // 0.025 units; the slope part adds more on surfaces steep to the light.
    real->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(1.0f));
    real->SetRenderState(D3DRS_DEPTHBIAS, FloatBits(0.0005f));
    RenderEffectTechnique& caster = shadows.Technique(VZ_ShadowMapEffect::kRenderShadowNoAlpha);
    ASSERT_TRUE(caster.Begin(0));
    for (const Object& o : scene) {
        const D3DXMATRIX m = Multiply(o.world, light);
        shadows.Parameter(VZ_ShadowMapEffect::kWorldViewProj).SetMatrix(&m);
        // The matrix changes while the technique is active, so it has to be committed before the
        // draw; otherwise the object would be drawn with the previous matrix.
        shadows.CommitChanges();
        if (o.sphere) VZ_Rendering::DrawSphere();
        else VZ_Rendering::DrawPrimitive2();
    }
    caster.End();
    real->EndScene();
    // Both biases are device state and would shift the depths of the camera pass too.
    real->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    real->SetRenderState(D3DRS_DEPTHBIAS, 0);
    VZ_Rendering::SetColourWrite(0xF);
    real->SetRenderTarget(0, savedTarget.Get());
    real->SetDepthStencilSurface(savedDepth.Get());

    // --- The frame, from the camera ------------------------------------------------------------
    const D3DXVECTOR3 eye(5.5f, 6.0f, -8.0f), at(0.4f, 0.6f, 0.0f);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The aspect ratio of 1 matches the square back buffer.
    D3DXMatrixPerspectiveFovLH(&projection, 0.75f, 1.0f, 0.5f, 60.0f);
    const D3DXMATRIX viewProjection = Multiply(view, projection);

    VZ_BaseEffectUsesShadow::SetShadowMapsAll(depthMap.Get(), nullptr, nullptr);
    // The first map's limit of 100 lies beyond the camera's far plane at 60.
    VZ_BaseEffectUsesShadow::SetMaxShadowZAll(100.0f, 0.0f, 0.0f);
    VZ_BaseEffectUsesShadow::SetShadowScalarAll(0.75f);
    SetSceneAmbientColour(0xFF606870);
    objects.SetFrameParameters();

    real->BeginScene();
    ClearDevice(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF8FB4DC, 1.0f, 0);
    RenderEffectTechnique& technique = objects.GetShadowedObjectTechnique(false, false);
    for (const Object& o : scene) {
        D3DXMATRIX inverse;
        // The light direction goes into object space through the inverse world matrix.
        // TransformNormal leaves the translation out, but scaling changes the length, so the
        // result is normalised again. For the slab, x and z shrink by 7 and y grows by 10, which
        // leaves the direction almost straight up.
        D3DXMatrixInverse(&inverse, nullptr, &o.world);
        D3DXVECTOR3 transformed;
        D3DXVec3TransformNormal(&transformed, &sun, &inverse);
        const D3DXVECTOR3 local = Normalised(transformed);
        const D3DXMATRIX wvp = Multiply(o.world, viewProjection);
        const D3DXMATRIX shadow = Multiply(o.world, textureMatrix);
        objects.Parameter(VZ_ObjectsEffect::kWorldViewProjection).SetMatrix(&wvp);
        objects.Parameter(VZ_ObjectsEffect::kLightDirInObjectSpace).SetFloat3(local.x, local.y, local.z);
        objects.Parameter(VZ_ObjectsEffect::kObjectTexture).SetTexture(o.texture);
        objects.Shadow(VZ_BaseEffectUsesShadow::kLightMatrix1).SetMatrix(&shadow);
        // The parameters are set before Begin for each object, so no CommitChanges is needed here.
        ASSERT_TRUE(technique.Begin(0));
        if (o.sphere) VZ_Rendering::DrawSphere();
        else VZ_Rendering::DrawPrimitive2();
        technique.End();
    }
    real->EndScene();

    Platform::Test::Held<IDirect3DSurface9> back;
    ASSERT_EQ(real->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    const std::u16string path = Platform::ToUtf16(TestSupport::FramesFolder() + "/objects_frame.png");
    // Saved before the pixel checks, so a failing check still leaves a picture to look at.
    EXPECT_EQ(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, back.Get(), nullptr, nullptr), D3D_OK);

    // The ground under the sphere, along the sunlight, is darker than the open ground beside it.
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(real);
    const D3DXVECTOR3 centre(-0.6f, 2.2f, 0.2f);
    // Follows the light from the sphere's centre down to y = 0. As sun.x / sun.y is -0.35 and
    // sun.z / sun.y is -0.25, the point is (-0.6 + 0.77, 0, 0.2 + 0.55) = (0.17, 0, 0.75).
    const D3DXVECTOR3 shaded(centre.x - sun.x * centre.y / sun.y, 0.0f, centre.z - sun.z * centre.y / sun.y);
    const D3DXVECTOR3 open(-2.5f, 0.0f, -2.5f);  // in front, nothing between it and the sun
    int sx, sy, ox, oy;
    Project(viewProjection, shaded, sx, sy);
    Project(viewProjection, open, ox, oy);
    // Both pixels must lie in the frame before they index the pixel array.
    ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < static_cast<int>(kSize) && sy < static_cast<int>(kSize));
    ASSERT_TRUE(ox >= 0 && oy >= 0 && ox < static_cast<int>(kSize) && oy < static_cast<int>(kSize));
    const float inShadow = Brightness(pixels[static_cast<size_t>(sy) * kSize + sx]);
    const float inSun = Brightness(pixels[static_cast<size_t>(oy) * kSize + ox]);
    EXPECT_LT(inShadow, inSun * 0.8f) << "shadow " << inShadow << " at " << sx << "," << sy << " sun " << inSun
                                      << " at " << ox << "," << oy;
    // The sphere is drawn, red, lit from above.
    int px, py;
    Project(viewProjection, D3DXVECTOR3(centre.x, centre.y + 0.7f, centre.z), px, py);
    const DWORD top = pixels[static_cast<size_t>(py) * kSize + px];
    // The background cannot pass for the sphere: its clear colour has red 143 and blue 220. The
    // sphere's own colour has red 208 and blue 48.
    EXPECT_GT((top >> 16) & 0xFF, (top & 0xFF) + 40u);

    for (Object& o : scene) o.texture->Release();
}

}  // namespace
}  // namespace VZR
