/*
 * Drives the three fly-by dialogs with synthetic input and checks what they do to a path and the
 * line it runs along. The fixture builds one plan, one line and one path for each test, and the
 * dialogs edit those objects directly. A test pushes a dialog onto the UI manager, runs frames of
 * mouse and key input, takes it off with Remove and compares the path, the line, the camera or a
 * frame counter. The dialogs are locals, so Remove has to come before their scope ends, or the
 * manager would be left with a pointer to a dead object.
 */
#include "courseeditor/holes/VZ_UI_FlyByDialogs.h"

#include <gtest/gtest.h>

#include "course/VZ_Course2.h"
#include "course/VZ_FlyByPath.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/holes/VZ_PlanDialogTestSupport.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "play/camera/VZCameraStateFlyBy.h"
#include "play/camera/VZ_GolfCam.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "ui/widgets/VZ_UI_Menu.h"
#include "ui/widgets/VZ_UI_MenuItem.h"

namespace VZR {
namespace {
using namespace Platform;

// The dialogs over a plan seen from straight above, driven by synthetic mouse and keys.
class FlyByDialogsTest : public EditorTest::PlanDialogFixture {
protected:
    // Lays an open line of three points along x from -40 to 40 at z = 0 and height 4, and a path
    // on it that looks at (0, 0, 30). The numbers in the tests rest on this: a correct camera has
    // z near 0, and the target lies 30 units to the side.
    void SetUp() override
    {
        SetUpPlan(0.0f);
        // A skip or fatal failure inside SetUpPlan returns only from that function, so it has to
        // be asked for here before the course is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        const VZ_Vector3 a[3] = {{-40, 4, 0}, {0, 4, 0}, {40, 4, 0}};
        VZ_HybridParams xParams;
        xParams.m_iClosed = 0;
        m_pxLine = new VZ_Hybrid(m_xCourse.GetRegistry(), a, 3, xParams);
        m_pxLine->m_iRole = LINE_ROLE_RAISED_POINTS;
        m_xCourse.AddEntity(m_pxLine);
        m_pxPath = VZ_FlyByPath::Create(m_xCourse.m_xFlyBys, m_pxLine);
        m_pxPath->m_iLookAtMode = 2;
        m_pxPath->m_vLookAt = {0, 0, 30};
    }
    // Takes a world point and clicks where the plan shows it, so tests can be written in course
    // coordinates. The tests use button 1 to open the popup and button 0 to aim or drag.
    void Click(int iButton, const VZ_Vector3& p) const
    {
        const auto [x, y] = Screen(p);
        m_xUser.Click(iButton, x, y);
    }
    // The popup's one visible row clicked; its id.
    int ClickPopupRow(const VZ_UI_Menu& xPopup) const
    {
        // The loop runs over all rows instead of stopping at the first visible one, so a second
        // visible row is reported as a failure. With no visible row nothing is clicked and 0 comes
        // back.
        const VZ_UI_MenuItem* pxShown = nullptr;
        for (const VZ_UI_MenuItem* pxRow : xPopup.GetRows())
            if (pxRow->IsVisible()) {
                EXPECT_EQ(pxShown, nullptr) << "one row only";
                pxShown = pxRow;
            }
        if (!pxShown) return 0;
        // The id is read before the click because choosing a row closes the popup, after which the
        // row may be gone.
        const int iId = pxShown->id;
        m_xUser.Click(0, static_cast<int>(pxShown->x + pxShown->w * 0.5f),
                      static_cast<int>(pxShown->y + pxShown->h * 0.5f));
        return iId;
    }

