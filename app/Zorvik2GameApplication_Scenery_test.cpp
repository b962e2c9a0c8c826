// The round's scenery: a course whose file names a panorama picture shows it behind the hole in
// play, with the file's height, turn and size; with the grass option on, the program's grass is
// set up by the round and takes the cells round the play camera each frame; the set-up's
// weather plays its loops, fogs the world and, when it rains, draws the rain; the sky keeps
// the set-up's time and steps with the round, the clouds drift, the trees and the flagstick
// sway; the post-processing blooms and adjusts the picture for the round and is gone after it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_MusicPlayer.h"
#include "foundation/VZ_PellweaveFile.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "golfphysics/VZ_Pin.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "foundation/VZ_Log.h"
#include "render/RenderEffect.h"
#include "render/VZ_PostProcessing.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_Texture.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/sky/VZ_CloudLayer.h"
#include "scenery/sky/VZ_Sky.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "physics/VZ_Environment.h"
#include "play/camera/VZ_Camera.h"
#include "scenery/weather/VZ_Rain.h"
#include "scenery/weather/VZ_Weather.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxFrames = 60 * 60;                              // a minute of game time to reach the first address
constexpr float kHeight = -25.0f, kTurn = 40.0f, kSize = 0.12f;  // hills along the horizon

// The scratch folder over the game's content with player one saved in it; empty when it
// cannot be made.
std::string PrepareScratch(const TestSupport::ScopedTempFolder& scratch)
{
    if (!scratch.IsMade()) return {};
    AppTest::LinkTree(VZ_GAME_DIR, scratch.Path(), {"Sys", "Textures", "Courses"});
    return AppTest::SavePlayerOne(scratch.Path(), 0) ? scratch.Path() : std::string();
}

