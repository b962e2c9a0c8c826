// The scripted person at the screen, shared by the scripted runs: a queue of steps run from
// the frames' message pump (so they reach the modal questions too), the clicks through the
// fly-bys to a human's address, the round's dialogs answered, and the editor's steps (the swing
// itself is in VZ_ScriptedSwingSupport.h, which the benchmarks share). Everything acts only
// through input events at the platform boundary.
#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/VZ_ScriptedSwingSupport.h"
#include "app/VZ_CustomPlaySetting.h"
#include "app/Zorvik2GameApplication.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_KeyBindings.h"
#include "gameplay/VZ_UI_DropOrRehitDlg.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "menus/VZ_MainMenuItemList.h"
#include "menus/VZ_NewMainMenuDlg.h"
#include "menus/Zorvik2GameStateMainMenu.h"
#include "play/camera/VZ_Camera.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_UI_HudLeaderboardDlg.h"
#include "play/hud/VZ_UI_HudScoresDlg.h"
#include "platform/framework/VZFramework.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformInput.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "render/VZ_AnimationController.h"
#include "render/VZ_Rendering.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "platform/VZPlatformText.h"
#include "platform/framework/VZFramework.h"
#include <filesystem>
#include "ui/widgets/VZ_UI_Dialog.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"

namespace VZR::AppTest {

// A place on the screen to click.
struct ScreenSpot {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// Where a list draws its first row.
inline ScreenSpot FirstRow(const VZ_UI_ListBox& list)
{
    return {list.x, list.y + list.MarginY(), list.w, list.GetRowCount() != 0 ? list.GetRow(0)->VGetHeight() : 0.0f};
}

// The person: a queue of steps, each run once a frame from the pump until it says it is done.
// Clicks press and release over an item's middle as it stands when the click begins.
class Person {
public:
    using Step = std::function<bool()>;

    void Then(std::string what, Step step) { m_xSteps.push_back({std::move(what), std::move(step)}); }
    void Wait(int frames)
    {
        auto left = std::make_shared<int>(frames);
        Then("wait", [left] { return --*left <= 0; });
    }
    void WaitFor(std::string what, std::function<bool()> shown)
    {
        // A moment after it shows, as a person takes in a new screen.
        auto seen = std::make_shared<int>(0);
        Then(std::move(what), [shown = std::move(shown), seen] { return shown() && ++*seen > 10; });
    }
    // get gives what to click (an interface item or a main-menu row), null while not shown;
    // button 0 the left, 1 the right.
    template <class Get> void Click(const std::string& what, Get get, int clicks = 1, int button = 0)
    {
        auto at = std::make_shared<std::pair<int, int>>();
        Then(what, [get, at] {
            const auto* target = get();
            if (target == nullptr || !Shown(*target)) return false;
            *at = {static_cast<int>(target->x + target->w / 2.0f), static_cast<int>(target->y + target->h / 2.0f)};
            Platform::SendSyntheticMouseMotion(at->first, at->second, 0, 0);
            return true;
        });
        Wait(2);
        for (int i = 0; i < clicks; ++i) {
            Then(what, [at, button] {
                Platform::SendSyntheticMouseButton(button, true, at->first, at->second);
                return true;
            });
            Wait(1);
            Then(what, [at, button] {
                Platform::SendSyntheticMouseButton(button, false, at->first, at->second);
                return true;
            });
            Wait(clicks > 1 ? 1 : 2);
        }
        Wait(2);
    }
    void Type(const char* text)
    {
        Then("type", [text] {
            Platform::SendSyntheticText(text);
            return true;
        });
        Wait(2);
    }

    // One frame's input (the application's scripted input). A progress screen's frames are not
    // the person's: how many come follows the machine's speed and the scripted clock stands in
    // them, so a step counted or a click sent in them would fall at another moment of the game
    // on each machine.
    void Act()
    {
        if (GetUIManager().IsInProgressFrame()) return;
        ++m_iFrames;
        ++m_iActed;
        if (!m_xSteps.empty() && m_xSteps.front().second()) {
            m_xDone << m_iActed << ' ' << m_xSteps.front().first << '\n';
            m_xSteps.pop_front();
            m_iFrames = 0;
        }
    }
    // Each step done so far with the frame it was done in, a line each: two runs of one script
    // that went the same way read the same.
    std::string Log() const { return m_xDone.str(); }
    bool Done() const { return m_xSteps.empty(); }
    // The step the person waits on, for a failure's message.
    std::string Waiting() const
    {
        return m_xSteps.empty() ? "nothing" : m_xSteps.front().first + " (" + std::to_string(m_iFrames) + " frames)";
    }

private:
    static bool Shown(const VZ_UI_Item& item) { return item.IsVisible(); }
    static bool Shown(const VZ_MainMenuRow&) { return true; }
    static bool Shown(const ScreenSpot&) { return true; }

