/*
 * Exercises the tree engine without drawing: models are loaded from small text descriptions or
 * packed archives, and the detail picked for planted trees is read back. A fresh engine and
 * temporary folder serve each test, so files must be written before a model name is asked for or a
 * tree is placed. Placing a tree loads its model by name and enters it in one of the model's
 * numbered lists; the detail functions then walk a list and leave their answer on each tree as a
 * detail value, levels per part and a billboard flag. The tests read those public fields directly.
 */
#include "scenery/trees/SpeedTreeEngine.h"
#include "scenery/trees/SpeedTreeModelHold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZImageFile.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_ResSpeedTreeHeader.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {

// The size line carries the height in feet followed by a variance of zero, so a model's size can
// be predicted exactly: 10 is written as "10.000000" and must load as 3.048 m. The lods value is
// the number of detail levels, so 3 gives levels 0 to 2.
std::string Description(float feet, const char* kind = "broadleaf", int lods = 3)
{
    return std::string("VZTREE 1\nkind ") + kind + "\nsize " + std::to_string(feet) +
           " 0\ntrunk 0.8 0.3\nlimbs 6 2\nleaves 6 2 2\nlods " + std::to_string(lods) +
           "\nimages 4\ncollision sphere 0 10 0 5\n";
}

// Trees made in a test body keep a raw pointer to the engine. As locals they are destroyed before
// the fixture's members, so the engine is still there when they leave their lists.
class TreeEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        SpeedTreeEngineParams params;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on an
        // engine that did not start.
        ASSERT_EQ(engine->Initialise(params), 1);
        engine->m_strObjectsFolder = folder.WidePath();
    }
    // Binary mode keeps every byte as given, which the PNG data written through here needs. The
    // stream closes on return, so the engine can open the file straight away.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream f(folder.Join(name), std::ios::binary);
        f << text;
    }
    // Goes through a placement record, as a saved tree would, so the model is looked up by name in
    // the constructor. Only x and z are set; the other fields keep the record's defaults.
    std::unique_ptr<SpeedTreeInstance> Place(const char16_t* name, float x, float z, int list = 0)
    {
        JXMPlacedSPT r;
        r.SetName(name);
        r.m_xData.afPosition[0] = x;
        r.m_xData.afPosition[2] = z;
        return std::make_unique<SpeedTreeInstance>(engine.get(), r, list);
    }

    // Declared before the engine so that it is destroyed after it: the folder outlives everything
    // that may still read from it.
    TestSupport::ScopedTempFolder folder{"vz-trees"};
    std::unique_ptr<Zorvik2SpeedTreeEngine> engine;
};

TEST_F(TreeEngineTest, SizesInFeetBecomeMetresAndNearLimitIsClamped)
{
    Write("TEN.SPT", Description(10.0f));
    SpeedTreeObject* m = engine->FindOrLoadModel(u"ten.spt");
    ASSERT_NE(m, nullptr);
    float size = 0, variance = 0;
    m->GetTreeSize(size, variance);
    EXPECT_NEAR(size, 3.048f, 1e-5f);
    EXPECT_GT(m->m_afMax[1], 2.0f);
    EXPECT_LT(m->m_afMax[1], 4.5f);
    float nearLimit = 0, farLimit = 0;
    m->GetLodLimits(nearLimit, farLimit);
    EXPECT_FLOAT_EQ(nearLimit, 20.0f);  // small trees never go below 20
    EXPECT_FLOAT_EQ(farLimit, 400.0f);

    const struct {
        const char* file;
        // In metres, 150 feet is 45.7 and four times that is about 183, between the clamps; 380
        // feet is 115.8, and four times that is about 463, above the upper clamp of 380.
        float feet;
    } sizes[] = {{"MID.SPT", 150.0f}, {"HUGE.SPT", 380.0f}};
    for (const auto& s : sizes) {
        Write(s.file, Description(s.feet, "conifer"));
        m = engine->FindOrLoadModel(Platform::ToUtf16(s.file));
        ASSERT_NE(m, nullptr);
        m->GetLodLimits(nearLimit, farLimit);
        // The expectation uses the height of the model's own box rather than the nominal size,
        // because the limit follows the shape that was built. The cap of 380 keeps the near limit
        // below the far limit of 400.
        const float expected = std::fmin(380.0f, std::fmax(20.0f, 4.0f * (m->m_afMax[1] - m->m_afMin[1])));
        EXPECT_FLOAT_EQ(nearLimit, expected);
    }
    // Holds the value of the last loop pass, so the huge tree must stay last in the table.
    EXPECT_FLOAT_EQ(nearLimit, 380.0f);
}

