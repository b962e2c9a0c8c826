/*
 * Tests the shared editing state against a real course, undo stack and camera, with synthetic
 * mouse and keyboard input. The fixture wires them into one editor context whose pointers lead
 * back to its own members, so a test can change the mode or view flags and the state sees it at
 * once. Presses, drags and strokes are played by aiming with MouseAt and then calling the state's
 * methods directly. Results are read from the group, the selection, the entities' flags and
 * positions, the course's lines and the undo history.
 */
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"

#include <gtest/gtest.h>

#include <memory>

#include "course/VZ_Course2.h"
#include "features/VZ_Arrows3D.h"
#include "features/VZ_Freehand.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_LineControlPt.h"
#include "features/VZ_PlacedEntity.h"
#include "courseeditor/state/VZ_EditorTestSupport.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Input.h"
#include "platform/input/VZPlatformKeyCodes.h"
#include "platform/input/VZPlatformSyntheticInput.h"
#include "foundation/VZ_Mouse.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_RenderTestSupport.h"

namespace VZR {
namespace {
// A placed entity whose ray test is its box.
struct BoxObject : VZ_PlacedEntity {
    // The box is two units wide and two high and stands on v. An object at (10, 0, 0) covers x 9
    // to 11 and z -1 to 1, so a ray straight down at x = 5 misses it.
    BoxObject(VZ_EntityRegistry* pxRegistry, const VZ_Vector3& v, INT iKind) : VZ_PlacedEntity(pxRegistry, v)
    {
        SetKind(iKind);
        VZ_AABB xBox({v.x - 1, v.y, v.z - 1}, {v.x + 1, v.y + 2, v.z + 1});
        SetBounds(xBox);
    }
    // The distance comes from the box test through pfT, so an object's place in the picking order
    // depends on its box alone.
    VZ_Entity* RayIntersect(const VZ_Vector3& o, const VZ_Vector3& d, float* pfT, INT) override
    {
        return GetOwnBounds().IntersectRay(o, d, pfT) ? this : nullptr;
    }
    // Goes through Move with the difference, so the box follows the position here too.
    void SetPosition(const VZ_Vector3& v) override { Move(v - m_vPosition); }
    // Position and bounds shift together. If only the position changed, the ray test would still
    // hit the object at its old place.
    void Move(const VZ_Vector3& d) override
    {
        m_vPosition += d;
        VZ_AABB x = GetOwnBounds();
        x.Translate(d);
        SetBounds(x);
    }
};

class EditingTest : public RenderTest::RenderingFixture {
protected:
    // The destroy callbacks must exist and the context must be set before VEnter, because the
    // state starts listening for deleted entities when it is entered.
    void SetUp() override
    {
        SetUpModule(false, 64, 64);
        Platform::SendSyntheticFocus(true);
        ASSERT_TRUE(InitialiseInput(nullptr, 0));
        CreateEntityDestroyCallbacks();
        m_xStack.SetModeSource(&m_iMode);
        m_pxCamera = std::make_unique<VZ_GolfCam>(nullptr, VZ_Vector3(0, 200, 0));
        VZ_EditorContext x;
        x.m_pxCourse = m_pxCourse.get();
        x.m_pxEditorRegistry = &m_xEditorRegistry;
        x.m_pdwFlags = &m_dwFlags;
        x.m_piMode = &m_iMode;
        x.m_piLinesAdded = &m_iLinesAdded;
        x.m_pxCamera = m_pxCamera.get();
        m_xState.SetContext(x);
        m_xState.VEnter();
        MouseAt(0, 0);
    }
    // The state lets go of its entities first, while they are still alive. The undo history is
    // emptied before the course goes, since its actions refer to the course's entities, and the
    // destroy callbacks are freed only after course and editor registry have deleted theirs.
    void TearDown() override
    {
        m_xState.VExit();
        if (m_xState.GetGizmo()) m_xState.ReleaseGizmoFor(m_xState.GetGizmo()->GetTarget());
        m_xState.ClearGroup();
        m_xState.ClearSelection();
        m_xStack.ClearAll();
        m_pxCourse.reset();
        m_xEditorRegistry.DeleteAll();
        m_pxCamera.reset();
        FreeEntityDestroyCallbacks();
        ShutdownInput();
        RenderTest::RenderingFixture::TearDown();
    }
    // The mouse ray straight down onto (x, z): the camera above the point, the mouse at the
    // screen's centre.
    void MouseAt(float x, float z)
    {
        m_pxCamera->SetPosition(VZ_Vector3(x, 200, z));
        // Minus half pi radians tilts the view straight down. UpdateView has to follow, or the
        // mouse ray would still be built from the previous view.
        m_pxCamera->m_fPitch = -1.5707964f;
        m_pxCamera->m_fYaw = m_pxCamera->m_fRoll = 0.0f;
        m_pxCamera->UpdateView();
        // The module is set up at 64 by 64 pixels, so (32, 32) is the centre and the ray runs
        // along the camera's axis.
        Platform::SendSyntheticMouseMotion(32, 32, 0, 0);
        UpdateInputIdleTimers();
    }
    static void Key(BYTE code, bool down)
    {
        Platform::SendSyntheticKey(code, down);
        UpdateInputIdleTimers();
    }
    BoxObject* Object(const VZ_Vector3& v, INT iKind = PLACED_OBJ3D)
    {
        // The object is built straight into the course's registry without an AddEntity call, and
        // picking finds it there. Lines, by contrast, are also added to the course.
        return new BoxObject(m_pxCourse->GetRegistry(), v, iKind);
    }
    VZ_Hybrid* Area(float x0, float z0, float x1, float z1) { return EditorTest::AddArea(*m_pxCourse, x0, z0, x1, z1); }

