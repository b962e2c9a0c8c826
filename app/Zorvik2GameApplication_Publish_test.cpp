// The game's own publish against the course tool's (vzcourse publish), from the same editor
// file: the built sample course published by the application started over the game's content,
// and by the tool over the same content. Both files hold the same sections in the same order:
// the same packed files by kind and name, the same grass cells, the terrain meshes with their
// blend batches, the water meshes and the map texture byte for byte. The built-in courses load
// in the game.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/VZ_AppTestSupport.h"
#include "app/Zorvik2GameApplication.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_Hole.h"
#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_ResourceRecords.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR {
namespace {
namespace fs = std::filesystem;
using CourseTest::GetWord;
using CourseTest::ReadBytes;
using CourseTest::SectionInfo;
using CourseTest::Sections;

// The Resources section's packed files as (kind, name) in file order.
std::vector<std::pair<DWORD, std::u16string>> Packed(const std::vector<BYTE>& bytes, const SectionInfo& section)
{
    std::vector<std::pair<DWORD, std::u16string>> packed;
    DWORD at = GetWord(bytes, section.dwOffset + 24);
    const DWORD count = GetWord(bytes, section.dwOffset + 16);
    for (DWORD i = 0; i < count && at + 12 + 16 + 520 <= bytes.size(); ++i) {
        std::u16string name;
        for (size_t c = at + 28; c + 1 < at + 28 + 520 && (bytes[c] | bytes[c + 1]); c += 2)
            name += static_cast<char16_t>(bytes[c] | (bytes[c + 1] << 8));
        packed.emplace_back(GetWord(bytes, at + 4), name);
        at += GetWord(bytes, at + 8);
    }
    return packed;
}

// The grass section's cells: whether each grows grass and its height range. The samples' colours
// are random draws of the program's generator, so they differ between two publishes.
std::vector<std::array<DWORD, 3>> GrassCells(const std::vector<BYTE>& bytes, const SectionInfo& section)
{
    std::vector<std::array<DWORD, 3>> cells;
    const DWORD count = GetWord(bytes, section.dwOffset + 12);
    size_t at = section.dwOffset + 16;
    constexpr size_t kSamples = 65 * 65 * 5;
    for (DWORD i = 0; i < count && at < section.dwOffset + section.dwLength; ++i) {
        if (bytes[at] == 0) {
            cells.push_back({0, 0, 0});
            at += 1;
            continue;
        }
        cells.push_back({1, GetWord(bytes, at + 1), GetWord(bytes, at + 5)});
        at += 9 + kSamples;
    }
    return cells;
}

std::vector<BYTE> Body(const std::vector<BYTE>& bytes, const SectionInfo& section)
{
    return {bytes.begin() + section.dwOffset, bytes.begin() + section.dwOffset + section.dwLength};
}

TEST(GamePublish, TheToolPublishesAsTheGameDoesAndTheBuiltInCoursesLoad)
{
    TestSupport::ScopedTempFolder scratch("vz-app-publish");
    ASSERT_TRUE(scratch.IsMade());
    const std::string folder = scratch.Path();
    // "Courses" is a real folder, so the published files stay in the scratch.
    AppTest::LinkTree(VZ_GAME_DIR, folder, {"Sys", "Courses"});
    bool started = false;
    std::unique_ptr<Zorvik2GameApplication> app = AppTest::StartApplication(folder, started);
    ASSERT_TRUE(started) << Platform::ToUtf8(app->GetStartupError());

    const std::string editor = folder + "/Courses/Sample Links.VJ2";
    ASSERT_EQ(app->GetCourse()->LoadFile(Platform::ToUtf16(editor).c_str(), COURSE_KIND_EDITOR, false),
              CourseLoadResult::Ok);
    ASSERT_TRUE(app->PublishCourse(u"Game Copy", 512, 0, nullptr));

    // The built-in courses load in the game as published: the second course's eighteen holes
    // (par 72, enough for quick play), the sample's three holes and its three practice ranges.
    ASSERT_TRUE(app->LoadCourse(u"Thornfield Park.VJP"));
    int par = 0, numbered = 0;
    for (const auto& hole : app->GetCourse()->GetHoles()) {
        numbered += hole->m_iNumber > 0;
        par += hole->m_iNumber > 0 ? hole->GetPar() : 0;
    }
    EXPECT_EQ(numbered, 18);
    EXPECT_EQ(par, 72);
    ASSERT_TRUE(app->LoadCourse(u"Sample Links.VJP"));
    for (const int kind : {1, 2, 3}) {
        const VZ_Hole* range = app->GetCourse()->FindHole(-kind);
        ASSERT_NE(range, nullptr) << kind;
        EXPECT_EQ(range->m_iPracticeKind, kind);
        EXPECT_FALSE(range->m_xTees.empty());
        EXPECT_GE(range->m_xPins.size(), 3u);
        EXPECT_NE(range->m_pxGreen, nullptr);
    }
    app->GetCourse()->Reset();
    AppTest::StopApplication(app);

    const std::string tool = folder + "/Courses/Tool Copy.VJP";
    const std::string command = std::string("VZ_HEADLESS=1 '") + VZ_COURSE_TOOL + "' publish '" + editor + "' '" +
                                tool + "' '" + VZ_GAME_DIR + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<BYTE> game = ReadBytes(folder + "/Courses/Game Copy.VJP");
    const std::vector<BYTE> mine = ReadBytes(tool);
    const std::vector<SectionInfo> gameSections = Sections(game), toolSections = Sections(mine);
    ASSERT_EQ(gameSections.size(), toolSections.size());
    bool grass = false, map = false, trees = false;
    for (size_t i = 0; i < gameSections.size(); ++i) {
        const SectionInfo& a = gameSections[i];
        const SectionInfo& b = toolSections[i];
        ASSERT_EQ(a.dwID, b.dwID) << "section " << i;
        switch (a.dwID) {
        case CourseSection::kResources: {
            const auto packed = Packed(game, a);
            EXPECT_EQ(packed, Packed(mine, b));
            for (const auto& [kind, name] : packed) trees = trees || kind == ResourceSection::kTree;
            break;
        }
        case CourseSection::kGrass: {
            const auto cells = GrassCells(game, a);
            EXPECT_EQ(cells, GrassCells(mine, b));
            for (const auto& cell : cells) grass = grass || cell[0] == 1;
            break;
        }
        case CourseSection::kMark:  // its length is drawn at random
            break;
        case CourseSection::kTriMesh:
        case CourseSection::kWaterMesh:
        case CourseSection::kCompositeTexture:
            EXPECT_EQ(Body(game, a), Body(mine, b)) << "section 0x" << std::hex << a.dwID;
            map = map || a.dwID == CourseSection::kCompositeTexture;
            break;
        default:
            EXPECT_EQ(a.dwLength, b.dwLength) << "section 0x" << std::hex << a.dwID;
        }
    }
    // What the published course must carry beyond the editor's file.
    EXPECT_TRUE(grass);
    EXPECT_TRUE(map);
    EXPECT_TRUE(trees);
}
}  // namespace
}  // namespace VZR
