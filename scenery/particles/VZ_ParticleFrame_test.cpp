// A ball plugging into a bunker: the generated "Sand Spray" template thrown up over the sand,
// under the sky, drawn on the headless device and saved for eyes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/VZ_ParticleHooks.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_SceneView.h"
#include "scenery/VZ_GroundTestSupport.h"
#include "scenery/particles/VZ_ParticleSystem.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/sky/VZ_SkyDesc.h"
#include "scenery/sky/VZ_SkySettings.h"
#include "scenery/sky/VZ_SkyTestSupport.h"

namespace VZR {
namespace {

// Renders one still picture of a particle burst and checks it by counting pixels. AddRing builds
// triangle lists for the sand and the banks; the test then loads the templates, prepares the sky,
// spawns the burst through the particle hooks, steps it and draws the scene from back to front.
// Device and textures come from the fixture, and StartSky has to run before either is used.
constexpr UINT kWidth = 800, kHeight = 500;
const std::string kGame = VZ_GAME_DIR;

using SurfaceVertex = GroundTest::GroundVertex;

// A ring of ground between two radii about the bunker's centre, at heights that make its lip.
void AddRing(std::vector<SurfaceVertex>& out, float r0, float y0, float r1, float y1, float shade0, float shade1,
             float tile)
{
    // Each side becomes two triangles, so a ring adds 64 x 6 = 384 vertices. With r0 at 0 both
    // inner corners fall on the centre and the second triangle has no area, which makes the ring a
    // disc.
    constexpr int kSides = 64;
    auto vertex = [&](float r, float y, float a, float shade) {
        const float x = r * std::cos(a), z = 3.0f + r * std::sin(a) * 0.8f;
        // Shades have to stay within 0..1: 0.9 gives 229 in each channel, while 1.1 would give 280
        // and spill into the next channel up.
        const DWORD c = 0xFF000000u | DWORD(255 * shade) << 16 | DWORD(255 * shade) << 8 | DWORD(255 * shade);
        // Texture coordinates come from world x and z, so neighbouring rings with the same tile
        // size join without a seam.
        return SurfaceVertex{x, y, z, c, x / tile, z / tile};
    };
    for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831853f * float(i) / kSides, b = 6.2831853f * float(i + 1) / kSides;
        out.push_back(vertex(r0, y0, a, shade0));
        out.push_back(vertex(r1, y1, a, shade1));
        out.push_back(vertex(r1, y1, b, shade1));
        out.push_back(vertex(r0, y0, a, shade0));
        out.push_back(vertex(r1, y1, b, shade1));
        out.push_back(vertex(r0, y0, b, shade0));
    }
}

class SandSplashFrame : public SkyTest::SkyDeviceFixture {};

TEST_F(SandSplashFrame, SandSprayOverABunker)
{
    StartSky(kWidth, kHeight);
    if (real == nullptr) return;
    textures->Initialise(Platform::ToUtf16(kGame + "/Textures").c_str());
    VZ_ParticleTemplateLibrary templates;
    ASSERT_GE(templates.Initialise(Platform::ToUtf16(kGame + "/Templates/Particle Systems").c_str()), 4);
    VZ_ParticleSystemTemplate* spray = templates.FindByName(u"Sand Spray");
    ASSERT_NE(spray, nullptr);
    ASSERT_NE(templates.FindByName(u"Splash"), nullptr);
    ASSERT_NE(templates.FindByName(u"Leaves"), nullptr);
    ASSERT_NE(templates.FindByName(u"Fountain"), nullptr);

    VZ_SkySettings settings;
    VZ_Sky sky;
    sky.SetSettings(&settings);
    VZ_SkyDesc desc;
    desc.SetDefaults();
    Platform::WideCopy(desc.szArchivePath, MAX_PATH, SkyTest::SkyArchive().c_str());
    ASSERT_TRUE(sky.Initialise(desc));
    VZ_CloudLayer::LoadTexture(desc.szArchivePath, u"Clouds_Cloudy01.png");
    sky.SetTimeOfDay(14.0f);
    sky.Update(0.0f);

    VZ_Texture* sand = textures->Get(u"Bunker.png", 0);
    VZ_Texture* grass = textures->Get(u"Fairway.png", 0);
    ASSERT_NE(sand, nullptr);
    ASSERT_NE(grass, nullptr);
    std::vector<SurfaceVertex> bunker, banks;
    // Each ring starts at the radius and height where the one before it ended, which keeps the
    // surface closed out to 400 m.
    AddRing(bunker, 0.0f, -0.25f, 3.2f, -0.2f, 0.95f, 0.9f, 1.5f);
    AddRing(bunker, 3.2f, -0.2f, 4.0f, 0.05f, 0.9f, 0.7f, 1.5f);  // the sand face under the lip
    AddRing(banks, 4.0f, 0.05f, 4.5f, 0.2f, 0.6f, 0.85f, 2.0f);   // the turf lip
    AddRing(banks, 4.5f, 0.2f, 400.0f, 0.2f, 0.85f, 0.85f, 2.0f);

    // The ball lands half a metre in front of the centre; the spray is one-shot.
    SeedRandom(2024);
    VZ_Environment::Get().SetWindSpeed(0.0f);
    VZ_ParticleSystemManager::Initialise();
    VZ_ParticleEmitterDesc d;
    // The sand here lies at about -0.24, since it climbs from -0.25 at the centre to -0.2 at 3.2
    // m, so the grains start some 2 cm above it.
    d.vPosition = VZ_Vector3(0.3f, -0.22f, 2.5f);
    d.pxTemplate = spray;
    void* handle = ParticleHooks().pfnSpawn(d, true);
    ASSERT_NE(handle, nullptr);
    const auto* system = static_cast<VZ_ParticleSystem*>(handle);
    ASSERT_NE(system->GetTemplate().GetTexture(), nullptr);
    // Fourteen steps of 0.02 s put the picture 0.28 s after the impact. A single step of 0.28
    // would be cut to kMaxFrameTime, 0.1 s.
    for (int i = 0; i < 14; ++i) VZ_ParticleSystemManager::Update(0.02f);
    ASSERT_FALSE(system->IsEmpty());

    const VZ_Vector3 eye(-0.5f, 0.8f, -0.9f), target(0.3f, 0.45f, 2.6f);
    const VZ_SceneCamera camera =
        VZ_SceneCamera::LookAt(eye, target, 0.8f, float(kWidth) / float(kHeight), 0.1f, 3000.0f);
    SetSceneCamera(camera);
    real->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF9CC0E4, 1.0f, 0);
    real->BeginScene();
    VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
    VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    // Grains are blended over what is already in the frame, so sky and ground have to be drawn
    // before them.
    sky.RenderSkyDome();
    sky.RenderClouds();
    GroundTest::DrawGround(real, banks, grass);
    GroundTest::DrawGround(real, bunker, sand);
    VZ_ParticleSystemManager::Render();
    real->EndScene();
    SaveFrame("sand_splash.png");

    // Above the sand, where the spray rises, sand-coloured grains cover part of the sky.
    const std::vector<DWORD> px = RenderTest::ReadBackBuffer(real);
    int sandy = 0;
    // The window is the top 250 rows and columns 200 to 599, 100,000 pixels, so the limit of 500
    // is half a percent of it.
    for (UINT y = 0; y < kHeight / 2; ++y)
        for (UINT x = kWidth / 4; x < kWidth * 3 / 4; ++x) {
            const DWORD c = px[size_t(y) * kWidth + x];
            const int r = int((c >> 16) & 0xff), b = int(c & 0xff);
            sandy += r > b + 25 ? 1 : 0;
        }
    EXPECT_GT(sandy, 500);

    VZ_ParticleSystemManager::Shutdown();
    ReleaseTextureRef(sand);
    ReleaseTextureRef(grass);
    spray->ReleaseResources();
    VZ_CloudLayer::ReleaseTexture();
    sky.Release();
}

}  // namespace
}  // namespace VZR
