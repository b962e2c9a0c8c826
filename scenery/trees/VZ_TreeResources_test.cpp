// The tree files in a course's Resources section as the application's hooks pack them: a
// published course carries the tree archive whole; a play-by-mail save repacks it without its
// composite maps and billboards, also when the archive comes out of the fallback course.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "scenery/trees/VZ_TreeResources.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_TreeArchiveTestSupport.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "course/VZ_Course2.h"
#include "course/VZ_PlayMailCourse.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_ResourceRecords.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {
using namespace CourseTest;

class TreeResources : public ::testing::Test, public CourseFixture {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Path("sys/Objects/Trees"));
        VZ_ResourceFolders xFolders;
        Platform::WideCopy(xFolders.szResourceBase, MAX_PATH, WidePath("res").c_str());
        Platform::WideCopy(xFolders.szDataRoot, MAX_PATH, WidePath("sys").c_str());
        VZ_ResourceList::SetFolders(xFolders);
        InstallTreeResourceHooks();
        // A tree archive with a description, a note, a composite map and a billboard atlas.
        VZ_PellweaveFile xWriter;
        for (const char* pszMember : {"OAK.SPT", "NOTES.TXT", "COMPOSITEMAP_0.PNG", "Oak_Billboards.png"}) {
            WriteBytes(Path(pszMember), std::vector<BYTE>(pszMember, pszMember + std::strlen(pszMember)));
            ASSERT_TRUE(xWriter.AddFile(WidePath(pszMember).c_str(), Platform::ToUtf16(pszMember).c_str()));
        }
        xWriter.SetOutputPath(WidePath("sys/Objects/Trees/OAK.VZM").c_str());
        ASSERT_TRUE(xWriter.Write());
        course.CreateEmpty();
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        Platform::WideCopy(xTree.acModel, 260, u"Trees\\OAK.VZM");
        course.m_xTrees.push_back(xTree);
    }
    void TearDown() override { VZ_ResourceList::SetFolders(VZ_ResourceFolders()); }

    // The members of the tree archive packed in the course file, upper-cased; empty when the
    // file packs no tree.
    std::vector<std::string> PackedMembers(const std::string& sFile)
    {
        const std::vector<BYTE> xBytes = ReadBytes(Path(sFile));
        for (const SectionInfo& x : Sections(xBytes)) {
            if (x.dwID != CourseSection::kResources) continue;
            DWORD dwSub = GetWord(xBytes, x.dwOffset + 24);
            for (DWORD i = 0; i < GetWord(xBytes, x.dwOffset + 16); ++i) {
                if (GetWord(xBytes, dwSub + 4) == ResourceSection::kTree) {
                    const DWORD dwRecord = dwSub + 12, dwSize = GetWord(xBytes, dwRecord + 548);
                    WriteBytes(Path("packed.VZM"), std::vector<BYTE>(xBytes.begin() + dwRecord + 552,
                                                                     xBytes.begin() + dwRecord + 552 + dwSize));
                    VZ_PellweaveFile xArchive(WidePath("packed.VZM").c_str());
                    std::vector<std::string> xNames;
                    if (!xArchive.LoadDirectory()) return xNames;
                    for (DWORD k = 0; k < xArchive.GetEntryCount(); ++k) xNames.push_back(xArchive.GetEntry(k)->szName);
                    return xNames;
                }
                dwSub += GetWord(xBytes, dwSub + 8);
            }
        }
        return {};
    }

    VZ_ScopedHook treeHooks =
        VZ_ScopedHook::Restoring(&VZ_Course2::GetTreeResourceHooks, &VZ_Course2::SetTreeResourceHooks);
    VZ_Course2 course;
};

TEST_F(TreeResources, PlayMailLeavesCompositeMapsAndBillboardsBehind)
{
    ASSERT_TRUE(course.PublishFile(WidePath("game.VJP").c_str(), 512, 0));
    EXPECT_EQ(PackedMembers("game.VJP").size(), 4u);

    const std::vector<std::string> xTravel = {"OAK.SPT", "NOTES.TXT"};
    ASSERT_TRUE(course.SavePlayMailFile(WidePath("mail.VJP").c_str(), 32, 0));
    EXPECT_EQ(PackedMembers("mail.VJP"), xTravel);

    // Not on this machine: taken out of the published course, and filtered the same way.
    std::filesystem::remove(Path("sys/Objects/Trees/OAK.VZM"));
    ASSERT_TRUE(course.SavePlayMailFile(WidePath("mail2.VJP").c_str(), 32, 0, WidePath("game.VJP").c_str()));
    EXPECT_EQ(PackedMembers("mail2.VJP"), xTravel);

    for (const char* pszName : {"OAK.SPT", "BARK.DDS", "TREE.TXT"})
        EXPECT_TRUE(TravelsWithPlayMail(pszName)) << pszName;
    for (const char* pszName : {"COMPOSITEMAP_0.DDS", "compositemap_2.png", "OAK_BILLBOARDS.DDS", "billboards.tga"})
        EXPECT_FALSE(TravelsWithPlayMail(pszName)) << pszName;
}

