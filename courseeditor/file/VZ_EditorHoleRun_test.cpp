// The hole rows of the Surface popup driven through the real modal dialogs by synthetic mouse
// input only: a pin added on a new hole 1 made with "Create Hole", the area under the click
// given to hole 1 as its green through the chooser's tick and OK.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "course/VZ_Course2.h"
#include "courseeditor/file/VZ_EditorCourseCommands.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/file/VZ_EditorDialogAsk.h"
#include "courseeditor/holes/VZ_HoleTestSupport.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "courseeditor/shell/VZ_GameStateCreate.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZ_GolfCam.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace Platform;

// The hooks below are plain function pointers without a context argument, so they reach the
// fixture's services through this global. It is set in SetUp and cleared in TearDown.
VZ_EditorCourseServices* g_pxServices = nullptr;

int ObjectCommand(int iCommand, VZ_Entity* pxEntity, int iPicked, const VZ_Vector3* pvPoint)
{
    VZ_EditorDialogAsk xAsk;
    return EditorCourseCommands::OnObjectCommand(iCommand, pxEntity, iPicked ? pvPoint : nullptr, *g_pxServices, xAsk);
}
// Remembers where the popup was opened. Without a ground point only the flag is cleared;
// vPopupPoint keeps its old value and counts only while bPopupPicked is true.
void PopupOpened(const VZ_Vector3* pvGround)
{
    g_pxServices->bPopupPicked = pvGround != nullptr;
    if (pvGround) g_pxServices->vPopupPoint = *pvGround;
}
void BuildPopup(VZ_UI_Menu* pxPopup, void (*pfnCallback)(int, void*), void* pData)
{
    EditorCourseCommands::AddPopupRows(*pxPopup, pfnCallback, pData);
}
void ShowPopup(VZ_UI_Menu* pxPopup, VZ_Entity* pxEntity)
{
    EditorCourseCommands::ShowPopupRows(*pxPopup, pxEntity, *g_pxServices);
}

// Shared by the ordinary frames and the modal loop, so clicks take the same path in both. The
// mouse hold is cleared before VUpdate so that one from an earlier frame does not carry over.
void InputFrame()
{
    UpdateInputIdleTimers();
    OnMouseMove(GetMouse().GetX(), GetMouse().GetY());
    GetMouse().SetInterfaceHoldsMouse(false);
    GetUIManager().VUpdate();
}

// Inside a modal loop: one scripted step per frame; out of steps, the loop ends.
class StepHost : public IVZ_UI_Host {
public:
    void VPumpMessages() override
    {
        // The step leaves the queue before it runs, so it cannot run twice if it leads to another
        // pump.
        if (m_xSteps.empty()) return;
        auto fn = std::move(m_xSteps.front());
        m_xSteps.pop_front();
        fn();
    }
    void VRunInputUpdate() override { InputFrame(); }
    // Counts only the calls made with an empty queue and ends the loop on the fifth. Those spare
    // frames let a dialog react to the last release, and a dialog that stays open cannot hang the
    // test.
    bool VIsEnding() override { return m_xSteps.empty() && ++m_iIdle > 4; }
    // A click on the top modal dialog's child n (kOk: its OK button): move, press, release, each
    // a frame.
    static constexpr size_t kOk = size_t(-1);
    // Queues three steps and returns; nothing is clicked yet. The dialog usually does not exist at
    // this point, so each step looks up the top dialog and the item's centre when it runs. kOk
    // needs a VZ_UI_DlgOkCancel on top at that moment.
    void ClickChild(size_t n)
    {
        m_iIdle = 0;
        auto Centre = [n](int& x, int& y) {
            VZ_UI_Item* pxTop = GetUIManager().GetModalStack().front();
            const VZ_UI_Item* pxItem =
                n == kOk ? static_cast<VZ_UI_Item*>(dynamic_cast<VZ_UI_DlgOkCancel*>(pxTop)->GetOkButton())
                         : pxTop->GetChild(n);
            x = int(pxItem->x + pxItem->w * 0.5f);
            y = int(pxItem->y + pxItem->h * 0.5f);
        };
        m_xSteps.push_back([Centre] {
            int x, y;
            Centre(x, y);
            SendSyntheticMouseMotion(x, y, 0, 0);
        });
        m_xSteps.push_back([Centre] {
            int x, y;
            Centre(x, y);
            SendSyntheticMouseButton(0, true, x, y);
        });
        m_xSteps.push_back([Centre] {
            int x, y;
            Centre(x, y);
            SendSyntheticMouseButton(0, false, x, y);
        });
    }
    bool Done() const { return m_xSteps.empty(); }

private:
    std::deque<std::function<void()>> m_xSteps;
    int m_iIdle = 0;
};

