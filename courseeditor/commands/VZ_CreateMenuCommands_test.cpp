/*
 * Exercises the course editor's menu commands end to end against a real world, undo stack and
 * surface-height state, with the modal dialogs answered by a scripted subclass. A fixture writes
 * models to its own objects folder, sets a ground pick and builds the commands on the shared
 * state. The tests then run commands directly or through RunObjectCommand and check the placed
 * entities, the lines and the undo count. Scripted answers live in plain fields and stay set until
 * a test changes them, so the order of assignments within a test matters. The last tests cover the
 * hot-key table and its random-scale dialog, the first of them without the fixture.
 */
#include "courseeditor/commands/VZ_CreateMenuCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "course/VZ_BaseWorld.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_LineControlPt.h"
#include "play/camera/VZ_GolfCam.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS.h"
#include "features/VZ_ParticleEmitterDesc.h"
#include "courseeditor/dialogs/VZ_UI_ParticleSystemsDlg.h"
#include "courseeditor/dialogs/VZ_UI_PreviewParticleSystemDlg.h"
#include "scenery/particles/VZ_ParticleSystemManager.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"
#include "ui/widgets/VZ_UI_TickItem.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_TestStartPos.h"
#include "courseeditor/dialogs/VZ_UI_AngleRequester.h"
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"
#include "courseeditor/commands/VZ_PlacingTestSupport.h"
#include "courseeditor/shell/VZ_EditorCommandTable.h"
#include "courseeditor/hotkeys/VZ_HotKeyTable.h"
#include "courseeditor/hotkeys/VZ_UI_HotKeyDlg.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"
#include "courseeditor/state/VZ_CreateStateSurfaceHeight.h"
#include "courseeditor/state/VZ_CreateSurfacePopupMenu.h"
#include "courseeditor/undo/VZ_UndoStack.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_Random.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_Obj2D.h"

namespace VZR {
namespace {
// Used to turn the dialogs' degrees into the radians that entities store, and back.
constexpr float kPi = 3.14159265358979f;

// The commands with scripted answers in place of the modal dialogs.
struct ScriptedCommands : VZ_CreateSurfaceMenuCommands {
    using VZ_CreateSurfaceMenuCommands::VZ_CreateSurfaceMenuCommands;
    bool VConfirmDelete() override { return m_bConfirm; }
    // An empty m_sChosen plays the user's Cancel. The folder is recorded before the answer, so a
    // cancelled chooser still shows where it opened.
    bool VChooseObjectFile(const std::u16string& sFolder, std::u16string& sName) override
    {
        m_xFoldersOpened.push_back(sFolder);
        sName = m_sChosen;
        return !m_sChosen.empty();
    }
    // Refuses without touching the name, so a command that asks for a texture sees a cancelled
    // chooser.
    bool VChooseTexture(const std::u16string&, std::u16string&) override { return false; }
    // Each scripted value is one frame of the live requester; the last decides OK or Cancel.
    bool VEditLive(int, float, float, float& fValue, const std::function<void(float)>& fnApply) override
    {
        for (float f : m_xFrames) {
            fnApply(f);
            m_xSeenDuring.push_back(f);
            fValue = f;
        }
        return m_bOk;
    }
    // The live frames as VEditLive, with the tick box built on a real requester and clicked
    // when m_bFlipTick; the box's copy goes back only on OK.
    bool VEditLiveTicked(int iTitle, float fMinimum, float fMaximum, float& fValue, int iTickText, int& iTick,
                         const std::function<void(float)>& fnApply) override
    {
        VZ_UI_NumberRequester xDialog(EditorNumberRequest(iTitle, fMinimum, fMaximum, fValue));
        // The tick box works on this copy, so a click stays invisible to the caller until OK.
        int iShown = iTick;
        VZ_UI_TickItem* pxTick = AddRequesterTick(xDialog, iTickText, &iShown);
        // The position is stored relative to the dialog, so the layout checks hold wherever the
        // dialog is opened on the screen.
        m_afTickRect[0] = pxTick->x - xDialog.x;
        m_afTickRect[1] = pxTick->y - xDialog.y;
        m_afTickRect[2] = pxTick->w;
        m_afTickRect[3] = pxTick->h;
        m_fDialogWidth = xDialog.w;
        if (m_bFlipTick) *pxTick->bound = !*pxTick->bound;  // the user's click on the box
        // Leaving here on Cancel skips the copy back, and iTick keeps the caller's value even
        // after a click.
        if (!VEditLive(iTitle, fMinimum, fMaximum, fValue, fnApply)) return false;
        iTick = iShown;
        return true;
    }
    // The angle requester's sliders frame by frame (degrees), through the real dialog.
    bool VEditAngles(int iTitle, VZ_Vector3& vRadians, const std::function<void(const VZ_Vector3&)>& fnApply) override
    {
        VZ_UI_AngleRequester xDialog(iTitle, vRadians);
        // Taken before the frames overwrite the sliders, so a test can see how the stored radians
        // were first shown in degrees.
        m_vStartDegrees = xDialog.GetDegrees();
        for (const VZ_Vector3& v : m_xAngleFrames) {
            xDialog.m_axAngles[0].value = v.x;
            xDialog.m_axAngles[1].value = v.y;
            xDialog.m_axAngles[2].value = v.z;
            // The rotation comes from the dialog and not from v, so the dialog's own conversion
            // and its handling of untouched axes are part of what is tested.
            fnApply(xDialog.GetRotation());
            // Just the Y angle is logged, as the log holds floats; the tests use it to count the
            // frames.
            m_xSeenDuring.push_back(v.y);
        }
        if (m_bOk) vRadians = xDialog.GetRotation();
        return m_bOk;
    }
    // Drives the real scale dialog on the entity itself: one slider moves, FollowSliders applies
    // it, and VOnCancel is called by hand when the scripted answer is Cancel, since no frame loop
    // delivers a button press.
    bool VRunScaleDialog(VZ_PlacedEntity& xEntity, float fMinimum, float fMaximum) override
    {
        VZ_UI_ObjScaleDlg xDialog(xEntity, fMinimum, fMaximum);
        // Set before the slider moves, because FollowSliders then decides whether the other two
        // factors follow the height.
        xDialog.m_iUniform = m_iUniform;
        xDialog.m_axRecords[1].value = 3.0f;  // the height slider moves
        xDialog.FollowSliders();
        if (!m_bOk) xDialog.VOnCancel();
        return m_bOk;
    }

    // The number requester answers its "Default" when m_bDefault, else m_fNumber.
    bool VAskNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue) override
    {
        // The request is logged even when the answer is Cancel, so a test can check the value and
        // the default that the command offered.
        m_xAsked.push_back(xDesc);
        // Taking resetValue lets a test check the command's own default instead of a number
        // repeated here.
        if (m_bOk) fValue = m_bDefault ? xDesc.resetValue : m_fNumber;
        return m_bOk;
    }
    bool VChooseOne(int, const std::vector<int>& xTexts, int& iChoice) override
    {
        m_iChoicesShown = static_cast<int>(xTexts.size());
        // iChoice arrives holding the current setting and must be read before the answer
        // overwrites it.
        m_iStartedOn = iChoice;
        if (m_bOk) iChoice = m_iChoice;
        return m_bOk;
    }

    // Stands for the whole dialog: the system is not touched, and the command sees OK or Cancel.
    bool VRunParticleDialog(VZ_PlacedPS&) override { return m_bOk; }

