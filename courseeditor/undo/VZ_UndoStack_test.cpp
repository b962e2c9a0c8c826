/*
 * Runs the undo stack through rounds of change, push, undo and redo, and checks list sizes, entity
 * lookups and line order after them. The fixture gives each test its own world and stack, and
 * tests switch history by writing the mode word that the stack reads. Counting actions log their
 * applications for the tests of list handling; the entity, line and height tests use the editor's
 * own actions on real entities or on a height layer with stub splines.
 */
#include "courseeditor/undo/VZ_UndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "course/VZ_BaseWorld.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_PlacedEntity.h"
#include "courseeditor/undo/UndoActionsEntity.h"
#include "courseeditor/undo/UndoActionsHeight.h"
#include "courseeditor/undo/UndoActionsLine.h"
#include "courseeditor/undo/UndoActionsObject.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "terrain/VZ_HeightLayer.h"

namespace VZR {
namespace {
// An action that counts its applications and tells when it is deleted.
struct CountingAction : UndoAction {
    explicit CountingAction(std::vector<int>* pxLog, int iName, bool* pbDeleted = nullptr)
        : m_pxLog(pxLog), m_iName(iName), m_pbDeleted(pbDeleted)
    {
    }
    ~CountingAction() override
    {
        if (m_pbDeleted) *m_pbDeleted = true;
    }
    // An undo logs the negative name and a redo the positive one, so a single log shows both order
    // and direction.
    void Apply(int iUndo) override { m_pxLog->push_back(iUndo ? -m_iName : m_iName); }
    std::vector<int>* m_pxLog;
    int m_iName;
    bool* m_pbDeleted;
};

struct UndoFixture : ::testing::Test {
    void SetUp() override
    {
        CreateEntityDestroyCallbacks();
        // The stack keeps the pointer and reads it at each call, so assigning to m_iMode is enough
        // to change mode.
        m_xStack.SetModeSource(&m_iMode);
    }
    void TearDown() override
    {
        // The order matters. Actions can hold lines and a world pointer, so they are deleted while
        // the world still exists; left to the member destructors, the world would go first because
        // it is declared after the stack. The callbacks are freed last, since deleting a held line
        // calls them.
        m_xStack.ClearAll();
        m_pxWorld.reset();
        FreeEntityDestroyCallbacks();
    }

    VZ_Hybrid* AddSpline(std::initializer_list<VZ_Vector3> xPoints, INT iClosed = 1)
    {
        VZ_HybridParams xParams;
        xParams.m_iClosed = iClosed;
        // A closed spline is also filled, an open one is not.
        xParams.m_iFilled = iClosed;
        std::vector<VZ_Vector3> xPts(xPoints);
        auto* pxLine = new VZ_Hybrid(Registry(), xPts.data(), static_cast<UINT>(xPts.size()), xParams);
        m_pxWorld->AddEntity(pxLine);
        return pxLine;
    }
    VZ_PlacedEntity* AddObject(const VZ_Vector3& v, INT iKind = 0)
    {
        // The object is not added to the world's line list; giving the registry to the constructor
        // is enough for the tests to find it there by identifier.
        auto* pxObject = new VZ_PlacedEntity(Registry(), v);
        pxObject->SetKind(iKind);
        return pxObject;
    }
    VZ_EntityRegistry* Registry() { return m_pxWorld->GetRegistry(); }
    // Returns a copy, so a list taken before an action can be compared with the one after it.
    std::vector<VZ_Line*> Lines() const { return m_pxWorld->GetLines(); }