TEST_F(TreeEngineTest, NamesDifferingInCaseShareOneModelAndSaveAsStored)
{
    Write("OAK.SPT", Description(30.0f));
    auto a = Place(u"oak.spt", 0, 0);
    auto b = Place(u"OAK.SPT", 5, 0);
    ASSERT_NE(a->GetTreeModel(), nullptr);
    EXPECT_EQ(a->GetTreeModel(), b->GetTreeModel());
    EXPECT_EQ(engine->GetModels().size(), 1u);
    // The tree was placed as "oak.spt" but reports the spelling kept by the shared model, and
    // saving writes that spelling too.
    EXPECT_EQ(a->GetTreeName(), u"OAK.SPT");
    EXPECT_EQ(a->GetTreeModel()->m_axLists[0].iCount, 2);
    JXMPlacedSPT saved;
    b->Fill(saved);
    EXPECT_EQ(std::u16string(saved.m_xData.szName), b->GetTreeModel()->m_strName);
    EXPECT_EQ(saved.m_xData.iModelSeed, 1);

    // Removing the first moves the last into its place.
    a.reset();
    EXPECT_EQ(b->GetTreeModel()->m_axLists[0].iCount, 1);
    EXPECT_EQ(b->m_iListIndex, 0);
    // One planted tree is left in a list, which is enough to keep the model through a purge.
    engine->PurgeUnusedModels();
    EXPECT_EQ(engine->GetModels().size(), 1u);
    // A model something shows without planting it stays until the last hold on it goes.
    auto pxHold = std::make_unique<SpeedTreeModelHold>(b->GetTreeModel());
    SpeedTreeModelHold xCopy;
    // Assignment takes a hold of its own rather than moving the first one, which is why the model
    // outlives pxHold below.
    xCopy = *pxHold;
    b.reset();
    engine->PurgeUnusedModels();
    EXPECT_EQ(engine->GetModels().size(), 1u);
    pxHold.reset();
    engine->PurgeUnusedModels();
    EXPECT_EQ(engine->GetModels().size(), 1u) << "the copy still holds it";
    xCopy = nullptr;
    engine->PurgeUnusedModels();
    EXPECT_TRUE(engine->GetModels().empty());
}

TEST_F(TreeEngineTest, MissingModelsWaitAndFailedNamesAreRememberedThirtyTwoDeep)
{
    auto a = Place(u"NOPE.SPT", 0, 0);
    EXPECT_EQ(a->GetTreeModel(), nullptr);
    EXPECT_TRUE(engine->IsFailedName(u"NOPE.SPT"));
    ASSERT_EQ(engine->GetMissingModelLists().size(), 1u);
    JXMPlacedSPT saved;
    a->Fill(saved);
    EXPECT_EQ(std::u16string(saved.m_xData.szName), u"NOPE.SPT");
    EXPECT_EQ(saved.m_xData.iModelSeed, 0);
    // The list of trees waiting for a missing model goes away with its last tree.
    a.reset();
    EXPECT_TRUE(engine->GetMissingModelLists().empty());

    // NOPE.SPT is already remembered, so N0 to N31 bring the total to 33 names for 32 places. The
    // oldest gives way, and N0 is then the oldest one left.
    for (int i = 0; i < 32; ++i) engine->AddFailedName(u"N" + Platform::ToUtf16(std::to_string(i)));
    EXPECT_FALSE(engine->IsFailedName(u"NOPE.SPT"));  // the 33rd drops the first
    EXPECT_TRUE(engine->IsFailedName(u"N0"));

    // Names from outside that climb out of the objects folder are never looked up.
    auto b = Place(u"..\\OAK.SPT", 0, 0);
    EXPECT_EQ(b->GetTreeModel(), nullptr);
}