    bool m_bDefault = false;
    bool m_bFlipTick = false;
    float m_afTickRect[4] = {};
    float m_fDialogWidth = 0.0f;
    float m_fNumber = 0.0f;
    // m_iStartedOn begins at -1, so a chooser that was never opened cannot pass for one that
    // started on choice 0.
    int m_iChoice = 0, m_iChoicesShown = 0, m_iStartedOn = -1;
    std::vector<VZ_UI_NumberRequesterDesc> m_xAsked;
    bool m_bConfirm = true;
    bool m_bOk = true;
    int m_iUniform = 1;
    std::u16string m_sChosen;
    std::vector<float> m_xFrames;
    std::vector<VZ_Vector3> m_xAngleFrames;  // degrees about X, Y, Z
    VZ_Vector3 m_vStartDegrees;
    // Values applied while a dialog was open. It is not emptied between commands, so counts and
    // back() cover the whole test so far.
    std::vector<float> m_xSeenDuring;
    std::vector<std::u16string> m_xFoldersOpened;
};

// Two models written to an objects folder of the test's own, loaded through the model manager.
class CommandsTest : public ::testing::Test {
protected:
    // The destroy callbacks are created before the commands exist, and the stack gets a pointer to
    // m_iMode, not a copy. The pick of (10, 0, 20) is the ground point behind the 10 and 20
    // expected by tests that set no pick of their own.
    void SetUp() override
    {
        CreateEntityDestroyCallbacks();
        m_xStack.SetModeSource(&m_iMode);
        m_pxCommands = std::make_unique<ScriptedCommands>(m_xState, &m_xWorld);
        m_pxCommands->SetPick(true, VZ_Vector3(10, 0, 20));
    }
    // The order matters: the group and the undo steps refer to entities, so both are emptied
    // before the world deletes them. The commands go while the state and world they were built on
    // still stand, and the callbacks are freed last because deleting entities may still use them.
    void TearDown() override
    {
        m_xState.ClearGroup();
        m_xStack.ClearAll();
        m_pxCommands.reset();
        m_xWorld.DeleteAllEntities();
        FreeEntityDestroyCallbacks();
    }

    // Places a model at a fixed scale of 1 with no random draw. It records no undo step, so the
    // counts in the tests start from zero however many objects are set up this way. A name that
    // cannot be loaded gives null.
    VZ_Obj3D* Place(const char16_t* pszName, const VZ_Vector3& v)
    {
        return static_cast<VZ_Obj3D*>(
            m_pxCommands->PlaceObjectFromFile(m_xWorld.GetRegistry(), v, nullptr, pszName, false, 1.0f, 1.0f));
    }
    // Returns a copy in registry order, with new entities at the end; several tests pick the
    // newest copy by back() or by index. The false argument asks for no new registry, so the
    // result may be null and counts as an empty course.
    std::vector<VZ_Entity*> Placed()
    {
        VZ_EntityRegistry* p = m_xWorld.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false);
        return p ? p->GetEntities() : std::vector<VZ_Entity*>{};
    }
    // Counts the steps that can still be undone. An Undo takes its step off this list, so a count
    // after an Undo starts again from the lower number.
    size_t Undos() { return m_xStack.GetHistory(0).GetList(VZ_UndoHistory::UNDO_LIST).size(); }
    // Compares addresses without reading through p, so it can be asked about an object that has
    // left the course. A true answer after Undo means the very same object came back, not a copy.
    bool InCourse(VZ_Entity* p)
    {
        const auto x = Placed();
        return std::find(x.begin(), x.end(), p) != x.end();
    }

    // The stack reads this through a pointer, so it is declared ahead of the stack and outlives
    // it.
    int m_iMode = 1;
    VZ_UndoStack m_xStack;
    VZ_BaseWorld m_xWorld;
    VZ_CreateStateSurfaceHeight m_xState;
    PlacingTest::ObjectsFolder m_xObjects{"place"};
    // Built in SetUp and reset in TearDown, so its life lies inside that of the state and world it
    // points to.
    std::unique_ptr<ScriptedCommands> m_pxCommands;
};

TEST_F(CommandsTest, AddObjectUndoRedoKeepsTheIdentifierAndTheChooserRemembersItsFolder)
{
    m_pxCommands->m_sChosen = u"Furniture\\BENCH.VZO";
    VZ_Entity* pxBench = m_pxCommands->AddObject();
    ASSERT_NE(pxBench, nullptr);
    EXPECT_EQ(pxBench->GetPosition().x, 10.0f);
    EXPECT_EQ(std::u16string(static_cast<VZ_Obj3D*>(pxBench)->GetName()), u"FURNITURE\\BENCH.VZO")
        << "kept upper-cased";
    // Saved now, because after the Undo and Redo the object is looked up afresh through Placed()
    // and pxBench is no longer used.
    const VZ_UniqueID xID = pxBench->GetID();
    ASSERT_EQ(Undos(), 1u);
    m_xStack.Undo();
    EXPECT_TRUE(Placed().empty());
    m_xStack.Redo();
    ASSERT_EQ(Placed().size(), 1u);
    // Redo must bring back the same identifier, so that anything that names the object by its
    // identifier still finds it.
    EXPECT_EQ(Placed()[0]->GetID(), xID);
    EXPECT_EQ(Placed()[0]->GetPosition().z, 20.0f);

    // The next chooser opens in the bench's folder; a cancelled one places nothing.
    m_pxCommands->m_sChosen.clear();
    EXPECT_EQ(m_pxCommands->AddObject(), nullptr);
    ASSERT_EQ(m_pxCommands->m_xFoldersOpened.size(), 2u);
    EXPECT_EQ(m_pxCommands->m_xFoldersOpened[0], u"");
    // The folder keeps the spelling that was chosen, though the object's name is stored in upper
    // case.
    EXPECT_EQ(m_pxCommands->m_xFoldersOpened[1], u"Furniture");
    EXPECT_EQ(Undos(), 1u);
}

TEST_F(CommandsTest, NamesLeavingTheObjectsFolderAreNotLoaded)
{
    // The names cover a step to the parent, an absolute path, a drive letter, and a path that goes
    // down one folder and then up two, which ends one level above the objects folder.
    for (const char16_t* pszName :
         {u"..\\SIGN.VZO", u"/etc/SIGN.VZO", u"C:\\SIGN.VZO", u"Furniture\\..\\..\\SIGN.VZO", u""})
        EXPECT_EQ(Place(pszName, VZ_Vector3(0, 0, 0)), nullptr) << Platform::ToUtf8(pszName);
    EXPECT_NE(Place(u"sign.vzo", VZ_Vector3(0, 0, 0)), nullptr) << "any case";
}

TEST_F(CommandsTest, RandomisedPlacementDrawsScaleThenYawInRange)
{
    // Generator values 0 and 4095 in the low bits reach both ends of the scale range.
    for (uint32_t uSeed : {1u, 7u, 12345u, 99999u, 31337u, 0xFFFFFFFFu}) {
        SeedRandom(uSeed);
        auto* pxObject = static_cast<VZ_Obj3D*>(m_pxCommands->PlaceObjectFromFile(
            m_xWorld.GetRegistry(), VZ_Vector3(0, 0, 0), nullptr, u"SIGN.VZO", true, 0.5f, 1.5f));
        ASSERT_NE(pxObject, nullptr);
        // Seeding again with the same value replays the sequence the placement used. The two draws
        // below must therefore stay in the order scale, then yaw; swapping them would compare each
        // result with the other's number.
        SeedRandom(uSeed);
        // The range 0.5 to 1.5 is 1 wide, so the fraction needs no factor. Dividing by 4095 lets
        // the top value arrive: 4095 / 4095 gives 1 and a scale of 1.5.
        const float fScale = 0.5f + static_cast<float>(RandomNext() & 0xFFF) / 4095.0f;
        // Divided by 4096, unlike the scale, so a full turn is never reached: the largest draw
        // gives 4095 / 4096 * 360, about 359.91 degrees.
        const float fYaw = static_cast<float>(RandomNext() & 0xFFF) / 4096.0f * 2.0f * kPi;
        EXPECT_FLOAT_EQ(pxObject->GetScale().x, fScale);
        // One draw serves width and height, so a randomised object is not distorted.
        EXPECT_EQ(pxObject->GetScale().x, pxObject->GetScale().y);
        EXPECT_GE(pxObject->GetScale().x, 0.5f);
        EXPECT_LE(pxObject->GetScale().x, 1.5f);
        EXPECT_FLOAT_EQ(pxObject->GetRotationAngles().y, fYaw);
        EXPECT_LT(pxObject->GetRotationAngles().y * 180.0f / kPi, 360.0f);
    }
}