    std::deque<std::pair<std::string, Step>> m_xSteps;
    int m_iFrames = 0;
    int m_iActed = 0;  // the frames acted in
    std::ostringstream m_xDone;
};

// The game's log opened in the folder's own LOGFILES, as the program keeps it: never the
// content's folder, which a linked tree shares with every other run at the same time.
inline void OpenOwnLog(const WCHAR* title, const std::string& folder)
{
    const std::filesystem::path logs = std::filesystem::path(folder) / "LOGFILES";
    std::error_code ignored;
    if (std::filesystem::is_symlink(logs, ignored)) std::filesystem::remove(logs, ignored);
    std::filesystem::create_directories(logs, ignored);
    OpenLogFile(title, Platform::ToUtf16(folder).c_str());
}

// The game started in the folder as a scripted run from the seed, with the custom round the
// setting describes (as VZ_CUSTOM_PLAY reads it); started tells whether it did (when not, the
// application is already stopped).
inline std::unique_ptr<Zorvik2GameApplication> StartScriptedRound(const std::string& folder, const char* customPlay,
                                                                  uint32_t seed, bool& started)
{
    bool read = false;
    std::unique_ptr<Zorvik2GameApplication> app = StartApplication(folder, started, [&](Zorvik2GameApplication& a) {
        VZ_CustomPlaySetting setting;
        std::string error;
        read = ReadCustomPlaySetting(customPlay, &setting, &error);
        a.SetCustomPlay(setting);
        a.SetScriptedRun(seed);
    });
    started = started && read;
    if (!started) StopApplication(app);
    return app;
}

// The main menu's row for that command, once the menu shows, settled, with the row shown.
inline const VZ_MainMenuRow* MainMenuRow(Zorvik2GameApplication& game, int command)
{
    Zorvik2GameStateMachine& machine = game.GetStateMachine();
    VZ_NewMainMenuDlg* menu = g_xMainMenuState.GetDialog();
    if (machine.GetTopState() != &g_xMainMenuState || machine.IsFading() || menu == nullptr) return nullptr;
    const VZ_MainMenuRow* row = menu->GetPageList().FindCommand(command);
    return row != nullptr && menu->GetPageList().IsRowShown(*row) ? row : nullptr;
}

// From the main menu: the row that opens a page (Play, Communicate), then the row of that
// command on the page.
inline void OpenFromPage(Person& person, Zorvik2GameApplication*& game, const char* page, int pageCommand,
                         const char* what, int command)
{
    person.WaitFor("the main menu", [&game, pageCommand] { return MainMenuRow(*game, pageCommand) != nullptr; });
    person.Wait(40);  // the rows grow in
    person.Click(page, [&game, pageCommand] { return MainMenuRow(*game, pageCommand); });
    person.Wait(40);
    person.Click(what, [&game, command] { return MainMenuRow(*game, command); });
}

inline void OpenFromPlayPage(Person& person, Zorvik2GameApplication*& game, const char* what, int command)
{
    OpenFromPage(person, game, "Play", VZ_NewMainMenuDlg::kOpenPlay, what, command);
}

// A frame for eyes: the next frame is drawn (the runs skip most), then saved from the front
// buffer into the frames folder (unless keep is false: a run that repeats another keeps none).
inline void Look(Person& person, Zorvik2GameApplication*& game, bool& drawNext, const char* frame, bool keep = true)
{
    person.Then(frame, [&drawNext] { return drawNext = true; });
    person.Wait(1);
    person.Then(frame, [&game, &drawNext, frame, keep] {
        drawNext = false;
        return !keep || SaveFrontBuffer(*game, frame);
    });
}

// The file requester on top of the modal stack, if that is what shows.
inline const VZ_UI_FileRequester* FileRequester()
{
    const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
    return modal.empty() ? nullptr : dynamic_cast<const VZ_UI_FileRequester*>(modal.front());
}

// The dialog's button that reads this text, null when none does.
inline const VZ_UI_Button* ButtonReading(const VZ_UI_Item& dialog, const WCHAR* text)
{
    for (size_t n = 0; n < dialog.GetChildCount(); ++n) {
        const auto* button = dynamic_cast<const VZ_UI_Button*>(dialog.GetChild(n));
        if (button != nullptr && text != nullptr && button->GetText() != nullptr &&
            std::u16string(button->GetText()) == text)
            return button;
    }
    return nullptr;
}

// The dialogs a round runs modally (their loop runs whole frames inside the game's frame),
// answered from the end of each drawn frame as a person answers them: each is looked at for a
// moment, then Drop at a penalty, OK on the leaderboard, Next through the cards until each
// golfer's was shown then OK, OK on any other box. The callbacks read each as it is answered
// (a card only the first time its golfer shows). Installed over the frame hook while it lives.
class RoundDialogs {
public:
    static constexpr int kScorecardNextText = 1001132;  // the scorecard's "Next"
    static constexpr int kMulliganText = 1000555;       // the penalty's "Mulligan"

