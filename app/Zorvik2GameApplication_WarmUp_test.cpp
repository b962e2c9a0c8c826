// A round's first moments after the loading screen, as a player meets them: the course fly-by
// watched a while and clicked away, the views up to the first address, the address looked at
// and the tee shot swung, its flight watched to the ball's rest and the second address looked
// at. The game is a scripted run (fixed steps, seeded), so each run draws the same frames. What
// the device makes in those frames is what a frame waits for: a program compiled, a texture
// created, or the code a graphics driver makes at a pipeline's first draw (the software
// renderer: tens to hundreds of milliseconds each, seconds with an empty shader cache). The
// round's draw behind the loading screen makes all of it first, so after the screen goes
// nothing is made.
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZDeviceStateCache.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"

namespace VZR {
namespace {

struct Made {
    uint64_t programs = 0, textures = 0, pipelines = 0;
    bool operator==(const Made&) const = default;
};

Made DeviceMade(IDirect3DDevice9* device)
{
    Platform::VZDeviceStateCounters counters;
    if (device == nullptr || !Platform::GetDeviceStateCounters(device, counters)) return {};
    return {counters.programsMade, counters.texturesMade, counters.pipelinesMade};
}

// What the device made at the end of the loading screen's last frame (the grab hook runs at the
// end of each frame, the loading screen's too).
Made s_atLastLoadingFrame;
bool s_loadingSeen = false;
VZ_FrameHook s_previousHook = nullptr;

void NoteLoadingFrame()
{
    if (s_previousHook) s_previousHook();
    Zorvik2GameApplication* game = Zorvik2GameApplication::Get();
    if (game == nullptr || game->GetLoadingScreen() == nullptr) return;
    // The frame's quads are drawn next at its end: drawn now, what they make is the loading
    // screen's.
    VZ_Rendering::FlushQuads();
    s_atLastLoadingFrame = DeviceMade(game->GetDevice());
    s_loadingSeen = true;
}

// Starts the round the setting describes for one human with the two-click meter and follows it
// as a player does: each fly-by and view watched a while (the fly-by longer, most of its frames
// drawn) and clicked on, a press always let go in the next frame; at the first address a moment
// to look, then the tee shot swung; its flight watched to the second address, looked at a
// moment. Returns what the device made after the loading screen, by phase ("CourseFlyBy: 0
// programs, 0 textures, 2 pipelines, the first in frame 31"); reached tells how far the run
// came.
std::string MadeUpToTheSecondAddress(const char* customPlay, std::string& reached)
{
    TestSupport::ScopedTempFolder scratch("vz-app-warmup");
    if (!scratch.IsMade()) return "no scratch folder";
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys"});
    if (!AppTest::SavePlayerOne(folder, 0)) return "no player saved";
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartScriptedRound(folder, customPlay, 11, started);
    if (!started) return "not started";
    s_previousHook = VZ_Rendering::GetGrabFrameHook();
    VZ_Rendering::SetGrabFrameHook(&NoteLoadingFrame);
    s_loadingSeen = false;

    Zorvik2GameModeController& round = app->GetRoundController();
    AppTest::Player player(*app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    std::map<RoundPhase, std::pair<Made, int>> madeIn;  // by phase: what was made, the first frame
    RoundPhase last = RoundPhase::Count;
    int phaseFrames = 0;
    bool held = false, shot = false;
    reached = "the round's start";
    for (int frame = 0; frame < 20000; ++frame) {
        const bool begun = round.IsBegun();
        const RoundPhase phase = begun ? round.GetPhase() : RoundPhase::Count;
        shot = shot || phase == RoundPhase::Shot;
        if (shot && phase == RoundPhase::LineUpShot && phaseFrames >= 30) break;  // a moment to look
        if (phase != last) {
            phaseFrames = 0;
            last = phase;
            if (begun) reached = RoundPhaseName(phase);
        }
        ++phaseFrames;
        const bool flyBy = phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy;
        if (held) {
            Platform::SendSyntheticMouseButton(0, false, cx, cy);
            held = false;
        } else if (AppTest::HumanAtAddress(*app)) {
            if (!shot) player.Swing(*round.GetCurrentGolfer());
        } else if (begun && phase != RoundPhase::LineUpShot) {
            const int watch = flyBy ? 240 : 40;
            if (phaseFrames % watch == 0) Platform::SendSyntheticMouseMotion(cx, cy, 0, 0);
            if (phaseFrames % watch == 1) {
                Platform::SendSyntheticMouseButton(0, true, cx, cy);
                held = true;
            }
        }
        if (!begun || (flyBy && phaseFrames > 60 && phaseFrames % 8 != 0)) app->SkipNextRender();
        Made before = DeviceMade(app->GetDevice());
        app->RunFrame();
        // The frame that began the round drew its first frame after the loading screen went.
        if (!begun && round.IsBegun()) before = s_atLastLoadingFrame;
        if (!round.IsBegun()) continue;
        const Made now = DeviceMade(app->GetDevice());
        if (now == before) continue;
        Made& made = madeIn.emplace(round.GetPhase(), std::make_pair(Made{}, frame)).first->second.first;
        made.programs += now.programs - before.programs;
        made.textures += now.textures - before.textures;
        made.pipelines += now.pipelines - before.pipelines;
    }
    VZ_Rendering::SetGrabFrameHook(s_previousHook);
    if (shot && AppTest::HumanAtAddress(*app)) reached = "the second address";
    if (!s_loadingSeen) reached += ", no loading screen seen";
    AppTest::StopApplication(app);
    std::ostringstream out;
    for (const auto& [phase, record] : madeIn)
        out << RoundPhaseName(phase) << ": " << record.first.programs << " programs, " << record.first.textures
            << " textures, " << record.first.pipelines << " pipelines, the first in frame " << record.second << "\n";
    return out.str();
}

// The sample course's first hole, whose fly-by passes the pond, the trees (near, far, and in
// the shadow maps) and the clubhouse's objects; the parkland course's, with its own trees and
// objects.
TEST(RoundWarmUp, NothingIsMadeAfterTheLoadingScreenUpToTheSecondAddress)
{
    for (const char* customPlay : {"course=Sample Links;holes=1;players=1;computers=0",
                                   "course=Thornfield Park;holes=1;players=1;computers=0;weather=1"}) {
        std::string reached;
        EXPECT_EQ(MadeUpToTheSecondAddress(customPlay, reached), "") << customPlay;
        EXPECT_EQ(reached, "the second address") << customPlay;
    }
}

}  // namespace
}  // namespace VZR