TEST_F(CommandsTest, DuplicateOfOneAndOfAGroupIsOneStepAndCarried)
{
    VZ_Obj3D* pxA = Place(u"SIGN.VZO", VZ_Vector3(0, 0, 0));
    VZ_Obj3D* pxB = Place(u"SIGN.VZO", VZ_Vector3(5, 0, 0));
    m_pxCommands->Duplicate(pxA);
    ASSERT_EQ(Placed().size(), 3u);
    VZ_Entity* pxCopy = Placed().back();
    EXPECT_EQ(pxCopy->GetPosition().x, 0.0f) << "on its original";
    EXPECT_NE(pxCopy->GetID(), pxA->GetID());
    // The copy lies exactly on its original, so it is grabbed at once and follows the mouse; the
    // original must lose its picked flag or both would seem selected.
    EXPECT_EQ(m_xState.GetGrabbed(), pxCopy);
    EXPECT_TRUE(m_xState.IsCarrying());
    EXPECT_FALSE(pxA->HasFlags(VZ_ENTITY_PICKED));

    // A group of two ignores the popup entity and copies both in one step.
    m_xState.SetCarrying(nullptr);
    m_xState.ClearGroup();
    m_xState.AddToGroup(pxA, 1);
    m_xState.AddToGroup(pxB, 1);
    m_pxCommands->Duplicate(pxCopy);
    // Three objects plus one copy for each of the two group members makes five; copying the popup
    // entity instead would have given four.
    ASSERT_EQ(Placed().size(), 5u);
    EXPECT_EQ(m_xState.GetGroupCount(), 2);
    // The group now consists of the copies, so this moves the entries at index 3 and 4 and leaves
    // pxA and pxB where they were.
    m_xState.MoveGroup(VZ_Vector3(0, 0, 30));
    EXPECT_EQ(Placed()[3]->GetPosition().z, 30.0f);
    EXPECT_EQ(pxA->GetPosition().z, 0.0f) << "the originals stay";
    EXPECT_EQ(Undos(), 2u);
    // The copies are in the group, so it is emptied before Undo takes them out of the course.
    m_xState.ClearGroup();
    m_xStack.Undo();
    EXPECT_EQ(Placed().size(), 3u) << "both copies go in one step";
}

// Delete by kind: a line leaves with an undo step and marks the course changed; a blend line
// leaves its source and the course with no step, changed too; a water body goes at once.
TEST_F(CommandsTest, DeleteTakesLinesBlendLinesAndWaterBodiesEachByItsKind)
{
    int iChanged = 0;
    VZ_EditorContext xContext;
    // The commands report a changed course through this pointer to a local, which is why the
    // context is replaced by an empty one before the test returns.
    xContext.m_piLinesAdded = &iChanged;
    m_xState.SetContext(xContext);
    const VZ_Vector3 a[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    // The constructor alone does not make it a line of the world; AddEntity does, and the world
    // then deletes it in TearDown.
    auto* pxLine = new VZ_Hybrid(m_xWorld.GetRegistry(), a, 4, xParams);
    m_xWorld.AddEntity(pxLine);
    auto* pxBlend = new VZ_BlendLine(m_xWorld.GetRegistry(), pxLine, 0.2f);
    m_xWorld.AddEntity(pxBlend);
    ASSERT_EQ(pxLine->GetBlendLine(), pxBlend);
    // Looks for the address alone, so it also works for a line that has just been deleted.
    const auto InWorld = [&](VZ_Line* p) {
        return std::find(m_xWorld.GetLines().begin(), m_xWorld.GetLines().end(), p) != m_xWorld.GetLines().end();
    };

    VZ_Entity* pxPopup = pxBlend;
    // Delete takes the pointer by reference and sets it to null, so the popup cannot go on using
    // an entity that is gone.
    m_pxCommands->Delete(pxPopup);
    EXPECT_EQ(pxPopup, nullptr);
    EXPECT_EQ(pxLine->GetBlendLine(), nullptr) << "the source line lets go of it";
    EXPECT_TRUE(InWorld(pxLine));
    EXPECT_EQ(m_xWorld.GetLines().size(), 1u);
    EXPECT_EQ(Undos(), 0u) << "no step for a blend line";
    EXPECT_EQ(iChanged, 1);

    // Set back to zero so that the next check shows this deletion's own mark and not the one left
    // by the blend line.
    iChanged = 0;
    pxPopup = pxLine;
    m_pxCommands->Delete(pxPopup);
    EXPECT_FALSE(InWorld(pxLine));
    EXPECT_EQ(Undos(), 1u);
    EXPECT_EQ(iChanged, 1);

    // Not added to the world by hand: the count below shows that building it with the registry is
    // enough.
    auto* pxWater = new VZ_WaterMarker(m_xWorld.GetRegistry(), VZ_Vector3(5, 0, 5));
    const auto WaterCount = [&] {
        VZ_EntityRegistry* p = m_xWorld.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_WATER_MARKER, false);
        return p ? p->GetEntities().size() : 0u;
    };
    ASSERT_EQ(WaterCount(), 1u);
    pxPopup = pxWater;
    m_pxCommands->Delete(pxPopup);
    EXPECT_EQ(WaterCount(), 0u) << "the water body is gone";
    // Still the one step from the line, so deleting the water body added nothing.
    EXPECT_EQ(Undos(), 1u) << "with no step";
    m_xState.SetContext(VZ_EditorContext());
}

TEST_F(CommandsTest, DeleteSelectedAndDeleteAllOfTypeComeBackInOneUndo)
{
    std::vector<VZ_Obj3D*> xSigns;
    for (int i = 0; i < 4; ++i) xSigns.push_back(Place(u"SIGN.VZO", VZ_Vector3(i * 3.0f, 0, 0)));
    VZ_Obj3D* pxBench = Place(u"Furniture\\BENCH.VZO", VZ_Vector3(0, 0, 9));
    // The group mixes two models, so DeleteSelected has to work from the group and not from the
    // type of object.
    m_xState.AddToGroup(xSigns[0], 1);
    m_xState.AddToGroup(pxBench, 1);
    m_pxCommands->m_bConfirm = false;
    m_pxCommands->DeleteSelected();
    EXPECT_EQ(Placed().size(), 5u) << "Cancel deletes nothing";
    m_pxCommands->m_bConfirm = true;
    m_pxCommands->DeleteSelected();
    EXPECT_EQ(Placed().size(), 3u);
    EXPECT_EQ(m_xState.GetGroupCount(), 0);
    m_xStack.Undo();
    // The objects return at their old addresses, which is why the pointers in xSigns can be used
    // again below.
    EXPECT_TRUE(InCourse(xSigns[0]) && InCourse(pxBench));

    VZ_Entity* pxPopup = xSigns[2];
    VZ_Model* pxSign = xSigns[2]->GetModel();
    // Matches by model: the four signs go, whether or not they are the popup entity, and the bench
    // stays.
    m_pxCommands->DeleteAllOfType(pxPopup);
    EXPECT_EQ(pxPopup, nullptr);
    EXPECT_EQ(Placed().size(), 1u) << "only the bench is left";
    // The earlier step was undone and has left the list, so the one counted here is the whole
    // deletion of four objects.
    EXPECT_EQ(Undos(), 1u) << "one step";
    m_xStack.Undo();
    EXPECT_EQ(Placed().size(), 5u);
    for (VZ_Obj3D* p : xSigns) EXPECT_EQ(p->GetModel(), pxSign) << "the same objects with their model";
    m_xStack.Redo();
    EXPECT_EQ(Placed().size(), 1u);
}

