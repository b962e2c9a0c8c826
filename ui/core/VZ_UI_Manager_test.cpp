// The UI manager: draw layers and the tint, input routing, nested modal loops, the modal
// depth, and the cursor's capture round trip.
#include "ui/core/VZ_UI_Manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Item.h"
#include "ui/core/VZ_UI_SkinHooks.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_Menu.h"

namespace VZR {
namespace {

// An item that records what the manager does with it.
class Probe : public VZ_UI_Item {
public:
    // One answer serves both VUpdate and VHandleKeys: 0 leaves the input to the next item, 1
    // claims it.
    explicit Probe(int takes = 0) : takes(takes) {}
    void VDraw(int active, int layer) override
    {
        lastActive = active;
        lastLayer = layer;
    }
    int VUpdate() override
    {
        // Counted before the callback runs, so a callback that tests updates == 2 acts during the
        // second update itself.
        ++updates;
        if (onUpdate) onUpdate();
        return takes;
    }
    int VHandleKeys() override
    {
        ++keys;
        return takes;
    }
    void VTick() override { ++ticks; }

    int takes;
    int lastActive = -1, lastLayer = -1;
    int updates = 0, keys = 0, ticks = 0;
    std::function<void()> onUpdate;
};

// Records where the tint would go and draws nothing.
class BackdropProbe : public VZ_UI_SkinHooks {
public:
    int VDrawUIModalBackdrop(int layer) override
    {
        layers.push_back(layer);
        return 1;
    }
    std::vector<int> layers;
};

class ManagerTest : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        // The numbers below rest on this size: the centre is (512, 384), and a captured move is
        // divided by half the width, 512.
        SetUpUI({1024, 768, false, false});
        GetUIManager().SetTintEnabled(true);
        SetUISkinHooks(&backdrop);
    }
    // Pushed dialogs are the test's; top-level items belong to the manager.
    std::vector<std::unique_ptr<Probe>> dialogs;
    BackdropProbe backdrop;
};

// Each dialog's base layer is 9 below that of the dialog under it, from 58 down to a floor of 13,
// and the tint lies 8 above the top dialog's layer. Three dialogs give 58, 49, 40 and a tint at
// 48, between the top one and the 49 beneath it, lower numbers being nearer the front. With seven,
// the last two share 13, which leaves no gap for a tint, and none is expected.
TEST_F(ManagerTest, DialogLayersAndTintByStackDepth)
{
    const struct {
        size_t count;
        std::vector<int> layers;  // bottom to top
        int tint;                 // -1: none
    } cases[] = {
        {1, {58}, 66},
        {3, {58, 49, 40}, 48},
        {6, {58, 49, 40, 31, 22, 13}, 21},
        {7, {58, 49, 40, 31, 22, 13, 13}, -1},
    };
    for (const auto& c : cases) {
        // The previous case has already taken its probes off the stack; the manager was given
        // plain pointers, so destroying them any earlier would leave it pointing at freed dialogs.
        dialogs.clear();
        backdrop.layers.clear();
        for (size_t i = 0; i < c.count; ++i) {
            dialogs.push_back(std::make_unique<Probe>());
            GetUIManager().Push(dialogs.back().get());
        }
        GetUIManager().Draw();
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(dialogs[i]->lastLayer, c.layers[i]) << c.count << " dialogs, #" << i;
            EXPECT_EQ(dialogs[i]->lastActive, i + 1 == c.count ? 1 : 0) << c.count << " dialogs, #" << i;
        }
        if (c.tint < 0) {
            EXPECT_TRUE(backdrop.layers.empty()) << c.count;
        } else {
            EXPECT_EQ(backdrop.layers, std::vector<int>{c.tint}) << c.count;
        }
        for (auto& d : dialogs) GetUIManager().Remove(d.get());
    }
}

TEST_F(ManagerTest, NoTintUnderAnInvisibleOrNoTintTop)
{
    // The first state lacks kVisible, the second is visible but carries kNoTint; either one has to
    // suppress the tint a single dialog would otherwise get at layer 66.
    for (uint32_t state : {uint32_t{VZ_UI_Item::kEnabled}, uint32_t{VZ_UI_Item::kVisible | VZ_UI_Item::kNoTint}}) {
        Probe top;
        top.state = state;
        backdrop.layers.clear();
        GetUIManager().Push(&top);
        GetUIManager().Draw();
        EXPECT_TRUE(backdrop.layers.empty()) << state;
        GetUIManager().Remove(&top);
    }
}