// The sky archive's hills picture, as a course's own panorama picture in the textures folder.
bool CopyHillsPicture(const std::string& folder)
{
    VZ_PellweaveFile sky;
    if (!sky.Open(Platform::ToUtf16(folder + "/Sys/Sky.QXV").c_str()) || !sky.LoadDirectory()) return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    sky.ReadEntryByName("SCENERY.PNG", &data, &size);
    if (data == nullptr) return false;
    std::ofstream out(folder + "/Textures/Hills.PNG", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return static_cast<bool>(out);
}

// The sample course, edited, published under the name by the game's own save.
bool PublishSampleCourse(const std::string& folder, const WCHAR* name, const std::function<void(VZ_Course2&)>& edit)
{
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartApplication(folder, started);
    bool published = false;
    if (started && app->GetCourse() != nullptr &&
        app->GetCourse()->LoadFile(Platform::ToUtf16(folder + "/Courses/Sample Links.VJ2").c_str(), COURSE_KIND_EDITOR,
                                   false) == CourseLoadResult::Ok) {
        edit(*app->GetCourse());
        published = app->PublishCourse(name, 512, 0, nullptr);
    }
    AppTest::StopApplication(app);
    return published;
}

// The sample course with a panorama, published as "Panorama Links".
bool PublishPanoramaCourse(const std::string& folder)
{
    return PublishSampleCourse(folder, u"Panorama Links", [](VZ_Course2&) {
        VZ_CourseEnvironment& e = *VZ_CourseEnvironment::Get();
        Platform::WideCopy(e.acPanorama1, 260, u"Hills.PNG");
        e.afPanorama[0] = kHeight;
        e.afPanorama[1] = kTurn;
        e.afPanorama[2] = kSize;
    });
}

// The game started on a one-hole round of the course for one player, by the custom-play setting
// (with the weather of that setting's entry).
std::unique_ptr<Zorvik2GameApplication> StartOneHoleRound(const std::string& folder, const std::string& course,
                                                          bool& started, int weather = 0)
{
    return AppTest::StartApplication(folder, started, [&course, weather](Zorvik2GameApplication& a) {
        VZ_CustomPlaySetting setting;
        std::string error;
        const std::string text =
            "course=" + course + ";holes=1;players=1;computers=0;scoring=0;weather=" + std::to_string(weather);
        EXPECT_TRUE(ReadCustomPlaySetting(text.c_str(), &setting, &error));
        a.SetCustomPlay(setting);
        a.SetScriptedRun(20261215u);
    });
}

// Clicks through the fly-bys to the first golfer's address and stays there a moment (the
// camera settles); only those last frames are drawn. False when the tee is never reached.
bool RunToAddress(Zorvik2GameApplication& app)
{
    Zorvik2GameModeController& round = app.GetRoundController();
    AppTest::Player player(app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    int atAddress = 0;
    for (int frame = 0; frame < kMaxFrames && atAddress < 20; ++frame) {
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
            phase == RoundPhase::ShowCourseOverhead) {
            if (frame % 20 == 10) player.Click(cx, cy, true);
            if (frame % 20 == 11) player.Click(cx, cy, false);
        }
        if (phase == RoundPhase::LineUpShot) ++atAddress;
        if (atAddress == 0) app.SkipNextRender();
        app.RunFrame();
    }
    return atAddress > 0;
}

TEST(RoundScenery, TheCoursePanoramaShowsInPlay)
{
    TestSupport::ScopedTempFolder scratch("vz-app-panorama");
    const std::string folder = PrepareScratch(scratch);
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(CopyHillsPicture(folder));
    ASSERT_TRUE(PublishPanoramaCourse(folder));

    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Panorama Links", started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(RunToAddress(*app));
    // The file's panorama fills the settings the panorama draws from.
    const VZ_PanoramaSettings& shown = app->GetPanoramaSettings();
    ASSERT_NE(shown.pxTexture, nullptr);
    EXPECT_EQ(shown.fHeightOffset, kHeight);
    EXPECT_EQ(shown.fRotation, kTurn);
    EXPECT_EQ(shown.fHeightFactor, kSize);
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_panorama.png"));

    AppTest::StopApplication(app);
}

// The game's own grass: the round sets it up at its grass step (the shipped
// sample stores no grid, so it grows from the course's areas), the cells round the tee take
// slice buffers and draw once the option is on, a device reset keeps them drawing, and the
// shutdown gives all back.
TEST(RoundScenery, TheSampleCourseGrowsItsGrassRoundTheTee)
{
    TestSupport::ScopedTempFolder scratch("vz-app-grass");
    const std::string folder = PrepareScratch(scratch);
    ASSERT_FALSE(folder.empty());
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Sample Links", started);
    ASSERT_TRUE(started);
    VZ_Grass* grass = TGlobal<VZ_Grass>::Get();
    ASSERT_NE(grass, nullptr) << "the program's grass exists from start-up";
    EXPECT_FALSE(grass->IsInitialised());
    // The player's options: grass off to the tee, drawn as far as it goes.
    GetGameOptions().m_iGrass = 0;
    GetGameOptions().m_fGrassDrawDistance = 1.0f;
    app->VSetGrassDrawDistance(1.0f);

    ASSERT_TRUE(RunToAddress(*app));
    ASSERT_TRUE(grass->IsInitialised());
    ASSERT_TRUE(grass->HasGrid());
    EXPECT_TRUE(grass->GetVisibleCells().empty()) << "grass off: no cell is taken";
    EXPECT_EQ(grass->GetFreeBufferCount(), VZ_Grass::kPoolBuffers);
    // Turned on at address, as the round's options do: the next frame has it.
    GetGameOptions().m_iGrass = 1;
    app->RunFrame();
    EXPECT_FALSE(grass->GetVisibleCells().empty()) << "the cells round the tee";
    EXPECT_LT(grass->GetFreeBufferCount(), VZ_Grass::kPoolBuffers) << "the cells in view took slice buffers";
    int filled = 0;
    for (const VZ_GrassCell* cell : grass->GetVisibleCells()) filled += cell->m_uElementCount > 0 ? 1 : 0;
    EXPECT_GT(filled, 0) << "cells in view hold grass elements";
    EXPECT_GT(grass->GetSliceDrawCount(), 0) << "the frame drew grass slices";
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_grass.png"));

    // A lost and reset device: the slice buffer is made again and the grass draws on.
    app->OnDeviceLost();
    app->OnDeviceReset(nullptr, VZ_Rendering::GetBackBufferDesc());
    app->RunFrame();
    EXPECT_TRUE(grass->IsInitialised());
    EXPECT_GT(grass->GetSliceDrawCount(), 0) << "grass drawn after the reset";

    AppTest::StopApplication(app);
    EXPECT_FALSE(grass->IsInitialised());
    EXPECT_FALSE(grass->HasGrid());
    EXPECT_EQ(grass->GetFreeBufferCount(), 0) << "the slice pool is gone";
}

// The densest fog any loaded effect was given.
float EffectFogDensity()
{
    float densest = 0.0f;
    for (RenderEffect* effect : RenderEffect::GetEffectList()) {
        ID3DXEffect* compiled = effect->GetEffect();
        D3DXHANDLE fog = compiled != nullptr ? compiled->GetParameterByName(nullptr, "g_FogDensity") : nullptr;
        float density = 0.0f;
        if (fog != nullptr && SUCCEEDED(compiled->GetFloatArray(fog, &density, 1)))
            densest = std::max(densest, density);
    }
    return densest;
}

// The world drawn again as it stands (the clock still) and presented; the picture shown.
std::vector<DWORD> DrawStill(Zorvik2GameApplication& app)
{
    app.VRender();
    IDirect3DDevice9* device = app.GetDevice();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    std::vector<DWORD> pixels;
    IDirect3DSurface9* shown = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(screen.Width, screen.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                   &shown, nullptr)))
        return pixels;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(device->GetFrontBufferData(0, shown)) &&
        SUCCEEDED(shown->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        pixels.resize(static_cast<size_t>(screen.Width) * screen.Height);
        for (UINT y = 0; y < screen.Height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * screen.Width],
                        static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch, screen.Width * sizeof(DWORD));
        shown->UnlockRect();
    }
    shown->Release();
    return pixels;
}