    // These plain values come before the stack and the state, which hold pointers to them, so they
    // are destroyed after both.
    int m_iMode = EDITOR_MODE_SURFACE;
    DWORD m_dwFlags = EDITOR_FLAGS_AT_START;
    int m_iLinesAdded = 0;
    VZ_UndoStack m_xStack;
    VZ_EntityRegistry m_xEditorRegistry{0};
    std::unique_ptr<VZ_Course2> m_pxCourse = std::make_unique<VZ_Course2>();
    std::unique_ptr<VZ_GolfCam> m_pxCamera;
    VZ_CreateStateSurfaceHeight m_xState;
};

// Checks the aiming that the other tests rely on: the ray points along -y and meets the plane y =
// 0 at the same x and z that were asked for.
TEST_F(EditingTest, TheMouseRayLooksStraightDown)
{
    MouseAt(12, -7);
    VZ_Vector3 o, d;
    ASSERT_TRUE(m_xState.GetContext().MouseRay(o, d));
    EXPECT_NEAR(d.y, -1.0f, 1e-4f);
    VZ_Vector3 h;
    ASSERT_TRUE(m_xState.MouseGroundPoint(0, h));
    EXPECT_NEAR(h.x, 12.0f, 1e-3f);
    EXPECT_NEAR(h.z, -7.0f, 1e-3f);
}

// The area reaches 20 units each way from the origin, with an object at x = 0 and a tree at x =
// 10. At x = 5 the ray passes between the two boxes and meets only the area, and at x = 50 it
// meets nothing.
TEST_F(EditingTest, PickingOrderFollowsTheViewTicks)
{
    VZ_Hybrid* pxArea = Area(-20, -20, 20, 20);
    BoxObject* pxObject = Object({0, 0, 0});
    BoxObject* pxTree = Object({10, 0, 0}, PLACED_TREE);
    struct Case {
        const char* what;
        float x;
        DWORD flags;
        VZ_Entity* expected;
    };
    const Case axCases[] = {
        {"an object over a line", 0, EDITOR_SHOW_OBJECTS, pxObject},
        {"objects hidden: the line behind", 0, EDITOR_SHOW_TREES, pxArea},
        {"a tree while trees are shown", 10, EDITOR_SHOW_TREES, pxTree},
        {"a tree with objects only", 10, EDITOR_SHOW_OBJECTS, pxArea},
        {"bare ground inside the area", 5, EDITOR_FLAGS_AT_START, pxArea},
        {"outside everything", 50, EDITOR_FLAGS_AT_START, nullptr},
    };
    for (const Case& c : axCases) {
        m_dwFlags = c.flags;
        MouseAt(c.x, 0);
        EXPECT_EQ(m_xState.PickUnderMouse(0, 0), c.expected) << c.what;
    }
    m_dwFlags = EDITOR_FLAGS_AT_START;
    MouseAt(0, 0);
    // The first argument of PickUnderMouse decides whether locked entities count: with 1 the pick
    // falls through to the area beneath, with 0 the locked object is still found.
    pxObject->AddFlags(VZ_ENTITY_LOCKED);
    EXPECT_EQ(m_xState.PickUnderMouse(1, 0), pxArea) << "a locked object is skipped when asked";
    EXPECT_EQ(m_xState.PickUnderMouse(0, 0), pxObject);
}

// Both boxes give exactly the same ray distance, so a later entity must be strictly nearer to
// replace an earlier one.
TEST_F(EditingTest, OfTwoObjectsAtOneDistanceTheFirstFiledWins)
{
    BoxObject* pxFirst = Object({0, 0, 0});
    Object({0, 0, 0});
    EXPECT_EQ(m_xState.PickUnderMouse(0, 0), pxFirst);
}

TEST_F(EditingTest, GroupsGrowWithCtrlAndOneDragRecordsOnlyTheGrabbedEntity)
{
    BoxObject* pxA = Object({0, 0, 0});
    BoxObject* pxB = Object({10, 0, 0});
    BoxObject* pxC = Object({20, 0, 0});
    MouseAt(0, 0);
    m_xState.StartDrag(0);
    m_xState.FinishDrag();  // a click without movement still records a move
    ASSERT_EQ(m_xStack.GetHistory(0).GetList(0).size(), 1u);
    MouseAt(10, 0);
    m_xState.StartDrag(0);  // another entity without Ctrl replaces the group
    m_xState.FinishDrag();
    EXPECT_EQ(m_xState.GetGroup(), (std::vector<VZ_Entity*>{pxB}));

    MouseAt(0, 0);
    Key(Platform::DIK_LCONTROL, true);
    m_xState.StartDrag(0);
    m_xState.FinishDrag();
    Key(Platform::DIK_LCONTROL, false);
    // The group keeps the order of adding: B was already in it, and A joined at the end through
    // the Ctrl press.
    EXPECT_EQ(m_xState.GetGroup(), (std::vector<VZ_Entity*>{pxB, pxA}));
    EXPECT_TRUE(pxA->HasFlags(VZ_ENTITY_PICKED));

    // Pressing on a member keeps the group; the whole group moves; the action is the grabbed one's.
    MouseAt(10, 0);
    m_xState.StartDrag(0);
    // The mouse moves from (10, 0) to (13, 4), a displacement of (3, 0, 4). A goes from x 0 to 3
    // and B from z 0 to 4, while C is outside the group and stays at x 20.
    MouseAt(13, 4);
    m_xState.DragUpdate(1, 0);
    m_xState.FinishDrag();
    EXPECT_NEAR(pxA->GetPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(pxB->GetPosition().z, 4.0f, 1e-3f);
    EXPECT_EQ(pxC->GetPosition().x, 20.0f);
    m_xStack.Undo();
    EXPECT_EQ(pxB->GetPosition().x, 10.0f);
    EXPECT_EQ(pxB->GetPosition().z, 0.0f);
    EXPECT_NEAR(pxA->GetPosition().x, 3.0f, 1e-3f) << "only the grabbed entity goes back";
}

// The gizmo belongs to a lone fly-by point. Adding a second entity removes it, and it comes back
// once the group is cleared and the point added alone.
TEST_F(EditingTest, AFlyByPointShowsTheGizmoUntilTheGroupGrows)
{
    const VZ_Vector3 a[3] = {{0, 0, 0}, {30, 0, 0}, {60, 0, 10}};
    VZ_HybridParams xParams = VZ_CreateStateSurfaceHeight::LineSettingsFor(VZ_CreateStateSurfaceHeight::LINE_FLY_BY, 0);
    auto* pxPath = new VZ_Hybrid(m_pxCourse->GetRegistry(), a, 3, xParams);
    m_pxCourse->AddEntity(pxPath);
    VZ_LineControlPt* pxPoint = pxPath->GetFirstControlPoint()->m_pxNext;
    m_xState.AddToGroup(pxPoint, 1);
    ASSERT_NE(m_xState.GetGizmo(), nullptr);
    EXPECT_EQ(m_xState.GetGizmo()->GetTarget(), pxPoint);
    m_xState.AddToGroup(Object({100, 0, 0}), 1);
    EXPECT_EQ(m_xState.GetGizmo(), nullptr);
    m_xState.ClearGroup();
    m_xState.AddToGroup(pxPoint, 1);
    ASSERT_NE(m_xState.GetGizmo(), nullptr);
    // The path is taken off the course before it is deleted, so the course keeps no pointer to it.
    // The state hears of the deletion by itself and drops both gizmo and group member.
    m_pxCourse->RemoveEntity(pxPath);
    delete pxPath;  // deleting the owner line takes the gizmo with it
    EXPECT_EQ(m_xState.GetGizmo(), nullptr);
    EXPECT_EQ(m_xState.GetGroupCount(), 0);
}

// Left, the mode no longer hears of deletions: it lets go of what it held, so a course reset
// meanwhile (a load in the other mode or from outside the editor) leaves it nothing to touch.
TEST_F(EditingTest, LeavingTheModeLetsGoOfWhatItHeld)
{
    const VZ_Vector3 a[3] = {{0, 0, 0}, {30, 0, 0}, {60, 0, 10}};
    auto* pxPath =
        new VZ_Hybrid(m_pxCourse->GetRegistry(), a, 3,
                      VZ_CreateStateSurfaceHeight::LineSettingsFor(VZ_CreateStateSurfaceHeight::LINE_FLY_BY, 0));
    m_pxCourse->AddEntity(pxPath);
    m_xState.AddToGroup(pxPath->GetFirstControlPoint()->m_pxNext, 1);
    ASSERT_NE(m_xState.GetGizmo(), nullptr);
    BoxObject* pxHeld = Object({0, 0, 40});
    m_xState.Select(pxHeld);
    m_xState.SetCarrying(pxHeld);
    m_xState.VExit();
    EXPECT_EQ(m_xState.GetSelected(), nullptr);
    EXPECT_EQ(m_xState.GetGroupCount(), 0);
    EXPECT_EQ(m_xState.GetGizmo(), nullptr);
    EXPECT_EQ(m_xState.GetGrabbed(), nullptr);
    EXPECT_FALSE(m_xState.IsCarrying());
    // The flags are checked on the entities themselves: clearing only the state's pointers would
    // leave them marked as selected or picked.
    EXPECT_EQ(pxHeld->GetFlags() & VZ_ENTITY_SELECTED, 0u);
    EXPECT_EQ(pxPath->GetFirstControlPoint()->m_pxNext->GetFlags() & VZ_ENTITY_PICKED, 0u);

    // Reset happens while the state is not listening, so a pointer kept past VExit would now be
    // stale. Entering again and dragging a new object shows that nothing old is left in the group.
    m_pxCourse->Reset();
    m_xState.VEnter();
    BoxObject* pxNew = Object({10, 0, 0});
    MouseAt(10, 0);
    m_xState.Select(m_xState.PickUnderMouse(0, 0));
    m_xState.StartDrag(0);
    m_xState.FinishDrag();
    EXPECT_EQ(m_xState.GetSelected(), pxNew);
    EXPECT_EQ(m_xState.GetGroup(), (std::vector<VZ_Entity*>{pxNew}));
}

TEST_F(EditingTest, AStrokeBecomesAClosedShapeOrWaterUndoneInOneStep)
{
    // Each case pairs a creating method with the entity type and role its line must have, so both
    // kinds run through the same steps.
    struct Case {
        VZ_Line* (VZ_CreateStateSurfaceHeight::*pfnCreate)(VZ_Freehand&);
        INT iType;
        INT iRole;
    };
    Area(-100, -100, 100, 100);  // the course boundary
    for (const Case& c :
         {Case{&VZ_CreateStateSurfaceHeight::CreateClosedShape, VZ_ENTITY_TYPE_HYBRID, LINE_ROLE_DERIVED_SHAPE},
          Case{&VZ_CreateStateSurfaceHeight::CreateWater, VZ_ENTITY_TYPE_WATER_LINE, 0}}) {
        SCOPED_TRACE(c.iType);
        // The counter is set back for each kind, so a value of 1 later means exactly one line from
        // this stroke.
        m_iLinesAdded = 0;
        m_xState.BeginStroke();
        const float axPath[][2] = {{0, 0}, {20, 0}, {30, 10}, {20, 25}, {0, 20}, {-5, 10}};
        for (const auto& p : axPath) {
            MouseAt(p[0], p[1]);
            m_xState.ExtendStroke();
        }
        MouseAt(500, 0);  // outside the boundary: not added
        m_xState.ExtendStroke();
        ASSERT_NE(m_xState.GetStroke(), nullptr);
        EXPECT_GE(m_xState.GetStroke()->GetPointCount(), 3u);
        // The stroke is closed and given its standard winding before a line is made from it. The
        // line is checked after DeleteStroke, so it must not depend on the stroke.
        m_xState.NormaliseStroke(true);
        VZ_Line* pxLine = (m_xState.*c.pfnCreate)(*m_xState.GetStroke());
        m_xState.DeleteStroke();
        ASSERT_NE(pxLine, nullptr);
        EXPECT_EQ(pxLine->GetType(), c.iType);
        EXPECT_EQ(pxLine->m_iRole, c.iRole);
        EXPECT_EQ(m_iLinesAdded, 1);
        // The outline reaches at most x = 30 and z = 25, so (10, 10) lies inside and (40, 40)
        // outside. The point at x = 500 would have stretched it.
        EXPECT_TRUE(pxLine->ContainsPoint(10, 10));
        EXPECT_FALSE(pxLine->ContainsPoint(40, 40));
        // Two lines are the boundary and the new one. Undo leaves one, and redo puts back the same
        // object, so the action has to keep the removed line alive.
        EXPECT_EQ(m_pxCourse->GetLines().size(), 2u);
        m_xStack.Undo();
        EXPECT_EQ(m_pxCourse->GetLines().size(), 1u);
        m_xStack.Redo();
        EXPECT_EQ(m_pxCourse->GetLines().back(), pxLine);
        m_xStack.Undo();  // out again for the next kind
        m_xStack.ClearAll();
    }
}
}  // namespace
}  // namespace VZR
