#include "courseeditor/dialogs/VZ_UI_MovingEntityPathDlgs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "features/VZ_Arrows3D.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "courseeditor/holes/VZ_PlanDialogTestSupport.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "foundation/VZ_EntityRegistry.h"
#include "platform/input/VZPlatformSyntheticInput.h"

namespace VZR {
namespace {
using namespace Platform;

// The path tools over a plan seen from straight above, inside a 120 m square boundary, driven
// by synthetic mouse and keys.
class MovingPathDialogsTest : public EditorTest::PlanDialogFixture {
protected:
    void SetUp() override
    {
        SetUpPlan(0.1f);
        if (IsSkipped() || HasFatalFailure()) return;
        // The handles' size follows the camera's distance, as in the editor's frame.
        LineServices().m_vCameraPosition = m_pxCamera->GetPosition();
        const VZ_Vector3 b[4] = {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}};
        VZ_HybridParams xBoundary;
        xBoundary.m_iClosed = 1;
        auto* pxBoundary = new VZ_Hybrid(m_xCourse.GetRegistry(), b, 4, xBoundary);
        pxBoundary->m_iRole = LINE_ROLE_COURSE_BOUNDARY;
        m_xCourse.AddEntity(pxBoundary);
        m_pxModel = new VZ_Obj3D(nullptr, VZ_Vector3(0, 0, 0), nullptr, u"SIGN.VZO");
        m_pxMoving = new VZ_MovingEntity(m_xCourse.GetRegistry(), m_pxModel, VZ_Vector3(0, 0, 0));
        m_xContext.m_pxCourse = &m_xCourse;
        m_xContext.m_pxEditorRegistry = &m_xEditorRegistry;
        m_xState.SetContext(m_xContext);
    }
    void TearDown() override
    {
        LineServices().m_vCameraPosition = VZ_Vector3(0, 0, 0);
        m_xEditorRegistry.DeleteAll();
        PlanDialogFixture::TearDown();
    }
    void MoveTo(const VZ_Vector3& p) const
    {
        const auto [x, y] = Screen(p);
        m_xUser.Move(x, y);
    }
    // Space held while the mouse runs through the points, then let go.
    void Stroke(const std::vector<VZ_Vector3>& xPoints) const
    {
        MoveTo(xPoints.front());
        SendSyntheticKey(DIK_SPACE, true);
        for (const VZ_Vector3& p : xPoints) MoveTo(p);
        SendSyntheticKey(DIK_SPACE, false);
        m_xUser.fnFrame();
    }
    void SetSquarePath() const
    {
        const VZ_Vector3 a[4] = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
        VZ_HybridParams xParams;
        xParams.m_iClosed = 1;
        xParams.m_iCanMove = 1;
        m_pxMoving->SetPath(new VZ_Hybrid(nullptr, a, 4, xParams));
    }
    static std::vector<VZ_Vector3> Points(const VZ_Hybrid& xLine)
    {
        std::vector<VZ_Vector3> x;
        for (const VZ_LineControlPt* c = xLine.GetFirstControlPoint(); c && x.size() < xLine.GetControlPointCount();
             c = c->m_pxNext)
            x.push_back(c->GetPosition());
        return x;
    }

