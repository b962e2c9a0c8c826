/*
 * Drives the two vegetation edit dialogs without a modal loop: a test builds a dialog on the stack
 * over the fixture's line, changes its public records or calls a static button handler, then calls
 * VUpdate, VOnOk or VOnCancel itself and looks at the dialog or the line. The scatter tests also
 * place a preview and compare it with what ScatterGrassObjects puts into the same registry. The
 * line is shared within a test, so a loop that ends in OK starts its next case from what the
 * previous one wrote.
 */
#include "courseeditor/vegetation/VZ_UI_GrassDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/VZ_AreaPopulation.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_StoredName.h"
#include "courseeditor/vegetation/VZ_VegetationTestSupport.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_Random.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_TreeArchiveTestSupport.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "ui/core/VZ_UI_Manager.h"

namespace VZR {
namespace {
class GrassDialogs : public VegetationTest::ModelsFixture {
protected:
    void SetUp() override
    {
        // This object is held loaded under the objects folder, so a stored path of Tuft.VQ2
        // resolves while other names do not.
        SetUpModels({u"Tuft.VQ2"});
        if (!real) return;
        line = new VZ_Line(&registry, 1, 1);
        LineTest::AddPoints(*line, {{0, 0}, {14, 0}, {14, 10}, {0, 10}});
    }
    // Filters the registry by owner and keeps its order. Callers compare the result index by index
    // with earlier positions, so that order matters as much as the count.
    std::vector<VZ_GrassObj3D*> Owned()
    {
        std::vector<VZ_GrassObj3D*> x;
        for (VZ_Entity* e : registry.GetEntities())
            if (auto* g = dynamic_cast<VZ_GrassObj3D*>(e); g && g->m_pxOwnerLine == line) x.push_back(g);
        return x;
    }
    VZ_Line* line = nullptr;
};

TEST_F(GrassDialogs, EachMinimumStaysAtOrBelowItsMaximum)
{
    struct Case {
        int iPair;      // 0 the first range, 1 the second
        bool bMinimum;  // the end dragged
        float fTo;
        float fMin, fMax;  // both ends afterwards
    };
    // Grass: heights 0.3..0.5, densities 0.5..1.0. Grass objects: scales 0.75..1.25, spacings 1..2.
    const Case axGrass[] = {{0, true, 0.8f, 0.8f, 0.8f},
                            {0, false, 0.2f, 0.2f, 0.2f},
                            {1, true, 0.7f, 0.7f, 1.0f},
                            {1, false, 0.4f, 0.4f, 0.4f}};
    // All four rows push one end past the other, so both finish on the dragged value: a maximum of
    // 0.6 under a minimum of 0.75 gives 0.6 and 0.6. The grass row that raises minimum density
    // from 0.5 to 0.7 is the opposite check, where a maximum of 1.0 is not reached and must stay.
    const Case axObjects[] = {{0, true, 1.5f, 1.5f, 1.5f},
                              {0, false, 0.6f, 0.6f, 0.6f},
                              {1, true, 4.0f, 4.0f, 4.0f},
                              {1, false, 0.7f, 0.7f, 0.7f}};
    // The value changes after construction, as a drag would change it, and a single VUpdate has to
    // bring the other end along.
    auto run = [&](auto& xDialog, const Case& c) {
        GetUIManager().Push(&xDialog);
        // Records lie in minimum and maximum pairs, so pair 1 starts at record 2 and r[1] is
        // record 3.
        VZ_UI_SliderValue* r = xDialog.m_axRecords + 2 * c.iPair;
        (c.bMinimum ? r[0] : r[1]).value = c.fTo;
        xDialog.VUpdate();
        EXPECT_FLOAT_EQ(r[0].value, c.fMin);
        EXPECT_FLOAT_EQ(r[1].value, c.fMax);
        // The dialog dies with the caller's loop body, so the manager must not keep its pointer.
        GetUIManager().Remove(&xDialog);
    };
    // A new dialog for each case starts from the line's own ranges again, because no case presses
    // OK.
    for (const Case& c : axGrass) {
        VZ_UI_GrassDlg xDialog(line);
        run(xDialog, c);
    }
    for (const Case& c : axObjects) {
        VZ_UI_GrassObjsDlg xDialog(line);
        run(xDialog, c);
    }
}

TEST_F(GrassDialogs, DefaultAndSurfaceColoursAndOkWritesTheLine)
{
    // Three different colours, so that a swapped index would show.
    line->m_dwGrassColour = 0xff112233;
    line->m_dwGrassColour1 = 0xff445566;
    line->m_dwGrassColour2 = 0xff778899;
    VZ_UI_GrassDlg xDialog(line);
    // The handler's last argument is the index of the colour to reset.
    for (int i = 0; i < 3; ++i) VZ_UI_GrassDlg::OnDefaultColour(0, &xDialog, i);
    EXPECT_EQ(xDialog.m_adwColours[0], 0xff506f4du);
    EXPECT_EQ(xDialog.m_adwColours[1], 0xff81a037u);
    EXPECT_EQ(xDialog.m_adwColours[2], 0xff5f9739u);
    // Without a template texture the surface colour is the base colour the dialog opened with.
    VZ_UI_GrassDlg::OnUseSurfaceColour(0, &xDialog, 2);
    // Colour 0 of the dialog is already the default green here, yet the line's original base
    // colour is expected, so the surface colour must have been taken at construction.
    EXPECT_EQ(xDialog.m_adwColours[2], 0xff112233u);
    xDialog.m_iEnabled = 1;
    xDialog.m_axRecords[3].value = 0.9f;
    // Cancel and OK run on the same dialog: the edits survive the cancel call, and the line
    // changes at VOnOk alone.
    xDialog.VOnCancel();
    EXPECT_EQ(line->m_dwGrassColour, 0xff112233u);  // Cancel: unchanged
    xDialog.VOnOk();
    EXPECT_EQ(line->m_iGrassEnabled, 1);
    EXPECT_EQ(line->m_dwGrassColour, 0xff506f4du);
    EXPECT_EQ(line->m_dwGrassColour2, 0xff112233u);
    EXPECT_FLOAT_EQ(line->m_fGrassMaxDensity, 0.9f);
}

TEST_F(GrassDialogs, EnabledSwitchesChangePreviewAndTheFourSliders)
{
    VZ_UI_GrassObjsDlg xDialog(line);
    ASSERT_EQ(xDialog.GetSwitchedItems().size(), 6u);
    // Off, on and off again, so that switching back is covered as well. The tick's value is set
    // before the handler runs, as a click would leave it.
    for (int iOn : {0, 1, 0}) {
        xDialog.m_iEnabled = iOn;
        VZ_UI_GrassObjsDlg::OnEnabledTick(0, &xDialog, 0);
        for (VZ_UI_Item* p : xDialog.GetSwitchedItems()) EXPECT_EQ(p->IsEnabled(), iOn == 1);
    }
}

TEST_F(GrassDialogs, ThePreviewShowsWhatPlayScattersAndRemovesOnlyItsOwn)
{
    line->m_iGrassObjectsEnabled = 1;
    StoredName::Copy(line->m_szGrassObjectPath, u"Tuft.VQ2");
    line->m_iGrassObjectSeed = 99;
    // The line already owns grass objects (a play start): the preview must leave them.
    const int iOwn = line->ScatterGrassObjects();
    ASSERT_GT(iOwn, 5);
    // Positions are copied before the preview adds entities of its own.
    std::vector<VZ_Vector3> xPlay;
    for (VZ_GrassObj3D* g : Owned()) xPlay.push_back(g->GetPosition());

    VZ_UI_GrassObjsDlg xDialog(line);
    ASSERT_NE(xDialog.GetModel(), nullptr);
    std::vector<VZ_Entity*> xPlaced = xDialog.PlacePreview();
    ASSERT_EQ(xPlaced.size(), xPlay.size());
    // Exact equality is intended: the same seed, 99, and the same ranges must give the same
    // numbers in the same order, not merely a similar spread.
    for (size_t i = 0; i < xPlay.size(); ++i) {
        EXPECT_EQ(xPlaced[i]->GetPosition().x, xPlay[i].x);
        EXPECT_EQ(xPlaced[i]->GetPosition().z, xPlay[i].z);
    }
    VZ_UI_GrassObjsDlg::RemovePreview(xPlaced);
    // Cancel after the preview leaves the line as it was.
    xDialog.m_axRecords[1].value = 1.9f;
    xDialog.VOnCancel();
    EXPECT_FLOAT_EQ(line->m_fGrassObjectMaxScale, 1.25f);
    EXPECT_EQ(line->m_iGrassObjectSeed, 99);
    // A removal that went by owner or by type would take the line's own objects too, so both count
    // and order are checked against the list from before.
    const std::vector<VZ_GrassObj3D*> xLeft = Owned();
    ASSERT_EQ(xLeft.size(), xPlay.size());
    for (size_t i = 0; i < xLeft.size(); ++i) EXPECT_EQ(xLeft[i]->GetPosition().x, xPlay[i].x);
}

// A tree as the line's object: the preview plants the grass trees a play start scatters, owned
// by the line, and OK keeps the tree's name.
TEST_F(GrassDialogs, ATreeGrowsTheGrassTreesPlayScattersAndOkKeepsItsName)
{
    // The archive name is in capitals and the line stores Reed.vzm. The tree must be found all the
    // same, and OK must keep the line's spelling.
    TreeTest::PopulationTrees xTrees({"REED.VZM"});
    ASSERT_TRUE(xTrees.Ready());
    StoredName::Copy(line->m_szGrassObjectPath, u"Reed.vzm");
    line->m_iGrassObjectSeed = 7;
    line->m_iGrassObjectsEnabled = 1;

    VZ_UI_GrassObjsDlg xDialog(line);
    ASSERT_NE(xDialog.GetTreeModel(), nullptr);
    // Equal ends fix the spacing, close enough for more than three plants in the 14 by 10 area.
    xDialog.m_axRecords[2].value = xDialog.m_axRecords[3].value = 0.5f;  // half a crown apart
    std::vector<VZ_Entity*> xPlaced = xDialog.PlacePreview();
    ASSERT_GT(xPlaced.size(), 3u);
    std::vector<float> xPreview;
    for (VZ_Entity* e : xPlaced) {
        auto* pxGrass = dynamic_cast<SpeedTreeGrassInstance*>(e);
        ASSERT_NE(pxGrass, nullptr);
        EXPECT_EQ(pxGrass->m_pxOwnerLine, line);
        xPreview.push_back(e->GetPosition().x);
    }
    VZ_UI_GrassObjsDlg::RemovePreview(xPlaced);
    xDialog.m_iEnabled = 1;
    xDialog.VOnOk();
    EXPECT_EQ(std::u16string(line->m_szGrassObjectPath), u"Reed.vzm");

    // Scattering follows OK, so it uses the 0.5 spacing the dialog has just written. With the
    // line's former spacing the count would not have to match the preview.
    ASSERT_EQ(line->ScatterGrassObjects(), static_cast<int>(xPreview.size()));
    std::vector<float> xPlay;
    for (VZ_Entity* e : registry.GetEntities())
        if (dynamic_cast<SpeedTreeGrassInstance*>(e)) xPlay.push_back(e->GetPosition().x);
    EXPECT_EQ(xPlay, xPreview);
    // The tree support object ends with this test body, before TearDown clears the registry, so
    // the trees cannot be left for that.
    line->RemoveGrassObjects();  // before their engine goes
}

TEST_F(GrassDialogs, APreviewGivesTheLineASeedThatCancelKeeps)
{
    // Zero stands for no seed.
    line->m_iGrassObjectSeed = 0;
    StoredName::Copy(line->m_szGrassObjectPath, u"Tuft.VQ2");
    VZ_UI_GrassObjsDlg xDialog(line);
    std::vector<VZ_Entity*> xPlaced = xDialog.PlacePreview();
    EXPECT_FALSE(xPlaced.empty());
    const INT iSeed = line->m_iGrassObjectSeed;
    EXPECT_NE(iSeed, 0);
    VZ_UI_GrassObjsDlg::RemovePreview(xPlaced);
    xDialog.VOnCancel();
    EXPECT_EQ(line->m_iGrassObjectSeed, iSeed);
    // The line's switch stayed off throughout, so the preview placed objects without needing it
    // and did not turn it on.
    EXPECT_EQ(line->m_iGrassObjectsEnabled, 0);
}

TEST_F(GrassDialogs, OkGivesASeedAndKeepsAStoredObjectThatDoesNotLoadHere)
{
    // A path that does not load, one that does, and none at all: in each case OK must leave the
    // stored text as it was.
    struct Case {
        const char16_t* szStored;
        const char16_t* szAfter;
    } const axCases[] = {{u"Reeds\\Missing.VQ2", u"Reeds\\Missing.VQ2"}, {u"Tuft.VQ2", u"Tuft.VQ2"}, {u"", u""}};
    for (const Case& c : axCases) {
        StoredName::Copy(line->m_szGrassObjectPath, c.szStored);
        // The previous case's OK left a seed behind, so it is cleared to test the giving of one
        // again.
        line->m_iGrassObjectSeed = 0;
        VZ_UI_GrassObjsDlg xDialog(line);
        xDialog.m_iEnabled = 1;
        xDialog.m_axRecords[3].value = 3.5f;
        // Fixes the generator just before OK draws from it, so the seed does not depend on earlier
        // draws.
        SeedRandom(1);
        xDialog.VOnOk();
        EXPECT_EQ(std::u16string(line->m_szGrassObjectPath), std::u16string(c.szAfter));
        EXPECT_NE(line->m_iGrassObjectSeed, 0);
        EXPECT_FLOAT_EQ(line->m_fGrassObjectMaxSpacing, 3.5f);
        EXPECT_EQ(line->m_iGrassObjectsEnabled, 1);
    }
}

}  // namespace
}  // namespace VZR
