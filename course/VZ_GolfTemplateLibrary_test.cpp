/*
 * Tests the template library against a scratch folder of small XML files written by each test, and
 * once against copies of the shipped templates. Each test gets a fresh default template and
 * library from the fixture, puts files in the folder, asks for them by name and then checks which
 * pointers are shared, how many templates the list holds and what a purge removes. Reference
 * counts matter throughout: loading adds none, so a test that wants a template to outlive a purge
 * calls AddRef or makes it current.
 */
#include "course/VZ_GolfTemplateLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// The shipped content: data/ of the source tree.
fs::path DataFolder()
{
    // The environment variable wins, so the tests can run against content outside the source tree.
    if (const char* env = std::getenv("VZ_TEST_DATA")) return env;
    return fs::path(VZ_SOURCE_ROOT) / "data";
}

// Builds a minimal template file. The name also becomes the texture name, so templates with
// different names are unequal as surfaces as well. Rolling is the only surface property given.
std::string TemplateXml(const std::string& name, const std::string& uid, const std::string& rolling = "0.200000")
{
    return "<?xml version=\"1.0\" ?>\n<Template Version=\"3\" Name=\"" + name + "\" UID=\"" + uid +
           "\">\n  <Texture Translucency=\"0\" Colour=\"-1\">" + name +
           ".png</Texture>\n  <SurfaceProperties Rolling=\"" + rolling + "\" />\n</Template>\n";
}

// Written in the form GetID().ToString() returns, so a test can compare the text directly.
const char* const kUidA = "100-1-1-{AAAAAAAA-0000-0000-0000-000000000001}";
const char* const kUidB = "100-1-2-{BBBBBBBB-0000-0000-0000-000000000002}";

class GolfTemplateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = FileTest::ScratchPath("vzlib");
        folder = root / "Templates" / "Golf";
        // The folder has to exist before any test writes into it, because an ofstream does not
        // create directories and would fail without a message.
        fs::create_directories(folder);
        SetWorkingFolderPath(Platform::ToUtf16(root.string()).c_str());
        library.Initialise(&defaultTemplate, Platform::ToUtf16(folder.string()).c_str());
    }
    void TearDown() override { fs::remove_all(root); }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // library reads it.
    void Put(const std::string& file, const std::string& text) const { std::ofstream(folder / file) << text; }
    VZ_GolfTemplate* Load(const char16_t* name) { return library.FindOrLoad(name); }

    fs::path root, folder;
    // Declared before the library, so it is destroyed after it; the library keeps a plain pointer
    // to it.
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
};

}  // namespace

TEST_F(GolfTemplateLibraryTest, InitialiseMakesTheDefault)
{
    EXPECT_EQ(TGlobal<VZ_GolfTemplateLibrary>::Get(), &library);
    EXPECT_EQ(library.GetDefault(), &defaultTemplate);
    EXPECT_TRUE(defaultTemplate.GetID().IsNull());
    // The count was 0 after construction; the one reference comes from Initialise.
    EXPECT_EQ(defaultTemplate.GetRefCount(), 1);
    EXPECT_EQ(defaultTemplate.GetActive(), nullptr);
    EXPECT_EQ(library.GetCount(), 0u);
    EXPECT_EQ(library.FindByID(VZ_UniqueID::GetNull()), &defaultTemplate);
    // The same null identifier finds the default through FindByID but not here, because the
    // default is not in the list.
    EXPECT_EQ(library.FindLoadedByID(VZ_UniqueID::GetNull()), nullptr);
    VZ_UniqueID unknown;
    unknown.Generate();
    EXPECT_EQ(library.FindByID(unknown), nullptr);
}

TEST_F(GolfTemplateLibraryTest, FindOrLoadLoadsOnDemandAndShares)
{
    Put("Green.XML", TemplateXml("Green", kUidA, "0.033000"));
    EXPECT_EQ(library.GetCount(), 0u);  // nothing is read before it is asked for

    VZ_GolfTemplate* green = Load(u"green");  // the file is found whatever the case
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(std::u16string(green->GetName()), u"Green");
    EXPECT_STREQ(green->GetID().ToString(), kUidA);
    EXPECT_TRUE(green->IsLoaded());
    // Exact comparison works because "0.033000" and 0.033f give the same float.
    EXPECT_EQ(green->GetNormal().Rolling, 0.033f);
    EXPECT_EQ(Load(u"GREEN"), green);  // shared, not loaded twice
    EXPECT_EQ(library.GetCount(), 1u);

    EXPECT_EQ(library.FindByID(green->GetID()), green);
    EXPECT_EQ(library.FindLoadedByID(green->GetID()), green);
    // A miss must leave the list as it was, which the count below confirms.
    EXPECT_EQ(Load(u"Missing"), nullptr);
    EXPECT_EQ(library.GetCount(), 1u);
}