TEST_F(CommandsTest, ReplaceAllOfTypeSwapsEveryOneAndUndoBringsAllBack)
{
    VZ_Obj3D* pxA = Place(u"SIGN.VZO", VZ_Vector3(0, 0, 0));
    VZ_Obj3D* pxB = Place(u"SIGN.VZO", VZ_Vector3(4, 0, 0));
    // Scale, turn and height offset all differ from those of a fresh object, so a replacement that
    // did not copy them would show.
    pxB->SetScaleXYZ(2, 3, 4);
    pxB->SetRotation(VZ_Vector3(0, 1, 0));
    pxB->SetHeightOffset(0.5f);
    VZ_Model* pxSign = pxA->GetModel();
    // Taken after both signs are placed. Loading the model again in the chooser adds a use that
    // must be handed back when nothing is replaced.
    const int iUses = pxSign->GetReferenceCount();

    // The same model: nothing changes, and its use count is as before.
    m_pxCommands->m_sChosen = u"SIGN.VZO";
    VZ_Entity* pxPopup = pxA;
    m_pxCommands->ReplaceAllOfType(pxPopup);
    EXPECT_EQ(pxSign->GetReferenceCount(), iUses);
    EXPECT_EQ(Undos(), 0u);

    m_pxCommands->m_sChosen = u"Furniture\\BENCH.VZO";
    m_pxCommands->ReplaceAllOfType(pxPopup);
    ASSERT_EQ(Placed().size(), 2u);
    for (VZ_Entity* p : Placed()) EXPECT_NE(static_cast<VZ_Obj3D*>(p)->GetModel(), pxSign);
    // Replacements are made in the order of the old objects, so index 1 is the one standing in for
    // pxB.
    auto* pxNewB = static_cast<VZ_Obj3D*>(Placed()[1]);
    EXPECT_EQ(pxNewB->GetPosition().x, 4.0f);
    EXPECT_EQ(pxNewB->GetScale().z, 4.0f);
    EXPECT_EQ(pxNewB->GetRotationAngles().y, 1.0f);
    EXPECT_EQ(pxNewB->GetHeightOffset(), 0.5f);
    // Two replacements hold the bench model, so the count is 2. A count of 3 would mean the
    // command kept the use from its own load, and the model could then never be freed.
    EXPECT_EQ(pxNewB->GetModel()->GetReferenceCount(), 2) << "one use per replacement, the load's given back";
    EXPECT_EQ(Undos(), 1u);
    m_xStack.Undo();
    ASSERT_EQ(Placed().size(), 2u) << "the replacements went, every old one came back";
    EXPECT_TRUE(InCourse(pxA) && InCourse(pxB));
}

TEST_F(CommandsTest, LiveRotateAndHeightRestoreOnCancelAndRecordOnOk)
{
    VZ_Obj3D* pxA = Place(u"SIGN.VZO", VZ_Vector3(0, 0, 0));
    pxA->SetRotation(VZ_Vector3(0, 0.25f, -0.5f));
    // 0.25 rad shows as 14 degrees, -0.5 rad as 331.
    m_pxCommands->m_xAngleFrames = {{0, 30, 331}, {10, 90, 331}};
    m_pxCommands->m_bOk = false;
    m_pxCommands->Rotate(pxA);
    // 0.25 rad is about 14.32 degrees. For Z, -0.5 rad is about -28.65, which wraps to 331.35. The
    // sliders show whole degrees, so 14 and 331 remain.
    EXPECT_EQ(m_pxCommands->m_vStartDegrees.y, 14.0f);
    EXPECT_EQ(m_pxCommands->m_vStartDegrees.z, 331.0f);
    EXPECT_EQ(m_pxCommands->m_xSeenDuring.size(), 2u);
    EXPECT_EQ(pxA->GetRotationAngles().y, 0.25f) << "Cancel restores";
    EXPECT_EQ(pxA->GetRotationAngles().x, 0.0f);
    EXPECT_EQ(Undos(), 0u) << "and pushes nothing";
    m_pxCommands->m_bOk = true;
    m_pxCommands->Rotate(pxA);
    // The last frame counts: 10 degrees about X is pi / 18 and 90 about Y is pi / 2.
    EXPECT_NEAR(pxA->GetRotationAngles().x, kPi / 18, 1e-5f);
    EXPECT_NEAR(pxA->GetRotationAngles().y, kPi / 2, 1e-5f);
    // Both frames leave Z at the 331 it was shown with. Converting that back would give about
    // 5.777 rad, so an untouched axis must keep its stored value instead of the rounded one.
    EXPECT_EQ(pxA->GetRotationAngles().z, -0.5f) << "an axis left alone keeps its exact turn";
    ASSERT_EQ(Undos(), 1u);
    m_xStack.Undo();
    EXPECT_EQ(pxA->GetRotationAngles().y, 0.25f) << "the exact old turn";
    // OK without moving a slider changes nothing and records nothing.
    m_pxCommands->m_xAngleFrames = {};
    // The answer is still OK here. The step from the earlier turn was undone, so a count of zero
    // shows that no new one was pushed.
    m_pxCommands->Rotate(pxA);
    EXPECT_EQ(pxA->GetRotationAngles().y, 0.25f);
    EXPECT_EQ(Undos(), 0u);

    m_pxCommands->m_xFrames = {2.5f};
    m_pxCommands->EditHeight(pxA);
    EXPECT_EQ(pxA->GetHeightOffset(), 2.5f);
    // The frame of 7 is applied live and then taken back, leaving the 2.5 stored by the OK before
    // it.
    m_pxCommands->m_bOk = false;
    m_pxCommands->m_xFrames = {7.0f};
    m_pxCommands->EditHeight(pxA);
    EXPECT_EQ(pxA->GetHeightOffset(), 2.5f);
}

TEST_F(CommandsTest, ScaleWithAndWithoutUniformScaling)
{
    // Each case starts from factors (1, 1, 2) and moves the height to 3. With uniform scaling the
    // other factors become equal to the height: depth goes to 3, not to 6 as it would if
    // proportions were kept. Without it width and depth stay, giving (1, 3, 2).
    struct Case {
        int iUniform;
        bool bOk;
        VZ_Vector3 vAfter;
        size_t uUndos;
    } const kCases[] = {
        {1, true, {3, 3, 3}, 1},
        {0, true, {1, 3, 2}, 1},
        {1, false, {1, 1, 2}, 0},
    };
    for (const Case& c : kCases) {
        VZ_Obj3D* pxA = Place(u"SIGN.VZO", VZ_Vector3(0, 0, 0));
        pxA->SetScaleXYZ(1, 1, 2);
        m_pxCommands->m_iUniform = c.iUniform;
        m_pxCommands->m_bOk = c.bOk;
        // Steps pile up over the cases, so each is judged by the difference from this count.
        const size_t uBefore = Undos();
        m_pxCommands->Scale(pxA);
        EXPECT_EQ(pxA->GetScale().x, c.vAfter.x) << c.iUniform << c.bOk;
        EXPECT_EQ(pxA->GetScale().y, c.vAfter.y) << c.iUniform << c.bOk;
        EXPECT_EQ(pxA->GetScale().z, c.vAfter.z) << c.iUniform << c.bOk;
        EXPECT_EQ(Undos() - uBefore, c.uUndos);
    }
}