    VZ_EntityRegistry m_xEditorRegistry{0};
    VZ_EditorContext m_xContext;
    VZ_CreateStateSurfaceHeight m_xState;
    VZ_Obj3D* m_pxModel = nullptr;
    VZ_MovingEntity* m_pxMoving = nullptr;
};

std::vector<VZ_Vector3> Circle(float fRadius, bool bClockwise)
{
    std::vector<VZ_Vector3> x;
    // Short of the start: a stroke crossing itself loses the loop.
    for (int i = 0; i < 16; ++i) {
        const float a = (bClockwise ? -1.0f : 1.0f) * 6.2831853f * static_cast<float>(i) / 16.0f;
        x.push_back({fRadius * std::cos(a), 0.0f, fRadius * std::sin(a)});
    }
    return x;
}

// A stroke drawn either way round becomes a closed path of one orientation; the dialog ends.
// Points past the boundary are not kept.
TEST_F(MovingPathDialogsTest, AStrokeEitherWayRoundBecomesAPathOfOneOrientation)
{
    int aiWinding[2] = {0, 0};
    for (int iWay = 0; iWay < 2; ++iWay) {
        VZ_UI_MovingEntityCreatePathDlg xDialog(*m_pxMoving, m_xContext);
        GetUIManager().Push(&xDialog);
        std::vector<VZ_Vector3> xPoints = Circle(40.0f, iWay == 1);
        xPoints.insert(xPoints.begin() + 4, VZ_Vector3(90, 0, 90));  // outside: dropped
        Stroke(xPoints);
        EXPECT_EQ(GetUIManager().GetTopDialog(), nullptr) << "letting go of Space ends it";
        EXPECT_TRUE(xDialog.ok);
        EXPECT_EQ(xDialog.GetStroke(), nullptr);
        GetUIManager().Remove(&xDialog);
        const VZ_Hybrid* pxPath = m_pxMoving->GetPath();
        ASSERT_NE(pxPath, nullptr);
        EXPECT_EQ(pxPath->m_iClosed, 1);
        EXPECT_EQ(pxPath->m_iRole, LINE_ROLE_MOVING_PATH);
        EXPECT_GE(pxPath->GetControlPointCount(), 3u);
        for (const VZ_Vector3& p : Points(*pxPath)) EXPECT_LT(p.Length(), 45.0f) << "no point past the boundary";
        EXPECT_NEAR(m_pxMoving->GetPathLength(), 2.0f * 3.14159f * 40.0f, 40.0f);
        aiWinding[iWay] = pxPath->GetWinding();
    }
    EXPECT_NE(aiWinding[0], 2);
    EXPECT_EQ(aiWinding[0], aiWinding[1]);
}

// A tap of Space drops its one-point stroke and the dialog stays; Escape keeps the old path.
TEST_F(MovingPathDialogsTest, ATapIsDroppedAndEscapeKeepsTheOldPath)
{
    SetSquarePath();
    const VZ_Hybrid* pxOld = m_pxMoving->GetPath();
    VZ_UI_MovingEntityCreatePathDlg xDialog(*m_pxMoving, m_xContext);
    GetUIManager().Push(&xDialog);
    MoveTo({5, 0, 5});
    m_xUser.Tap(DIK_SPACE);
    EXPECT_EQ(GetUIManager().GetTopDialog(), &xDialog) << "the dialog stays for another try";
    EXPECT_EQ(xDialog.GetStroke(), nullptr);
    // A stroke under way when Escape comes goes with the dialog.
    SendSyntheticKey(DIK_SPACE, true);
    MoveTo({10, 0, 5});
    MoveTo({20, 0, 5});
    EXPECT_NE(xDialog.GetStroke(), nullptr);
    m_xUser.Tap(DIK_ESCAPE);
    SendSyntheticKey(DIK_SPACE, false);
    EXPECT_EQ(GetUIManager().GetTopDialog(), nullptr);
    EXPECT_FALSE(xDialog.ok);
    GetUIManager().Remove(&xDialog);
    EXPECT_EQ(m_pxMoving->GetPath(), pxOld);
}

// A control point dragged alone gets the gizmo; with Ctrl a second joins the group (one gizmo
// at a time) and a drag moves both by one delta; Escape keeps the moves and the path's length
// is recomputed.
TEST_F(MovingPathDialogsTest, ControlPointsAreDraggedAloneAndAsAGroup)
{
    SetSquarePath();
    VZ_Hybrid* pxPath = m_pxMoving->GetPath();
    const float fLengthBefore = m_pxMoving->GetPathLength();
    {
        VZ_UI_MovingEntityEditPathDlg xDialog(*m_pxMoving, m_xState);
        GetUIManager().Push(&xDialog);
        Drag({20, 0, 20}, {30, 0, 25});
        std::vector<VZ_Vector3> xNow = Points(*pxPath);
        EXPECT_NEAR(xNow[2].x, 30.0f, 0.6f);
        EXPECT_NEAR(xNow[2].z, 25.0f, 0.6f);
        EXPECT_NEAR(xNow[1].x, 20.0f, 0.01f) << "only the grabbed point";
        ASSERT_NE(xDialog.GetGizmo(), nullptr);
        VZ_Entity* pxCorner = xDialog.GetGizmo()->GetTarget();
        EXPECT_EQ(pxCorner->GetPosition(), xNow[2]) << "the gizmo sits on the dragged point";
        EXPECT_EQ(xDialog.GetGrabbed(), nullptr) << "let go";

        SendSyntheticKey(DIK_LCONTROL, true);
        const auto [x, y] = Screen({-20, 0, -20});
        m_xUser.Click(0, x, y);
        SendSyntheticKey(DIK_LCONTROL, false);
        m_xUser.fnFrame();
        EXPECT_EQ(m_xState.GetGroupCount(), 2);
        ASSERT_NE(xDialog.GetGizmo(), nullptr);
        EXPECT_NE(xDialog.GetGizmo()->GetTarget(), pxCorner) << "one gizmo, on the new point";

        // The point without the gizmo carries the whole group.
        Drag(xNow[2], {25, 0, 15});
        const VZ_Vector3 d = Points(*pxPath)[2] - xNow[2];
        EXPECT_NEAR(d.x, -5.0f, 0.6f);
        EXPECT_NEAR(d.z, -10.0f, 0.6f);
        const VZ_Vector3 e = Points(*pxPath)[0] - VZ_Vector3(-20, 0, -20);
        EXPECT_NEAR(e.x, d.x, 0.01f) << "the group moved by the same delta";
        EXPECT_NEAR(e.z, d.z, 0.01f);

        m_xUser.Tap(DIK_ESCAPE);
        EXPECT_EQ(GetUIManager().GetTopDialog(), nullptr);
        GetUIManager().Remove(&xDialog);
    }
    EXPECT_NEAR(Points(*pxPath)[0].z, -30.0f, 0.6f) << "Escape keeps the moves";
    EXPECT_EQ(m_xState.GetGroupCount(), 0);
    EXPECT_NE(m_pxMoving->GetPathLength(), fLengthBefore);
    EXPECT_FLOAT_EQ(m_pxMoving->GetPathLength(), pxPath->GetLength());
}

// A press and release that fall between two frames count: the first such click takes the point
// under the mouse (with the gizmo), which then follows the mouse; the second lets it go.
TEST_F(MovingPathDialogsTest, AClickWithinOneFrameTakesAndLetsGoOfAPoint)
{
    SetSquarePath();
    VZ_Hybrid* pxPath = m_pxMoving->GetPath();
    VZ_UI_MovingEntityEditPathDlg xDialog(*m_pxMoving, m_xState);
    GetUIManager().Push(&xDialog);
    const auto QuickClick = [this](const VZ_Vector3& p) {
        MoveTo(p);
        const auto [x, y] = Screen(p);
        SendSyntheticMouseButton(0, true, x, y);
        SendSyntheticMouseButton(0, false, x, y);
        m_xUser.fnFrame();
    };
    QuickClick({20, 0, 20});
    ASSERT_NE(xDialog.GetGrabbed(), nullptr) << "the click took the corner";
    ASSERT_NE(xDialog.GetGizmo(), nullptr);
    EXPECT_EQ(xDialog.GetGizmo()->GetTarget(), xDialog.GetGrabbed());
    EXPECT_EQ(m_xState.GetGroupCount(), 1);
    MoveTo({26, 0, 22});
    QuickClick({26, 0, 22});
    EXPECT_EQ(xDialog.GetGrabbed(), nullptr) << "the second click let it go";
    const VZ_Vector3 c = Points(*pxPath)[2];
    EXPECT_NEAR(c.x, 26.0f, 0.6f);
    EXPECT_NEAR(c.z, 22.0f, 0.6f);
    MoveTo({0, 0, 0});
    EXPECT_NEAR(Points(*pxPath)[2].x, 26.0f, 0.6f) << "let go, it stays";
    m_xUser.Tap(DIK_ESCAPE);
    GetUIManager().Remove(&xDialog);
}

// A slow frame takes the press on a corner and the moves after it together: the corner under
// the press is taken (with the gizmo) and follows the cursor from there.
TEST_F(MovingPathDialogsTest, APressAndTheMovesAfterItInOneFrameStillTakeThePoint)
{
    SetSquarePath();
    VZ_Hybrid* pxPath = m_pxMoving->GetPath();
    VZ_UI_MovingEntityEditPathDlg xDialog(*m_pxMoving, m_xState);
    GetUIManager().Push(&xDialog);
    // Off the interface also when an assertion ends the test early.
    struct Pushed {
        VZ_UI_MovingEntityEditPathDlg* p;
        ~Pushed() { GetUIManager().Remove(p); }
    } xPushed{&xDialog};
    MoveTo({20, 0, 20});
    const auto [x0, y0] = Screen({20, 0, 20});
    const auto [x1, y1] = Screen({30, 0, 25});
    SendSyntheticMouseButton(0, true, x0, y0);
    SendSyntheticMouseMotion(x1, y1, x1 - x0, y1 - y0);
    m_xUser.fnFrame();
    ASSERT_NE(xDialog.GetGrabbed(), nullptr) << "the corner under the press";
    ASSERT_NE(xDialog.GetGizmo(), nullptr);
    EXPECT_EQ(xDialog.GetGizmo()->GetTarget(), xDialog.GetGrabbed());
    m_xUser.fnFrame();
    m_xUser.Button(0, false, x1, y1);
    const VZ_Vector3 c = Points(*pxPath)[2];
    EXPECT_NEAR(c.x, 30.0f, 0.6f);
    EXPECT_NEAR(c.z, 25.0f, 0.6f);
    EXPECT_EQ(xDialog.GetGrabbed(), nullptr);
    m_xUser.Tap(DIK_ESCAPE);
}

// The preview moves the object every frame; after Escape it stands at the path's start.
TEST_F(MovingPathDialogsTest, ThePreviewRunsAndEndsAtThePathsStart)
{
    SetSquarePath();
    m_pxMoving->m_fSpeed = 10.0f;
    const VZ_Vector3 vStart = m_pxMoving->GetPath()->PointAtDistance(0.0f);
    {
        VZ_UI_PreviewMovingObjDlg xDialog(*m_pxMoving);
        GetUIManager().Push(&xDialog);
        EXPECT_TRUE(m_pxMoving->IsMoving());
        EXPECT_EQ(m_pxMoving->GetType(), VZ_ENTITY_TYPE_PLACED) << "its type stays";
        VZ_Vector3 vLast = m_pxModel->GetPosition();
        for (int i = 0; i < 3; ++i) {
            m_xUser.fnFrame();
            EXPECT_GT((m_pxModel->GetPosition() - vLast).Length(), 0.5f) << "frame " << i;
            vLast = m_pxModel->GetPosition();
        }
        m_xUser.Tap(DIK_ESCAPE);
        EXPECT_EQ(GetUIManager().GetTopDialog(), nullptr);
        GetUIManager().Remove(&xDialog);
    }
    EXPECT_FALSE(m_pxMoving->IsMoving());
    EXPECT_LT((m_pxModel->GetPosition() - vStart).Length(), 0.01f);
}
}  // namespace
}  // namespace VZR