TEST_F(GolfTemplateLibraryTest, FileNameAndTemplateNameMayDiffer)
{
    Put("grass.XML", TemplateXml("Rough", kUidA));
    VZ_GolfTemplate* first = Load(u"grass");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::u16string(first->GetName()), u"Rough");
    VZ_GolfTemplate* second = Load(u"grass");  // no template is called grass: loaded again
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Both copies carry the identifier from the file, so a lookup by identifier would return the
    // first.
    EXPECT_EQ(second->GetID(), first->GetID());
    EXPECT_EQ(library.GetCount(), 2u);
    // The list is searched by template name, so "rough" finds the first copy without reading a
    // file.
    EXPECT_EQ(Load(u"rough"), first);
}

TEST_F(GolfTemplateLibraryTest, NamesCannotLeaveTheTemplatesFolder)
{
    // This file really exists one level above the folder, so a path joined without reduction would
    // load it. Reduced, "..\Outside" becomes "Outside", which the folder does not hold.
    std::ofstream(root / "Templates" / "Outside.XML") << TemplateXml("Outside", kUidB);
    Put("Green.XML", TemplateXml("Green", kUidA));
    EXPECT_EQ(Load(u"..\\Outside"), nullptr);
    EXPECT_EQ(Load(u"../Outside"), nullptr);
    // Nothing usable is left of ".." or of an empty name, so these two are refused before any file
    // is looked for.
    EXPECT_EQ(Load(u".."), nullptr);
    EXPECT_EQ(Load(u""), nullptr);
    VZ_GolfTemplate* green = Load(u"..\\..\\somewhere\\Green");  // reduced to Green
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(std::u16string(green->GetName()), u"Green");
    EXPECT_EQ(library.GetCount(), 1u);
}

TEST_F(GolfTemplateLibraryTest, UnreadableFileGivesNullAndTheDefaultStays)
{
    // The elements are never closed, so parsing fails although the file is found.
    Put("Broken.XML", "<Template Version=\"3\" Name=\"Broken\"><Texture>");
    EXPECT_EQ(Load(u"Broken"), nullptr);
    EXPECT_EQ(library.GetCount(), 0u);
    EXPECT_EQ(library.FindByID(VZ_UniqueID::GetNull()), &defaultTemplate);
}

TEST_F(GolfTemplateLibraryTest, FindOrAddReusesEqualTemplates)
{
    VZ_GolfTemplate imported;
    imported.SetTexturePath(u"Fairway.png");
    imported.GetNormal().Rolling = 0.075f;
    VZ_GolfTemplate* added = library.FindOrAdd(imported, u"Import Fairway");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::u16string(added->GetName()), u"Import Fairway");
    // The copy keeps the identifier of its source; only the name and the loaded flag are set anew.
    EXPECT_EQ(added->GetID(), imported.GetID());
    EXPECT_FALSE(added->IsLoaded());

    VZ_GolfTemplate same;
    // Same surface under another name: names take no part in equality, so the first template comes
    // back and keeps its own name.
    same.CopyFrom(imported);
    same.SetName(u"Something else");
    EXPECT_EQ(library.FindOrAdd(same, u"Second name"), added);
    EXPECT_EQ(std::u16string(added->GetName()), u"Import Fairway");

    // A change from 0.075 to 0.08 in one variant is enough to make the surfaces unequal, so a
    // second template is added.
    same.GetNormal().Rolling = 0.08f;
    VZ_GolfTemplate* other = library.FindOrAdd(same, u"Second name");
    EXPECT_NE(other, added);
    EXPECT_EQ(library.GetCount(), 2u);
}