    RoundDialogs() : m_pfnPrevious(VZ_Rendering::GetGrabFrameHook())
    {
        Current() = this;
        VZ_Rendering::SetGrabFrameHook(&Answer);
    }
    ~RoundDialogs()
    {
        VZ_Rendering::SetGrabFrameHook(m_pfnPrevious);
        Current() = nullptr;
    }
    RoundDialogs(const RoundDialogs&) = delete;
    RoundDialogs& operator=(const RoundDialogs&) = delete;

    size_t golfers = 0;
    std::vector<std::string> shownCards;  // the golfers the cards showed, in turn
    std::function<void(const VZ_UI_HudLeaderboardDlg&)> onBoard;
    std::function<void(const VZ_UI_HudScoresDlg&)> onCard;
    std::function<void(const VZ_UI_DlgOkCancel&)> onBox;
    std::function<int()> penalty;  // the answer at a penalty (the dialog's result word), Drop without it

private:
    static RoundDialogs*& Current()
    {
        static RoundDialogs* current = nullptr;
        return current;
    }
    static void Answer()
    {
        RoundDialogs& a = *Current();
        if (a.m_pfnPrevious) a.m_pfnPrevious();
        const std::vector<VZ_UI_Item*>& modal = GetUIManager().GetModalStack();
        VZ_UI_Item* top = modal.empty() ? nullptr : modal.front();
        if (top != a.m_pxSeen) {
            a.m_pxSeen = top;
            a.m_iSettle = 0;
            return;
        }
        if (top == nullptr || ++a.m_iSettle < 10) return;
        a.m_iSettle = 0;
        if (auto* drop = dynamic_cast<VZ_UI_DropOrRehitDlg*>(top)) {
            const int answer = a.penalty ? a.penalty() : VZ_UI_DropOrRehitDlg::kDrop;
            ClickButton(answer == VZ_UI_DropOrRehitDlg::kRehit      ? drop->GetOkButton()
                        : answer == VZ_UI_DropOrRehitDlg::kMulligan ? ButtonReading(*drop, GetUIString(kMulliganText))
                                                                    : drop->GetCancelButton());
        } else if (auto* board = dynamic_cast<VZ_UI_HudLeaderboardDlg*>(top)) {
            if (a.onBoard) a.onBoard(*board);
            ClickButton(board->GetOkButton());
        } else if (auto* card = dynamic_cast<VZ_UI_HudScoresDlg*>(top)) {
            const std::string name = card->GetShownGolfer() ? Platform::ToUtf8(card->GetShownGolfer()->GetName()) : "";
            if (std::find(a.shownCards.begin(), a.shownCards.end(), name) == a.shownCards.end()) {
                a.shownCards.push_back(name);
                if (a.onCard) a.onCard(*card);
            }
            const VZ_UI_Button* next = ButtonReading(*card, GetUIString(kScorecardNextText));
            ClickButton(a.shownCards.size() < a.golfers && next != nullptr ? next : card->GetOkButton());
        } else if (auto* box = dynamic_cast<VZ_UI_DlgOkCancel*>(top)) {
            if (a.onBox) a.onBox(*box);
            ClickButton(box->GetOkButton());
        }
    }