    int m_iMode = 1;
    VZ_UndoStack m_xStack;
    std::unique_ptr<VZ_BaseWorld> m_pxWorld = std::make_unique<VZ_BaseWorld>();
    std::vector<int> m_xLog;
};

size_t UndoCount(VZ_UndoStack& x, int i)
{
    return x.GetHistory(i).GetList(VZ_UndoHistory::UNDO_LIST).size();
}
size_t RedoCount(VZ_UndoStack& x, int i)
{
    return x.GetHistory(i).GetList(VZ_UndoHistory::REDO_LIST).size();
}

// ---- Histories ----------------------------------------------------------------------------------

TEST_F(UndoFixture, SeventeenPushesKeepSixteenAndDeleteTheOldest)
{
    bool bFirstDeleted = false;
    m_xStack.Push(new CountingAction(&m_xLog, 1, &bFirstDeleted));
    // Fills the history to exactly 16, the last size at which nothing is evicted.
    for (int i = 2; i <= 16; ++i) m_xStack.Push(new CountingAction(&m_xLog, i));
    EXPECT_FALSE(bFirstDeleted);
    m_xStack.Push(new CountingAction(&m_xLog, 17));
    EXPECT_TRUE(bFirstDeleted);
    EXPECT_EQ(UndoCount(m_xStack, 0), 16u);
    // Sixteen undos apply actions 17 down to 2, so the log ends with -2. The four left over find
    // an empty list and do nothing.
    for (int i = 0; i < 20; ++i) m_xStack.Undo();
    EXPECT_EQ(m_xLog.size(), 16u);
    EXPECT_EQ(m_xLog.back(), -2);
    EXPECT_TRUE(m_xLog.empty() || m_xLog.front() == -17);
}

TEST_F(UndoFixture, PushAfterUndoEmptiesRedoAndStepsKeepTheirOrder)
{
    bool bUndoneDeleted = false;
    m_xStack.Push(new CountingAction(&m_xLog, 1));
    m_xStack.Push(new CountingAction(&m_xLog, 2));
    // Two undos log -2 and -1. The redo list then has action 1 in front, so the redos log 1 and 2
    // and action 2 is again the newest.
    m_xStack.Undo();
    m_xStack.Undo();
    m_xStack.Redo();
    m_xStack.Redo();
    EXPECT_EQ(m_xLog, (std::vector<int>{-2, -1, 1, 2}));
    const auto& xUndo = m_xStack.GetHistory(0).GetList(VZ_UndoHistory::UNDO_LIST);
    ASSERT_EQ(xUndo.size(), 2u);
    EXPECT_EQ(static_cast<CountingAction*>(xUndo[0])->m_iName, 2);

    // Action 3 is undone into the redo list, and the push of action 4 empties that list, which
    // deletes action 3.
    m_xStack.Push(new CountingAction(&m_xLog, 3, &bUndoneDeleted));
    m_xStack.Undo();
    m_xStack.Push(new CountingAction(&m_xLog, 4));
    EXPECT_TRUE(bUndoneDeleted);
    m_xLog.clear();
    // The redo list is empty, so this step applies nothing and the cleared log stays empty.
    m_xStack.Redo();
    EXPECT_TRUE(m_xLog.empty());
    EXPECT_EQ(RedoCount(m_xStack, 0), 0u);
}

TEST_F(UndoFixture, EachModeHasItsOwnHistory)
{
    struct Case {
        int iMode;
        int iHistory;
    };
    // Modes 0 and 7 have no history of their own and fall back to history 0, that of Surface.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{0, 0}, Case{7, 0}}) {
        m_iMode = c.iMode;
        EXPECT_EQ(m_xStack.GetHistoryIndex(), c.iHistory) << c.iMode;
    }
    m_iMode = 1;
    m_xStack.Push(new CountingAction(&m_xLog, 1));
    m_iMode = 2;
    m_xStack.Push(new CountingAction(&m_xLog, 2));
    m_xStack.Undo();
    m_xStack.Undo();  // the Height history is empty now: the Surface action stays
    EXPECT_EQ(m_xLog, (std::vector<int>{-2}));
    m_iMode = 1;
    m_xStack.Undo();
    EXPECT_EQ(m_xLog, (std::vector<int>{-2, -1}));
}

TEST_F(UndoFixture, ClearAllFreesHeldLinesAndAPushWhileApplyingIsDropped)
{
    VZ_Hybrid* pxLine = AddSpline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    m_xStack.Push(new UndoActionDeleteLine(m_pxWorld.get(), pxLine));
    EXPECT_TRUE(Lines().empty());
    // The callback captures nothing, so the flag it sets has to be static; it is reset by hand
    // because a static keeps its value if the test runs again.
    static bool s_bDeleted;
    s_bDeleted = false;
    // Registered after the push, so only what happens from ClearAll on can set the flag.
    AddEntityDestroyCallback([](VZ_Entity*, void*) { s_bDeleted = true; }, nullptr);
    m_xStack.ClearAll();
    EXPECT_TRUE(s_bDeleted);
    EXPECT_EQ(Registry()->GetCount(), 0);

    // An action whose Apply pushes: the pushed action is deleted, the histories are untouched.
    struct PushingAction : UndoAction {
        VZ_UndoStack* m_pxStack;
        bool* m_pbDeleted;
        // The null log is never touched, because the inner action is deleted without being
        // applied.
        void Apply(int) override { m_pxStack->Push(new CountingAction(nullptr, 9, m_pbDeleted)); }
    };
    bool bInnerDeleted = false;
    auto* pxPushing = new PushingAction;
    pxPushing->m_pxStack = &m_xStack;
    pxPushing->m_pbDeleted = &bInnerDeleted;
    m_xStack.Push(pxPushing);
    // The running action is already in the redo list when it pushes. Were the inner push recorded,
    // it would empty that list and delete the action in the middle of its own Apply.
    m_xStack.Undo();
    EXPECT_TRUE(bInnerDeleted);
    EXPECT_EQ(RedoCount(m_xStack, 0), 1u);
    m_xStack.Redo();
    EXPECT_EQ(UndoCount(m_xStack, 0), 1u);
}

// ---- Entity actions -----------------------------------------------------------------------------

TEST_F(UndoFixture, DeleteOneObjectMoveAnotherThenUndoAndRedoTwice)
{
    VZ_PlacedEntity* pxA = AddObject({1, 0, 1});
    VZ_PlacedEntity* pxB = AddObject({5, 0, 5});
    const VZ_UniqueID xA = pxA->GetID();
    // Push only files the action, so it is the action's constructor that takes the object out of
    // the registry, as the next check shows.
    m_xStack.Push(new UndoActionDeleteObject(pxA));
    EXPECT_EQ(VZ_EntityRegistry::FindByID(Registry(), xA), nullptr);
    const VZ_Vector3 vOld = pxB->GetPosition(), vNew(5.3f, 0.0f, 7.1f);
    pxB->SetPosition(vNew);
    auto* pxMove = new UndoActionMoveEntity(pxB, m_pxWorld.get(), vNew - vOld);
    // Hands over both exact positions. The checks below compare floats for equality, and working
    // back from the offset alone could leave a rounding error.
    pxMove->SetPositions(vOld, vNew);
    m_xStack.Push(pxMove);

    // The newest action goes first: the move is taken back, then the deletion. The redos run the
    // other way, deletion first.
    m_xStack.Undo();
    m_xStack.Undo();
    EXPECT_EQ(pxB->GetPosition().x, vOld.x);
    VZ_Entity* pxBack = VZ_EntityRegistry::FindByID(Registry(), xA);
    ASSERT_NE(pxBack, nullptr);
    EXPECT_EQ(pxBack->GetPosition().x, 1.0f);
    m_xStack.Redo();
    EXPECT_EQ(VZ_EntityRegistry::FindByID(Registry(), xA), nullptr);
    m_xStack.Redo();
    EXPECT_EQ(pxB->GetPosition().x, vNew.x);
    EXPECT_EQ(pxB->GetPosition().z, vNew.z);
}

TEST_F(UndoFixture, EveryDeletedKindComesBackWithItsSettings)
{
    // 3D object, tree, 2D object, particle system, moving object, test start, grass object and tree.
    for (INT iKind : {0, 1, 2, 5, 6, 9, 10, 11}) {
        // Each round ends with a redo that takes its object out again, so the counts of 0 and 1
        // hold for every kind and not just the first. Eight kinds make eight actions, below the
        // limit of 16, so none is evicted.
        VZ_PlacedEntity* pxObject = AddObject({3, 0, 4}, iKind);
        pxObject->SetHeightOffset(1.25f);
        pxObject->SetRotation({0.0f, 0.7f, 0.0f});
        const VZ_UniqueID xID = pxObject->GetID();
        m_xStack.Push(new UndoActionDeleteObject(pxObject));
        EXPECT_EQ(Registry()->CountOfType(VZ_ENTITY_TYPE_PLACED), 0) << iKind;
        m_xStack.Undo();
        auto* pxBack = static_cast<VZ_PlacedEntity*>(VZ_EntityRegistry::FindByID(Registry(), xID));
        ASSERT_NE(pxBack, nullptr) << iKind;
        EXPECT_EQ(pxBack->GetKind(), iKind);
        EXPECT_EQ(pxBack->GetHeightOffset(), 1.25f);
        EXPECT_EQ(pxBack->GetRotationAngles().y, 0.7f);
        EXPECT_EQ(Registry()->CountOfType(VZ_ENTITY_TYPE_PLACED), 1) << iKind;
        m_xStack.Redo();  // held again; the action deletes it with the history
    }
    m_xStack.ClearAll();
    EXPECT_EQ(Registry()->GetCount(), 0);
}

TEST_F(UndoFixture, ExactValuesForScaleRotationHeightAndLock)
{
    VZ_PlacedEntity* pxObject = AddObject({0, 0, 0});
    const VZ_Vector3 vOldRot(0.1f, 0.3f, 0.0f), vNewRot(0.1f, 2.9f, 0.0f);
    pxObject->SetRotation(vNewRot);
    // The setter has already run; the action receives the old and new values, which lets undo and
    // redo be checked for exact equality.
    m_xStack.Push(new UndoActionObjRotation(pxObject, vOldRot, vNewRot));
    pxObject->SetHeightOffset(0.7f);
    m_xStack.Push(new UndoActionObjHeight(pxObject, 0.3f, 0.7f));
    pxObject->AddFlags(VZ_ENTITY_LOCKED);
    // The second argument tells what was done: 1 for a lock, 0 for an unlock.
    m_xStack.Push(new UndoActionLockUnlockEntity(pxObject, 1));
    pxObject->ClearFlags(VZ_ENTITY_LOCKED);
    m_xStack.Push(new UndoActionLockUnlockEntity(pxObject, 0));
    // Takes back the unlock, so the object is locked again; the next undo takes back the lock
    // itself.
    m_xStack.Undo();
    EXPECT_TRUE(pxObject->IsLocked());
    m_xStack.Undo();
    EXPECT_FALSE(pxObject->IsLocked());
    m_xStack.Undo();
    EXPECT_EQ(pxObject->GetHeightOffset(), 0.3f);
    m_xStack.Undo();
    EXPECT_EQ(pxObject->GetRotationAngles().y, 0.3f);
    // The rotation was undone last, so it is at the front of the redo list and comes back first.
    m_xStack.Redo();
    EXPECT_EQ(pxObject->GetRotationAngles().y, 2.9f);
}

// ---- Lines --------------------------------------------------------------------------------------

TEST_F(UndoFixture, UndoOfABordersDeletionLinksItAgainInItsPlace)
{
    // This spline and pxLast stand on either side of the lines under test, so an element put back
    // at the wrong place changes the list.
    VZ_Hybrid* pxFirst = AddSpline({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}});
    VZ_Hybrid* pxSource = AddSpline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    auto* pxBorder = new VZ_Border(Registry(), pxSource, 2.0f);
    m_pxWorld->AddEntity(pxBorder);
    auto* pxOuter = new VZ_Border(Registry(), pxBorder, 1.0f);  // the border's own border
    m_pxWorld->AddEntity(pxOuter);
    VZ_Hybrid* pxLast = AddSpline({{20, 0, 20}, {30, 0, 20}, {30, 0, 30}});
    const std::vector<VZ_Line*> xBefore = Lines();