bool IsPlaying(IDirectSoundBuffer8* buffer)
{
    DWORD status = 0;
    return buffer != nullptr && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

// The set-up's weather in a round: begun with its type at the round's weather step (the log
// says so), stepped each frame, its loops and fog live; a rainy round draws rain over the world
// and plays its rain loop, a dry one draws none and lets the rain loop go. The loops' volumes
// are forced again after a device reset and when the window is active again. When the round
// ends the loops stop, the clouds go and the fog is off.
TEST(RoundScenery, TheSetUpsWeatherComesWithTheRoundAndGoesWithIt)
{
    const struct {
        int type;
        bool rain;
        const char* frame;
    } rounds[] = {{3, true, "round_rain.png"}, {0, false, nullptr}};
    for (const auto& r : rounds) {
        SCOPED_TRACE("weather " + std::to_string(r.type));
        TestSupport::ScopedTempFolder scratch("vz-app-weather");
        const std::string folder = PrepareScratch(scratch);
        ASSERT_FALSE(folder.empty());
        AppTest::OpenOwnLog(u"Weather round", folder);
        VZ_Rain::ResetHistory();
        bool started = false;
        std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Sample Links", started, r.type);
        ASSERT_TRUE(started);
        EXPECT_EQ(app->GetWeather(), nullptr) << "no weather before the round";
        ASSERT_TRUE(RunToAddress(*app));

        VZ_Weather* weather = app->GetWeather();
        ASSERT_NE(weather, nullptr);
        EXPECT_TRUE(weather->IsStarted());
        EXPECT_EQ(weather->GetType(), r.type);
        EXPECT_NE(VZ_CloudLayer::GetTexture(), nullptr) << "the type's clouds";
        IDirectSoundBuffer8* loops[] = {weather->GetRainSound(), weather->GetAirSound(), weather->GetLeavesSound()};
        for (IDirectSoundBuffer8* loop : loops) ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(IsPlaying(weather->GetAirSound()) && IsPlaying(weather->GetLeavesSound()));
        // The fog follows the intensity: rain thickens it well past a dry day's.
        const float fog = EffectFogDensity();
        EXPECT_FLOAT_EQ(fog, weather->GetFogDensity()) << "the weather's fog reached the effects";
        if (r.rain) {
            EXPECT_GE(weather->GetIntensity(), 0.4f);
            EXPECT_TRUE(IsPlaying(weather->GetRainSound())) << "the rain loop plays";
            EXPECT_GT(fog, 0.001f);
            // The rain is drawn from where the camera stands this frame.
            const VZ_Vector3 eye = GetSceneCamera().vPosition;
            EXPECT_LT((VZ_Rain::GetHistory().vLastPosition - eye).Length(), 0.01f);
            // The same frame drawn without the rain: streaks and mist over a good part of it.
            const std::vector<DWORD> wet = DrawStill(*app);
            EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, r.frame));
            const float intensity = weather->GetIntensity(), target = weather->GetTargetIntensity();
            weather->SetIntensity(0.0f, target);
            const std::vector<DWORD> dry = DrawStill(*app);
            weather->SetIntensity(intensity, target);
            ASSERT_FALSE(wet.empty());
            ASSERT_EQ(wet.size(), dry.size());
            size_t changed = 0;
            for (size_t i = 0; i < wet.size(); ++i) {
                const int d = std::abs(static_cast<int>(wet[i] & 0xFF) - static_cast<int>(dry[i] & 0xFF));
                if (d > 6) ++changed;
            }
            EXPECT_GT(changed, wet.size() / 20) << changed << " of " << wet.size() << " pixels";
            EXPECT_LT(changed, wet.size() * 9 / 10) << "streaks and veils, not a wash";
        } else {
            EXPECT_EQ(weather->GetIntensity(), 0.0f);
            EXPECT_FALSE(IsPlaying(weather->GetRainSound())) << "the silent rain loop is let go";
            EXPECT_LT(fog, 0.0005f);
            EXPECT_EQ(VZ_Rain::GetHistory().vLastPosition.Length(), 0.0f) << "no rain was drawn";
        }

        // The loops take their volumes again, forced, for five seconds after either.
        app->OnActivated();
        EXPECT_EQ(weather->GetRefreshTime(), 5.0f) << "window active again";
        app->RunFrame();
        EXPECT_LT(weather->GetRefreshTime(), 5.0f);
        app->OnDeviceLost();
        app->OnDeviceReset(nullptr, VZ_Rendering::GetBackBufferDesc());
        EXPECT_EQ(weather->GetRefreshTime(), 5.0f) << "device restored";

        // The round ends as its quit does: the weather goes with it.
        app->GetRoundController().RequestExit(RoundExit::MainMenu);
        for (int frame = 0; frame < 600 && app->GetWeather() != nullptr; ++frame) app->RunFrame();
        EXPECT_EQ(app->GetWeather(), nullptr);
        EXPECT_FALSE(weather->IsStarted());
        for (IDirectSoundBuffer8* loop : loops) EXPECT_FALSE(IsPlaying(loop));
        EXPECT_EQ(VZ_CloudLayer::GetTexture(), nullptr);
        EXPECT_EQ(EffectFogDensity(), 0.0f) << "fog off";

        AppTest::StopApplication(app);
        CloseLogFile();
        std::ifstream file(folder + "/LOGFILES/LOGFILE.TXT");
        std::stringstream log;
        log << file.rdbuf();
        const std::string text = log.str();
        const size_t type = text.find("Weather: " + std::to_string(r.type) + "\r\n");
        EXPECT_NE(type, std::string::npos);
        EXPECT_NE(text.find("Init weather system\r\n", type == std::string::npos ? 0 : type), std::string::npos);
    }
}