// A crop takes the planted trees outside the box with it and the engine drops the model no tree
// uses any more; the trees inside and their model stay.
TEST_F(TreeResources, ACropTakesTheTreesOutsideAndTheEngineDropsTheirModel)
{
    Zorvik2SpeedTreeEngine engine;
    ASSERT_EQ(engine.Initialise(SpeedTreeEngineParams()), 1);
    engine.m_strObjectsFolder = WidePath("sys/Objects");
    for (const char* pszName : {"sys/Objects/Trees/ELM.VZM", "sys/Objects/Trees/FIR.VZM"})
        ASSERT_TRUE(TreeTest::WriteTreeArchive(Path(pszName)));
    const auto Tree = [](const char16_t* pszModel, float x, float z) {
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        Platform::WideCopy(xTree.acModel, 260, pszModel);
        xTree.afPosition[0] = x;
        xTree.afPosition[2] = z;
        return xTree;
    };
    course.m_xTrees = {Tree(u"Trees\\ELM.VZM", 10.0f, 10.0f), Tree(u"Trees\\FIR.VZM", 500.0f, 10.0f)};
    course.m_xGrassTrees = {Tree(u"Trees\\FIR.VZM", -500.0f, 0.0f)};
    VZ_Hole* pxHole = course.AddHole(1);
    pxHole->AddPin({0.0f, 0.0f, 100.0f});
    ASSERT_EQ(PlantCourseTrees(course, engine), 3);
    ASSERT_EQ(engine.GetModels().size(), 2u);

    PlayMailCropCourse(course, 1, VZ_AABB({-50.0f, -100.0f, -20.0f}, {50.0f, 100.0f, 120.0f}));

    std::vector<float> xStanding;
    for (VZ_Entity* pxEntity : course.GetRegistry()->GetEntities())
        if (auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity)) xStanding.push_back(pxTree->GetPosition().x);
    EXPECT_EQ(xStanding, std::vector<float>{10.0f});
    ASSERT_EQ(engine.GetModels().size(), 1u);
    EXPECT_EQ(engine.GetModels().begin()->second->m_axLists[0].iCount, 1);
    EXPECT_EQ(course.m_xTrees.size(), 1u);
    EXPECT_TRUE(course.m_xGrassTrees.empty());
    course.Reset();  // the trees leave before their engine
}

// The records an editor saves are the trees as edited: a moved tree where it stands, a deleted
// one gone, a new one added, and a record that was never planted (an import) kept.
TEST_F(TreeResources, StoredTreesAreTheTreesAsEditedAndNothingUnplantedIsLost)
{
    Zorvik2SpeedTreeEngine engine;
    ASSERT_EQ(engine.Initialise(SpeedTreeEngineParams()), 1);
    engine.m_strObjectsFolder = WidePath("sys/Objects");
    ASSERT_TRUE(TreeTest::WriteTreeArchive(Path("sys/Objects/Trees/ELM.VZM")));
    const auto Tree = [](float x) {
        PlacedTreePayload xTree = VZ_PlacedTreeRecord().m_xData;
        Platform::WideCopy(xTree.acModel, 260, u"Trees\\ELM.VZM");
        xTree.afPosition[0] = x;
        xTree.afScale[0] = xTree.afScale[1] = xTree.afScale[2] = 1.0f;
        xTree.xID.Generate();
        return xTree;
    };
    course.m_xTrees = {Tree(1.0f), Tree(2.0f)};
    course.m_xGrassTrees = {Tree(3.0f)};
    course.m_xGrassTrees[0].xID.Clear();  // a record from before identifiers
    PlantedTrees planted;
    ASSERT_EQ(PlantCourseTrees(course, engine, &planted), 3);
    EXPECT_EQ(planted.size(), 3u);
    std::vector<SpeedTreeInstance*> xTrees;
    for (VZ_Entity* pxEntity : course.GetRegistry()->GetEntities())
        if (auto* pxTree = dynamic_cast<SpeedTreeInstance*>(pxEntity)) xTrees.push_back(pxTree);
    ASSERT_EQ(xTrees.size(), 3u);
    EXPECT_EQ(xTrees[0]->GetID(), course.m_xTrees[0].xID) << "a planted tree keeps its record's identifier";
    xTrees[0]->SetPosition(VZ_Vector3(10.0f, 0.0f, 0.0f));
    delete xTrees[1];
    const PlacedTreePayload xImported = Tree(4.0f);
    course.m_xTrees.push_back(xImported);
    TreePlacement xPlacement;
    xPlacement.pxRegistry = course.GetRegistry();
    xPlacement.afPosition[0] = 5.0f;
    xPlacement.afScale[0] = xPlacement.afScale[1] = xPlacement.afScale[2] = 1.5f;
    ASSERT_NE(engine.PlaceTree(engine.FindOrLoadModel(u"Trees\\ELM.VZM"), xPlacement), nullptr);

    StoreCourseTrees(course, planted);
    std::vector<float> xStored;
    for (const PlacedTreePayload& xTree : course.m_xTrees) xStored.push_back(xTree.afPosition[0]);
    EXPECT_EQ(xStored, (std::vector<float>{10.0f, 5.0f, 4.0f}));
    ASSERT_EQ(course.m_xGrassTrees.size(), 1u);
    EXPECT_EQ(course.m_xGrassTrees[0].afPosition[0], 3.0f);
    EXPECT_EQ(course.m_xTrees[1].afScale[1], 1.5f);
    EXPECT_EQ(planted.size(), 3u) << "what stands now";
    EXPECT_FALSE(course.m_xGrassTrees[0].xID.IsNull()) << "the grass tree's new identifier";
    // A second save writes the same: the import stays, nothing doubles.
    StoreCourseTrees(course, planted);
    EXPECT_EQ(course.m_xTrees.size(), 3u);
    EXPECT_EQ(course.m_xGrassTrees.size(), 1u);
    course.Reset();
}
}  // namespace
}  // namespace VZR
