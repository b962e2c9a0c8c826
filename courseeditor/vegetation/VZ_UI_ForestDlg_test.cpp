/*
 * Checks the forest dialog's ranges, how it holds and releases objects, and the stroke fills that
 * read its choice. The dialogs are built with bChooseNow false, so no chooser opens, and the
 * object is named through ChooseObject instead. Values are written straight into m_axRecords in
 * place of slider moves; PlaceStrokeFill then fills the registry, whose entities are counted by
 * type. Where pictures or trees were placed, the registry is cleared before the dialog releases
 * its choice.
 */
#include "courseeditor/vegetation/VZ_UI_ForestDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/VZ_Freehand.h"
#include "features/VZ_AreaPopulation.h"
#include "features/VZ_GrassObj3D.h"
#include "courseeditor/vegetation/VZ_StrokeFills.h"
#include "courseeditor/vegetation/VZ_VegetationTestSupport.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_HookRecords.h"
#include "courseeditor/dialogs/VZ_UI_ObjScaleDlg.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Obj2D.h"
#include "ui/core/IVZ_UI_Host.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_TreeArchiveTestSupport.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {
namespace {
class ForestDialog : public VegetationTest::ModelsFixture {
protected:
    // The order matters: held[0] is the shrub and held[1] the rock in the reference counts below.
    void SetUp() override { SetUpModels({u"Shrub.VQ2", u"Rock.VQ2"}); }
    // A 20 m square stroke from (0, 0).
    std::unique_ptr<VZ_Freehand> Square()
    {
        auto p = std::make_unique<VZ_Freehand>(nullptr, 0);
        // The last point does not return to the first, so the stroke itself has three sides of 20
        // m, 60 m in all, though its outline encloses the full square.
        for (auto [x, z] : {std::pair{0.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, 20.0f}, {0.0f, 20.0f}})
            p->AddStrokePoint(VZ_Vector3(x, 0, z), 0, 0, 0);
        return p;
    }
};

TEST_F(ForestDialog, RangesAndDimensionsFollowTheMode)
{
    // The first two spacing numbers are the slider's limits, the other two the starting values.
    // Only the grass objects use the relative set, and only the 2D fill has the button.
    struct Case {
        int iFill;
        float fSpacingLow, fSpacingHigh, fMinSpacing, fMaxSpacing;
        bool bDimensions;
    } const axCases[] = {{kFillForest, 1, 50, 10, 20, false},
                         {kFillAlong, 1, 50, 10, 20, false},
                         {kFillForest2D, 1, 50, 10, 20, true},
                         {kFillGrassObjects, 0.5f, 10, 1, 2, false}};
    for (const Case& c : axCases) {
        SCOPED_TRACE(c.iFill);
        int iRelative = 0, i2D = 0;
        // Taking the flags from here tests the mapping from fill to mode together with the
        // dialog's own ranges.
        ForestDialogModeFor(c.iFill, iRelative, i2D);
        VZ_UI_ForestDlg xDialog(iRelative, i2D, false);
        EXPECT_EQ(xDialog.m_axRecords[0].minimum, 0.5f);
        EXPECT_EQ(xDialog.m_axRecords[1].maximum, 2.0f);
        EXPECT_EQ(xDialog.m_axRecords[2].minimum, c.fSpacingLow);
        EXPECT_EQ(xDialog.m_axRecords[3].maximum, c.fSpacingHigh);
        EXPECT_EQ(xDialog.m_axRecords[2].value, c.fMinSpacing);
        EXPECT_EQ(xDialog.m_axRecords[3].value, c.fMaxSpacing);
        EXPECT_EQ(xDialog.GetDimensionsButton() != nullptr, c.bDimensions);
    }
}

TEST_F(ForestDialog, NothingChosenCancelsAndTheMaximumPullsTheMinimumFirstThing)
{
    {
        VZ_UI_ForestDlg xDialog(0, 0, false);
        GetUIManager().Push(&xDialog);
        xDialog.VUpdate();
        EXPECT_TRUE(xDialog.cancelled);
        // The dialog lives on the stack, so it leaves the manager before its scope ends.
        GetUIManager().Remove(&xDialog);
    }
    VZ_UI_ForestDlg xDialog(0, 0, false);
    ASSERT_TRUE(xDialog.ChooseObject(u"Shrub.VQ2"));
    GetUIManager().Push(&xDialog);
    // The minimum has not moved, so KeepRangeOrdered goes on to the maximum: 0.6 differs from the
    // seen 1.25 and lies under 0.75, so the minimum is pulled down to 0.6.
    xDialog.m_axRecords[1].value = 0.6f;  // below the minimum's 0.75
    xDialog.VUpdate();
    EXPECT_FALSE(xDialog.cancelled);
    EXPECT_FLOAT_EQ(xDialog.m_axRecords[0].value, 0.6f);
    GetUIManager().Remove(&xDialog);
}

TEST_F(ForestDialog, ANewChoiceGivesTheOldModelBack)
{
    VZ_UI_ForestDlg xDialog(0, 0, false);
    ASSERT_TRUE(xDialog.ChooseObject(u"Shrub.VQ2"));
    EXPECT_EQ(held[0]->GetReferenceCount(), 3);  // the test's, the dialog's and its preview's
    ASSERT_TRUE(xDialog.ChooseObject(u"Rock.VQ2"));
    // Deleting the preview and releasing the dialog's reference takes the count from 3 to 1, the
    // test's own.
    EXPECT_EQ(held[0]->GetReferenceCount(), 1);
    EXPECT_EQ(held[1]->GetReferenceCount(), 3);
    // The name climbs out of the objects folder and is refused, but the rock has already been
    // released by then, so no model is left.
    EXPECT_FALSE(xDialog.ChooseObject(u"..\\Rock.VQ2"));
    EXPECT_EQ(xDialog.GetModel(), nullptr);
}

TEST_F(ForestDialog, FillsPlaceObjectsGrassObjectsAndObjectsAlongTheStroke)
{
    auto stroke = Square();
    VZ_UI_ForestDlg xForest(0, 0, false);
    ASSERT_TRUE(xForest.ChooseObject(u"Shrub.VQ2"));
    // If each object took a square of its spacing, the 400 square metres would hold about 11 (400
    // / 36) to 25 (400 / 16), so more than 8 is a cautious bound for random placing.
    xForest.m_axRecords[2].value = 4;
    xForest.m_axRecords[3].value = 6;
    const int iTrees = PlaceStrokeFill(kFillForest, *stroke, &registry, xForest);
    EXPECT_GT(iTrees, 8);
    int iGrass = 0;
    for (VZ_Entity* e : registry.GetEntities()) iGrass += dynamic_cast<VZ_GrassObj3D*>(e) != nullptr;
    EXPECT_EQ(iGrass, 0);
    EXPECT_EQ(registry.GetCount(), iTrees);

    VZ_UI_ForestDlg xGrass(1, 0, false);
    ASSERT_TRUE(xGrass.ChooseObject(u"Shrub.VQ2"));
    const int iTufts = PlaceStrokeFill(kFillGrassObjects, *stroke, &registry, xGrass);
    EXPECT_GT(iTufts, iTrees);  // spacing 1..2 object sizes, far closer
    iGrass = 0;
    for (VZ_Entity* e : registry.GetEntities()) iGrass += dynamic_cast<VZ_GrassObj3D*>(e) != nullptr;
    // The forest's shrubs are still in the registry, so the tufts are counted by type and not by
    // the registry's total.
    EXPECT_EQ(iGrass, iTufts);

    // Along: the first at the stroke's start, then steps of 10..20 m over its 60 m.
    registry.Clear();
    auto open = Square();
    // xForest still has the spacing of 4 to 6 set above. Even if each step were the full 6 m, 60 m
    // would take ten steps, well over the four objects asked for.
    EXPECT_GE(PlaceStrokeFill(kFillAlong, *open, &registry, xForest), 4);
    ASSERT_GT(registry.GetCount(), 0);
    EXPECT_NEAR(registry.GetAt(0)->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(registry.GetAt(0)->GetPosition().z, 0.0f, 1e-3f);
    // Without a choice nothing is placed.
    VZ_UI_ForestDlg xNone(0, 1, false);
    EXPECT_EQ(PlaceStrokeFill(kFillForest2D, *open, &registry, xNone), 0);
}

// In the 2D scale dialog that "Dimensions" opens, the height slider taken to 6 (uniform, so the
// width follows), the live size read, then OK or Cancel.
class SizingHost : public IVZ_UI_Host {
public:
    explicit SizingHost(bool bOk) : m_bOk(bOk) {}
    // Plays the user's part: the modal loop runs frames through the host, and the first frame with
    // the scale dialog on top moves the slider and presses a button.
    void VRunFrame() override
    {
        auto* pxScale = dynamic_cast<VZ_UI_Obj2DScaleDlg*>(GetUIManager().GetTopDialog());
        if (!pxScale) return;
        opened = true;
        pxScale->m_axRecords[1].value = 6.0f;
        // Applies the slider to the picture before either button is pressed, so Cancel has a
        // changed size to undo.
        pxScale->FollowSliders();
        if (m_bOk) pxScale->VOnOk();
        else pxScale->VOnCancel();
    }
    // Without this flag the Cancel case would pass even if the dialog had never opened, since the
    // size would be unchanged either way.
    bool opened = false;

private:
    bool m_bOk;
};

// "Dimensions" sizes the chosen picture live; Cancel puts its size back, OK keeps it, and the
// "Forest 2D" fill then plants pictures of that size times their drawn factor.
TEST_F(ForestDialog, DimensionsSizesThePictureTheFillPlants)
{
    // The picture comes from the game's Textures folder, so the test ends here without checks when
    // real is false.
    if (!real) return;
    textures.Initialise(Platform::ToUtf16(std::string(VZ_GAME_DIR) + "/Textures").c_str());
    VZ_UI_ForestDlg xForest(0, 1, false);
    ASSERT_TRUE(xForest.ChooseObject(u"Bush 2D.PNG"));
    VZ_Obj2D* pxPicture = xForest.GetObject2D();
    ASSERT_NE(pxPicture, nullptr);
    const VZ_Vector3 vStart = pxPicture->GetScale();
    // Cancel runs first, while the starting size is still there to compare with; OK runs second,
    // so the 6 by 6 size remains for the fill below.
    for (const bool bOk : {false, true}) {
        SizingHost xHost(bOk);
        SetUIHost(&xHost);
        VZ_UI_ForestDlg::OnDimensions(0, &xForest, 0);
        // The host is a local of this loop pass and must not stay registered after it.
        SetUIHost(nullptr);
        EXPECT_TRUE(xHost.opened);
        EXPECT_TRUE(GetUIManager().GetModalStack().empty());
        const VZ_Vector3 vNow = pxPicture->GetScale();
        EXPECT_FLOAT_EQ(vNow.x, bOk ? 6.0f : vStart.x) << bOk;
        EXPECT_FLOAT_EQ(vNow.y, bOk ? 6.0f : vStart.y) << bOk;
    }
    auto stroke = Square();
    const int iPlaced = PlaceStrokeFill(kFillForest2D, *stroke, &registry, xForest);
    ASSERT_GT(iPlaced, 0);
    for (VZ_Entity* e : registry.GetEntities()) {
        auto* pxMade = dynamic_cast<VZ_Obj2D*>(e);
        ASSERT_NE(pxMade, nullptr);
        const VZ_Vector3 v = pxMade->GetScale();
        EXPECT_FLOAT_EQ(v.x, v.y);  // the chosen 6 by 6, times one factor
        // The scale sliders were left at 0.75 and 1.25, so the heights must lie between 4.5 and
        // 7.5.
        EXPECT_GE(v.y, 6.0f * 0.75f - 1e-4f);
        EXPECT_LE(v.y, 6.0f * 1.25f + 1e-4f);
    }
    registry.Clear();
    xForest.ReleaseObject();
}

// A tree chosen: the "Forest" fill plants trees of the tree engine, a cancelled dialog nothing.
TEST_F(ForestDialog, AChosenTreeFillsTheStrokeWithEngineTrees)
{
    // Declared before the dialog, so it is destroyed after it and outlasts the tree the dialog
    // holds.
    TreeTest::PopulationTrees xTrees({"ELM.VZM"});
    ASSERT_TRUE(xTrees.Ready());

    auto stroke = Square();
    VZ_UI_ForestDlg xForest(0, 0, false);
    // Lower case on purpose against the archive's ELM.VZM: the lookup has to find the tree
    // whatever the case.
    ASSERT_TRUE(xForest.ChooseObject(u"elm.vzm"));
    EXPECT_EQ(xForest.GetModel(), nullptr);
    xForest.m_axRecords[2].value = 4;
    xForest.m_axRecords[3].value = 6;
    const int iTrees = PlaceStrokeFill(kFillForest, *stroke, &registry, xForest);
    EXPECT_GT(iTrees, 8);
    int iPlanted = 0;
    for (VZ_Entity* e : registry.GetEntities())
        if (auto* pxTree = dynamic_cast<SpeedTreeInstance*>(e)) {
            ++iPlanted;
            // The planted trees share the very model the dialog holds; no second one is loaded for
            // the fill.
            EXPECT_EQ(pxTree->GetTreeModel(), xForest.GetTreeModel());
            EXPECT_EQ(pxTree->GetKind(), PLACED_TREE);
        }
    EXPECT_EQ(iPlanted, iTrees);
    registry.Clear();  // the trees leave before their engine
    xForest.ReleaseObject();
    EXPECT_FALSE(xForest.ChooseObject(u"Missing.VZM"));
    EXPECT_EQ(xForest.GetTreeModel(), nullptr);
}
}  // namespace
}  // namespace VZR