    // Only the link to pxSource is cut. The link between pxBorder and pxOuter lies inside the
    // group and stays while both are held.
    m_xStack.Push(new UndoActionDeleteLine(m_pxWorld.get(), pxBorder));
    EXPECT_EQ(pxSource->GetBorderLine(), nullptr);
    EXPECT_EQ(Lines(), (std::vector<VZ_Line*>{pxFirst, pxSource, pxLast}));
    // In a held group both lines record pxSource as predecessor, because pxBorder is already gone
    // when pxOuter is taken. Going backwards, pxOuter is placed after pxSource and then pxBorder
    // after pxSource, which gives source, border, outer, last as before.
    m_xStack.Undo();
    EXPECT_EQ(Lines(), xBefore);
    EXPECT_EQ(pxSource->GetBorderLine(), pxBorder);
    EXPECT_EQ(pxBorder->GetBorderSource(), pxSource);
    EXPECT_EQ(pxBorder->GetBorderLine(), pxOuter);
    // A second round shows that the same action can take the lines and put them back repeatedly.
    m_xStack.Redo();
    m_xStack.Undo();
    EXPECT_EQ(Lines(), xBefore);
}

TEST_F(UndoFixture, ALineAddedWithItsBorderIsUndoneInOneStep)
{
    VZ_Hybrid* pxFirst = AddSpline({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}});
    VZ_Hybrid* pxCentre = AddSpline({{0, 0, 0}, {10, 0, 0}, {20, 0, 5}}, 0);
    auto* pxBorder = new VZ_Border(Registry(), pxCentre, 3.0f);
    m_pxWorld->AddEntity(pxBorder);
    // Puts the border ahead of the line it follows, so the list order (first, border, centre,
    // blend) differs from the taking order (centre, blend, border).
    m_pxWorld->MoveEntityBefore(pxBorder, pxCentre);
    auto* pxBlend = new VZ_BlendLine(Registry(), pxCentre, 0.2f);
    m_pxWorld->AddEntity(pxBlend);
    const std::vector<VZ_Line*> xAfter = Lines();
    // Only the centre line is named; its blend and border go with it because the group is
    // collected by following the links.
    m_xStack.Push(new UndoActionAddLine(m_pxWorld.get(), pxCentre));
    m_xStack.Undo();
    EXPECT_EQ(Lines(), (std::vector<VZ_Line*>{pxFirst}));
    EXPECT_EQ(Registry()->CountOfType(VZ_ENTITY_TYPE_BORDER), 0);
    // The border is put back after pxFirst, the blend after the border, and then the centre after
    // the border as well, which pushes the blend behind it and gives the old order.
    m_xStack.Redo();
    EXPECT_EQ(Lines(), xAfter);
    EXPECT_EQ(pxCentre->GetBorderLine(), pxBorder);
    EXPECT_EQ(pxCentre->GetBlendLine(), pxBlend);
}