TEST_F(GolfTemplateLibraryTest, ChooserListsLoadedTemplatesThenNewFiles)
{
    Put("A.XML", TemplateXml("Alpha", kUidA));
    Put("B.XML", TemplateXml("Beta", kUidB));
    // Cannot be parsed, so the chooser must pass over it without giving it a row.
    Put("C.XML", "not xml at all <");
    VZ_GolfTemplate* alpha = Load(u"A");  // by file name the first time, by its name after
    ASSERT_NE(alpha, nullptr);
    // Matches the loaded template's own name, so the list still holds one template and the chooser
    // shows one row for it.
    ASSERT_EQ(Load(u"Alpha"), alpha);
    std::vector<std::pair<std::u16string, VZ_GolfTemplate*>> rows;
    library.FillListBox([&](const WCHAR* text, VZ_GolfTemplate* t) { rows.emplace_back(text, t); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, u"Alpha");  // loaded, listed once under its own name
    EXPECT_EQ(rows[0].second, alpha);
    EXPECT_EQ(rows[1].first, u"B");  // not loaded: the file's base name, no template
    EXPECT_EQ(rows[1].second, nullptr);
}

TEST_F(GolfTemplateLibraryTest, WriteAllAndPurge)
{
    Put("A.XML", TemplateXml("Alpha", kUidA));
    Put("B.XML", TemplateXml("Beta", kUidB));
    VZ_GolfTemplate* alpha = Load(u"A");
    VZ_GolfTemplate* beta = Load(u"B");
    ASSERT_TRUE(alpha && beta);
    // Alpha now has one reference and beta none, which decides the purge at the end.
    alpha->AddRef();

    const std::u16string path = Platform::ToUtf16((root / "templates.bin").string());
    {
        // The inner scope ends the writing stream before the same file is opened for reading.
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(path.c_str()));
        EXPECT_TRUE(library.WriteAll(&out));
        ASSERT_TRUE(out.Close());
    }
    // Two records of 4612 bytes make 9224; a record for the default would bring it to 13836.
    EXPECT_EQ(fs::file_size(root / "templates.bin"), 2u * 4612u);  // the default is not written
    VZ_FileStream in;
    ASSERT_TRUE(in.OpenRead(path.c_str()));
    // Reading back in this order also checks that records are written in list order.
    for (VZ_GolfTemplate* expected : {alpha, beta}) {
        VZ_GolfTemplate t;
        ASSERT_TRUE(t.ReadChunk(&in));
        EXPECT_EQ(t.GetID(), expected->GetID());
        EXPECT_TRUE(VZ_GolfTemplate::TemplatesEqual(t, *expected));
    }

    // Beta goes because its count is 0; the second purge finds nothing more, since alpha is still
    // referenced.
    EXPECT_EQ(PurgeUnreferencedGolfTemplates(library), 1);
    ASSERT_EQ(library.GetCount(), 1u);
    EXPECT_EQ(library.GetTemplate(0), alpha);
    EXPECT_EQ(PurgeUnreferencedGolfTemplates(library), 0);
}

TEST_F(GolfTemplateLibraryTest, TheCurrentTemplateIsHeldUntilReplaced)
{
    Put("A.XML", TemplateXml("Alpha", kUidA));
    VZ_GolfTemplate* alpha = Load(u"A");
    ASSERT_NE(alpha, nullptr);
    // Loading a template does not make it current, and Initialise leaves none set.
    EXPECT_EQ(library.GetCurrent(), nullptr);
    library.SetCurrent(alpha);
    EXPECT_EQ(PurgeUnreferencedGolfTemplates(library), 0);  // held by being current
    // Null is ignored, so alpha stays current and keeps its reference.
    library.SetCurrent(nullptr);
    EXPECT_EQ(library.GetCurrent(), alpha);
    const int iDefaultRefs = defaultTemplate.GetRefCount();
    // Switching takes a reference on the default and gives back alpha's only one, so the next
    // purge deletes alpha and empties the list.
    library.SetCurrent(&defaultTemplate);
    EXPECT_EQ(defaultTemplate.GetRefCount(), iDefaultRefs + 1);
    EXPECT_EQ(PurgeUnreferencedGolfTemplates(library), 1);
    EXPECT_EQ(library.GetCount(), 0u);
}