    VZ_FrameHook m_pfnPrevious = nullptr;
    const VZ_UI_Item* m_pxSeen = nullptr;
    int m_iSettle = 0;
};

// Clicks in the middle of the screen through the fly-bys, overheads and the looks at the ball
// at rest until a human golfer stands at address.
inline void ClickThroughToAddress(Person& person, Zorvik2GameApplication*& game)
{
    auto clicks = std::make_shared<int>(0);
    person.Then("the first address", [&game, clicks] {
        if (HumanAtAddress(*game)) return true;
        Zorvik2GameModeController& round = game->GetRoundController();
        const RoundPhase phase = round.IsBegun() ? round.GetPhase() : RoundPhase::Count;
        if (phase == RoundPhase::CourseFlyBy || phase == RoundPhase::HoleFlyBy ||
            phase == RoundPhase::ShowCourseOverhead || phase == RoundPhase::EstablishBallPos ||
            phase == RoundPhase::Reaction) {
            const D3DSURFACE_DESC& screen = VZ_Rendering::GetBackBufferDesc();
            const int x = static_cast<int>(screen.Width / 2), y = static_cast<int>(screen.Height / 2);
            const int tick = (*clicks)++ % 20;
            if (tick == 0) Platform::SendSyntheticMouseMotion(x, y, 0, 0);
            if (tick == 10) Platform::SendSyntheticMouseButton(0, true, x, y);
            if (tick == 11) Platform::SendSyntheticMouseButton(0, false, x, y);
        }
        return false;
    });
}

// The family of clips a figure at address may play for a club: its address loops and idles.
inline bool AtAddressWith(int clubId, int animation)
{
    switch (clubId == VZ_Golfer::kClubPutter ? 2 : (clubId >= 5 && clubId <= 18 ? 1 : 0)) {
    case 2:
        return animation == GOLFER_ANIM_PUTTER_ADDRESS_LOOP || animation == GOLFER_ANIM_PUTTER_LOOK_UP ||
               animation == GOLFER_ANIM_PUTTER_LINE_UP;
    case 1:
        return animation == GOLFER_ANIM_IRON_ADDRESS_LOOP || animation == GOLFER_ANIM_BUNKER_ADDRESS_LOOP ||
               animation == GOLFER_ANIM_IRON_WAGGLE || animation == GOLFER_ANIM_IRON_PRACTICE ||
               animation == GOLFER_ANIM_BUNKER_LOOK_UP;
    default:
        return animation == GOLFER_ANIM_DRIVER_ADDRESS_LOOP || animation == GOLFER_ANIM_DRIVER_WAGGLE ||
               animation == GOLFER_ANIM_DRIVER_PRACTICE || animation == GOLFER_ANIM_DRIVER_DISTRACTION;
    }
}

// What is wrong with the figure's pose at address once the step-in's fade is over (half a
// second): empty when it stands in the address loop, or an idle, of the club in his hands.
inline std::string AddressPoseFault(const VZ_Golfer& golfer)
{
    VZ_Character* figure = VZ_Character::Of(golfer);
    if (figure == nullptr) return "no figure";
    const VZ_AnimationController& controller = figure->GetController();
    const int club = golfer.GetSelectedClubType();
    const int animation = figure->GetCurrentAnimation();
    std::ostringstream fault;
    if (!AtAddressWith(club, animation)) fault << " clip " << animation << " with club " << club << ";";
    const VZ_Character::Club drawn = club == VZ_Golfer::kClubPutter
                                         ? VZ_Character::kPutter
                                         : (club >= 5 && club <= 18 ? VZ_Character::kIron : VZ_Character::kDriver);
    if (figure->GetClub() != drawn) fault << " club model " << figure->GetClub() << " drawn for club " << club << ";";
    if (controller.HasPrevious() && controller.GetWeight() > 0.0f)
        fault << " still fading from a clip, weight " << controller.GetWeight() << ";";
    if (controller.fSpeed != 1.0f) fault << " speed " << controller.fSpeed << ";";
    if (controller.Current().bPaused) fault << " paused;";
    if (figure->IsFrozenAtImpact()) fault << " frozen at impact;";
    if (figure->IsHidden()) fault << " hidden;";
    return fault.str();
}

// ---- The editing runs ------------------------------------------------------------------------

// Starts the game in the folder as a scripted run and runs it until the person is done: the
// person acts in every frame, modal dialogs' too, and most frames are not drawn (drawNext asks
// for the next one; one in drawEvery is drawn besides, none with 0). Past the frame budget the run says where the
// person waited and ends, since a step never done inside a modal dialog would never end that dialog's loop. False when
// the game did not start.
inline bool RunEditing(std::unique_ptr<Zorvik2GameApplication>& app, Zorvik2GameApplication*& game, Person& person,
                       bool& drawNext, int& frames, const std::string& folder, uint32_t seed, int maxFrames,
                       int drawEvery)
{
    bool started = false;
    // The input runs inside the game for as long as it does: it holds the caller's objects.
    Zorvik2GameApplication** shown = &game;
    Person* who = &person;
    bool* draw = &drawNext;
    int* count = &frames;
    app = StartApplication(folder, started, [=](Zorvik2GameApplication& a) {
        *shown = &a;
        a.SetScriptedRun(seed);
        a.SetScriptedInput([=] {
            Zorvik2GameApplication& g = **shown;
            if (GetUIManager().IsInProgressFrame()) return;
            if (++*count == maxFrames && g.GetFramework() != nullptr) {
                VZ_UI_Item* top = GetUIManager().GetTopDialog();
                auto* dialog = dynamic_cast<VZ_UI_Dialog*>(top);
                ADD_FAILURE() << "still waiting on " << who->Waiting()
                              << ", on top: " << (top ? typeid(*top).name() : "nothing")
                              << (dialog && dialog->GetTitle() ? " " + Platform::ToUtf8(dialog->GetTitle())
                                                               : std::string());
                g.GetFramework()->Shutdown(0);
            }
            who->Act();
            if (!*draw && (drawEvery == 0 || *count % drawEvery != 0)) g.SkipNextRender();
        });
    });
    if (!started) return false;
    for (int frame = 0; frame < maxFrames && !person.Done(); ++frame) app->RunFrame();
    return true;
}

// From the main menu's Create page into the editor on a new course, in the Surface mode.
inline void OpenEditorOnNewCourse(Person& person, Zorvik2GameApplication*& game)
{
    OpenFromPage(person, game, "Create", VZ_NewMainMenuDlg::kOpenCreate, "Create Course",
                 VZ_NewMainMenuDlg::kCreateCourse);
    person.WaitFor("the editor", [&game] {
        return game->GetStateMachine().GetTopState() == &game->GetCreateState() &&
               !game->GetStateMachine().IsFading() && game->GetCreateState().m_iMode == EDITOR_MODE_SURFACE;
    });
}

// The list's row that reads the text, or (prefix) begins with it, letter case ignored.
inline bool RowSpot(const VZ_UI_ListBox& list, const std::u16string& text, ScreenSpot& spot, bool prefix = false)
{
    for (size_t i = 0; i < list.GetRowCount(); ++i) {
        const VZ_UI_ListBoxElement* row = list.GetRow(i);
        const std::u16string shown = row->GetText();
        const std::u16string compared = prefix ? shown.substr(0, text.size()) : shown;
        if (Platform::WideCompareNoCase(compared.c_str(), text.c_str()) != 0) continue;
        const float h = row->VGetHeight();
        spot = {list.x, list.y + list.MarginY() + static_cast<float>(i) * h, list.w * 0.6f, h};
        return true;
    }
    return false;
}

// Where the ground point shows on the screen now.
inline bool GroundOnScreen(const VZ_Vector3& at, ScreenSpot& spot)
{
    VZ_Vector3 screen{};
    if (!VZ_Camera::GetCurrent()->WorldToScreen(at, &screen)) return false;
    spot = {screen.x, screen.y, 0.0f, 0.0f};
    return true;
}

// The forward key held (with Shift while far) until the camera stands within reach of the ground
// point; let go in the frame it does.
inline void FlyTowards(Person& person, const char* what, const VZ_Vector3& at, float distance)
{
    person.Then(what, [at, distance] {
        const float now = (VZ_Camera::GetCurrent()->GetPosition() - at).Length();
        Platform::SendSyntheticKey(Platform::DIK_LSHIFT, now > 3.0f * distance);
        Platform::SendSyntheticKey(Platform::DIK_UP, now > distance);
        return now <= distance;
    });
    person.Wait(4);
}

// The dialog on top of the interface, if it is one of those.
template <class T> T* TopDialog()
{
    return dynamic_cast<T*>(GetUIManager().GetTopDialog());
}

// A key pressed or let go, then two frames.
inline void Key(Person& person, const char* what, BYTE key, bool down)
{
    person.Then(what, [key, down] { return Platform::SendSyntheticKey(key, down), true; });
    person.Wait(2);
}
inline void Tap(Person& person, const char* what, BYTE key)
{
    Key(person, what, key, true);
    Key(person, what, key, false);
}

// ---- The editor's own steps ------------------------------------------------------------------

inline const VZ_UI_MenuItem* Visible(const VZ_UI_MenuItem* item)
{
    return item && item->IsVisible() ? item : nullptr;
}

// A menu bar row of the editor, then the row of the command in its menu.
inline void MenuCommand(Person& person, Zorvik2GameApplication*& game, const char* what, int menu, int command)
{
    Zorvik2GameApplication** shown = &game;
    person.Click(what, [shown, menu] { return Visible((*shown)->GetCreateState().FindRow(menu)); });
    person.Click(what, [shown, command] { return Visible((*shown)->GetCreateState().FindRow(command)); });
}

// The right button on the ground point, then the popup's row of that command (in the submenu of
// that row first when one is given).
inline void PopupCommand(Person& person, const char* what, VZ_Vector3 at, int command, int submenu)
{
    auto spot = std::make_shared<ScreenSpot>();
    person.Click(
        what, [spot, at]() -> const ScreenSpot* { return GroundOnScreen(at, *spot) ? spot.get() : nullptr; }, 1, 1);
    for (int row : {submenu, command}) {
        if (row == 0) continue;
        person.Click(std::string(what) + ": the popup's row", [row]() -> const VZ_UI_MenuItem* {
            VZ_UI_Menu* popup = GetUIManager().GetPopup();
            return popup != nullptr ? Visible(popup->FindItem(row)) : nullptr;
        });
    }
}

// Space held while the mouse follows the ground points, then let go.
inline void Stroke(Person& person, const char* what, const std::vector<VZ_Vector3>& points)
{
    auto next = std::make_shared<size_t>(0);
    person.Then(what, [points, next] {
        ScreenSpot spot;
        if (!GroundOnScreen(points[*next], spot)) return false;
        Platform::SendSyntheticMouseMotion(static_cast<int>(spot.x), static_cast<int>(spot.y), 0, 0);
        if (*next == 0) Platform::SendSyntheticKey(Platform::DIK_SPACE, true);
        return ++*next == points.size();
    });
    Key(person, what, Platform::DIK_SPACE, false);
}

// OK of the OK-and-Cancel dialog on top.
inline void ClickOk(Person& person, const char* what)
{
    person.Click(what, []() -> const VZ_UI_Item* {
        auto* dialog = TopDialog<VZ_UI_DlgOkCancel>();
        return dialog ? dialog->GetOkButton() : nullptr;
    });
}

// The program started over the folder for a scripted run: the person acts in every frame (modal
// dialogs' too), most frames are not drawn, and after maxFrames the run ends with the step
// waited on as a failure. False when start-up failed.
struct ScriptedRun {
    bool Run(const std::string& folder, uint32_t seed, int maxFrames, int drawEvery)
    {
        return RunEditing(app, game, person, drawNext, frames, folder, seed, maxFrames, drawEvery);
    }
    void Look(const char* frame) { AppTest::Look(person, game, drawNext, frame); }

    std::unique_ptr<Zorvik2GameApplication> app;
    Zorvik2GameApplication* game = nullptr;
    Person person;
    bool drawNext = false;
    int frames = 0;
};

// Runs a tool with its arguments (each quoted), its standard output in out; its exit code.
inline int RunTool(const std::string& command, std::string& out)
{
    out.clear();
    FILE* pipe = ::popen(("VZ_HEADLESS=1 " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace VZR::AppTest
