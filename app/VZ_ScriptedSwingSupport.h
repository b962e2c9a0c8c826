// The player at the screen in a round, shared by the scripted runs and the benchmarks that play
// a round (no test framework here): the human golfer at address, where his waist is drawn, the
// two-click meter's swing as a person times it by eye, a click on a dialog's button, and the
// saved humans of the custom rounds. Everything acts only through input events at the platform boundary.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/camera/VZ_Camera.h"
#include "play/golfer/VZ_Character.h"
#include "play/hud/VZ_HUD.h"
#include "platform/VZPlatformText.h"
#include "platform/input/VZPlatformInput.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "ui/core/VZ_UI_Item.h"

namespace VZR::AppTest {

// A click over the middle of a button as it stands, pressed and released in one frame (the
// answers given from inside a modal dialog's frames).
inline void ClickButton(const VZ_UI_Item* button)
{
    if (button == nullptr) return;
    const int x = static_cast<int>(button->x + button->w / 2.0f), y = static_cast<int>(button->y + button->h / 2.0f);
    Platform::SendSyntheticMouseMotion(x, y, 0, 0);
    Platform::SendSyntheticMouseButton(0, true, x, y);
    Platform::SendSyntheticMouseButton(0, false, x, y);
}

// The round's human golfer stands at address.
inline bool HumanAtAddress(Zorvik2GameApplication& game)
{
    Zorvik2GameModeController& round = game.GetRoundController();
    const VZ_Golfer* golfer = round.IsBegun() ? round.GetCurrentGolfer() : nullptr;
    return golfer != nullptr && round.GetPhase() == RoundPhase::LineUpShot &&
           golfer->GetType() == VZ_Golfer::kTypeHuman;
}

// Where the golfer's waist is drawn: where a player puts the cursor to start a swing.
inline bool WaistOnScreen(const VZ_Golfer& golfer, int* x, int* y)
{
    const VZ_Vector3 waist = VZ_Character::Of(golfer)->GetBounds().GetCentre();
    VZ_Vector3 onScreen{};
    if (!VZ_Camera::GetCurrent()->WorldToScreen(waist, &onScreen)) return false;
    *x = static_cast<int>(onScreen.x);
    *y = static_cast<int>(onScreen.y);
    return true;
}

// The player at the screen with the two-click meter: the swing button pressed on the golfer's
// waist and held, let go the moment the fill reaches the power guide's mark, pressed again the
// moment it comes down into the middle of the sweet spot. A person clicks at a moment, not in a
// frame: each click is stamped with the time of the input clock at which the meter puts it on
// its mark (the meter's forecast from where the last frame left it), once that moment is within
// about three frames' time (the frames' own pace), so the same swing is played at any frame rate.
// Only a frame far longer than the three before it can pass the mark unclicked; the player then
// clicks at once, late, as a person would. On the game's own clock (not a scripted run's fixed
// steps) the meter places a click where the screen showed the fill at the click's moment, as a
// person clicks on what he sees: there the player clicks, stamped with the moment he acts, on
// the shown frame nearest the mark, now when the next frame would show the fill farther from it
// (a power click only on a fill shown past the power zone's bottom, which the meter asks).
class Player {
public:
    explicit Player(Zorvik2GameApplication& app) : m_xApp(app) {}

    void Click(int x, int y, bool down)
    {
        Platform::SendSyntheticMouseMotion(x, y, 0, 0);
        Platform::SendSyntheticMouseButton(0, down, x, y);
    }

