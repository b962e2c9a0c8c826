/*
 * Puts cloths and flags through their public calls and checks the particles, vertices and clocks
 * that come back. A test builds a cloth from a position and a size, may pin one edge with Place,
 * then moves time on with UpdateBy, which turns frame time into fixed steps of 0.02 s. Wind and
 * the random seed are program-wide, so the tests that simulate set them through a guard object
 * first. The drawing test renders a flag over a sky on a Direct3D 9 device and judges it by the
 * pixels read back.
 */
#include "scenery/cloth/VZ_NewCloth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/VZ_Geometry.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "render/VZ_SceneView.h"
#include "scenery/cloth/VZ_Flag.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/sky/VZ_SkyTestSupport.h"

namespace VZR {
namespace {

bool Finite(const VZ_Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Holds a test's wind for the length of a scope. The environment is a singleton, so the destructor
// puts the defaults back and the next test does not inherit this speed or angle. The fixed seed
// gives the same random numbers on each run; it is not undone. Declare the guard before the cloth
// so that it is destroyed after it.
class Wind {
public:
    Wind(float speed, float angle)
    {
        VZ_Environment::Get().SetDefaults();
        VZ_Environment::Get().SetWindSpeed(speed);
        VZ_Environment::Get().SetWindAngle(angle);
        SeedRandom(12345);
    }
    ~Wind() { VZ_Environment::Get().SetDefaults(); }
};

TEST(VZ_NewCloth, GridSizeFollowsTheClothWithinTwoToSeven)
{
    const struct {
        float width, height;
        UINT rows, columns;
    } cases[] = {
        {0.1f, 0.1f, 2, 2}, {2.0f, 2.0f, 7, 7}, {0.3556f, 0.508f, 5, 7}, {0.0f, -1.0f, 2, 2}, {0.21f, 0.5f, 3, 7}};
    for (const auto& c : cases) {
        VZ_NewCloth cloth(VZ_Vector3{0, 2, 0}, c.width, c.height);
        EXPECT_EQ(cloth.GetRows(), c.rows) << c.width;
        EXPECT_EQ(cloth.GetColumns(), c.columns) << c.height;
        EXPECT_EQ(cloth.GetParticleCount(), c.rows * c.columns);
        // A grid square has two triangles on each of its two faces, and the constraints number one
        // per neighbouring pair along a row or down a column. A 5 x 7 grid gives 4 * 4 * 6 = 96
        // triangles and 5 * 6 + 4 * 7 = 58 constraints.
        EXPECT_EQ(cloth.GetTriangleCount(), 4 * (c.rows - 1) * (c.columns - 1));
        EXPECT_EQ(cloth.GetConstraints().size(), c.rows * (c.columns - 1) + (c.rows - 1) * c.columns);
    }
    // Particles are numbered row by row from the top, seven to a row here: 6 ends the first row, 7
    // starts the second and 28 starts the fifth. Seven particles leave six gaps across the width,
    // and five rows leave four down the height.
    VZ_Flag flag(VZ_Vector3{0, 2, 0}, 0.3556f, 0.508f);
    // The outer particles lie on the edges: the cloth is as wide and tall as asked.
    EXPECT_NEAR(flag.GetParticle(1).x - flag.GetParticle(0).x, 0.3556f / 6, 1e-6f);
    EXPECT_NEAR(flag.GetParticle(0).y - flag.GetParticle(7).y, 0.508f / 4, 1e-6f);
    EXPECT_NEAR(flag.GetParticle(6).x - flag.GetParticle(0).x, 0.3556f, 1e-6f);
    EXPECT_NEAR(flag.GetParticle(0).y - flag.GetParticle(28).y, 0.508f, 1e-6f);
    // The pinned edge runs from the top point all the way to the bottom point.
    flag.Place(VZ_Vector3{1, 3, 0}, VZ_Vector3{1, 2, 0});
    EXPECT_EQ(flag.GetParticle(0), (VZ_Vector3{1, 3, 0}));
    EXPECT_EQ(flag.GetParticle(28), (VZ_Vector3{1, 2, 0}));
    // Particle 14 starts the third of the five rows, halfway down the pinned edge from 3 to 2.
    EXPECT_NEAR(flag.GetParticle(14).y, 2.5f, 1e-6f);
    EXPECT_STREQ(reinterpret_cast<const char*>(flag.GetDescription()), reinterpret_cast<const char*>(u"VZ_Flag"));
}

TEST(VZ_NewCloth, AtMostThreeStepsAFrameAndTheBacklogIsDropped)
{
    Wind wind(3.0f, 0.0f);
    VZ_NewCloth cloth(VZ_Vector3{0, 2, 0}, 0.3556f, 0.508f);
    // 0.2 s is worth ten steps, but three run and the clock is cut back to 0.06 with them, so
    // later frames have nothing to make up.
    cloth.UpdateBy(0.2f);
    EXPECT_NEAR(cloth.GetStepTime(), 0.06f, 1e-6f);
    EXPECT_NEAR(cloth.GetSimTime(), 0.06f, 1e-6f);
    cloth.UpdateBy(0.005f);  // one step is already ahead of the clock: none runs
    // The clock has moved to 0.065, past the 0.06 already stepped, so one more step runs and takes
    // the step time to 0.08.
    EXPECT_NEAR(cloth.GetStepTime(), 0.08f, 1e-6f);
    const VZ_Vector3 before = cloth.GetParticle(6);
    // At 0.07 the clock is still behind the stepped 0.08, so no step runs and the particle must
    // match exactly.
    cloth.UpdateBy(0.005f);
    EXPECT_NEAR(cloth.GetStepTime(), 0.08f, 1e-6f);
    EXPECT_EQ(cloth.GetParticle(6), before);
    // A zero, negative or NaN frame time must leave both clocks alone; a NaN once added to a clock
    // would stay there.
    for (float bad : {0.0f, -1.0f, NAN}) {
        cloth.UpdateBy(bad);
        EXPECT_NEAR(cloth.GetSimTime(), 0.07f, 1e-6f) << bad;
        EXPECT_NEAR(cloth.GetStepTime(), 0.08f, 1e-6f) << bad;
    }
}

TEST(VZ_NewCloth, StreamsAlongTheWindEvenInStillAir)
{
    float reach[2] = {};
    for (int run = 0; run < 2; ++run) {
        // The guard is made anew in each pass, so both runs start from the same seed and defaults
        // and differ only in wind speed.
        const float speed = run == 0 ? 0.0f : 8.0f;
        Wind wind(speed, 1.5707964f);  // blowing along +x
        VZ_NewCloth cloth(VZ_Vector3{0, 2, 0}, 0.3556f, 0.508f);
        for (int frame = 0; frame < 200; ++frame) {
            // The lower pin is 2 - 0.508 = 1.492, the cloth's own height below the upper one, so
            // the pinned edge is neither stretched nor slack.
            cloth.Place(VZ_Vector3{0, 2, 0}, VZ_Vector3{0, 1.492f, 0});
            cloth.UpdateBy(1.0f / 60.0f);
        }
        // The free edge lies downwind of the pole, not hanging straight down it.
        const VZ_Vector3 tip = cloth.GetParticle(6);
        // Particle 6 is the top corner away from the pole. The bound is under a quarter of the
        // 0.3556 width, which leaves room for the cloth to sag when there is no wind.
        EXPECT_GT(tip.x, 0.08f) << speed;
        reach[run] = tip.x;
        for (UINT i = 0; i < cloth.GetParticleCount(); ++i) EXPECT_TRUE(Finite(cloth.GetParticle(i)));
    }
    EXPECT_GT(reach[1], reach[0]);
}

TEST(VZ_NewCloth, CollapsedEdgesDoNotSpreadNaN)
{
    Wind wind(5.0f, 0.3f);
    VZ_NewCloth cloth(VZ_Vector3{0, 2, 0}, 0.3556f, 0.508f);
    cloth.SetParticle(3, cloth.GetParticle(2));  // two free neighbours on one spot
    // Particle 10 lies one row below 3, and 3 already shares the spot of 2, so one constraint
    // along the row and one down the column both have zero length. Dividing by such a length could
    // give NaN, which the constraints would pass on to the neighbours.
    cloth.SetParticle(10, cloth.GetParticle(3));
    for (int frame = 0; frame < 60; ++frame) cloth.UpdateBy(1.0f / 30.0f);
    for (UINT i = 0; i < cloth.GetParticleCount(); ++i) EXPECT_TRUE(Finite(cloth.GetParticle(i))) << i;
    const VZ_NewCloth::Vertex* v = cloth.GetVertices();
    // Covers the vertices of both faces. Testing the sum is enough, since a NaN or infinite term
    // cannot leave it finite.
    for (UINT i = 0; i < 2 * cloth.GetParticleCount(); ++i)
        EXPECT_TRUE(std::isfinite(v[i].nx + v[i].ny + v[i].nz)) << i;
}

TEST(VZ_NewCloth, TheBackFaceMirrorsTheFront)
{
    Wind wind(6.0f, 0.8f);
    VZ_NewCloth cloth(VZ_Vector3{0, 2, 0}, 0.3556f, 0.508f);
    for (int frame = 0; frame < 20; ++frame) cloth.UpdateBy(1.0f / 50.0f);
    const UINT n = cloth.GetParticleCount();
    const VZ_NewCloth::Vertex* v = cloth.GetVertices();
    // The back's vertices follow the n front ones in the same order. Flipping u makes the picture
    // read the right way round from behind too. The mirrored values must match exactly, while the
    // length of a normal carries rounding and gets a tolerance.
    for (UINT i = 0; i < n; ++i) {
        EXPECT_EQ(v[n + i].x, v[i].x);
        EXPECT_EQ(v[n + i].nx, -v[i].nx);
        EXPECT_EQ(v[n + i].ny, -v[i].ny);
        EXPECT_EQ(v[n + i].nz, -v[i].nz);
        EXPECT_EQ(v[n + i].u, 1.0f - v[i].u);
        EXPECT_EQ(v[n + i].v, v[i].v);
        EXPECT_NEAR(v[i].nx * v[i].nx + v[i].ny * v[i].ny + v[i].nz * v[i].nz, 1.0f, 1e-4f);
    }
}

TEST(VZ_NewCloth, AHiddenClothStandsStill)
{
    Wind wind(6.0f, 0.8f);
    VZ_NewCloth cloth(VZ_Vector3{0, 2, 0}, 0.3556f, 0.508f);
    cloth.AddFlags(VZ_ENTITY_HIDDEN);
    cloth.UpdateBy(0.1f);
    EXPECT_EQ(cloth.GetStepTime(), 0.0f);
    cloth.ClearFlags(VZ_ENTITY_HIDDEN);
    cloth.UpdateBy(0.1f);
    EXPECT_NEAR(cloth.GetStepTime(), 0.06f, 1e-6f);  // catches up by three steps at most
}

class ClothDrawing : public SkyTest::SkyDeviceFixture {
protected:
    // A red flag with a white band, written as a PNG and loaded through the texture manager.
    VZ_Texture* FlagTexture()
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(128, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 64; ++y) {
            // Rows lie Pitch bytes apart, which may be more than the 128 * 4 = 512 bytes of pixels
            // in one.
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < 128; ++x) {
                const bool band = y >= 26 && y < 38;
                // The weave is a multiple of 3 from 0 to 12, so red stays in 200..212 and green in
                // 24..36. At x = 1, y = 0 it is 6, giving red 206 and green 30.
                const int weave = ((x * 7 + y * 13) % 5) * 3;
                row[x] =
                    band ? 0xFFF4F4F0u : (0xFF000000u | static_cast<DWORD>(200 + weave) << 16 | (24 + weave) << 8 | 28);
            }
        }
        texture->UnlockRect(0);
        IDirect3DSurface9* surface = nullptr;
        texture->GetSurfaceLevel(0, &surface);
        const std::u16string path = Platform::ToUtf16(scratch.Join("Flag.png"));
        D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, surface, nullptr, nullptr);
        // GetSurfaceLevel hands out a reference of its own, so the surface is released as well as
        // the texture.
        surface->Release();
        texture->Release();
        return textures->Get(path.c_str(), 0);
    }
};