TEST_F(TreeEngineTest, PackedArchivesAndResourcesLoadFromTheirFirstEntry)
{
    Write("PINE.SPT", Description(40.0f, "conifer"));
    Write("README.TXT", "not a tree");
    const std::u16string archivePath = folder.WidePath() + u"/PINE.VZM";
    {
        VZ_PellweaveFile out;
        ASSERT_TRUE(out.AddFile((folder.WidePath() + u"/PINE.SPT").c_str(), u"PINE.SPT"));
        out.SetOutputPath(archivePath.c_str());
        ASSERT_TRUE(out.Write());
        // A well-formed archive whose first entry is not a tree description: the archive opens,
        // yet no model may come of it.
        VZ_PellweaveFile bad;
        ASSERT_TRUE(bad.AddFile((folder.WidePath() + u"/README.TXT").c_str(), u"README.TXT"));
        bad.SetOutputPath((folder.WidePath() + u"/BAD.VZM").c_str());
        ASSERT_TRUE(bad.Write());
    }
    EXPECT_NE(engine->FindOrLoadModel(u"pine.vzm"), nullptr);
    EXPECT_EQ(engine->FindOrLoadModel(u"BAD.VZM"), nullptr);

    std::ifstream in(folder.Join("PINE.VZM"), std::ios::binary);
    VZ_ResSpeedTreeHeader res;
    res.m_vData.assign(std::istreambuf_iterator<char>(in), {});
    res.m_xData.acName[0] = u'x';
    std::u16string name = u"Trees\\Pine.vzm";
    // Copies the characters without a terminator, so the name ends properly only because the rest
    // of the array is zero.
    std::copy(name.begin(), name.end(), res.m_xData.acName);
    SpeedTreeObject* first = engine->LoadModelFromResource(res);
    ASSERT_NE(first, nullptr);
    std::u16string upper = u"TREES\\PINE.VZM";
    // Exactly as long as the name it overwrites, so no old characters are left behind. Only the
    // case differs, and the same model must come back.
    std::copy(upper.begin(), upper.end(), res.m_xData.acName);
    EXPECT_EQ(engine->LoadModelFromResource(res), first);
    // Cut to ten bytes, the archive cannot be read. It needs a new name as well, since a known
    // name is answered with the model already loaded, as just shown.
    res.m_vData.resize(10);
    std::u16string other = u"OTHER.VZM";
    // The new name is shorter than the old one; without clearing, the array would read
    // "OTHER.VZME.VZM".
    std::fill(std::begin(res.m_xData.acName), std::end(res.m_xData.acName), 0);
    std::copy(other.begin(), other.end(), res.m_xData.acName);
    EXPECT_EQ(engine->LoadModelFromResource(res), nullptr);
}