class EditorHoleRunTest : public HoleTest::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // TearDown makes the same test, so it undoes only what was set up here.
        if (real == nullptr) return;
        SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        CreateEntityDestroyCallbacks();
        VZ_Course2::SetEditingAllowed(true);
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 100, 0));
        // A quarter turn down from 100 above the origin: the camera looks straight at the ground,
        // and a click at (512, 384) meets it near x = 0, z = 0.
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
        m_xServices.pxCourse = &m_xCourse;
        g_pxServices = &m_xServices;
        VZ_EditorContext x;
        x.m_pxCourse = &m_xCourse;
        x.m_pxEditorRegistry = &m_xEditorRegistry;
        x.m_pxCamera = m_pxCamera.get();
        // The context and the hooks go in before the editor becomes the pending state, so they are
        // in place when Frame updates the machine.
        m_xEditor.SetContext(x);
        VZ_EditorHooks xHooks;
        xHooks.pfnOnObjectCommand = &ObjectCommand;
        xHooks.pfnPopupOpened = &PopupOpened;
        xHooks.pfnBuildSurfacePopup = &BuildPopup;
        xHooks.pfnShowSurfacePopupItems = &ShowPopup;
        m_xEditor.SetHooks(xHooks);
        m_xMachine.SetPendingState(&m_xEditor);
        Frame();
        SetUIHost(&m_xHost);
    }
    // The state is left first, while the course, registry and camera its context points to still
    // exist. The destroy callbacks and the input go after the objects, and the global after the
    // last hook could run.
    void TearDown() override
    {
        if (real != nullptr) {
            SetUIHost(nullptr);
            m_xMachine.ExitTopState();
            m_xStack.ClearAll();
            m_xCourse.Reset();
            m_xEditorRegistry.DeleteAll();
            m_pxCamera.reset();
            FreeEntityDestroyCallbacks();
            ShutdownInput();
            g_pxServices = nullptr;
        }
        DialogFixture::TearDown();
    }
    void Frame()
    {
        // Input comes first so that the state's update sees this frame's mouse.
        InputFrame();
        m_xMachine.Update(0.02f);
    }
    // A right-click at (x, y), then a click on the popup's row of that command.
    void PopupCommand(int x, int y, int iCommand)
    {
        // The dialogs' clicks must be queued before this is called, because the command runs its
        // modal dialogs inside the last click. A failed ASSERT leaves only this helper, not the
        // test.
        const EditorTest::SyntheticUser xUser{[this] { Frame(); }};
        xUser.Click(1, x, y);
        VZ_UI_Menu* pxPopup = GetUIManager().GetPopup();
        ASSERT_NE(pxPopup, nullptr);
        VZ_UI_MenuItem* pxRow = pxPopup->FindItem(iCommand);
        ASSERT_TRUE(pxRow && pxRow->IsVisible()) << iCommand;
        xUser.Click(0, int(pxRow->x + pxRow->w * 0.5f), int(pxRow->y + pxRow->h * 0.5f));
    }

    VZ_UndoStack m_xStack;
    VZ_EntityRegistry m_xEditorRegistry{0};
    VZ_Course2 m_xCourse;
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_GameStateCreate m_xEditor;
    BaseGameStateMachine m_xMachine;
    VZ_EditorCourseServices m_xServices;
    StepHost m_xHost;
};

TEST_F(EditorHoleRunTest, APinOnANewHoleAndTheAreaAsItsGreenThroughTheDialogs)
{
    EditorTest::AddArea(m_xCourse, -500, -500, 500, 500);  // the boundary
    // A square of 40 by 40 around the origin, so the click at the centre falls inside it as well
    // as inside the boundary.
    VZ_Line* pxGreen = EditorTest::AddArea(m_xCourse, -20, -20, 20, 20);
    // "Add Pin": the chooser's "Create Hole", then "1" in the number dialog.
    m_xHost.ClickChild(31);
    // The two clicks make six steps in one queue. The first three close the chooser's part, and
    // the next three find the number dialog on top.
    m_xHost.ClickChild(0);
    PopupCommand(512, 384, EditorCourseCommands::AddPin);
    // Steps are played only when the host pumps messages, so an empty queue shows that a modal
    // loop ran and took them all.
    EXPECT_TRUE(m_xHost.Done());
    VZ_Hole* pxHole = m_xCourse.FindHole(1);
    ASSERT_NE(pxHole, nullptr);
    ASSERT_EQ(pxHole->m_xPins.size(), 1u);
    EXPECT_NEAR(pxHole->m_xPins[0].vPosition.x, 0.0f, 0.5f);
    EXPECT_NEAR(pxHole->m_xPins[0].vPosition.z, 0.0f, 0.5f);
    // "Assign Green To Hole" on the area beside the pin: tick hole 1, then OK.
    m_xHost.ClickChild(1);
    m_xHost.ClickChild(StepHost::kOk);
    // 88 pixels right of the centre: clear of the pin, yet still on the green, which the last
    // check confirms by comparing with the area added above.
    PopupCommand(600, 384, EditorCourseCommands::AssignGreen);
    EXPECT_TRUE(m_xHost.Done());
    EXPECT_EQ(pxHole->m_pxGreen, pxGreen);
}
}  // namespace
}  // namespace VZR