TEST_F(ClothDrawing, AFlagInWind)
{
    StartSky(640, 480);
    // When StartSky leaves this null the test stops here and counts as passed, with nothing drawn
    // or checked.
    if (real == nullptr) return;
    g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
    ASSERT_FALSE(g_xObjectsEffect.GetObjectTechnique(0).IsEmpty());
    Wind wind(9.0f, 1.4f);

    VZ_SkySettings settings;
    VZ_Sky sky;
    sky.SetSettings(&settings);
    VZ_SkyDesc desc;
    desc.SetDefaults();
    desc.iSun = 0;
    // The one extra character is the terminating zero. The copy does not check bounds, so the path
    // must fit the array.
    std::char_traits<char16_t>::copy(desc.szArchivePath, SkyTest::SkyArchive().c_str(),
                                     SkyTest::SkyArchive().size() + 1);
    ASSERT_TRUE(sky.Initialise(desc));
    VZ_CloudLayer::LoadTexture(desc.szArchivePath, u"Clouds_Clear01.png");
    sky.SetTimeOfDay(15.0f);
    sky.Update(0.0f);

    VZ_Texture* texture = FlagTexture();
    ASSERT_NE(texture, nullptr);
    VZ_Flag flag(VZ_Vector3{0, 2.2f, 0}, 0.3556f * 1.5f, 0.508f * 1.5f);
    flag.SetTexture(texture);
    ASSERT_NE(flag.GetVertexBuffer(), nullptr);
    // 150 frames give the cloth 2.5 s to take its shape before the single picture. At 1.5 times
    // the usual size the pinned edge is 0.762 long, from 2.2 down to 1.438.
    for (int frame = 0; frame < 150; ++frame) {
        flag.Place(VZ_Vector3{0, 2.2f, 0}, VZ_Vector3{0, 2.2f - 0.508f * 1.5f, 0});
        flag.UpdateBy(1.0f / 60.0f);
    }
    const VZ_SceneCamera camera = VZ_SceneCamera::LookAt(VZ_Vector3{0.1f, 1.75f, -1.9f}, VZ_Vector3{0.3f, 1.85f, 0.0f},
                                                         0.8f, 640.0f / 480.0f, 0.1f, 3000.0f);
    SetSceneCamera(camera);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    sky.RenderSkyDome();
    sky.RenderClouds();
    // The pole: the built-in cube stretched into a white stick beside the flag's pinned edge.
    D3DXMATRIX scale, move, world;
    D3DXMatrixScaling(&scale, 0.025f, 2.4f, 0.025f);
    D3DXMatrixTranslation(&move, -0.02f, 1.2f, 0.0f);
    // Scaling comes first in the product, so the pole's offset stays 1.2 up; the other order would
    // stretch it to 1.2 * 2.4 = 2.88.
    D3DXMatrixMultiply(&world, &scale, &move);
    VZ_Rendering::SetTransform(D3DTS_WORLD, &world);
    VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetRenderState(D3DRS_LIGHTING, FALSE);
    VZ_Rendering::SetStreamSource(VZ_Rendering::GetCubeVertexBuffer(), 0, VZ_Rendering::kPrimitiveStride);
    VZ_Rendering::SetFVF(VZ_Rendering::kPrimitiveFVF);
    VZ_Rendering::SetIndices(VZ_Rendering::GetCubeIndexBuffer());
    DrawIndexedPrims(D3DPT_TRIANGLELIST, 0, 0, VZ_Rendering::kCubeVertices, 0, VZ_Rendering::kCubeTriangles);
    flag.Render(0);
    SaveFrame("flag_in_wind.png");

    // The flag covers a good patch of the frame, and it is red there, not sky.
    const std::vector<DWORD> pixels = RenderTest::ReadBackBuffer(device);
    // The texture's red parts pass both limits with room for some shading, while its white band
    // fails on green. The count must exceed 640 * 480 / 50 = 6144 pixels, 2 % of the frame.
    int red = 0;
    for (DWORD p : pixels) red += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 90;
    EXPECT_GT(red, 640 * 480 / 50);

    // After losing the device the flag draws again from a new buffer.
    flag.InvalidateDeviceObjects();
    EXPECT_EQ(flag.GetVertexBuffer(), nullptr);
    flag.Render(0);  // nothing to draw with, nothing drawn
    flag.RestoreDeviceObjects();
    EXPECT_NE(flag.GetVertexBuffer(), nullptr);

    // Gives back the reference that FlagTexture got from the texture manager. The cloud texture
    // and the effect are not owned by the test's locals, so they are released by hand too.
    ReleaseTextureRef(texture);
    VZ_CloudLayer::ReleaseTexture();
    sky.Release();
    g_xObjectsEffect.Release();
}

}  // namespace
}  // namespace VZR