// A course's tree record is read under the loading screen: its pictures are decoded one by one,
// and the caller is given a turn after the tree's shape and after each picture, so that a
// loading frame can be drawn between them; every picture still reaches its slot.
TEST_F(TreeEngineTest, AResourceTreeLetsALoadingFrameDrawBetweenItsPictures)
{
    VZ_TextureManager textures;
    Write("ELM.SPT", Description(30.0f) + "branchmap BARK.PNG\ncomposite LEAVES.PNG\nbillboardmap FAR.PNG\n");
    Platform::VZImage picture;
    ASSERT_TRUE(picture.Allocate(4, 4));
    const std::vector<BYTE> png = Platform::WriteImageFile(picture, D3DXIFF_PNG);
    ASSERT_FALSE(png.empty());
    VZ_PellweaveFile out;
    // The description has to be added before the pictures, because the tree is read from the
    // archive's first entry.
    ASSERT_TRUE(out.AddFile((folder.WidePath() + u"/ELM.SPT").c_str(), u"ELM.SPT"));
    for (const char* name : {"BARK.PNG", "LEAVES.PNG", "FAR.PNG"}) {
        Write(name, std::string(png.begin(), png.end()));
        ASSERT_TRUE(
            out.AddFile((folder.WidePath() + u"/" + Platform::ToUtf16(name)).c_str(), Platform::ToUtf16(name).c_str()));
    }
    out.SetOutputPath((folder.WidePath() + u"/ELM.VZM").c_str());
    ASSERT_TRUE(out.Write());
    std::ifstream in(folder.Join("ELM.VZM"), std::ios::binary);
    VZ_ResSpeedTreeHeader res;
    res.m_vData.assign(std::istreambuf_iterator<char>(in), {});
    const std::u16string name = u"Trees\\Elm.vzm";
    std::copy(name.begin(), name.end(), res.m_xData.acName);

    // The pictures made when each turn came.
    const size_t before = textures.GetEntryCount();
    std::vector<size_t> madeAtTurn;
    // The lambda captures locals by reference, which holds only as long as it is called during the
    // load and not kept for later.
    SpeedTreeObject* model =
        engine->LoadModelFromResource(res, [&] { madeAtTurn.push_back(textures.GetEntryCount() - before); });
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(madeAtTurn, (std::vector<size_t>{0, 1, 2, 3})) << "a turn after the shape and after each picture";
    EXPECT_NE(model->GetTexture(0), nullptr);
    EXPECT_NE(model->GetTexture(SpeedTreeObject::kSlotComposite), nullptr);
    EXPECT_NE(model->GetTexture(SpeedTreeObject::kSlotBillboard), nullptr);
}

// Detail runs from 1 (finest) to 0 (billboard), while level numbers run the other way: 0 is the
// finest and 255 means no level is drawn.
TEST_F(TreeEngineTest, SetLodHonoursTheLevelCapAndBillboards)
{
    Write("OAK.SPT", Description(30.0f));
    auto t = Place(u"OAK.SPT", 0, 0);
    ASSERT_NE(t->GetTreeModel(), nullptr);
    engine->SetLodLevelCap(1);
    t->SetLod(0.9f);
    // With one of three levels allowed the value is scaled, 0.9 * 1/3 = 0.3; clamping to a third
    // would have given 0.33.
    EXPECT_FLOAT_EQ(t->m_fLod, 0.3f);
    engine->SetLodLevelCap(3);
    t->SetLod(0.9f);
    EXPECT_FLOAT_EQ(t->m_fLod, 0.9f);
    EXPECT_EQ(t->m_abLevels[0], 0);
    EXPECT_EQ(t->m_iBillboard, 0);
    t->SetLod(0.0f);
    EXPECT_EQ(t->m_iBillboard, 1);
    EXPECT_EQ(t->m_abLevels[0], 255);
    engine->m_uiPassMask &= ~uint32_t(SpeedTreeEngineBase::kPassBillboards);
    // The mask is consulted when the detail is set, so the call is repeated for the change to show
    // on the tree.
    t->SetLod(0.0f);
    EXPECT_EQ(t->m_iBillboard, 0);
    EXPECT_EQ(t->m_abLevels[0], 2);  // the coarsest level instead
}

TEST_F(TreeEngineTest, SetLodOnAModelWithoutLevels)
{
    // A model that was never computed has no levels of any part.
    std::unique_ptr<SpeedTreeObject> empty(engine->CreateTreeObject());
    const float at[3] = {0, 0, 0};
    SpeedTreeInstance t(engine.get(), at);
    t.SetModel(empty.get(), 6);
    engine->SetLodLevelCap(1);
    t.SetLod(0.5f);
    // With no levels there is nothing to cap, so 0.5 passes unscaled even though the cap is 1.
    EXPECT_FLOAT_EQ(t.m_fLod, 0.5f);
    EXPECT_EQ(t.m_abLevels[0], 255);
    // Takes the tree out of the lent model's list while that model is still alive.
    t.DetachModel();
}