TEST_F(ManagerTest, InputGoesToTopDialogElsePopupElseFirstTakingItem)
{
    VZ_UI_Manager& manager = GetUIManager();
    auto* first = new Probe(1);
    auto* second = new Probe(1);
    manager.AddItem(first);
    manager.AddItem(second);

    EXPECT_EQ(manager.Update(), 1);
    manager.HandleKeys();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0) << "the item added first takes the click";
    EXPECT_EQ(first->keys, 1);
    EXPECT_EQ(second->keys, 0);

    auto* popup = new VZ_UI_Menu(10.0f, 10.0f, nullptr, VZ_UI_Menu::kPopup);
    manager.AddItem(popup);
    manager.SetPopup(popup);
    EXPECT_EQ(manager.Update(), 1);
    EXPECT_EQ(first->updates, 1) << "only the popup is asked";
    EXPECT_EQ(first->ticks, 2) << "but every item ticks";
    manager.Draw();
    EXPECT_EQ(first->lastActive, 0) << "items under a popup draw inactive";
    // 67 is the plain items' layer, one behind the 66 of a single dialog's tint, so that the tint
    // can cover them.
    EXPECT_EQ(first->lastLayer, 67);
    manager.ClosePopup(popup);
    EXPECT_EQ(manager.GetPopup(), nullptr);

    // Both answer 0, so the 1 that Update returns below comes from the modal rule and not from the
    // dialog.
    Probe below, top;
    manager.Push(&below);
    manager.Push(&top);
    EXPECT_EQ(manager.Update(), 1) << "a modal dialog takes the mouse whatever it answers";
    manager.HandleKeys();
    EXPECT_EQ(top.updates, 1);
    EXPECT_EQ(top.keys, 1);
    EXPECT_EQ(below.updates, 0);
    EXPECT_EQ(first->updates, 1);
    manager.Remove(&top);
    manager.Remove(&below);

    // With both answering 0 the search runs on to second, whose count now reaches 1 for the first
    // time: no earlier update got as far as it.
    first->takes = 0;
    second->takes = 0;
    EXPECT_EQ(manager.Update(), 0) << "nobody took it";
    EXPECT_EQ(second->updates, 1);
}

// Runs the UI manager's update as the application's input step does, once per modal frame.
class FrameHost : public IVZ_UI_Host {
public:
    // Re-entrant: a dialog callback reached through Update may call RunModal, which comes back
    // here for the inner loop's frames. Counting first puts the unfinished outer frame ahead of
    // them.
    void VRunInputUpdate() override
    {
        ++frames;
        GetUIManager().Update();
    }
    void VRunFrame() override { GetUIManager().Draw(); }
    int frames = 0;
};

// Four frames in all. The first reaches outer, whose callback pushes inner and runs a second loop
// inside that frame; the second and third go to inner, which removes itself on its second update;
// the callback then resumes, and the fourth reaches outer again, which closes.
TEST_F(ManagerTest, NestedModalReturnsToItsCallbackInOrder)
{
    FrameHost host;
    SetUIHost(&host);
    VZ_UI_Manager& manager = GetUIManager();
    std::vector<std::string> log;
    Probe outer, inner;
    bool innerOpened = false;
    inner.onUpdate = [&] {
        log.push_back("inner frame");
        if (inner.updates == 2) manager.Remove(&inner);
    };
    outer.onUpdate = [&] {
        if (!innerOpened) {
            innerOpened = true;
            log.push_back("callback opens inner");
            manager.Push(&inner);
            manager.RunModal(&inner);
            // Leaving the inner loop must take off one level only; a plain on/off flag would
            // already read as not modal here.
            log.push_back(manager.IsInModal() ? "back in callback, still modal" : "back in callback, game runs");
            return;
        }
        log.push_back("outer closes");
        manager.Remove(&outer);
    };
    manager.Push(&outer);
    EXPECT_EQ(manager.RunModal(&outer), 0);
    SetUIHost(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"callback opens inner", "inner frame", "inner frame",
                                             "back in callback, still modal", "outer closes"}));
    EXPECT_FALSE(manager.IsInModal());
    EXPECT_EQ(host.frames, 4);
}