    // One frame of a human's turn at address, before the frame runs; true when the power click
    // is made (the top of the swing).
    bool Swing(const VZ_Golfer& golfer)
    {
        auto* hud = dynamic_cast<VZ_HUD*>(m_xApp.GetHUD());
        if (hud == nullptr) return false;
        const VZ_ShotMeter& meter = hud->GetMeter();
        const DWORD now = Platform::GetInputTime();
        const DWORD frame = m_dwLastSeen != 0 ? now - m_dwLastSeen : 0;
        m_dwLastSeen = now;
        // About three frames ahead at the frames' own pace, the slowest of late (a slow frame
        // may follow a quick one).
        m_dwReach = std::max<DWORD>({3 * frame, m_dwReach - m_dwReach / 4, 17});
        // A swing whose meter is not drawn (a run that only reads it) places its clicks by
        // their moments, as on fixed steps.
        if (!VZ_GameClock::IsFixedStep() && (m_eStep == Step::Address || meter.IsFollowingScreen()))
            return SwingOnScreen(golfer, *hud, frame);
        bool top = false;
        switch (m_eStep) {
        case Step::Address: {
            if (!WaistOnScreen(golfer, &m_iX, &m_iY)) return false;
            if (++m_iSettle < 30) return false;  // a moment to look
            Platform::SendSyntheticMouseMotion(m_iX, m_iY, 0, 0);
            Button(true);
            m_eStep = Step::Backswing;
            break;
        }
        case Step::Backswing: {
            if (meter.GetState() != VZ_ShotMeter::kBackswing) break;
            const int mark = PowerMark(meter);
            // A fill already past the mark (a frame far slower than those before it) is let go
            // at once, late.
            const float at = meter.ForecastClickTime(mark);
            if (at < 0.0f) m_fPowerClick = -1.0f;
            else if (!Due(*hud, at, now, &m_fPowerClick)) break;
            Button(false);
            m_eStep = Step::Downswing;
            top = true;
            [[fallthrough]];  // the sweet spot may come within the same frames
        }
        case Step::Downswing: {
            const int sweet = VZ_ShotMeter::kPowerBottom - meter.GetSweetSpotWidth() / 2;
            // Before the swing has read the power click, from the power click's time; after a
            // late one, once the swing has read it.
            if (m_fPowerClick < 0.0f && meter.GetState() == VZ_ShotMeter::kBackswing) break;
            const float at = meter.GetState() == VZ_ShotMeter::kBackswing
                                 ? meter.ForecastClickTime(sweet, m_fPowerClick)
                             : meter.GetState() == VZ_ShotMeter::kDownswing ? meter.ForecastClickTime(sweet)
                                                                            : -1.0f;
            if (!Due(*hud, at, now, nullptr)) break;
            Button(true);
            m_eStep = Step::LetGo;
            break;
        }
        case Step::LetGo:
            // A moment after the press was made.
            if (static_cast<int>(now - m_dwPressed) <= 0) break;
            Button(false);
            m_eStep = Step::Done;
            break;
        case Step::Done:
            break;
        }
        return top;
    }

    // The swings' power from now on, 0 to 1; below 0 the meter's guide.
    void SetPower(float power) { m_fPower = power; }

    void Reset()
    {
        if (m_bHeld) Button(false);
        m_eStep = Step::Address;
        m_iSettle = 0;
    }

private:
    enum class Step { Address, Backswing, Downswing, LetGo, Done };

    // The power guide's mark on the band (or the power asked for), as the meter draws it.
    int PowerMark(const VZ_ShotMeter& meter) const
    {
        const float x = m_fPower >= 0.0f ? m_fPower : meter.GetGuidePower();
        return VZ_ShotMeter::kPowerTop + static_cast<int>(205.0f * (1.0f - x));
    }