TEST_F(TreeEngineTest, DistanceLodFallsWithDistanceAndGrassKeepsItsFloor)
{
    Write("OAK.SPT", Description(30.0f));
    std::vector<std::unique_ptr<SpeedTreeInstance>> trees;
    // A row along z at 50 m steps, from 0 to 550 m, which reaches past the far limit of 400 m.
    for (int i = 0; i < 12; ++i) trees.push_back(Place(u"OAK.SPT", 0, float(i) * 50.0f));
    SpeedTreeObject* m = trees[0]->GetTreeModel();
    ASSERT_NE(m, nullptr);
    for (auto& t : trees) t->AddToList(3);
    const float camera[3] = {0, 0, -5};
    // Advances the frame counter first, so that the stamps compared below belong to this frame.
    engine->Update(0.0f, camera);
    engine->ComputeLods(camera, 3);
    for (size_t i = 1; i < trees.size(); ++i) {
        EXPECT_LE(trees[i]->m_fLod, trees[i - 1]->m_fLod);
        EXPECT_EQ(trees[i]->m_iLodStamp, engine->m_iFrameCounter);
    }
    EXPECT_FLOAT_EQ(trees[0]->m_fLod, 1.0f);
    EXPECT_EQ(trees.back()->m_iBillboard, 1);  // 545 m: past far
    // A wider field of view counts as farther away.
    engine->ComputeLods(camera, 3, 2.0f);
    // Tree 3 stands 155 m from the camera. Limits of 20 and 400 m would give it 1 - 135/380 =
    // 0.645, and a higher near limit only raises that, so falling below it has to come from the
    // wider view.
    EXPECT_LT(trees[3]->m_fLod, 1.0f - (150.0f + 5.0f - 20.0f) / 380.0f);

    m->m_axLists[5].Clear();
    trees.back()->AddToList(5);
    engine->ComputeLods(camera, 5);
    // The same tree was a billboard in list 3. List 5 holds detail at 0.5 or more and keeps the
    // real geometry at any distance tried here.
    EXPECT_FLOAT_EQ(trees.back()->m_fLod, 0.5f);
    EXPECT_EQ(trees.back()->m_iBillboard, 0);

    // Update with zero seconds keeps the time and still counts the frame.
    const int frame = engine->m_iFrameCounter;
    const float time = engine->m_fTime;
    engine->Update(0.0f, camera);
    EXPECT_EQ(engine->m_iFrameCounter, frame + 1);
    EXPECT_EQ(engine->m_fTime, time);
}

TEST_F(TreeEngineTest, WindStrengthAboveOneDrivesGustsAsOne)
{
    const float dir[3] = {1, 0, 0};
    engine->SetWind(dir, 1.5f);
    const float camera[3] = {};
    // The gust values are read after an update with time in it. The stored strength stays at 1.5;
    // only the value handed to the gusts is limited to one.
    engine->Update(0.016f, camera);
    float s, f, d;
    engine->m_xWind.GetGusts(s, f, d);
    EXPECT_FLOAT_EQ(s, 0.75f);
    EXPECT_FLOAT_EQ(f, 0.75f);
    EXPECT_FLOAT_EQ(d, 2.5f);
    EXPECT_FLOAT_EQ(engine->m_fWindStrength, 1.5f);
}

TEST_F(TreeEngineTest, CullAndBatchByNestedBoxes)
{
    Write("OAK.SPT", Description(30.0f));
    // At x = 0, 60, 200 and 900 the trees fall in the 10 m, 100 m and 300 m boxes and outside them
    // all, one for each outcome.
    auto inner = Place(u"OAK.SPT", 0, 0), middle = Place(u"OAK.SPT", 60, 0), outer = Place(u"OAK.SPT", 200, 0),
         outside = Place(u"OAK.SPT", 900, 0);
    SpeedTreeEngineBase::Box in, mid, out, none;
    in.afMin[0] = in.afMin[2] = -10, in.afMax[0] = in.afMax[2] = 10;
    mid.afMin[0] = mid.afMin[2] = -100, mid.afMax[0] = mid.afMax[2] = 100;
    out.afMin[0] = out.afMin[2] = -300, out.afMax[0] = out.afMax[2] = 300;
    engine->CullAndBatch(1.0f, in, mid, out, 0);
    EXPECT_FLOAT_EQ(inner->m_fLod, 1.0f);
    EXPECT_FLOAT_EQ(middle->m_fLod, 0.66f);
    EXPECT_FLOAT_EQ(outer->m_fLod, 0.33f);
    EXPECT_EQ(outside->m_iBillboard, 1);
    EXPECT_EQ(engine->m_uiRegionLod, 1u);
    // One quad, four corners and two triangles, for the single tree outside the outer box.
    EXPECT_EQ(inner->GetTreeModel()->m_vBillboardVertices.size(), 4u);
    EXPECT_EQ(inner->GetTreeModel()->m_vBillboardIndices.size(), 6u);
    engine->CullAndBatch(1.0f, none, mid, out, 0);
    EXPECT_FLOAT_EQ(inner->m_fLod, 0.66f);  // an empty inner box caps at the middle value
}

