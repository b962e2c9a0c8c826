// The scripted player: the game started as a scripted run (VZ_SCRIPT_SEED: fixed steps, input
// on the game clock, seeded random numbers) with a custom round of hole 1 in stroke play,
// a human with the two-click meter against one computer golfer, on the sample course. The script
// acts only through input events at the platform boundary, as a person watching the screen
// would: it clicks through the fly-bys and the views of the ball at rest; at the human's address
// it clicks on the golfer to start the swing, again when the meter's fill reaches the power
// guide's mark and a third time in the sweet spot (putts too); it answers the penalty question
// with Drop, reads the leaderboard and each golfer's card at the round's end and closes them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedPersonTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/CSound.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundWrapper.h"
#include "gameplay/VZ_UI_DropOrRehitDlg.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_ShotLog.h"
#include "course/VZ_Course2.h"
#include "features/VZ_WaterMarker.h"
#include "terrain/VZ_QTNode.h"
#include "play/camera/VZ_Camera.h"
#include "play/camera/VZ_GolfCam.h"
#include "play/golfer/VZ_Character.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_UI_HudLeaderboardDlg.h"
#include "play/hud/VZ_UI_HudScoresDlg.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "platform/sound/IDirectSound8.h"
#include "platform/sound/VZSoundCaptureTestSupport.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/setup/VZ_BaseGameModeData.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {

namespace fs = std::filesystem;
using AppTest::Player;
using Platform::ToUtf16;

constexpr int kMaxFrames = 60 * 60 * 10;  // ten minutes of game time
constexpr int kDrawEvery = 4;             // one frame in four is drawn
constexpr int kDrawRarely = 30;           // the second run draws one frame in thirty
constexpr int kDrawSeldom = 240;          // the third one frame in 240
constexpr int kFlightFrames = 90;         // the flight followed after the strike
constexpr int kFlightLook = 75;           // mid-flight, the ball climbing over the course