TEST_F(UndoFixture, RotateAndScaleTakeBackEverySplineKind)
{
    for (INT iType : {VZ_ENTITY_TYPE_HYBRID, VZ_ENTITY_TYPE_OVERLAY}) {
        VZ_Hybrid* pxLine = AddSpline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        pxLine->SetType(iType);
        const std::vector<VZ_Vector3> xBefore = SnapshotControlPoints(*pxLine);
        pxLine->RotateAboutCentroid(-0.5f);  // the command turns by minus the recorded angle
        m_xStack.Push(new UndoActionRotateLine(pxLine, 0.5f));
        pxLine->ScaleAboutCentroid(2.0f);
        m_xStack.Push(new UndoActionScaleLine(pxLine, 2.0f));
        // The scale is undone before the rotation, the reverse of how they were applied.
        m_xStack.Undo();
        m_xStack.Undo();
        const std::vector<VZ_Vector3> xAfter = SnapshotControlPoints(*pxLine);
        ASSERT_EQ(xAfter.size(), xBefore.size());
        for (size_t i = 0; i < xAfter.size(); ++i) {
            // A tolerance is needed because undoing computes the points back through the inverse
            // turn and scale, which rounds.
            EXPECT_NEAR(xAfter[i].x, xBefore[i].x, 1e-4f) << iType;
            EXPECT_NEAR(xAfter[i].z, xBefore[i].z, 1e-4f) << iType;
        }
    }
}