    VZ_Hybrid* m_pxLine = nullptr;
    VZ_FlyByPath* m_pxPath = nullptr;
};

// A camera added on the line by its popup, dragged along the line, aimed with Ctrl and a click,
// deleted again; Escape ends the dialog and the line gets its own lock state back.
TEST_F(FlyByDialogsTest, CameraKeysAreAddedSlidAimedAndDeleted)
{
    // The first pass starts with an unlocked line and goes through the whole edit; the second
    // starts with a locked one and only opens and closes the dialog. Together they show that
    // closing puts back the earlier state instead of simply unlocking.
    for (bool bLockedBefore : {false, true}) {
        if (bLockedBefore) m_pxLine->AddFlags(VZ_ENTITY_LOCKED);
        {
            VZ_UI_EditFlyByCamOriDlg xDialog(*m_pxPath, *m_pxLine, nullptr);
            GetUIManager().Push(&xDialog);
            EXPECT_TRUE(m_pxLine->IsLocked());
            if (!bLockedBefore) {
                Click(1, {-20, 0, 0});
                ASSERT_NE(xDialog.GetPopup(), nullptr);
                EXPECT_EQ(ClickPopupRow(*xDialog.GetPopup()), VZ_UI_EditFlyByCamOriDlg::kAddCamera);
                EXPECT_EQ(xDialog.GetPopup(), nullptr);
                ASSERT_EQ(m_pxPath->m_xKeys.size(), 1u);
                // A key stores a place on the line as fTime, not a point, so FlyByKeyPoint turns
                // it back into a position before x is compared.
                EXPECT_NEAR(FlyByKeyPoint(*m_pxLine, m_pxPath->m_xKeys[0].fTime).x, -20.0f, 1.0f) << "where clicked";
                EXPECT_EQ(m_pxPath->m_xKeys[0].vPosition, m_pxPath->m_vLookAt)
                    << "the first camera looks at the target";

                // Dragged across the plan, the camera stays on its line.
                Drag(FlyByKeyPoint(*m_pxLine, m_pxPath->m_xKeys[0].fTime), {20, 0, 9});
                EXPECT_EQ(xDialog.GetEditedKey(), 0);
                const VZ_Vector3 vSlid = FlyByKeyPoint(*m_pxLine, m_pxPath->m_xKeys[0].fTime);
                // The drag ends at (20, 0, 9), nine units beside the line. The camera takes over x
                // = 20 but its z stays at 0, since only its place along the line can change.
                EXPECT_NEAR(vSlid.x, 20.0f, 1.0f);
                EXPECT_NEAR(vSlid.z, 0.0f, 0.01f);

                // Ctrl is held down around the click, which makes it set the key's look-at point
                // instead of picking a camera. The extra frame after the release lets the key-up
                // be handled before the next click.
                SendSyntheticKey(DIK_LCONTROL, true);
                Click(0, {10, 0, 30});
                SendSyntheticKey(DIK_LCONTROL, false);
                m_xUser.fnFrame();
                EXPECT_NEAR(m_pxPath->m_xKeys[0].vPosition.x, 10.0f, 0.6f);
                EXPECT_NEAR(m_pxPath->m_xKeys[0].vPosition.z, 30.0f, 0.6f);

                // The point is worked out again because the camera now stands near x = 20. A popup
                // opened on a camera offers the delete row, where one opened on the bare line
                // offered the add row.
                Click(1, FlyByKeyPoint(*m_pxLine, m_pxPath->m_xKeys[0].fTime));
                ASSERT_NE(xDialog.GetPopup(), nullptr);
                EXPECT_EQ(ClickPopupRow(*xDialog.GetPopup()), VZ_UI_EditFlyByCamOriDlg::kDelete);
                EXPECT_TRUE(m_pxPath->m_xKeys.empty());
            }
            m_xUser.Tap(DIK_ESCAPE);
            EXPECT_EQ(GetUIManager().GetTopDialog(), nullptr) << "Escape's release ends the dialog";
            GetUIManager().Remove(&xDialog);
        }
        // Compared after the inner block, when the dialog has been both removed and destroyed.
        EXPECT_EQ(m_pxLine->IsLocked(), bLockedBefore);
    }
}

// The fixed target is dragged by its marker over the plan and stored when Escape is let go.
TEST_F(FlyByDialogsTest, TheFixedTargetIsDraggedAndStoredOnEscape)
{
    m_pxPath->m_iLookAtMode = 1;
    VZ_UI_EditFlyByCamOriStaticTargetDlg xDialog(*m_pxPath);
    GetUIManager().Push(&xDialog);
    Drag({0, 0, 30}, {10, 0, 40});
    // The marker has already been moved here, yet the path still holds the old point: the drag
    // lives in the dialog until it ends.
    EXPECT_EQ(m_pxPath->m_vLookAt, VZ_Vector3(0, 0, 30)) << "stored only when the dialog ends";
    m_xUser.Tap(DIK_ESCAPE);
    GetUIManager().Remove(&xDialog);
    EXPECT_NEAR(m_pxPath->m_vLookAt.x, 10.0f, 0.6f);
    EXPECT_NEAR(m_pxPath->m_vLookAt.z, 40.0f, 0.6f);
    // The height is compared exactly because a drag over the plan changes x and z only.
    EXPECT_EQ(m_pxPath->m_vLookAt.y, 0.0f);
}

// A slow frame takes the press and the moves after it together: the camera under the press, or
// the fixed target's marker, is still taken and follows the cursor from there.
TEST_F(FlyByDialogsTest, APressAndTheMovesAfterItInOneFrameStillTakeTheCameraOrTheTarget)
{
    // Queues the press and the motion with no frame between them, so the next fnFrame meets both
    // at once. A dialog that looked for the camera under the latest cursor position would miss it,
    // as the cursor is by then at b.
    const auto PressAndDrag = [this](const VZ_Vector3& a, const VZ_Vector3& b) {
        const auto [x0, y0] = Screen(a);
        const auto [x1, y1] = Screen(b);
        m_xUser.Move(x0, y0);
        SendSyntheticMouseButton(0, true, x0, y0);
        SendSyntheticMouseMotion(x1, y1, x1 - x0, y1 - y0);
        m_xUser.fnFrame();
        m_xUser.fnFrame();
        m_xUser.Button(0, false, x1, y1);
    };
    {
        VZ_UI_EditFlyByCamOriDlg xDialog(*m_pxPath, *m_pxLine, nullptr);
        GetUIManager().Push(&xDialog);
        Click(1, {-20, 0, 0});
        if (xDialog.GetPopup()) ClickPopupRow(*xDialog.GetPopup());
        // A plain condition with ADD_FAILURE lets the test go on to Escape and Remove when no
        // camera was added; an ASSERT would return with the dialog still on the manager.
        if (m_pxPath->m_xKeys.size() == 1u) {
            PressAndDrag(FlyByKeyPoint(*m_pxLine, m_pxPath->m_xKeys[0].fTime), {20, 0, 9});
            EXPECT_EQ(xDialog.GetEditedKey(), 0) << "the camera under the press";
            EXPECT_NEAR(FlyByKeyPoint(*m_pxLine, m_pxPath->m_xKeys[0].fTime).x, 20.0f, 1.0f);
        } else {
            ADD_FAILURE() << "one camera added by the popup";
        }
        m_xUser.Tap(DIK_ESCAPE);
        GetUIManager().Remove(&xDialog);
    }
    m_pxPath->m_iLookAtMode = 1;
    VZ_UI_EditFlyByCamOriStaticTargetDlg xDialog(*m_pxPath);
    GetUIManager().Push(&xDialog);
    PressAndDrag({0, 0, 30}, {10, 0, 40});
    m_xUser.Tap(DIK_ESCAPE);
    GetUIManager().Remove(&xDialog);
    EXPECT_NEAR(m_pxPath->m_vLookAt.x, 10.0f, 0.6f) << "the target under the press";
    EXPECT_NEAR(m_pxPath->m_vLookAt.z, 40.0f, 0.6f);
}

// The preview flies the camera along the path's line and gives back the camera as it was.
TEST_F(FlyByDialogsTest, ThePreviewFliesTheLineAndRestoresTheCamera)
{
    const VZ_Vector3 vBefore = m_pxCamera->GetPosition();
    const float fPitch = m_pxCamera->m_fPitch;
    {
        VZ_UI_PreviewFlyByDlg xDialog(*m_pxPath);
        GetUIManager().Push(&xDialog);
        // The fly-by state is on top of the camera's stack as soon as the dialog is pushed, before
        // any frame has run.
        EXPECT_EQ(m_pxCamera->GetStateMachine().GetTopState(), &VZCameraStateFlyBy::Instance());
        for (int i = 0; i < 3; ++i) m_xUser.fnFrame();
        const VZ_Vector3 p = m_pxCamera->GetPosition();
        VZ_Vector3 vNearest;
        float fDistance = 1e30f;
        // Measures how far the camera is from the line by its nearest point; the two null
        // arguments are outputs the test has no use for.
        m_pxLine->NearestPointOnCurve(p, &vNearest, &fDistance, nullptr, nullptr);
        EXPECT_LT((vNearest - p).Length(), 1.0f) << "the camera rides on the line";
        m_xUser.Tap(DIK_ESCAPE);
        GetUIManager().Remove(&xDialog);
    }
    // With the dialog gone the state stack is empty again, and position and pitch must match
    // exactly, not just nearly.
    EXPECT_EQ(m_pxCamera->GetStateMachine().GetTopState(), nullptr);
    EXPECT_EQ(m_pxCamera->GetPosition(), vBefore);
    EXPECT_EQ(m_pxCamera->m_fPitch, fPitch);
}
// The trees behind each panel step with every frame, from the camera; not while the keys'
// popup holds the input.
TEST_F(FlyByDialogsTest, TheTreesBehindThePanelsMoveOnExceptUnderThePopup)
{
    // The engine is never handed to the dialogs, yet their frames have to reach it, so it is made
    // before the first one is pushed.
    Zorvik2SpeedTreeEngine xEngine;
    // Runs that many frames and returns how far the engine's counter moved, so a result equal to
    // iFrames means one step per frame.
    auto Steps = [&](int iFrames) {
        const int iBefore = xEngine.m_iFrameCounter;
        for (int i = 0; i < iFrames; ++i) m_xUser.fnFrame();
        return xEngine.m_iFrameCounter - iBefore;
    };
    {
        VZ_UI_PreviewFlyByDlg xPreview(*m_pxPath);
        GetUIManager().Push(&xPreview);
        EXPECT_EQ(Steps(3), 3);
        GetUIManager().Remove(&xPreview);
    }
    {
        m_pxPath->m_iLookAtMode = 1;
        VZ_UI_EditFlyByCamOriStaticTargetDlg xTarget(*m_pxPath);
        GetUIManager().Push(&xTarget);
        EXPECT_EQ(Steps(2), 2);
        GetUIManager().Remove(&xTarget);
    }
    VZ_UI_EditFlyByCamOriDlg xKeys(*m_pxPath, *m_pxLine, nullptr);
    GetUIManager().Push(&xKeys);
    EXPECT_EQ(Steps(2), 2);
    Click(1, {-20, 0, 0});
    ASSERT_NE(xKeys.GetPopup(), nullptr);
    // The same dialog stepped the trees twice in two frames just before; with its popup open, two
    // frames give no step.
    EXPECT_EQ(Steps(2), 0);
    GetUIManager().Remove(&xKeys);
}

}  // namespace
}  // namespace VZR