std::string Hex(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

struct ScriptedRound {
    std::string shots;                    // one line a stroke: golfer, hole, stroke, ball position (float bits)
    std::string cards;                    // each golfer's hole scores
    std::string shotLog;                  // the log's shot records, as the ball wrote them
    std::string board;                    // the leaderboard's rows as drawn: place, name, score
    std::vector<std::string> shownCards;  // the golfers the scorecard showed, in turn
    bool finished = false;
    bool backAtMenu = false;
    std::string firstHoleShots, firstHoleLog;  // the same, up to the end of the first hole
    int firstHoleStrokes = 0;                  // shot records written by then
    bool missingFile = false;
    std::string dialogs;  // other dialogs answered, and files the game could not find
    int mostStrokes = 0;
    int frames = 0;
    float travelled = 0.0f;                // metres across the ground after the strike's flight frames
    std::string heard;                     // each strike and cup drop: its frame, the sound's start, the mix
    int strikes = 0, drops = 0;            // seen in the game
    std::string underWater;                // the first frame whose view stood under a water surface
    int strikesHeard = 0, dropsHeard = 0;  // with their sound in the mix within a frame
};

// What a listener checks: the club's strike sounds and the ball's drop into the cup, each
// found by its buffers, with the opening of its wave to look for in the mix.
struct Listened {
    enum Kind { kStrike, kDrop };
    std::map<const IDirectSoundBuffer8*, Kind> kinds;
    std::map<const IDirectSoundBuffer8*, std::vector<float>> openings;
    std::map<const IDirectSoundBuffer8*, std::string> rows;  // every row's buffers, for the report
};

Listened ListenFor()
{
    Listened l;
    for (int row = 0; row < VZ_SoundEffectTable::kRowCount; ++row) {
        const std::string name = Platform::ToUtf8(VZ_SoundEffectTable::GetRowName(row));
        const bool club = name.rfind("GOLFCLUB\\", 0) == 0 && name.find("SHAFTTHROUGHAIR") == std::string::npos &&
                          name.find("CLUBGROUNDHIT") == std::string::npos;
        const bool cup = name.find("] CUP1.") != std::string::npos || name.find("] CUP2.") != std::string::npos;
        VZ_SoundWrapper* sound = VZ_SoundEffectTable::GetSound(row);
        if (sound == nullptr || sound->GetSound() == nullptr) continue;
        for (DWORD b = 0; b < sound->GetSound()->GetBufferCount(); ++b) {
            IDirectSoundBuffer8* buffer = sound->GetSound()->GetBuffer(b);
            l.rows[buffer] = name;
            if (!club && !cup) continue;
            l.kinds[buffer] = club ? Listened::kStrike : Listened::kDrop;
            l.openings[buffer] = SoundCapture::OpeningOf(buffer, SoundCapture::kMixRate, 0.04f);
        }
    }
    return l;
}

struct FrameStart {
    int frame = 0;
    DirectSoundStart start;
};

// Each strike (a shot record written) and each drop into the cup has its sound started within
// a frame, and the mix holds that sound's opening from a frame before where the start was mixed
// to a quarter of a second after it.
void Hear(const std::string& wave, const Listened& l, const std::vector<std::pair<int, Listened::Kind>>& events,
          const std::vector<FrameStart>& starts, ScriptedRound& r)
{
    SoundCapture::Mix mix;
    const bool mixed = SoundCapture::ReadMix(wave, mix);
    if (!mixed) r.heard += "no finished mix in " + wave + " (the test hears the mix only in a process of its own)\n";
    const long long frameLength = SoundCapture::kMixRate / 60;
    // On a loaded machine the soft putt has landed 120 to 175 ms after its recorded start, alone
    // in the mix (the output still takes the play late there); never before it.
    const long long lateness = SoundCapture::kMixRate / 4;
    for (const auto& [frame, kind] : events) {
        (kind == Listened::kStrike ? r.strikes : r.drops)++;
        std::string line = (kind == Listened::kStrike ? "strike at frame " : "drop at frame ") + std::to_string(frame);
        bool heard = false;
        for (const FrameStart& s : starts) {
            const auto k = l.kinds.find(s.start.buffer);
            if (k == l.kinds.end() || k->second != kind || std::abs(s.frame - frame) > 1) continue;
            const long long at = mixed ? SoundCapture::MixFrameAt(mix, s.start.mixNanoseconds) : 0;
            const SoundCapture::Onset onset =
                mixed ? SoundCapture::FindOnset(mix, l.openings.at(s.start.buffer), at - frameLength, at + lateness)
                      : SoundCapture::Onset{};
            char text[160];
            std::snprintf(text, sizeof text, "; started at frame %d, mixed at %lld, heard at %lld (match %.2f)",
                          s.frame, at, onset.frame, onset.match);
            line += text;
            // Heard through what else plays (the course's birds, the crowd, footsteps).
            heard = heard || SoundCapture::Heard(onset);
        }
        if (heard) (kind == Listened::kStrike ? r.strikesHeard : r.dropsHeard)++;
        if (!heard) {
            line += " NOT HEARD; started near it:";
            for (const FrameStart& s : starts)
                if (std::abs(s.frame - frame) <= 30)
                    line += " " + std::to_string(s.frame) + " " +
                            (l.rows.count(s.start.buffer) ? l.rows.at(s.start.buffer) : std::string("(other)")) + ";";
        }
        r.heard += line + "\n";
    }
}

// Strokes and drops seen per golfer and hole.
struct Tally {
    int struck = 0;
    int dropped = 0;
};

// saveFrames: the frames for eyes are kept; one frame in drawEvery is drawn (and every frame
// kept for eyes).
// wave: the mix file OpenAL writes (empty: the mix is not heard).
ScriptedRound PlayRound(uint32_t seed, bool saveFrames, int drawEvery, const std::string& wave = {})
{
    ScriptedRound result;
    TestSupport::ScopedTempFolder scratch("vz-app-scripted");
    if (!scratch.IsMade()) return result;
    const std::string folder = scratch.Path();
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys"});
    if (!AppTest::SavePlayerOne(folder, 0)) return result;
    // The game's log in the scratch folder, as the program keeps it: the shot records are read
    // back from it.
    AppTest::OpenOwnLog(u"Scripted round", folder);
    VZ_ShotLog::SetShotCounter(0);  // as the program starts
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartScriptedRound(
        folder, "course=Sample Links;holes=1;players=1;computers=1;scoring=0", seed, started);
    if (!started) {
        CloseLogFile();
        return result;
    }
    // The leaderboard's rows as drawn, each card once, other boxes by title.
    std::optional<AppTest::RoundDialogs> dialogs;
    AppTest::RoundDialogs& answers = dialogs.emplace();
    answers.onBoard = [&result, saveFrames](const VZ_UI_HudLeaderboardDlg& board) {
        if (!result.board.empty()) return;
        for (const VZ_UI_HudLeaderboardDlg::Row& row : board.GetRows())
            result.board += Platform::ToUtf8(VZ_UI_HudLeaderboardDlg::PlaceText(row.entry)) + " " +
                            Platform::ToUtf8(row.entry.Golfer->GetName()) + " " + std::to_string(row.entry.Score) +
                            "\n";
        if (saveFrames) AppTest::SaveFrontBuffer(*Zorvik2GameApplication::Get(), "scripted_leaderboard.png");
    };
    answers.onCard = [&answers, saveFrames](const VZ_UI_HudScoresDlg&) {
        if (saveFrames)
            AppTest::SaveFrontBuffer(*Zorvik2GameApplication::Get(),
                                     "scripted_scorecard_" + std::to_string(answers.shownCards.size()) + ".png");
    };
    answers.onBox = [&result](const VZ_UI_DlgOkCancel& box) {
        result.dialogs += box.GetTitle() ? Platform::ToUtf8(box.GetTitle()) + "\n" : "(untitled)\n";
    };

    Zorvik2GameModeController& round = app->GetRoundController();
    Player player(*app);
    const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
    const int cx = static_cast<int>(screen.Width / 2), cy = static_cast<int>(screen.Height / 2);
    bool begun = false;
    RoundPhase last = RoundPhase::Count;
    std::vector<const VZ_Golfer*> golfers;
    std::map<std::pair<int, int>, Tally> tally;  // (golfer, hole index)
    int holeIndex = 0;
    int struck = -1, phaseFrames = 0;
    VZ_Vector3 from{};
    std::string pendingFrame;
    std::set<std::string> savedFrames;
    const BYTE gridKey = static_cast<BYTE>(GetGameOptions().m_xKeyBindings.m_aiKeys[kActionToggleGrid]);
    bool gridTapped = false;
    const Listened listened = wave.empty() ? Listened{} : ListenFor();
    std::vector<std::pair<int, Listened::Kind>> events;
    std::vector<FrameStart> starts;
    std::map<const VZ_Golfer*, float> fall;      // each ball's vertical speed in the last frame
    std::map<const VZ_Golfer*, int> dropStroke;  // the stroke of each golfer's last drop
    DirectSoundTakeStarts();
    auto look = [&](const std::string& name) {
        if (saveFrames && !savedFrames.count(name) && pendingFrame.empty()) pendingFrame = name;
    };
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        result.frames = frame;
        if (round.IsBegun()) {
            begun = true;
            if (golfers.empty() && round.GetModeData() != nullptr)
                for (const auto& g : round.GetModeData()->Players) golfers.push_back(g.get());
            answers.golfers = golfers.size();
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
        const bool human = golfer != nullptr && golfer->GetType() == VZ_Golfer::kTypeHuman;
        if (phase != last) {
            phaseFrames = 0;
            if (phase == RoundPhase::Shot && golfer != nullptr && golfer->GetBall() != nullptr) {
                const VZ_Vector3 at = golfer->GetBall()->GetPosition();
                // With the program's random sequence as the stroke finds it: a run is a function
                // of its seed and input, whatever ran before it in the process.
                char sequence[16];
                std::snprintf(sequence, sizeof sequence, "%08x", GetRandomSeed());
                result.shots += "golfer " + std::to_string(golfer->LocalID) + " stroke " +
                                std::to_string(golfer->ShotsTaken) + " from " + Hex(at.x) + " " + Hex(at.y) + " " +
                                Hex(at.z) + " sequence " + sequence + "\n";
                ++tally[{golfer->LocalID, holeIndex}].struck;
                if (struck < 0 && human) {
                    struck = frame;
                    from = at;
                    if (auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD()))
                        result.shots += "meter power " + Hex(hud->GetMeter().GetPower()) + " spin " +
                                        Hex(hud->GetMeter().GetSpin()) + "\n";
                }
            }
            if (phase == RoundPhase::DropBall && golfer != nullptr) ++tally[{golfer->LocalID, holeIndex}].dropped;
            // A dropped ball lies on dry ground, and no view of it looks from under the water.
            if (last == RoundPhase::DropBall && golfer != nullptr && golfer->GetBall() != nullptr) {
                const VZ_Vector3 at = golfer->GetBall()->GetPosition();
                EXPECT_FALSE(VZ_GolfBall::IsInWater(at, nullptr)) << at.x << " " << at.z;
                EXPECT_TRUE(VZ_GolfBall::IsValidDropPoint(at)) << at.x << " " << at.z;
            }
            if (phase == RoundPhase::HoleFinished && !golfers.empty()) {
                // The cards as they stand after each hole; the hole just played holds every
                // stroke seen struck and every drop taken.
                for (const VZ_Golfer* g : golfers) {
                    result.cards += "golfer " + std::to_string(g->LocalID) + ":";
                    for (const VZ_HoleScore& s : g->HoleScores) {
                        result.cards += " " + std::to_string(s.HoleNum) + "=" + std::to_string(s.NumShots);
                        result.mostStrokes = std::max(result.mostStrokes, s.NumShots);
                    }
                    result.cards += "\n";
                    const Tally& t = tally[{g->LocalID, holeIndex}];
                    if (static_cast<size_t>(holeIndex) < g->HoleScores.size()) {
                        EXPECT_EQ(g->HoleScores[static_cast<size_t>(holeIndex)].NumShots, t.struck + t.dropped)
                            << "golfer " << g->LocalID << " hole "
                            << g->HoleScores[static_cast<size_t>(holeIndex)].HoleNum;
                    }
                }
                if (holeIndex == 0) {
                    result.firstHoleShots = result.shots;
                    result.firstHoleStrokes = VZ_ShotLog::ShotCounter();
                }
                ++holeIndex;
            }
            if (phase != RoundPhase::LineUpShot) player.Reset();
            gridTapped = false;
            last = phase;
        }
        ++phaseFrames;
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
            phase == RoundPhase::ShowCourseOverhead) {
            if (frame % 20 == 10) player.Click(cx, cy, true);
            if (frame % 20 == 11) player.Click(cx, cy, false);
        } else if (phase == RoundPhase::LineUpShot && human) {
            const bool putting = golfer->GetSelectedClubType() == VZ_Golfer::kClubPutter;
            // On the green the player taps the grid key (held two frames) to read the slopes.
            auto* hud = dynamic_cast<VZ_HUD*>(app->GetHUD());
            if (putting && hud != nullptr && phaseFrames == 5 && (hud->GetFlags() & VZ_HUD::kFlagGridsOn) == 0) {
                Platform::SendSyntheticKey(gridKey, true);
                gridTapped = true;
            }
            if (gridTapped && phaseFrames == 7) Platform::SendSyntheticKey(gridKey, false);
            if (putting && hud != nullptr && phaseFrames == 24) {
                EXPECT_NE(hud->GetFlags() & VZ_HUD::kFlagGridsOn, 0u) << "the grid key switches the green's grids on";
            }
            if (phaseFrames == 25) look(putting ? "scripted_green.png" : "scripted_address.png");
            if (player.Swing(*golfer)) look("scripted_top_of_swing.png");
        } else if (phase == RoundPhase::DropBall) {
            // The drop view: where the ball will go down, then a click drops it there.
            if (human && phaseFrames == 20) look("scripted_drop.png");
            if (phaseFrames == 40) player.Click(cx, cy, true);
            if (phaseFrames == 41) player.Click(cx, cy, false);
        } else if (phase == RoundPhase::Shot && human && phaseFrames == kFlightLook) {
            look("scripted_flight.png");
        } else if (phase == RoundPhase::EstablishBallPos || phase == RoundPhase::Reaction) {
            // A look at where the ball lies, then a click moves on, as a player does.
            if (phase == RoundPhase::EstablishBallPos && human && phaseFrames == 40) look("scripted_at_rest.png");
            if (phaseFrames == 50) player.Click(cx, cy, true);
            if (phaseFrames == 51) player.Click(cx, cy, false);
        }
        if (struck >= 0 && frame == struck + kFlightFrames && result.travelled == 0.0f) {
            const VZ_Golfer* h = nullptr;
            for (const VZ_Golfer* g : golfers)
                if (g->GetType() == VZ_Golfer::kTypeHuman) h = g;
            if (h != nullptr && h->GetBall() != nullptr) {
                const VZ_Vector3 at = h->GetBall()->GetPosition();
                result.shots += "in flight " + Hex(at.x) + " " + Hex(at.y) + " " + Hex(at.z) + "\n";
                result.travelled = std::hypot(at.x - from.x, at.z - from.z);
            }
        }
        // Most frames are not drawn: the rules, input and the modal dialogs do not depend on
        // it, and a frame a person looks at is always drawn.
        if (frame % drawEvery != 0 && pendingFrame.empty()) app->SkipNextRender();
        const int records = VZ_ShotLog::ShotCounter();
        app->RunFrame();
        // The golfers belong to the round: a round that ended within the frame has freed them.
        if (!round.IsBegun()) golfers.clear();
        if (!wave.empty()) {
            for (int n = records; n < VZ_ShotLog::ShotCounter(); ++n) events.emplace_back(frame, Listened::kStrike);
            for (const DirectSoundStart& start : DirectSoundTakeStarts()) starts.push_back(FrameStart{frame, start});
            // A drop: inside the cup, the whole ball below the green's surface, the ball's fall is
            // stopped within the frame (gravity alone only speeds it up). A ball that falls in
            // can first bounce at the cup's mouth, half below the surface, without a sound; the
            // drop is where it lands on the bottom.
            const VZ_QTNode* ground = app->GetCourse() ? app->GetCourse()->GetTerrain() : nullptr;
            for (const VZ_Golfer* g : golfers) {
                const VZ_GolfBall* ball = g->GetBall();
                if (ball == nullptr || ground == nullptr || !round.IsBegun()) continue;
                const float vy = ball->GetLinearVelocity().y;
                const float before = fall.count(g) ? fall[g] : 0.0f;
                const VZ_Vector3 at = ball->GetPosition();
                const bool inCup =
                    ball->DistanceToPin() < 0.054f && at.y < ground->GetHeight(at.x, at.z) - VZ_GolfBall::kRadius;
                if (inCup && before < -0.2f && vy > before * 0.5f &&
                    (!dropStroke.count(g) || dropStroke[g] != g->ShotsTaken)) {
                    events.emplace_back(frame, Listened::kDrop);
                    dropStroke[g] = g->ShotsTaken;
                }
                fall[g] = vy;
            }
        }
        if (round.IsBegun() && app->GetCamera() != nullptr) {
            VZ_WaterMarker* pond = nullptr;
            const VZ_Vector3 eye = app->GetCamera()->GetPosition();
            if (VZ_GolfBall::IsInWater(eye, &pond) && pond != nullptr && eye.y < pond->m_fLevel &&
                result.underWater.empty())
                result.underWater = "frame " + std::to_string(frame) + " phase " + RoundPhaseName(round.GetPhase());
        }
        if (!pendingFrame.empty()) {
            AppTest::SaveFrontBuffer(*app, pendingFrame);
            savedFrames.insert(pendingFrame);
            pendingFrame.clear();
        }
    }
    result.shownCards = answers.shownCards;
    dialogs.reset();
    AppTest::StopApplication(app);  // the sound output closes: the mix file is complete
    CloseLogFile();
    if (!wave.empty()) Hear(wave, listened, events, starts, result);
    // The shot records the ball wrote into the log, and any file the game could not find.
    std::ifstream log(folder + "/LOGFILES/LOGFILE.TXT");
    bool inRecord = false;
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The sky dome names a picture its content does not ship (the dome is drawn by its effect).
        if (line.rfind("Missing File", 0) == 0 && line.find("SKY.PNG") == std::string::npos) {
            result.missingFile = true;
            result.dialogs += line + "\n";
        }
        if (line.rfind("Shot ", 0) == 0 && line.find(" - Player ") != std::string::npos) inRecord = true;
        if (inRecord) result.shotLog += line + "\n";
        if (inRecord && line.rfind("Tee=", 0) == 0) inRecord = false;
    }
    char next[32];
    std::snprintf(next, sizeof next, "Shot %03d - ", result.firstHoleStrokes + 1);
    result.firstHoleLog = result.shotLog.substr(0, std::min(result.shotLog.find(next), result.shotLog.size()));
    return result;
}