// Runs the round's frames for some seconds of game time without drawing them.
void RunSeconds(Zorvik2GameApplication& app, int seconds)
{
    for (int frame = 0; frame < seconds * Zorvik2GameApplication::kScriptFramesPerSecond; ++frame) {
        app.SkipNextRender();
        app.RunFrame();
    }
}

// Seconds of the sky's clock since midnight (hours past 24 keep counting).
int SkySeconds(const VZ_Sky& sky)
{
    const SYSTEMTIME& t = sky.GetTime();
    return t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

// The sky in a round: it starts at the set-up's time, is stepped every frame (its clock runs
// with the game's, the sun lights the world from where the clock puts it), the clouds drift
// with the wind and the trees' wind runs on; the menus' music has faded out.
TEST(RoundScenery, TheSkyStepsAndTheCloudsDriftThroughTheRound)
{
    TestSupport::ScopedTempFolder scratch("vz-app-sky");
    const std::string folder = PrepareScratch(scratch);
    ASSERT_FALSE(folder.empty());
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Sample Links", started, 1);
    ASSERT_TRUE(started);
    constexpr float kStartTime = 17.5f;  // a late sun, far from the sky's own 9 o'clock
    app->GetCustomPlayState().GetData().Time = kStartTime;
    ASSERT_TRUE(RunToAddress(*app));

    VZ_Sky& sky = app->GetSky();
    EXPECT_EQ(sky.GetTime().wHour, 17);
    EXPECT_GE(sky.GetTime().wMinute, 30);
    EXPECT_LT(sky.GetTime().wMinute, 32) << "the clock ran from the set-up's time, no faster";
    VZ_MusicPlayer* music = TGlobal<VZ_MusicPlayer>::Get();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->HasCurrentTrack()) << "the loading music fades out as the round starts";
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_sky_start.png"));

    Zorvik2SpeedTreeEngine* trees = Zorvik2SpeedTreeEngine::Get();
    ASSERT_NE(trees, nullptr);
    // The hole's flagstick is one of the round's entities: it sways and its flag flies.
    const VZ_Hole* hole = app->GetCourse()->GetCurrentHole();
    ASSERT_NE(hole, nullptr);
    ASSERT_GE(hole->m_iCurrentPin, 0);
    VZ_Pin* pin = dynamic_cast<VZ_Pin*>(hole->m_xPins[static_cast<size_t>(hole->m_iCurrentPin)].pxPin);
    ASSERT_NE(pin, nullptr);
    const VZ_EntityRegistry& updated = app->GetRoundController().GetRoundEntities();
    bool gathered = false;
    for (INT i = 0; i < updated.GetCount(); ++i) gathered = gathered || updated.GetAt(i) == pin;
    EXPECT_TRUE(gathered);
    float sway = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        const float angle = pin->GetSwayAngle();
        app->SkipNextRender();
        app->RunFrame();
        sway = std::max(sway, std::fabs(pin->GetSwayAngle() - angle));
    }
    EXPECT_GT(sway, 0.0f) << "the flagstick sways in the wind";
    const int clock = SkySeconds(sky);
    const float offset = VZ_CloudLayer::GetScrollOffset(), treeTime = trees->m_fTime;
    constexpr int kSeconds = 30;
    RunSeconds(*app, kSeconds);
    EXPECT_NEAR(SkySeconds(sky) - clock, kSeconds, 1);
    EXPECT_NEAR(trees->m_fTime - treeTime, static_cast<float>(kSeconds), 0.1f) << "the trees' wind runs";
    // The layer drifts (wind + 1) / 1000 x 0.3 of the texture a second, inside -1..1.
    const float drift = (VZ_Environment::Get().m_fWindSpeed + 1.0f) / 1000.0f * 0.3f * kSeconds;
    float moved = VZ_CloudLayer::GetScrollOffset() - offset;
    if (moved < 0.0f) moved += 1.0f;
    EXPECT_NEAR(moved, drift, 0.002f);
    EXPECT_NEAR(VZ_CloudLayer::GetCloudAngle(), VZ_Environment::Get().m_fWindAngle + 1.5707964f, 1e-4f);
    // The sun lights the world from where the clock puts it.
    VZ_Vector3 sun{1.0f, 0.0f, 0.0f};
    sky.GetSunDirection(sun);
    const VZ_Vector3 towardsSun(std::sin(sun.y) * std::cos(sun.z), std::cos(sun.y), std::sin(sun.y) * std::sin(sun.z));
    EXPECT_LT((GetSceneLightDirection() + towardsSun).Length(), 1e-3f);
    EXPECT_GT(towardsSun.y, 0.0f) << "half past five in June: the sun is up";
    app->VRender();
    app->GetDevice()->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_sky_later.png"));

    // Turned towards the sun (a little to its right, so the flares spread across the picture),
    // the round's frames measure it with their occlusion queries and draw its glare and flares
    // (the results arrive a frame after each query).
    VZ_Camera* camera = VZ_Camera::GetCurrent();
    ASSERT_NE(camera, nullptr);
    const VZ_Vector3 eye = camera->GetPosition();
    VZ_Vector3 right = CrossVector3(VZ_Vector3(0.0f, 1.0f, 0.0f), towardsSun);
    right.Normalise();
    const VZ_Vector3 look = towardsSun + right * 0.25f;
    const D3DXVECTOR3 from(eye.x, eye.y, eye.z), at(eye.x + look.x, eye.y + look.y, eye.z + look.z),
        up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view, viewProjection;
    D3DXMatrixLookAtLH(&view, &from, &at, &up);
    D3DXMatrixMultiply(&viewProjection, &view, &camera->GetProjection());
    camera->SetViewMatrix(view);
    camera->SetViewProjectionMatrix(viewProjection);
    for (int frame = 0; frame < 3; ++frame) {
        app->VRender();
        app->GetDevice()->Present(nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(sky.IsSunInFront());
    EXPECT_GT(sky.GetTotalPixels(), 0u) << "every pixel of the sun, counted in the round's frame";
    EXPECT_GT(sky.GetVisiblePixels(), 0u) << "the sun's visible pixels, counted in the round's frame";
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_sun_flares.png"));

    AppTest::StopApplication(app);
}

// The shown picture's mean brightness (blue, green and red) and its spread.
void Measure(const std::vector<DWORD>& pixels, double& mean, double& spread)
{
    double sum = 0.0, squares = 0.0;
    for (DWORD p : pixels) {
        const double v = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        sum += v;
        squares += v * v;
    }
    const double n = pixels.empty() ? 1.0 : static_cast<double>(pixels.size());
    mean = sum / n;
    spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// The post-processing in a round: set up as the round starts with the weather's bloom scale,
// it glows the bright parts when the bloom option is on and flattens the picture by the
// options' contrast whether or not; the round's end gives it back.
TEST(RoundScenery, ThePostProcessingBloomsAndAdjustsTheRound)
{
    TestSupport::ScopedTempFolder scratch("vz-app-bloom");
    const std::string folder = PrepareScratch(scratch);
    ASSERT_FALSE(folder.empty());
    bool started = false;
    constexpr int kShowers = 2;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Sample Links", started, kShowers);
    ASSERT_TRUE(started);
    VZ_GameOptions& options = GetGameOptions();
    options.m_iBloom = 0;
    ASSERT_TRUE(RunToAddress(*app));
    ASSERT_TRUE(g_xPostProcessing.IsInitialised());
    ASSERT_NE(g_xPostProcessing.GetTarget(2), nullptr);

    double plainMean = 0, plainSpread = 0, mean = 0, spread = 0;
    Measure(DrawStill(*app), plainMean, plainSpread);
    options.m_iBloom = 1;
    const std::vector<DWORD> bloomed = DrawStill(*app);
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_bloom.png"));
    Measure(bloomed, mean, spread);
    EXPECT_GT(mean, plainMean + 3.0) << "the glow brightens the picture";
    EXPECT_FLOAT_EQ(g_xPostProcessing.GetLastBloomScale(),
                    VZ_PostProcessing::ComputeBloomScale(GetSceneLightDirection().y, 0.96f, kShowers));

    // Without the bloom the options' contrast still reaches the picture.
    options.m_iBloom = 0;
    const float contrast = options.m_fContrast;
    options.m_fContrast = 0.3f;
    Measure(DrawStill(*app), mean, spread);
    options.m_fContrast = contrast;
    // (The interface over the world keeps its own contrast.)
    EXPECT_LT(spread, plainSpread * 0.75) << "a low contrast flattens the world";

    app->GetRoundController().RequestExit(RoundExit::MainMenu);
    for (int frame = 0; frame < 600 && app->GetWeather() != nullptr; ++frame) app->RunFrame();
    EXPECT_FALSE(g_xPostProcessing.IsInitialised()) << "given back with the round";
    EXPECT_EQ(g_xPostProcessing.GetTarget(2), nullptr);

    AppTest::StopApplication(app);
}

}  // namespace
// A course's logo and bloom scale reach its round: the logo is taken as the round starts and
// drawn in the corner over the fly-bys, the post-processing blooms by the course's scale, and
// the logo is given back with the round.
TEST(RoundScenery, TheCourseLogoShowsOverTheFlyBysAndItsBloomScaleBlooms)
{
    TestSupport::ScopedTempFolder scratch("vz-app-logo");
    const std::string folder = PrepareScratch(scratch);
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(CopyHillsPicture(folder));
    constexpr float kBloomScale = 1.1f;
    ASSERT_TRUE(PublishSampleCourse(folder, u"Logo Links", [](VZ_Course2& course) {
        course.SetLogoTexture(u"Hills.PNG");
        course.SetBloomScale(kBloomScale);
    }));

    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartOneHoleRound(folder, "Logo Links", started);
    ASSERT_TRUE(started);
    VZ_GameOptions& options = GetGameOptions();
    const int bloom = options.m_iBloom;
    options.m_iBloom = 1;
    Zorvik2GameModeController& round = app->GetRoundController();
    bool flyBy = false;
    for (int frame = 0; frame < kMaxFrames && !flyBy; ++frame) {
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        flyBy = phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy;
        if (!flyBy) app->SkipNextRender();
        app->RunFrame();
    }
    ASSERT_TRUE(flyBy);
    VZ_Texture* logo = round.GetCourseLogo();
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(logo->GetWidth(), 0u);
    DrawStill(*app);
    EXPECT_TRUE(AppTest::SaveFrontBuffer(*app, "round_course_logo.png"));
    EXPECT_FLOAT_EQ(g_xPostProcessing.GetLastBloomScale(),
                    VZ_PostProcessing::ComputeBloomScale(GetSceneLightDirection().y, kBloomScale, 0));

    app->GetRoundController().RequestExit(RoundExit::MainMenu);
    for (int frame = 0; frame < 600 && round.IsBegun(); ++frame) app->RunFrame();
    EXPECT_EQ(round.GetCourseLogo(), nullptr) << "given back with the round";
    options.m_iBloom = bloom;
    AppTest::StopApplication(app);
}

}  // namespace VZR