TEST_F(TreeEngineTest, FilterListsGroupsByTheHoleLine)
{
    Write("OAK.SPT", Description(30.0f));
    std::vector<std::unique_ptr<SpeedTreeInstance>> trees;
    // Trees beside a line along z, at growing distances across it.
    for (int i = 0; i < 20; ++i) trees.push_back(Place(u"OAK.SPT", 10.0f + float(i) * 30.0f, 100.0f));
    // The line runs from z = 0 to 500 and the trees stand at z = 100, so the distance across it is
    // simply x: 10 m for tree 0, 40 m for tree 1, 580 m for tree 19.
    const std::vector<D3DXVECTOR3> line = {{0, 0, 0}, {0, 0, 500}};
    const float radius =
        0.5f * std::sqrt(std::pow(trees[0]->GetOwnBounds().m_vMax.x - trees[0]->GetOwnBounds().m_vMin.x, 2.0f) +
                         std::pow(trees[0]->GetOwnBounds().m_vMax.y - trees[0]->GetOwnBounds().m_vMin.y, 2.0f) +
                         std::pow(trees[0]->GetOwnBounds().m_vMax.z - trees[0]->GetOwnBounds().m_vMin.z, 2.0f));
    int nearCount = 0;
    for (auto& t : trees) nearCount += (t->GetPosition().x - radius <= 25.0f) ? 1 : 0;
    ASSERT_GE(nearCount, 1);
    // Budget 0, one full and one middle: near trees split 1, 1, rest; middle ones (< 400 m) get
    // promoted only while the budget lasts; far ones are billboards.
    engine->FilterLists(1.0f, line, 25.0f, 400.0f, {}, 1, 1, 0, 0);
    EXPECT_FLOAT_EQ(trees[0]->m_fLod, 1.0f);
    EXPECT_FLOAT_EQ(trees[1]->m_fLod, 0.66f);  // promoted: the budget had room for one
    EXPECT_EQ(trees[2]->m_iBillboard, 1);      // not promoted: far
    EXPECT_EQ(trees[19]->m_iBillboard, 1);     // 580 m away: far
    // With a large budget every middle tree joins the near group in order of distance.
    engine->FilterLists(1.0f, line, 25.0f, 400.0f, {}, 2, 3, 100, 0);
    EXPECT_FLOAT_EQ(trees[0]->m_fLod, 1.0f);
    EXPECT_FLOAT_EQ(trees[1]->m_fLod, 1.0f);
    EXPECT_FLOAT_EQ(trees[2]->m_fLod, 0.66f);
    EXPECT_FLOAT_EQ(trees[5]->m_fLod, 0.33f);
    EXPECT_EQ(trees[19]->m_iBillboard, 1);
    // An item box makes a far tree near.
    SpeedTreeEngineBase::Box green;
    // Surrounds tree 19 at x = 580, z = 100. With a quota of 30 full trees for only 20 in the row,
    // it cannot miss out for lack of places.
    green.afMin[0] = 560, green.afMax[0] = 620, green.afMin[2] = 80, green.afMax[2] = 120;
    engine->FilterLists(1.0f, line, 25.0f, 400.0f, {green}, 30, 0, 0, 0);
    EXPECT_EQ(trees[19]->m_iBillboard, 0);
}

}  // namespace
}  // namespace VZR