TEST_F(CommandsTest, TwoDimensionalObjectsMirrorAndScaleWithALengthOfOne)
{
    auto* pxPicture = new VZ_Obj2D(m_xWorld.GetRegistry(), VZ_Vector3(0, 0, 0), nullptr);
    // Width, height and depth all differ, so each factor can be told apart when Cancel puts them
    // back.
    pxPicture->SetScale(VZ_Vector3(4, 6, 5));
    m_pxCommands->Mirror(pxPicture);
    EXPECT_TRUE(pxPicture->IsMirrored());
    m_pxCommands->Mirror(pxPicture);
    EXPECT_FALSE(pxPicture->IsMirrored());

    VZ_UI_Obj2DScaleDlg xDialog(*pxPicture);
    EXPECT_EQ(xDialog.m_iUniform, 0) << "width and height differ";
    xDialog.m_axRecords[0].value = 8.0f;
    xDialog.FollowSliders();
    // With the uniform box off, the width alone follows its slider, while the depth is forced from
    // 5 to 1, as a flat picture has no depth.
    EXPECT_EQ(pxPicture->GetScale().x, 8.0f);
    EXPECT_EQ(pxPicture->GetScale().y, 6.0f);
    EXPECT_EQ(pxPicture->GetScale().z, 1.0f);
    xDialog.m_iUniform = 1;
    xDialog.m_axRecords[1].value = 2.0f;
    xDialog.FollowSliders();
    // With the box on, moving the height to 2 pulls the width along.
    EXPECT_EQ(pxPicture->GetScale().x, 2.0f);
    // By now the factors are (2, 2, 1), so the dialog must have kept the ones it opened with,
    // including the depth that it overwrote itself.
    xDialog.VOnCancel();
    EXPECT_EQ(pxPicture->GetScale().z, 5.0f) << "Cancel gives back all three starting factors";
    EXPECT_EQ(pxPicture->GetScale().x, 4.0f);
}

TEST_F(CommandsTest, HideAllOfTypeUnhideAllAndTheTestStart)
{
    VZ_Obj3D* pxA = Place(u"SIGN.VZO", VZ_Vector3(0, 0, 0));
    VZ_Obj3D* pxB = Place(u"SIGN.VZO", VZ_Vector3(1, 0, 0));
    VZ_Obj3D* pxC = Place(u"Furniture\\BENCH.VZO", VZ_Vector3(2, 0, 0));
    // As with deletion, objects are matched by model: the second sign is hidden with the one
    // clicked, and the bench stays visible.
    m_pxCommands->HideAllOfType(pxA);
    EXPECT_TRUE(pxA->HasFlags(VZ_ENTITY_HIDDEN) && pxB->HasFlags(VZ_ENTITY_HIDDEN));
    EXPECT_FALSE(pxC->HasFlags(VZ_ENTITY_HIDDEN));
    m_pxCommands->UnhideAll();
    EXPECT_FALSE(pxA->HasFlags(VZ_ENTITY_HIDDEN) || pxB->HasFlags(VZ_ENTITY_HIDDEN));

    m_pxCommands->SetTestStart();
    VZ_PlacedEntity* pxStart = m_xWorld.FindTestStart();
    ASSERT_NE(pxStart, nullptr);
    // A second command with a new pick has to move the existing start, so the course never gets
    // two.
    m_pxCommands->SetPick(true, VZ_Vector3(-5, 0, 7));
    m_pxCommands->SetTestStart();
    EXPECT_EQ(m_xWorld.FindTestStart(), pxStart) << "the one there moves";
    EXPECT_EQ(pxStart->GetPosition().x, -5.0f);
    // A pick marked as missing carries a position all the same; the command must go by the flag
    // and ignore the 50s.
    m_pxCommands->SetPick(false, VZ_Vector3(50, 0, 50));
    m_pxCommands->SetTestStart();
    EXPECT_EQ(pxStart->GetPosition().x, -5.0f) << "no ground under the mouse: nothing";
}

