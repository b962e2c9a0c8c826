// Trees through the area population law: a forest fill plants engine trees where the law puts
// its objects, and a line whose grass-object path names a tree scatters grass trees it owns.
#include "scenery/trees/VZ_TreePopulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/VZ_AreaPopulation.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineTestSupport.h"
#include "features/VZ_SimpleLine.h"
#include "features/VZ_StoredName.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_Random.h"
#include "platform/VZTestFolders.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_TreeArchiveTestSupport.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {
namespace {
struct Made {
    float x, z, scale, yaw;
    int kind;
    bool operator==(const Made&) const = default;
};

class TreePopulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallTreePopulationHooks();
        engine = std::make_unique<Zorvik2SpeedTreeEngine>();
        SpeedTreeEngineParams params;
        ASSERT_EQ(engine->Initialise(params), 1);
        engine->m_strObjectsFolder = folder.WidePath();
        ASSERT_TRUE(TreeTest::WriteTreeArchive(folder.Join("OAK.VZM")));
    }
    void TearDown() override
    {
        registry.reset();  // the trees leave their model's lists before the engine goes
        engine.reset();
    }
    VZ_PopulateParams Params(void* pxTree)
    {
        VZ_PopulateParams x;
        x.pxOutline = outline.get();
        x.pxRegistry = registry.get();
        x.pxTree = pxTree;
        x.fSpacingMin = 4.0f;
        x.fSpacingMax = 7.0f;
        x.fScaleMin = 0.8f;
        x.fScaleMax = 1.3f;
        x.iUseRunningGenerator = 0;
        x.iSeed = 1234;
        return x;
    }
    static std::vector<Made> Fill(const VZ_PopulateParams& x)
    {
        std::vector<Made> xOut;
        PopulateArea(x, [&](VZ_Entity* e) {
            auto* p = static_cast<VZ_PlacedEntity*>(e);
            xOut.push_back(
                {p->GetPosition().x, p->GetPosition().z, p->GetScale().x, p->GetRotationAngles().y, p->GetKind()});
        });
        return xOut;
    }
    // Plain placed entities where a tree would stand: the law's own positions, untouched by
    // anything the tree engine draws.
    static VZ_Entity* PlaceMarker(void*, VZ_EntityRegistry* pxRegistry, const VZ_Vector3& p, bool)
    {
        auto* pxMarker = new VZ_PlacedEntity(pxRegistry, p);
        pxMarker->SetKind(PLACED_TREE);
        return pxMarker;
    }

    VZ_ScopedHook hooksBack{PopulateTreeHooks()};
    TestSupport::ScopedTempFolder folder{"vz-tree-population"};
    std::unique_ptr<Zorvik2SpeedTreeEngine> engine;
    std::unique_ptr<VZ_EntityRegistry> registry = std::make_unique<VZ_EntityRegistry>(0);
    std::unique_ptr<VZ_SimpleLine> outline = [] {
        auto p = std::make_unique<VZ_SimpleLine>(1);
        for (const auto& [x, z] : {std::pair{0, 0}, {40000, 0}, {40000, 30000}, {0, 30000}}) p->AddPoint(x, z);
        return p;
    }();
};

TEST_F(TreePopulation, AForestFillPlantsEngineTreesWhereTheLawPutsItsObjects)
{
    void* pxOak = PopulateTreeHooks().pfnFind(u"oak.vzm");
    ASSERT_NE(pxOak, nullptr);
    EXPECT_EQ(PopulateTreeHooks().pfnFind(u"Hut.VZO"), nullptr);  // not a tree's name

    SeedRandom(77);
    const std::vector<Made> xTrees = Fill(Params(pxOak));
    EXPECT_EQ(GetRandomSeed(), 77u);
    ASSERT_GT(xTrees.size(), 20u);
    const auto* pxModel = static_cast<SpeedTreeObject*>(pxOak);
    EXPECT_EQ(pxModel->m_axLists[0].iCount, static_cast<int>(xTrees.size()));
    int iInstances = 0;
    for (VZ_Entity* e : registry->GetEntities())
        if (auto* pxTree = dynamic_cast<SpeedTreeInstance*>(e)) {
            ++iInstances;
            EXPECT_EQ(pxTree->GetTreeModel(), pxModel);
        }
    EXPECT_EQ(iInstances, static_cast<int>(xTrees.size()));

    // The same fill placing bare markers draws only the law's numbers: the trees stand on them.
    PopulateTreeHooks().pfnPlace = &PlaceMarker;
    const std::vector<Made> xLaw = Fill(Params(pxOak));
    EXPECT_EQ(xTrees, xLaw);
    for (const Made& m : xTrees) {
        EXPECT_GE(m.scale, 0.8f);
        EXPECT_LE(m.scale, 1.3f);
    }

    // Without an installed engine hook a tree fill places nothing.
    PopulateTreeHooks() = VZ_PopulateTreeHooks();
    EXPECT_TRUE(Fill(Params(pxOak)).empty());
}

TEST_F(TreePopulation, ALineNamingATreeScattersGrassTreesItOwnsAndTakesThemAway)
{
    auto* pxLine = new VZ_Line(registry.get(), 1, 1);
    LineTest::AddPoints(*pxLine, {{0, 0}, {30, 0}, {30, 25}, {0, 25}});
    pxLine->m_iGrassObjectsEnabled = 1;
    pxLine->m_fGrassObjectMinSpacing = 1.0f;
    pxLine->m_fGrassObjectMaxSpacing = 2.0f;
    StoredName::Copy(pxLine->m_szGrassObjectPath, u"Oak.vzm");
    pxLine->m_iGrassObjectSeed = 99;
    SpeedTreeInstance* pxOwnTree = engine->PlaceTree(engine->FindOrLoadModel(u"OAK.VZM"), {registry.get(), {5, 0, 5}});

    const int iMade = pxLine->ScatterGrassObjects();
    ASSERT_GT(iMade, 3);
    std::vector<VZ_Vector3> xFirst;
    for (VZ_Entity* e : registry->GetEntities())
        if (auto* pxGrass = dynamic_cast<SpeedTreeGrassInstance*>(e)) {
            EXPECT_EQ(pxGrass->m_pxOwnerLine, pxLine);
            EXPECT_EQ(pxGrass->GetKind(), PLACED_GRASS_TREE);
            xFirst.push_back(pxGrass->GetPosition());
        }
    ASSERT_EQ(xFirst.size(), static_cast<size_t>(iMade));
    const SpeedTreeObject* pxModel = pxOwnTree->GetTreeModel();
    EXPECT_EQ(pxModel->m_axLists[1].iCount, iMade);

    // Play end takes the line's grass trees and leaves the tree placed by hand; the next play
    // start puts them back in the same places.
    EXPECT_EQ(pxLine->RemoveGrassObjects(), iMade);
    EXPECT_EQ(pxModel->m_axLists[1].iCount, 0);
    EXPECT_EQ(pxModel->m_axLists[0].iCount, 1);
    EXPECT_EQ(pxLine->ScatterGrassObjects(), iMade);
    std::vector<VZ_Vector3> xAgain;
    for (VZ_Entity* e : registry->GetEntities())
        if (dynamic_cast<SpeedTreeGrassInstance*>(e)) xAgain.push_back(e->GetPosition());
    ASSERT_EQ(xAgain.size(), xFirst.size());
    for (size_t i = 0; i < xFirst.size(); ++i) EXPECT_EQ(xAgain[i].x, xFirst[i].x) << i;
}
}  // namespace
}  // namespace VZR