// A run limited to a number of frames has nobody to answer a dialog: it is dismissed after that
// many frames instead of holding the run for ever, also one whose caller follows it frame by
// frame. The caller's function runs after each frame that leaves the dialog open, with the game
// held still.
TEST_F(ManagerTest, ADialogOfALimitedRunAnswersItself)
{
    FrameHost host;
    SetUIHost(&host);
    VZ_UI_Manager& manager = GetUIManager();
    Probe dialog;
    dialog.onUpdate = [&] {
        // Only the runs without a frame limit get this far; nothing else would end them.
        if (dialog.updates == 1000) manager.Remove(&dialog);  // the test's own bound
    };
    int followed = 0, followedOutsideModal = 0;
    const std::function<void()> follow = [&] {
        ++followed;
        if (!manager.IsInModal()) ++followedOutsideModal;
    };
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "followed" : "plain");
        dialog.updates = host.frames = followed = 0;
        ::setenv("VZ_MAX_FRAMES", "5", 1);
        manager.Push(&dialog);
        // An empty function means no follower. The variable is unset straight after this run, so
        // the unlimited run below works only if the limit is looked up afresh for each run.
        manager.RunModal(&dialog, following ? follow : std::function<void()>());
        ::unsetenv("VZ_MAX_FRAMES");
        EXPECT_EQ(host.frames, 5);
        // Five and not four: the fifth frame still leaves the dialog open, so the follower gets
        // that call too.
        EXPECT_EQ(followed, following ? 5 : 0);
        EXPECT_EQ(manager.GetTopDialog(), nullptr);
        EXPECT_FALSE(manager.IsInModal());

        // Without a limit it waits for its answer; nothing follows the frame that closed it.
        dialog.updates = host.frames = followed = 0;
        manager.Push(&dialog);
        manager.RunModal(&dialog, following ? follow : std::function<void()>());
        EXPECT_EQ(host.frames, 1000);
        // Frame 1000 removes the dialog, so only the 999 before it are followed.
        EXPECT_EQ(followed, following ? 999 : 0);
    }
    EXPECT_EQ(followedOutsideModal, 0);
    SetUIHost(nullptr);
}

TEST_F(ManagerTest, ClearDeletesTheItemsAndForgetsThePopup)
{
    VZ_UI_Manager& manager = GetUIManager();
    auto* popup = new VZ_UI_Menu(10.0f, 10.0f, nullptr, VZ_UI_Menu::kPopup);
    // Made with new because Clear deletes the items. The dialog below is a local, so a Clear that
    // also deleted the modal stack would free an object it does not own.
    manager.AddItem(new Probe());
    manager.AddItem(popup);
    manager.SetPopup(popup);
    Probe dialog;
    manager.Push(&dialog);
    manager.Clear();
    EXPECT_TRUE(manager.GetItems().empty());
    EXPECT_EQ(manager.GetPopup(), nullptr);
    EXPECT_EQ(manager.GetTopDialog(), &dialog) << "the modal stack is the callers'";
    manager.Remove(&dialog);
}

TEST_F(ManagerTest, RunModalWithoutAFrameLoopReturnsInsteadOfHanging)
{
    Probe dialog;
    GetUIManager().Push(&dialog);
    // This test sets no host, so no frame could run to close the dialog; RunModal has to give up
    // with 0 and leave the modal depth as it found it.
    EXPECT_EQ(GetUIManager().RunModal(&dialog), 0);
    EXPECT_FALSE(GetUIManager().IsInModal());
    GetUIManager().Remove(&dialog);
}

TEST_F(ManagerTest, RunModalWithoutDialogsOrNotOnTopEndsAtOnce)
{
    FrameHost host;
    SetUIHost(&host);
    Probe lone, top;
    EXPECT_EQ(GetUIManager().RunModal(&lone), 0);
    EXPECT_EQ(host.frames, 0);
    GetUIManager().Push(&lone);
    GetUIManager().Push(&top);
    // The input of that one frame goes to top; the loop finds only afterwards that lone is not the
    // top dialog, and stops.
    GetUIManager().RunModal(&lone);
    EXPECT_EQ(host.frames, 1) << "a dialog that is not the top ends after one frame";
    SetUIHost(nullptr);
}

// The window as the cursor module sees it: 1024 x 768, system cursor moves recorded.
class WindowHost : public IVZ_UI_Host {
public:
    void VSetSystemCursorPos(int x, int y) override { moves.emplace_back(x, y); }
    bool VIsWindowActive() override { return active; }
    std::vector<std::pair<int, int>> moves;
    bool active = true;
};

TEST_F(ManagerTest, CursorClampsAndCaptureRoundTrip)
{
    WindowHost host;
    SetUIHost(&host);
    VZ_UI_CursorState& cursor = GetUICursor();
    // Both coordinates lie outside the 1024 x 768 window and clamp to its edges: x -40 to fraction
    // 0, y 900 to fraction 1.
    OnMouseMove(-40, 900);
    EXPECT_EQ(cursor.uiFractionX, 0.0f);
    EXPECT_EQ(cursor.uiFractionY, 1.0f);
    OnMouseMove(100, 200);
    EXPECT_FLOAT_EQ(cursor.uiX, 100.0f);
    EXPECT_FLOAT_EQ(cursor.uiY, 200.0f);

    EnterCapturedMouse();
    EnterCapturedMouse();
    ASSERT_EQ(host.moves.size(), 1u) << "the second entry changes nothing";
    EXPECT_EQ(host.moves.back(), std::make_pair(512, 384));
    // 64 pixels right of the centre over half the width, 512, gives 0.125. Putting the system
    // cursor back to the centre lets the next move be measured from there again.
    OnMouseMove(512 + 64, 384);
    EXPECT_FLOAT_EQ(cursor.scaledDeltaX, 0.125f);
    EXPECT_EQ(host.moves.back(), std::make_pair(512, 384)) << "back to the centre";
    EXPECT_FLOAT_EQ(cursor.uiX, 100.0f) << "the UI cursor stands still";

    LeaveCapturedMouse();
    EXPECT_EQ(cursor.uiCursorMode, 1);
    EXPECT_FLOAT_EQ(cursor.uiX, 100.0f);
    EXPECT_FLOAT_EQ(cursor.uiY, 200.0f);
    EXPECT_EQ(host.moves.back(), std::make_pair(100, 200));
    // 10 pixels past the restored x of 100, hence 10 / 512; measured from the centre it would be
    // -402 / 512.
    OnMouseMove(110, 200);
    EXPECT_FLOAT_EQ(cursor.scaledDeltaX, 10.0f / 512.0f) << "measured from the position saved at the entry";

    host.active = false;
    OnMouseMove(300, 300);
    EXPECT_FLOAT_EQ(cursor.uiX, 110.0f) << "an inactive window moves nothing";
    SetUIHost(nullptr);
}