TEST_F(CommandsTest, MovingObjectsTakeTheObjectAsModelAndKeepTheirSettings)
{
    VZ_Obj3D* pxSign = Place(u"SIGN.VZO", VZ_Vector3(7, 0, 3));
    // The cast checks that the command really returned a moving entity; a plain placed object
    // would give null here.
    auto* pxMoving = dynamic_cast<VZ_MovingEntity*>(m_pxCommands->CreateMovingObject(pxSign));
    ASSERT_NE(pxMoving, nullptr);
    EXPECT_EQ(pxMoving->GetModelObject(), pxSign) << "the object is the model";
    // The sign leaves the placed list when it becomes the model, so the list holds one entry and
    // not two.
    ASSERT_EQ(Placed().size(), 1u) << "and is not kept beside it";
    EXPECT_EQ(Placed()[0], pxMoving);
    EXPECT_EQ(pxMoving->GetPosition().x, 7.0f);

    // "Default" and OK give normal clip speed; the user works in percent.
    pxMoving->m_fAnimationRate = 0.5f;
    m_pxCommands->m_bDefault = true;
    m_pxCommands->SetAnimationSpeed(pxMoving);
    ASSERT_EQ(m_pxCommands->m_xAsked.size(), 1u);
    // The stored rate of 0.5 is offered as 50 percent. The default must then be 100, since taking
    // it gives a rate of 1.
    EXPECT_EQ(m_pxCommands->m_xAsked[0].value, 50.0f);
    EXPECT_FLOAT_EQ(pxMoving->m_fAnimationRate, 1.0f);
    m_pxCommands->m_bDefault = false;
    // Unlike the animation rate, the speed is stored as typed, with no conversion from percent.
    m_pxCommands->m_fNumber = 12.5f;
    m_pxCommands->SetSpeed(pxMoving);
    EXPECT_EQ(pxMoving->m_fSpeed, 12.5f);
    m_pxCommands->m_bOk = false;
    m_pxCommands->m_fNumber = 99.0f;
    m_pxCommands->SetSpeed(pxMoving);
    EXPECT_EQ(pxMoving->m_fSpeed, 12.5f) << "Cancel changes nothing";

    // Orientation from the four choices, starting on the current one.
    m_pxCommands->m_bOk = true;
    m_pxCommands->m_iChoice = VZ_MovingEntity::ORIENT_YAW_TERRAIN;
    m_pxCommands->SetOrientation(pxMoving);
    EXPECT_EQ(m_pxCommands->m_iChoicesShown, 4);
    // Shows that a new moving object starts with ORIENT_YAW and that the chooser is told so.
    EXPECT_EQ(m_pxCommands->m_iStartedOn, VZ_MovingEntity::ORIENT_YAW);
    EXPECT_EQ(pxMoving->m_iOrientationMode, VZ_MovingEntity::ORIENT_YAW_TERRAIN);

    // The model's height, live, beside "Honour Water"; Cancel puts the height back and keeps
    // the flag, OK stores both.
    pxMoving->m_iRidesOnWater = 1;
    m_pxCommands->m_bOk = false;
    m_pxCommands->m_bFlipTick = true;
    m_pxCommands->m_xFrames = {4.0f};
    m_pxCommands->EditMovingHeight(pxMoving);
    EXPECT_EQ(m_pxCommands->m_xSeenDuring.back(), 4.0f) << "live while open";
    // The height is kept on the model object and not on the moving entity that carries it.
    EXPECT_EQ(pxSign->GetHeightOffset(), 0.0f);
    // The box was clicked as well, so this also shows that its copy was thrown away with Cancel.
    EXPECT_EQ(pxMoving->m_iRidesOnWater, 1);
    const float W = UI::ScreenWidth(), H = UI::ScreenHeight();
    // Left margin, box and right margin make up the dialog. If the margins are equal, twice the
    // left one plus the box is the full width: a box 20 wide at 40 in a dialog of 100 gives 80 +
    // 20.
    EXPECT_FLOAT_EQ(m_pxCommands->m_afTickRect[0] * 2.0f + m_pxCommands->m_afTickRect[2], m_pxCommands->m_fDialogWidth)
        << "centred across the dialog";
    // The offset and size are fractions of the screen, so they follow its resolution.
    EXPECT_FLOAT_EQ(m_pxCommands->m_afTickRect[1], 0.17f * H);
    EXPECT_FLOAT_EQ(m_pxCommands->m_afTickRect[2], 0.1f * W);
    EXPECT_FLOAT_EQ(m_pxCommands->m_afTickRect[3], 0.02f * H);
    m_pxCommands->m_bOk = true;
    const size_t uUndos = Undos();
    m_pxCommands->EditMovingHeight(pxMoving);
    EXPECT_EQ(pxSign->GetHeightOffset(), 4.0f);
    EXPECT_EQ(pxMoving->m_iRidesOnWater, 0) << "unticked and OK";
    // One undo step, kept on the moving object (its model stands in no registry).
    ASSERT_EQ(Undos(), uUndos + 1);
    m_xStack.Undo();
    EXPECT_EQ(pxSign->GetHeightOffset(), 0.0f);
    m_xStack.Redo();
    EXPECT_EQ(pxSign->GetHeightOffset(), 4.0f);
    m_pxCommands->m_bFlipTick = false;
    m_pxCommands->m_xFrames = {-2.0f};
    // The OK above cleared the flag, so it is set again to show that an unclicked box leaves it
    // alone.
    pxMoving->m_iRidesOnWater = 1;
    m_pxCommands->EditMovingHeight(pxMoving);
    EXPECT_EQ(pxMoving->m_iRidesOnWater, 1) << "left alone, the box keeps the flag";
    EXPECT_EQ(pxSign->GetHeightOffset(), -2.0f);

    // Create Path empties the selection and group of both modes first: they could hold points
    // of the path the dialog replaces. (No frame loop here, so the dialog itself does not run.)
    VZ_CreateStateSurfaceHeight xHeightMode;
    VZ_Obj3D* pxOther = Place(u"SIGN.VZO", VZ_Vector3(30, 0, 3));
    for (VZ_CreateStateSurfaceHeight* pxMode : {&m_xState, &xHeightMode}) {
        pxMode->Select(pxOther);
        pxMode->AddToGroup(pxOther, 0);
    }
    m_pxCommands->SetHeightMode(&xHeightMode);
    m_pxCommands->CreatePath(pxMoving);
    for (VZ_CreateStateSurfaceHeight* pxMode : {&m_xState, &xHeightMode}) {
        EXPECT_EQ(pxMode->GetSelected(), nullptr);
        EXPECT_EQ(pxMode->GetGroupCount(), 0);
    }
    // Cleared here so that the commands in between run without a Height mode; it is set again for
    // the popup check below.
    m_pxCommands->SetHeightMode(nullptr);

    // Delete Path leaves none.
    const VZ_Vector3 a[3] = {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}};
    // A path of its own, built with no registry and not added to the world's lines.
    pxMoving->SetPath(new VZ_Hybrid(nullptr, a, 3, VZ_HybridParams{}));
    m_pxCommands->DeletePath(pxMoving);
    EXPECT_EQ(pxMoving->GetPath(), nullptr);
    // A moving object already has its model inside and is refused as a model for another one.
    EXPECT_EQ(m_pxCommands->CreateMovingObject(pxMoving), nullptr) << "only a 3D object with a model";

    // The popup's Create Moving Object goes straight on to the new object's path (the path
    // command empties the Height mode's selection too).
    VZ_Entity* pxSecond = Place(u"SIGN.VZO", VZ_Vector3(-30, 0, 3));
    xHeightMode.Select(pxOther);
    m_pxCommands->SetHeightMode(&xHeightMode);
    VZ_Entity* pxPopup = pxSecond;
    EXPECT_TRUE(RunObjectCommand(*m_pxCommands, PopupCmd::CreateMovingObject, pxPopup));
    EXPECT_EQ(pxPopup, nullptr) << "the object became the model";
    // The path command is what empties this selection, so a null here shows that the popup went on
    // to it after creating the object.
    EXPECT_EQ(xHeightMode.GetSelected(), nullptr);
    // xHeightMode is about to go out of scope, so the commands must not keep its address.
    m_pxCommands->SetHeightMode(nullptr);
}

// The control-point rows act on the clicked section's point or the whole line; Delete takes a
// point out (and out of the group); Zoom To frames the entity with the editor's camera.
TEST_F(CommandsTest, ControlPointCommandsAndZoomTo)
{
    const VZ_Vector3 a[4] = {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}};
    VZ_HybridParams xParams;
    xParams.m_iClosed = 1;
    auto* pxLine = new VZ_Hybrid(m_xWorld.GetRegistry(), a, 4, xParams);
    m_xWorld.AddEntity(pxLine);
    VZ_LineControlPt* pxSecond = pxLine->GetFirstControlPoint()->m_pxNext;
    // Counts the points marked as corners. The walk is bounded by the point count and not by a
    // null link, which suits a closed line.
    auto Corners = [&] {
        int n = 0;
        VZ_LineControlPt* p = pxLine->GetFirstControlPoint();
        for (UINT i = 0; i < pxLine->GetControlPointCount(); ++i, p = p->m_pxNext) n += p->m_iCorner ? 1 : 0;
        return n;
    };
    VZ_Entity* pxPopup = pxLine;
    pxLine->m_pxPickedControlPoint = pxSecond;
    // A row of -1 corners leaves that check out, because the commands that add points are judged
    // by the point count alone.
    struct Case {
        int iCommand;
        int iCorners;
        UINT uPoints;
    };
    // The rows build on each other. Curving all gives 0 corners, straightening the picked point 1,
    // straightening all 4, and curving the picked one 3. Adding a point then makes 5, and doubling
    // makes 10, so the order of the rows cannot be changed.
    const Case axCases[] = {{PopupCmd::CurveAll, 0, 4},         {PopupCmd::MakeStraight, 1, 4},
                            {PopupCmd::StraightenAll, 4, 4},    {PopupCmd::MakeCurve, 3, 4},
                            {PopupCmd::AddControlPoint, -1, 5}, {PopupCmd::DoubleControlPoints, -1, 10}};
    for (const Case& c : axCases) {
        // Picked again for each row, so that every command meets the same point whatever the one
        // before did with the pick.
        pxLine->m_pxPickedControlPoint = pxSecond;
        EXPECT_TRUE(RunObjectCommand(*m_pxCommands, c.iCommand, pxPopup)) << c.iCommand;
        if (c.iCorners >= 0) {
            EXPECT_EQ(Corners(), c.iCorners) << c.iCommand;
        }
        EXPECT_EQ(pxLine->GetControlPointCount(), c.uPoints) << c.iCommand;
    }

    // As the entered mode does, the state hears of entities that go.
    ASSERT_TRUE(AddEntityDestroyCallback(&VZ_CreateStateSurfaceHeight::OnEntityDestroyed, &m_xState));
    // Grouped on purpose: without the callback the group would keep the address of a deleted
    // point.
    m_xState.AddToGroup(pxSecond, 0);
    VZ_Entity* pxPoint = pxSecond;
    EXPECT_TRUE(RunObjectCommand(*m_pxCommands, PopupCmd::DeletePoint, pxPoint));
    EXPECT_EQ(pxPoint, nullptr);
    // The 10 points left by doubling, less the one deleted.
    EXPECT_EQ(pxLine->GetControlPointCount(), 9u);
    EXPECT_EQ(m_xState.GetGroupCount(), 0) << "the group lets the point go";
    // The same function and object as were registered, so that just this registration is taken
    // off.
    RemoveEntityDestroyCallback(&VZ_CreateStateSurfaceHeight::OnEntityDestroyed, &m_xState);

    VZ_GolfCam xCamera(nullptr, VZ_Vector3(500, 300, 500));
    VZ_EditorContext xContext;
    // The context holds the address of a camera local to this test, so an empty context is set
    // again at the end.
    xContext.m_pxCamera = &xCamera;
    m_xState.SetContext(xContext);
    EXPECT_TRUE(RunObjectCommand(*m_pxCommands, PopupCmd::ZoomTo, pxPopup));
    // The centre of the line's box. The check asks only that the camera ends nearer to it than it
    // began, so the exact framing distance may change.
    const VZ_Vector3 c = (pxLine->GetBounds().m_vMin + pxLine->GetBounds().m_vMax) * 0.5f;
    EXPECT_LT((xCamera.GetPosition() - c).Length(), (VZ_Vector3(500, 300, 500) - c).Length())
        << "the camera came close";
    m_xState.SetContext(VZ_EditorContext{});
}