// ---- Height splines -----------------------------------------------------------------------------

struct FakeSpline : VZ_HeightSpline {
    // The geometry is stubbed with empty answers, since these tests follow which spline pointer
    // sits in which slot. Only the role is remembered, so that a test can read what the layer set.
    bool ContainsPoint(float, float) const override { return false; }
    void GetPointBounds(VZ_AABB&) const override {}
    int GetWinding() const override { return 1; }
    void Reverse() override {}
    float NearestPoint(const VZ_Vector2&, VZ_Vector2&) const override { return 0.0f; }
    bool IntersectRay(const VZ_Vector2&, const VZ_Vector2&, VZ_Vector2&) const override { return false; }
    int GetControlPointCount() const override { return 0; }
    VZ_Vector3 GetControlPoint(int) const override { return {}; }
    void SetControlPoint(int, const VZ_Vector3&) override {}
    void Rebuild() override {}
    void SetRole(int iRole) override { m_iRole = iRole; }
    bool HitTestRay(const VZ_Vector3&, const VZ_Vector3&, float&) override { return false; }
    void Render(int) override {}
    int m_iRole = 0;
};

TEST_F(UndoFixture, UndoingASplineReplacementPushesNothing)
{
    // Height mode, so the pushes below land in history 1.
    m_iMode = 2;
    VZ_HeightLayer xLayer;
    VZ_EditorHeightSplineHistory xHistory(&xLayer);
    xLayer.SetSplineHistory(&xHistory);
    auto* pxRed = new FakeSpline;
    auto* pxNew = new FakeSpline;
    // The test pushes nothing itself here: the layer reports the new spline to xHistory, and the
    // action arrives on the stack from there.
    xLayer.SetSpline(0, pxRed);
    EXPECT_EQ(UndoCount(m_xStack, 1), 1u);
    xLayer.SetSpline(0, pxNew);  // a replacement: the old dropped, the new added
    EXPECT_EQ(UndoCount(m_xStack, 1), 3u);
    // A replacement is two actions, so it takes two undos: three undo actions become one, and two
    // wait for redo. The layer changes made by these undos must not be recorded, or the redo list
    // would be emptied.
    m_xStack.Undo();
    m_xStack.Undo();
    EXPECT_EQ(xLayer.GetSpline(0), pxRed);
    EXPECT_EQ(pxRed->m_iRole, 3);
    EXPECT_EQ(UndoCount(m_xStack, 1), 1u);
    EXPECT_EQ(RedoCount(m_xStack, 1), 2u);
    m_xStack.Redo();
    m_xStack.Redo();
    EXPECT_EQ(xLayer.GetSpline(0), pxNew);

    xLayer.SwapSplines();
    m_xStack.Push(new UndoActionSwapHeightSplines(&xLayer));
    EXPECT_EQ(xLayer.GetSpline(1), pxNew);
    // Swapping is its own inverse, so one undo brings pxNew back from slot 1 to slot 0.
    m_xStack.Undo();
    EXPECT_EQ(xLayer.GetSpline(0), pxNew);
    // The layer is local to this test and dies before TearDown, so actions that point to it are
    // deleted here.
    m_xStack.ClearAll();
    // xHistory is declared after the layer and is destroyed before it, so the layer has to let go
    // of it first.
    xLayer.SetSplineHistory(nullptr);
}
}  // namespace
}  // namespace VZR