int CountFire(int, void* data, int argument)
{
    *static_cast<int*>(data) += argument;
    return 1;
}

// The input update hands the interface a left press where it was made: a slow frame that takes
// the press on a button and the moves off it still presses the button, one that takes a press
// off it and the moves onto it does not, and the next frame takes the cursor on. A captured
// mouse still counts every move.
TEST_F(ManagerTest, APressIsHandedToTheInterfaceWhereItWasMade)
{
    UITest::ScopedUIInput input;
    ASSERT_TRUE(input.ok);
    int fired = 0;
    // Covers x 100 to 220 and y 100 to 130, so (150, 110) is on it and (400, 400) is off it.
    GetUIManager().AddItem(new VZ_UI_Button(100.0f, 100.0f, 120.0f, 30.0f, u"Go", &CountFire, 0, &fired, 1));
    VZ_Mouse& mouse = GetMouse();
    VZ_UI_CursorState& cursor = GetUICursor();
    const struct {
        const char* name;
        int x0, y0, x1, y1;
        int fired;
    } cases[] = {{"pressed on it, moved off", 150, 110, 400, 400, 1},
                 {"pressed off it, moved on", 400, 400, 150, 110, 0}};
    for (const auto& c : cases) {
        fired = 0;
        // An update with the button up puts the cursor at the start point and makes the next
        // message a fresh press instead of a held button.
        mouse.OnMouseMessage(false, false, false, 0, c.x0, c.y0);
        UpdateInputIdleTimers();
        mouse.OnMouseMessage(true, false, false, 0, c.x0, c.y0);
        // The press and both moves arrive before a single update, as in a slow frame; the midpoint
        // (275, 255) is off the button in both cases.
        mouse.OnMouseMessage(true, false, false, 0, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
        mouse.OnMouseMessage(true, false, false, 0, c.x1, c.y1);
        UpdateInputIdleTimers();
        EXPECT_EQ(cursor.uiX, static_cast<float>(c.x0)) << c.name;
        UpdateInputIdleTimers();
        EXPECT_EQ(cursor.uiX, static_cast<float>(c.x1)) << c.name << ": the cursor goes on";
        mouse.OnMouseMessage(false, false, false, 0, c.x1, c.y1);
        UpdateInputIdleTimers();
        EXPECT_EQ(fired, c.fired) << c.name;
    }

    EnterCapturedMouse();
    OnMouseMove(512, 384);
    mouse.OnMouseMessage(true, false, false, 0, 512, 384);
    mouse.OnMouseMessage(true, false, false, 0, 512 + 64, 384);
    UpdateInputIdleTimers();
    EXPECT_FLOAT_EQ(cursor.scaledDeltaX, cursor.mouseSensitivity * 64.0f / 512.0f) << "every move of a captured mouse";
    mouse.OnMouseMessage(false, false, false, 0, 512, 384);
    UpdateInputIdleTimers();
    LeaveCapturedMouse();
}

TEST_F(ManagerTest, HardwareCursorMadeOncePerImage)
{
    VZ_UI_CursorState& cursor = GetUICursor();
    const int before = cursor.hardwareCursorsMade;
    static const uint32_t pixels[11 * 18] = {0xFFFFFFFFu};
    MakeHardwareCursor(pixels, 11, 18, 1, 1);
    EXPECT_EQ(cursor.hardwareCursorsMade, before + 1);
    // Marks image 0 as the one already shown, the condition under which SetCursorImage(0) has
    // nothing to make.
    cursor.currentCursor = 0;
    SetCursorImage(0);
    EXPECT_EQ(cursor.hardwareCursorsMade, before + 1) << "the shown image is not made again";
}

}  // namespace
}  // namespace VZR