TEST_F(CommandsTest, PasteTwiceGivesIndependentCopiesEachUndoneAlone)
{
    const VZ_Vector3 a[4] = {{100, 0, 100}, {140, 0, 100}, {140, 0, 120}, {100, 0, 120}};
    // An area 40 by 20 centred on (120, 110), well away from either paste, so a copy left at the
    // old place would fail the centring check.
    VZ_HybridParams xParams;
    xParams.m_iClosed = xParams.m_iFilled = 1;
    auto* pxArea = new VZ_Hybrid(m_xWorld.GetRegistry(), a, 4, xParams);
    m_xWorld.AddEntity(pxArea);
    m_pxCommands->Copy(pxArea);
    ASSERT_TRUE(m_pxCommands->HasClipboard());
    m_pxCommands->SetPick(true, VZ_Vector3(0, 0, 0));
    VZ_Line* pxFirst = m_pxCommands->Paste();
    m_pxCommands->SetPick(true, VZ_Vector3(500, 0, 0));
    // The clipboard survives the first paste; the new pick keeps the second copy clear of the
    // first.
    VZ_Line* pxSecond = m_pxCommands->Paste();
    ASSERT_TRUE(pxFirst && pxSecond);
    ASSERT_EQ(m_xWorld.GetLines().size(), 3u);
    EXPECT_EQ(m_xState.GetGrabbed(), pxSecond) << "the paste follows the mouse";
    VZ_AABB xBox;
    pxFirst->GetPointBounds(xBox);
    // Centred on the pick at 0, so the copy's box runs from -20 to 20 in X.
    EXPECT_NEAR((xBox.m_vMin.x + xBox.m_vMax.x) * 0.5f, 0.0f, 1e-3f) << "centred under the mouse";
    VZ_AABB xOriginal;
    pxArea->GetPointBounds(xOriginal);
    EXPECT_NEAR(xBox.m_vMax.x - xBox.m_vMin.x, xOriginal.m_vMax.x - xOriginal.m_vMin.x, 1e-3f);
    EXPECT_NE(pxFirst->GetID(), pxArea->GetID());
    // Moves one copy directly. If the two shared control points, the box of the first would shift
    // by 50 as well.
    pxSecond->Move(VZ_Vector3(0, 0, 50));
    VZ_AABB xFirstAfter;
    pxFirst->GetPointBounds(xFirstAfter);
    EXPECT_EQ(xFirstAfter.m_vMin.z, xBox.m_vMin.z) << "moving one copy leaves the other";
    // The second paste is still carried by the state, so it is let go before Undo takes it away.
    m_xState.SetCarrying(nullptr);
    m_xState.ClearGroup();
    m_xStack.Undo();
    ASSERT_EQ(m_xWorld.GetLines().size(), 2u) << "Undo takes back only the second paste";
    EXPECT_EQ(m_xWorld.GetLines()[1], pxFirst);
    m_pxCommands->ClearClipboard();
    EXPECT_EQ(m_pxCommands->Paste(), nullptr);
}

// A templates folder of the test's own: "Spray" and "Mist" read at start, then two files added.
std::string TemplateXml(const char* pszName, int iSerial)
{
    return std::string("<?xml version=\"1.0\" ?>\n<ParticleSystem Version=\"1\" Name=\"") + pszName +
           "\" UID=\"1288000000-0-" + std::to_string(iSerial) +
           "-{6B3E2F10-5A1C-4D2E-9F10-2C3D4E5F6A04}\">\n  <MaxParticles>40</MaxParticles>\n</ParticleSystem>\n";
}

TEST_F(CommandsTest, ParticleTemplatesListedOnceLoadedWhenChosenAndCancelRemovesANewSystem)
{
    // The process number keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path xFolder =
        std::filesystem::temp_directory_path() / ("vz_particles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(xFolder);
    auto Put = [&](const char* pszFile, const char* pszName, int iSerial) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the library reads the folder.
        std::ofstream(xFolder / pszFile) << TemplateXml(pszName, iSerial);
    };
    Put("SPRAY.XML", "Spray", 1);
    Put("MIST.XML", "Mist", 2);
    VZ_ParticleTemplateLibrary xTemplates;
    ASSERT_EQ(xTemplates.Initialise(Platform::ToUtf16(xFolder.string()).c_str()), 2);
    // Written after Initialise, so both new files are known to the chooser from the folder alone
    // and have no loaded template.
    Put("SPRAY COPY.XML", "Spray Again", 1);  // the identifier of a loaded template
    Put("EMBERS.XML", "Embers", 3);
    std::vector<std::u16string> xNames;
    // A row without a template stands for a file not yet loaded. It shows the file's name, EMBERS,
    // until loading gives it the template's own name, Embers.
    for (const auto& x : xTemplates.ListForChooser()) xNames.push_back(x.sName + (x.pxTemplate ? u"" : u" (file)"));
    std::sort(xNames.begin(), xNames.end());
    EXPECT_EQ(xNames, (std::vector<std::u16string>{u"EMBERS (file)", u"Mist", u"Spray"}))
        << "the copy of Spray's identifier is listed once, as Spray";
    EXPECT_EQ(xTemplates.FindOrLoad(u"spray"), xTemplates.FindByName(u"Spray")) << "a loaded name, any case";
    // A name is looked up inside the folder, so separators, drive letters and parent steps are
    // refused, even where the file named does exist.
    for (const char16_t* pszBad : {u"..\\SPRAY", u"sub/EMBERS", u"C:EMBERS", u".."})
        EXPECT_EQ(xTemplates.FindOrLoad(pszBad), nullptr) << Platform::ToUtf8(pszBad);

    // Chosen in the dialog, the file row loads and the system takes it at once.
    VZ_PlacedPS xSystem(nullptr, VZ_Vector3(0, 0, 0), xTemplates.GetDefault());
    {
        VZ_UI_ParticleSystemsDlg xDialog(xSystem);
        EXPECT_FALSE(xDialog.LoadSelected()) << "nothing selected";
        // The row is found by the file's name, while the text checked after loading is the
        // template's.
        xDialog.GetList()->SelectOnly(xDialog.GetList()->FindRow(u"EMBERS"));
        EXPECT_TRUE(xDialog.LoadSelected());
        EXPECT_EQ(std::u16string(xDialog.GetCurrentText()), u"Embers");
    }
    EXPECT_EQ(std::u16string(xSystem.GetTemplate()->GetName()), u"Embers");
    EXPECT_EQ(xTemplates.GetCount(), 3u) << "Embers kept (the system uses it), the start-up ones too";
    {
        VZ_UI_ParticleSystemsDlg xDialog(xSystem);
        xDialog.GetList()->SelectOnly(xDialog.GetList()->FindRow(u"Mist"));
        xDialog.LoadSelected();
    }
    // The system has moved on to Mist and nothing uses Embers. Spray is not used either, yet it
    // stays, since it was read at start.
    EXPECT_EQ(xTemplates.GetCount(), 2u) << "Embers, loaded by a chooser and no longer used, goes";
    EXPECT_NE(xTemplates.FindByName(u"Spray"), nullptr);

    // Add Particle System, then Cancel: no system, one delete step recorded.
    m_pxCommands->m_bOk = false;
    EXPECT_EQ(m_pxCommands->AddParticleSystem(), nullptr);
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(Undos(), 1u);
    m_pxCommands->m_bOk = true;
    VZ_Entity* pxKept = m_pxCommands->AddParticleSystem();
    ASSERT_NE(pxKept, nullptr);
    EXPECT_EQ(Placed().size(), 1u);
    EXPECT_EQ(pxKept->GetPosition().z, 20.0f);
    // The preview plays its own system beside the others and hides only the placed one.
    VZ_ParticleEmitterDesc xOther;
    xOther.pxTemplate = xTemplates.GetDefault();
    VZ_ParticleSystem* pxOther = VZ_ParticleSystemManager::Spawn(xOther);
    ASSERT_NE(pxOther, nullptr);
    // Counted with pxOther already running, so the preview must add one and later remove exactly
    // that one.
    const size_t uRunning = VZ_ParticleSystemManager::GetSystems().size();
    {
        VZ_UI_PreviewParticleSystemDlg xPreview(xSystem);
        ASSERT_NE(xPreview.GetPreview(), nullptr);
        EXPECT_EQ(VZ_ParticleSystemManager::GetSystems().size(), uRunning + 1);
        EXPECT_TRUE(xSystem.HasFlags(VZ_ENTITY_HIDDEN));
    }
    // The dialog's end must show the placed system again as well as stop the preview.
    EXPECT_FALSE(xSystem.HasFlags(VZ_ENTITY_HIDDEN));
    ASSERT_EQ(VZ_ParticleSystemManager::GetSystems().size(), uRunning) << "only its own system went";
    EXPECT_EQ(VZ_ParticleSystemManager::GetSystems().back(), pxOther);
    VZ_ParticleSystemManager::Remove(pxOther);
    // TearDown does the same, but by then xTemplates, a local of this test, is gone. Clearing here
    // lets the steps and the placed system go while the library still stands.
    m_xStack.ClearAll();
    m_xWorld.DeleteAllEntities();
    // Lets go of Mist; xSystem is declared after the library and is destroyed before it.
    xSystem.SetTemplate(xTemplates.GetDefault());
    std::filesystem::remove_all(xFolder);
}