// The shipped surface templates load and play like golf: a green rolls far, rough slows the
// ball, a bunker stops it and takes power, and every feature is what the surface is.
TEST_F(GolfTemplateLibraryTest, ShippedTemplatesPlayLikeGolf)
{
    const fs::path shipped = DataFolder() / "Templates" / "Golf";
    ASSERT_TRUE(fs::is_directory(shipped)) << shipped;
    // The shipped files are copied so that the library works on the scratch folder and the
    // originals are only read.
    for (const auto& entry : fs::directory_iterator(shipped))
        fs::copy_file(entry.path(), folder / entry.path().filename());

    // Keys are both file names and the names asked for. Surfaces without a feature of their own,
    // such as Rough and Path, are expected as Other.
    const std::map<std::u16string, INT> features = {
        {u"Tee", SurfaceFeatureTee},       {u"Fairway", SurfaceFeatureFairway},
        {u"Rough", SurfaceFeatureOther},   {u"Semi-Rough", SurfaceFeatureOther},
        {u"Green", SurfaceFeatureGreen},   {u"Fringe", SurfaceFeatureOther},
        {u"Bunker", SurfaceFeatureBunker}, {u"Water", SurfaceFeatureHazard},
        {u"Path", SurfaceFeatureOther},    {u"Out Of Bounds", SurfaceFeatureOutOfBounds}};
    std::map<std::u16string, VZ_GolfTemplate*> t;
    for (const auto& [name, feature] : features) {
        t[name] = Load(name.c_str());
        ASSERT_NE(t[name], nullptr) << Platform::ToUtf8(name);
        EXPECT_EQ(t[name]->GetFeature(), feature) << Platform::ToUtf8(name);
        EXPECT_FALSE(t[name]->GetID().IsNull());
    }
    // Ten names must give ten templates; a larger count would mean that a file was loaded twice.
    EXPECT_EQ(library.GetCount(), features.size());
    for (size_t i = 0; i < library.GetCount(); ++i) {  // distinct identifiers
        // The lookup returns the first match, so a repeated identifier would yield an earlier
        // template and fail here.
        EXPECT_EQ(library.FindLoadedByID(library.GetTemplate(i)->GetID()), library.GetTemplate(i));
    }

    auto rolling = [&](const char16_t* n) { return t[n]->GetNormal().Rolling; };
    // A lower Rolling lets the ball run farther, so this chain orders the surfaces from fastest to
    // slowest.
    EXPECT_LT(rolling(u"Green"), rolling(u"Fringe"));
    EXPECT_LT(rolling(u"Fringe"), rolling(u"Fairway"));
    EXPECT_LT(rolling(u"Fairway"), rolling(u"Semi-Rough"));
    EXPECT_LT(rolling(u"Semi-Rough"), rolling(u"Rough"));
    EXPECT_LT(rolling(u"Rough"), rolling(u"Bunker"));
    EXPECT_LT(t[u"Bunker"]->GetNormal().CoR, t[u"Rough"]->GetNormal().CoR);
    // Compares the bunker's highest power with the fairway's lowest, so the two ranges may not
    // even overlap.
    EXPECT_LT(t[u"Bunker"]->GetNormal().MaxPower, t[u"Fairway"]->GetNormal().MinPower);
    EXPECT_LT(t[u"Rough"]->GetNormal().SpinPurchase, t[u"Fairway"]->GetNormal().SpinPurchase);
    EXPECT_GT(t[u"Path"]->GetNormal().CoR, t[u"Fairway"]->GetNormal().CoR);
    // Dry greens are faster than normal ones, soft greens slower.
    EXPECT_LT(t[u"Green"]->GetDry().Rolling, rolling(u"Green"));
    EXPECT_GT(t[u"Green"]->GetSoft().Rolling, rolling(u"Green"));
    for (const auto& [name, tmpl] : t) {
        const SurfaceProperties& p = tmpl->GetNormal();
        EXPECT_GT(p.Rolling, 0.0f) << Platform::ToUtf8(name);  // a roll must end
        // Equal limits are allowed; a minimum above the maximum would leave no valid power range.
        EXPECT_LE(p.MinPower, p.MaxPower) << Platform::ToUtf8(name);
        EXPECT_LE(p.MaxPower, 1.0f) << Platform::ToUtf8(name);
    }
}
