// The scripted player: the game started as a scripted run (VZ_SCRIPT_SEED: fixed steps, input
// on the game clock, seeded random numbers) with a custom round of holes 1 and 2 in stroke play,
// a human with the two-click meter against one computer golfer, on the sample course. The script
// acts only through input events at the platform boundary: it clicks through the fly-bys, and at
// the human's address it clicks on the golfer to start the swing, clicks again when the meter's
// fill reaches the power guide's mark, and a third time in the sweet spot, as a person watching
// the meter would. A second run with the same seed strikes the same shot, bit for bit, and the
// ball flies the same way.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "physics/golf/VZ_GolfBall.h"
#include "play/camera/VZ_Camera.h"
#include "play/golfer/VZ_Character.h"
#include "play/hud/VZ_HUD.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using Platform::ToUtf16;

constexpr int kMaxFrames = 60 * 60 * 2;     // two minutes of game time
constexpr int kFlightFrames = 90;           // the flight followed after the strike

std::string Hex(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

struct ScriptedRound {
    std::string shots;  // one line a stroke: golfer, hole, stroke, ball position (float bits)
    std::string cards;  // each golfer's hole scores
    bool finished = false;
    bool backAtMenu = false;
    int mostStrokes = 0;
    int frames = 0;
    float travelled = 0.0f;  // metres across the ground after the strike's flight frames
};

// The player at the screen: where the swing button is pressed (the golfer's waist), the
// meter's fill and the guide's mark as drawn.
class Player {
public:
    explicit Player(Zorvik2GameApplication& app) : m_xApp(app) {}

    void Click(int x, int y, bool down)
    {
        Platform::SendSyntheticMouseMotion(x, y, 0, 0);
        Platform::SendSyntheticMouseButton(0, down, x, y);
    }

    // One frame of a human's turn at address.
    void Swing(const VZ_Golfer& golfer)
    {
        auto* hud = dynamic_cast<VZ_HUD*>(m_xApp.GetHUD());
        if (hud == nullptr) return;
        const VZ_ShotMeter& meter = hud->GetMeter();
        if (m_bHeld) {
            Release();
            return;
        }
        const int position = meter.GetCurrentPosition();
        switch (m_eStep) {
        case Step::Address: {
            const VZ_Vector3 waist = VZ_Character::Of(golfer)->GetBounds().GetCentre();
            VZ_Vector3 onScreen{};
            if (!VZ_Camera::GetCurrent()->WorldToScreen(waist, &onScreen)) return;
            m_iX = static_cast<int>(onScreen.x);
            m_iY = static_cast<int>(onScreen.y);
            if (++m_iSettle < 30) return;  // a moment to look
            Press();
            m_eStep = Step::Backswing;
            break;
        }
        case Step::Backswing: {
            // The guide's mark on the band, as the meter draws it.
            const float scale = hud->VGetPowerScale();
            const float x = std::clamp(scale == 1.0f ? hud->VGetSuggestedPower() : hud->VGetSuggestedPower() / scale, 0.0f, 1.0f);
            const int mark = VZ_ShotMeter::kPowerTop + static_cast<int>(205.0f * (1.0f - x));
            if (meter.GetState() != 0 && position <= mark) {
                Press();
                m_eStep = Step::Downswing;
            }
            break;
        }
        case Step::Downswing:
            if (position >= 230 - meter.GetSweetSpotWidth() / 2) {
                Press();
                m_eStep = Step::Done;
            }
            break;
        case Step::Done: break;
        }
    }

    void Reset()
    {
        if (m_bHeld) Release();
        m_eStep = Step::Address;
        m_iSettle = 0;
    }

private:
    enum class Step { Address, Backswing, Downswing, Done };

    void Press()
    {
        const INT binding = GetGameOptions().m_xKeyBindings.m_aiKeys[kActionStartSwing];
        if ((binding & 0xFF) == VZ_KeyBindings::kMouseButtonMark) {
            Platform::SendSyntheticMouseMotion(m_iX, m_iY, 0, 0);
            Platform::SendSyntheticMouseButton((binding >> 16) - 1, true, m_iX, m_iY);
        } else {
            Platform::SendSyntheticKey(static_cast<BYTE>(binding), true);
        }
        m_bHeld = true;
    }

    void Release()
    {
        const INT binding = GetGameOptions().m_xKeyBindings.m_aiKeys[kActionStartSwing];
        if ((binding & 0xFF) == VZ_KeyBindings::kMouseButtonMark)
            Platform::SendSyntheticMouseButton((binding >> 16) - 1, false, m_iX, m_iY);
        else
            Platform::SendSyntheticKey(static_cast<BYTE>(binding), false);
        m_bHeld = false;
    }

    Zorvik2GameApplication& m_xApp;
    Step m_eStep = Step::Address;
    bool m_bHeld = false;
    int m_iSettle = 0;
    int m_iX = 0, m_iY = 0;
};

ScriptedRound PlayRound(uint32_t seed)
{
    ScriptedRound result;
    TestSupport::ScopedTempFolder scratch("vz-app-scripted");
    if (!scratch.IsMade()) return result;
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys"});
    {
        VZ_PlayerProfile player;
        Platform::WideCopy(player.Personal.Name, 16, u"Player 1");
        player.Personal.SwingType = 0;
        fs::create_directories(fs::path(folder) / "Sys" / "Players");
        const std::string path = folder + "/Sys/Players/Player 1.PLR";
        Platform::WideCopy(player.FilePath, MAX_PATH, ToUtf16(path).c_str());
        if (!player.Save()) return result;
    }
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartApplication(folder, started, [seed](Zorvik2GameApplication& a) {
        VZ_CustomPlaySetting setting;
        std::string error;
        EXPECT_TRUE(ReadCustomPlaySetting("course=Sample Links;holes=1,2;players=1;computers=1;scoring=0", &setting, &error));
        a.SetCustomPlay(setting);
        a.SetScriptedRun(seed);
    });
    if (!started) {
        AppTest::StopApplication(app);
        return result;
    }
    Zorvik2GameModeController& round = app->GetRoundController();
    Player player(*app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    bool begun = false;
    RoundPhase last = RoundPhase::Count;
    std::vector<const VZ_Golfer*> golfers;
    int struck = -1;
    VZ_Vector3 from{};
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        result.frames = frame;
        if (round.IsBegun()) {
            begun = true;
            if (golfers.empty() && round.GetModeData() != nullptr)
                for (const auto& g : round.GetModeData()->Players) golfers.push_back(g.get());
        }
        if (begun && !round.IsBegun()) {
            result.finished = true;
            if (app->GetStateMachine().GetTopState() == &g_xMainMenuState && !app->GetStateMachine().IsFading()) {
                result.backAtMenu = true;
                break;
            }
        }
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        const VZ_Golfer* golfer = round.IsBegun() ? round.GetCurrentGolfer() : nullptr;
        if (phase != last) {
            if (phase == RoundPhase::Shot && golfer != nullptr && golfer->GetBall() != nullptr) {
                const VZ_Vector3 at = golfer->GetBall()->GetPosition();
                result.shots += "golfer " + std::to_string(golfer->LocalID) + " stroke " + std::to_string(golfer->ShotsTaken) +
                                " from " + Hex(at.x) + " " + Hex(at.y) + " " + Hex(at.z) + "\n";
                if (struck < 0 && golfer->GetType() == VZ_Golfer::kTypeHuman) {
                    struck = frame;
                    from = at;
                    if (auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD()))
                        result.shots += "meter power " + Hex(hud->GetMeter().GetPower()) + " spin " + Hex(hud->GetMeter().GetSpin()) + "\n";
                }
            }
            if (phase == RoundPhase::HoleFinished && !golfers.empty()) {
                // The cards as they stand after each hole.
                for (const VZ_Golfer* g : golfers) {
                    result.cards += "golfer " + std::to_string(g->LocalID) + ":";
                    for (const VZ_HoleScore& s : g->HoleScores) {
                        result.cards += " " + std::to_string(s.HoleNum) + "=" + std::to_string(s.NumShots);
                        result.mostStrokes = std::max(result.mostStrokes, s.NumShots);
                    }
                    result.cards += "\n";
                }
            }
            if (phase != RoundPhase::LineUpShot) player.Reset();
            last = phase;
        }
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy || phase == RoundPhase::ShowCourseOverhead) {
            if (frame % 20 == 10) player.Click(cx, cy, true);
            if (frame % 20 == 11) player.Click(cx, cy, false);
        } else if (phase == RoundPhase::LineUpShot && golfer != nullptr && golfer->GetType() == VZ_Golfer::kTypeHuman) {
            player.Swing(*golfer);
        }
        if (struck >= 0 && frame == struck + kFlightFrames) {
            const VZ_Golfer* human = nullptr;
            for (const VZ_Golfer* g : golfers)
                if (g->GetType() == VZ_Golfer::kTypeHuman) human = g;
            if (human != nullptr && human->GetBall() != nullptr) {
                const VZ_Vector3 at = human->GetBall()->GetPosition();
                result.shots += "in flight " + Hex(at.x) + " " + Hex(at.y) + " " + Hex(at.z) + "\n";
                result.travelled = std::hypot(at.x - from.x, at.z - from.z);
            }
            break;
        }
        app->RunFrame();
    }
    AppTest::StopApplication(app);
    return result;
}

TEST(ScriptedRound, TheSameSeedAndInputStrikeTheSameShot)
{
    const ScriptedRound first = PlayRound(20261215u);
    ASSERT_NE(first.shots.find("in flight"), std::string::npos) << "after " << first.frames << " frames\n" << first.shots;
    EXPECT_GT(first.travelled, 5.0f) << "the ball is on its way\n" << first.shots;
    const ScriptedRound second = PlayRound(20261215u);
    EXPECT_EQ(second.shots, first.shots);
    std::printf("%s(struck and followed within %d frames)\n", first.shots.c_str(), first.frames);
}

}  // namespace
}  // namespace VZR