// A round of the first hole to the end: the leaderboard then both cards, as a person reads them;
// the cards hold every stroke struck and every drop; two more runs of the same seed and script,
// drawing far fewer frames (one in 30, one in 240, none of the frames kept for eyes), play the
// same round. (One hole keeps the runs within a minute or two of a software-drawn game on a busy
// machine.)
void PlayTheRoundAtThreeRates()
{
    // The first run is heard: OpenAL mixes into a wave file (this is the process's first sound
    // output).
    TestSupport::ScopedTempFolder listening("vz-app-heard");
    const std::string wave = listening.IsMade() ? SoundCapture::ChooseWaveOutput(listening.Path()) : "";
    ASSERT_FALSE(wave.empty());
    const ScriptedRound first = PlayRound(20261215u, true, kDrawEvery, wave);
    ::unsetenv("ALSOFT_CONF");
    ASSERT_TRUE(first.backAtMenu) << "after " << first.frames << " frames\n"
                                  << first.shots << first.cards << first.dialogs;
    EXPECT_GT(first.travelled, 30.0f) << "the tee shot is on its way\n" << first.shots;
    EXPECT_FALSE(first.missingFile) << first.dialogs;
    EXPECT_LE(first.mostStrokes, 12) << first.cards;
    EXPECT_EQ(first.underWater, "") << "no view from under the water";
    EXPECT_GT(first.firstHoleStrokes, 0);
    // The leaderboard: both golfers, places by the competition ranking of their totals.
    std::istringstream rows(first.board);
    std::vector<std::pair<std::string, int>> places;  // place as drawn, total
    for (std::string place; rows >> place;) {
        std::string rest;
        std::getline(rows, rest);
        places.emplace_back(place, std::stoi(rest.substr(rest.find_last_of(' ') + 1)));
    }
    ASSERT_EQ(places.size(), 2u) << first.board;
    EXPECT_LE(places[0].second, places[1].second) << first.board;
    const bool tied = places[0].second == places[1].second;
    EXPECT_EQ(places[0].first, tied ? "1=" : "1") << first.board;
    EXPECT_EQ(places[1].first, tied ? "1=" : "2") << first.board;
    EXPECT_EQ(first.shownCards.size(), 2u) << "each golfer's card was shown";
    // Heard: every strike and every drop into the cup is in the mix within a frame of its time.
    EXPECT_EQ(first.strikes, first.firstHoleStrokes) << first.heard;
    EXPECT_EQ(first.drops, 2) << "each golfer holes out\n" << first.heard;
    EXPECT_EQ(first.strikesHeard, first.strikes) << first.heard;
    EXPECT_EQ(first.dropsHeard, first.drops) << first.heard;

    // The same seed and script with far fewer frames drawn: the same strokes, shot records and
    // cards, byte for byte (the game's course depends on its clock and input alone).
    for (const int drawEvery : {kDrawRarely, kDrawSeldom}) {
        SCOPED_TRACE("one frame in " + std::to_string(drawEvery) + " drawn");
        const ScriptedRound again = PlayRound(20261215u, false, drawEvery);
        ASSERT_TRUE(again.backAtMenu) << again.shots << again.dialogs;
        EXPECT_EQ(again.shots, first.shots);
        EXPECT_EQ(again.shotLog, first.shotLog);
        EXPECT_EQ(again.cards, first.cards);
        EXPECT_EQ(again.board, first.board);
        EXPECT_EQ(again.frames, first.frames);
    }

    std::printf("%s%s%s%s(%d frames)\n", first.shots.c_str(), first.cards.c_str(), first.board.c_str(),
                first.heard.c_str(), first.frames);
}

TEST(ScriptedRound, ARoundPlaysToTheEnd)
{
    // OpenAL reads its configuration once per process: the rounds play in a process started
    // afresh, so that the mix is heard even where one process runs every test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayTheRoundAtThreeRates();
                std::exit(::testing::Test::HasFailure() ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace VZR