    // Swing for a meter that follows the screen: the frame shown now was drawn at the swing's
    // last update, about a frame ago; the next shows it at about now.
    bool SwingOnScreen(const VZ_Golfer& golfer, VZ_HUD& hud, DWORD frame)
    {
        const VZ_ShotMeter& meter = hud.GetMeter();
        const float moment = hud.VGetInput().VNow();
        const float shown = moment - static_cast<float>(frame) / 1000.0f;
        // The fill reaches the mark (seconds of the swing input's clock; negative: never) nearer
        // the shown frame's moment than the next one's.
        const auto nearest = [&](float at) { return at < 0.0f || at - shown <= moment - at; };
        switch (m_eStep) {
        case Step::Address:
            if (!WaistOnScreen(golfer, &m_iX, &m_iY) || ++m_iSettle < 30) return false;  // a moment to look
            Platform::SendSyntheticMouseMotion(m_iX, m_iY, 0, 0);
            Button(true);
            m_eStep = Step::Backswing;
            return false;
        case Step::Backswing:
            if (meter.GetState() != VZ_ShotMeter::kBackswing ||
                meter.GetCurrentPosition() > VZ_ShotMeter::kPowerBottom ||
                !nearest(meter.ForecastClickTime(PowerMark(meter))))
                return false;
            Button(false);
            m_eStep = Step::Downswing;
            return true;
        case Step::Downswing: {
            // Once the swing has read the power click.
            const int sweet = VZ_ShotMeter::kPowerBottom - meter.GetSweetSpotWidth() / 2;
            if (meter.GetState() != VZ_ShotMeter::kDownswing || !nearest(meter.ForecastClickTime(sweet))) return false;
            Button(true);
            m_eStep = Step::LetGo;
            return false;
        }
        case Step::LetGo:
            Button(false);
            m_eStep = Step::Done;
            return false;
        case Step::Done:
            return false;
        }
        return false;
    }

    // Whether the moment (seconds of the swing input's clock; negative: none) is close enough to
    // click at: then the next click is timed at it. The forecast starts where the swing has
    // read its input to, so a moment already passed on the input clock is still ahead of the
    // swing, which reads the click at its own time. The moment as the swing reads the click's
    // stamp goes to clickAt.
    bool Due(VZ_HUD& hud, float moment, DWORD now, float* clickAt)
    {
        if (moment < 0.0f) return false;
        const DWORD start = now - static_cast<DWORD>(std::lround(hud.VGetInput().VNow() * 1000.0f));
        // Whole milliseconds of the input clock, not before the moment.
        const auto offset = static_cast<DWORD>(std::ceil(moment * 1000.0f - 0.001f));
        const DWORD made = start + offset;
        if (static_cast<int>(made - now) > static_cast<int>(m_dwReach)) return false;
        if (clickAt != nullptr) *clickAt = static_cast<float>(offset) / 1000.0f;
        m_dwPressed = made;
        Platform::SetNextSyntheticEventTime(made);
        return true;
    }

    void Button(bool down)
    {
        const INT binding = GetGameOptions().m_xKeyBindings.m_aiKeys[kActionStartSwing];
        if ((binding & 0xFF) == VZ_KeyBindings::kMouseButtonMark)
            Platform::SendSyntheticMouseButton((binding >> 16) - 1, down, m_iX, m_iY);
        else Platform::SendSyntheticKey(static_cast<BYTE>(binding), down);
        m_bHeld = down;
    }

    Zorvik2GameApplication& m_xApp;
    Step m_eStep = Step::Address;
    bool m_bHeld = false;
    int m_iSettle = 0;
    int m_iX = 0, m_iY = 0;
    float m_fPower = -1.0f;
    float m_fPowerClick = -1.0f;  // the power click's moment on the swing input's clock
    DWORD m_dwLastSeen = 0;       // the input clock when the player last looked
    DWORD m_dwReach = 17;         // how far ahead a click is made (milliseconds)
    DWORD m_dwPressed = 0;        // when the last timed click was made
};

// A human of the custom rounds ("Player 1", "Player 2", ...), with the swing type (0 the two-click meter, 2 the
// horizontal mouse), saved in the folder's players.
inline bool SavePlayer(const std::string& folder, const char16_t* name, int swingType)
{
    VZ_PlayerProfile player;
    Platform::WideCopy(player.Personal.Name, 16, name);
    player.Personal.SwingType = swingType;
    std::filesystem::create_directories(std::filesystem::path(folder) / "Sys" / "Players");
    const std::string path = folder + "/Sys/Players/" + Platform::ToUtf8(name) + ".PLR";
    Platform::WideCopy(player.FilePath, MAX_PATH, Platform::ToUtf16(path).c_str());
    return player.Save();
}

inline bool SavePlayerOne(const std::string& folder, int swingType)
{
    return SavePlayer(folder, u"Player 1", swingType);
}

}  // namespace VZR::AppTest