TEST(HotKeyTable, StartsEmptyRandomisedAndKeepsOnlyNamesInsideTheObjectsFolder)
{
    VZ_HotKeyContext xKeys;
    EXPECT_EQ(xKeys.GetObjectFile(0), nullptr) << "no table before the editor is entered";
    EXPECT_EQ(xKeys.GetMinScale(3), 1.0f);
    // With no table set there is nowhere to store this. The loop below also covers entry 3 and
    // finds the table's own 0.1 and 2.0 there.
    xKeys.SetScaleRange(3, 0.2f, 0.3f);
    VZ_HotKeyTable xTable;
    xKeys.SetTable(&xTable);
    for (int i = 0; i < VZ_HotKeyTable::kKeys; ++i) {
        EXPECT_EQ(std::u16string(xKeys.GetObjectFile(i)), u"");
        EXPECT_EQ(xKeys.IsRandomised(i), 1);
        EXPECT_EQ(xKeys.GetMinScale(i), 0.1f);
        EXPECT_EQ(xKeys.GetMaxScale(i), 2.0f);
    }
    // Entries count from 0 but keys run 1 to 9 and then 0, so entry 0 is key 1 and entry 9 is key
    // 0.
    EXPECT_EQ(HotKeyLabelOfEntry(9), 0);
    EXPECT_EQ(HotKeyEntryOfLabel(0), 9);
    EXPECT_EQ(HotKeyEntryOfLabel(1), 0);
    xKeys.SetObjectFile(1, u"Furniture\\BENCH.VZO");
    // Refused names leave the entry as it was, so the bench is still there afterwards. Even the
    // harmless step in a\.\b.VZO is turned down.
    for (const char16_t* pszBad : {u"..\\x.VZO", u"\\x.VZO", u"C:x.VZO", u"a\\.\\b.VZO"})
        xKeys.SetObjectFile(1, pszBad);
    EXPECT_EQ(std::u16string(xKeys.GetObjectFile(1)), u"Furniture\\BENCH.VZO");
    xKeys.SetObjectFile(1, u"");
    EXPECT_EQ(std::u16string(xKeys.GetObjectFile(1)), u"");
}
TEST_F(CommandsTest, RandomScaleSlidersPushEachOtherAndOnlyOkStores)
{
    VZ_HotKeyTable xTable;
    VZ_HotKeyContext xKeys;
    xKeys.SetTable(&xTable);
    xKeys.SetObjectFile(4, u"SIGN.VZO");
    xKeys.SetScaleRange(4, 0.5f, 1.0f);
    // Each case leaves one slider at its stored value, 0.5 or 1.0, so it is clear which one the
    // user moved. With 1.5 over 1.0 the minimum moved and lifts the maximum to 1.5; with 0.5 over
    // 0.3 the maximum moved and lowers the minimum to 0.3.
    struct Case {
        float fMin, fMax;  // slider values after one move
        float fWantMin, fWantMax;
    } const kCases[] = {
        {1.5f, 1.0f, 1.5f, 1.5f},  // the minimum dragged past the maximum pushes it up
        {0.5f, 0.3f, 0.3f, 0.3f},  // the maximum dragged below the minimum pulls it down
        {0.7f, 1.0f, 0.7f, 1.0f},  // within order nothing follows
    };
    for (const Case& c : kCases) {
        // A new dialog for each case starts from the stored range, which is unchanged as long as
        // Cancel stores nothing.
        VZ_UI_HotKeyRandomSettings xSettings(4, xKeys);
        EXPECT_NE(xSettings.GetModel(), nullptr) << "the key's object is loaded for the previews";
        xSettings.m_xMinimum.value = c.fMin;
        xSettings.m_xMaximum.value = c.fMax;
        xSettings.KeepInOrder();
        EXPECT_EQ(xSettings.m_xMinimum.value, c.fWantMin);
        EXPECT_EQ(xSettings.m_xMaximum.value, c.fWantMax);
        xSettings.VOnCancel();
    }
    EXPECT_EQ(xKeys.GetMinScale(4), 0.5f) << "Cancel keeps the range";
    VZ_UI_HotKeyRandomSettings xSettings(4, xKeys);
    xSettings.m_xMaximum.value = 1.75f;
    // The maximum alone was moved, so OK writes 1.75 and puts the minimum back as 0.5.
    xSettings.VOnOk();
    EXPECT_EQ(xKeys.GetMinScale(4), 0.5f);
    EXPECT_EQ(xKeys.GetMaxScale(4), 1.75f);
}

TEST_F(CommandsTest, RandomScaleSettingsGiveBackUnusedTexturesWhenClosed)
{
    VZ_HotKeyTable xTable;
    VZ_HotKeyContext xKeys;
    xKeys.SetTable(&xTable);
    xKeys.SetObjectFile(4, u"SIGN.VZO");
    // Declared outside the block so that it outlives the dialog and can be counted after the
    // dialog has closed. It is not handed to the dialog.
    VZ_TextureManager xTextures;
    {
        VZ_UI_HotKeyRandomSettings xSettings(4, xKeys);
        VZ_Texture* pxLeftOver = xTextures.AddExisting(nullptr);
        // Gives up the sole reference taken here, so the entry is unused while the dialog is still
        // open.
        ReleaseTextureRef(pxLeftOver);
    }
    EXPECT_EQ(xTextures.GetEntryCount(), 0u);
}
}  // namespace
}  // namespace VZR
