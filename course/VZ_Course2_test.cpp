/*
 * Checks course files by writing them to disk, reading their bytes and loading them back. A
 * fixture builds one small known course, saving or publishing turns it into a 48-byte header
 * followed by a container of counted sections, and the tests then either compare what a second
 * course loads or patch single words in the file and expect a given load result. Words are
 * addressed by fixed offsets, so a change to the header, the container or a section header moves
 * numbers throughout these tests. Smaller tests cover the password digest and the file name rules,
 * which need no file. Grass, environment and sound helpers come into play just by being alive
 * during a load or reset, so where they are declared matters.
 */
#include "course/VZ_Course2.h"
#include "course/VZ_CourseEnvironment.h"

#include <gtest/gtest.h>

#include "course/VZ_CourseTestSupport.h"
#include "course/VZ_EditPassword.h"
#include "course/VZ_GrassSectionIO.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace VZR;
using namespace VZR::CourseTest;

namespace {
// Joins the test framework's fixture with the course helpers, which supply the temporary paths,
// the byte access and the section list. The framework builds a new object for each test, so no
// course carries over from one test to the next.
class CourseFileTest : public ::testing::Test, public CourseFixture {
protected:
    // Makes a closed, filled eight-point line between two corners and adds it to the course. The
    // caller gets the pointer for wiring into a hole or a water marker; the line counts among the
    // course's lines from then on, which is why a filled course has three: boundary, tee and
    // green.
    VZ_Line* AddArea(VZ_Course2& course, float x0, float z0, float x1, float z1, INT role = 0)
    {
        VZ_HybridParams params;
        params.m_uControlPointCount = 8;
        params.m_vCornerA = {x0, 0.0f, z0};
        params.m_vCornerB = {x1, 0.0f, z1};
        params.m_iClosed = 1;
        params.m_iFilled = 1;
        params.m_iRole = role;
        params.m_iCanAddRemove = 1;  // what a load gives lines of these roles
        auto* line = new VZ_Hybrid(course.GetRegistry(), params);
        course.AddEntity(line);
        return line;
    }

    // A small course: boundary, terrain, a tee, a green, one hole with two pins and a marker.
    void Fill(VZ_Course2& course)
    {
        // The reset comes first so that Fill gives the same course whatever was in it before;
        // CreateEmpty then supplies the boundary and the terrain that the areas are laid on.
        course.Reset();
        course.CreateEmpty();
        VZ_Line* tee = AddArea(course, -300.0f, -5.0f, -290.0f, 5.0f);
        VZ_Line* green = AddArea(course, -100.0f, -15.0f, -70.0f, 15.0f);
        // The tee and green are added to the course as lines first, and the hole then refers to
        // those same lines. After a load these links have to be found again, which the round trip
        // test checks through the tee count and the green pointer.
        VZ_Hole* hole = course.AddHole(1);
        hole->AddTee(tee);
        hole->m_pxGreen = green;
        hole->AddPin({-85.0f, 0.0f, 0.0f});
        // The second pin gets a difficulty of its own so that a load which dropped the value or
        // swapped the pins would show.
        hole->AddPin({-80.0f, 0.0f, 5.0f})->iDifficulty = 2;
        hole->AddShotMarker({-200.0f, 0.0f, 20.0f});
        const char16_t* name = u"Test Course";
        for (int i = 0; name[i]; ++i) course.m_xSettings.m_xData.acName[i] = name[i];
        // A non-empty reference makes the save write the GPS section; the test that wants that
        // section absent clears this first.
        course.m_xSpatialReference = {'W', 'G', 'S', '8', '4', 0};
    }

    VZ_Course2 course;
};

// Bytes of a course file with the header identifier and the mark section blanked.
std::vector<BYTE> Comparable(std::vector<BYTE> bytes)
{
    // Bytes 20 to 47 hold the identifier, which differs between two saves of the same course; the
    // container starts right after it at byte 48.
    std::fill(bytes.begin() + 20, bytes.begin() + 48, 0);
    // Blanking starts 12 bytes into the section, past its magic, identifier and length words. The
    // section's place and size therefore still take part in the comparison, and only its contents
    // are left out.
    for (const SectionInfo& s : Sections(bytes))
        if (s.dwID == CourseSection::kMark)
            std::fill(bytes.begin() + s.dwOffset + 12, bytes.begin() + s.dwOffset + s.dwLength, 0);
    return bytes;
}
}  // namespace

TEST_F(CourseFileTest, NewCourseHasBoundaryAndFlatTerrain)
{
    // The single line of a new course is its boundary, so the bounds checked below are those of
    // the default ground. They reach from x = -1000 at one corner to z = 500 at the other.
    course.CreateEmpty();
    ASSERT_EQ(course.GetLines().size(), 1u);
    EXPECT_EQ(course.GetBoundary()->m_iRole, LINE_ROLE_COURSE_BOUNDARY);
    const VZ_AABB box = course.GetOwnBounds();
    EXPECT_FLOAT_EQ(box.m_vMin.x, -1000.0f);
    EXPECT_FLOAT_EQ(box.m_vMax.z, 500.0f);
    ASSERT_NE(course.GetTerrain(), nullptr);
    EXPECT_FLOAT_EQ(course.GetTerrain()->GetHeight(10.0f, 10.0f), 0.0f);
    EXPECT_TRUE(course.GetHoles().empty());
}

// Emptying the course lets go of what only it held: the height layer's marks, the tree models
// and the sounds nobody holds any more.
TEST_F(CourseFileTest, ResetClearsTheHeightMarksAndPurgesUnusedTreeModelsAndSounds)
{
    course.CreateEmpty();
    VZ_HeightLayer layer;
    layer.SetTerrain(course.GetTerrain(), course.GetOwnBounds());
    // The selection takes the half of the ground with x below 0, so the layer surely holds marks
    // before the reset. Without the check that follows, an empty list at the end would prove
    // nothing.
    layer.SelectByLines([](const VZ_Vector3& p) { return p.x < 0.0f; }, course.GetOwnBounds(), nullptr, VZ_AABB(),
                        nullptr, VZ_HeightLayer::FALLOFF_LINEAR);
    ASSERT_FALSE(layer.GetFirstList().empty());

    const std::filesystem::path sounds = SoundTest::MakeTempFolder();
    ASSERT_TRUE(SoundTest::WriteBytes(sounds / "DROPPED.WAV",
                                      SoundTest::MonoWave(SoundTest::Square(11025, 0.1f, 400.0f, 4000), 11025)));
    {
        VZ_SoundManager manager;
        manager.Initialise(nullptr, SoundTest::Wide(sounds).c_str());
        ASSERT_TRUE(manager.IsReady());
        VZ_SoundWrapper* dropped = manager.LoadFromFolder(u"DROPPED.WAV", 0, nullptr, 1);
        ASSERT_NE(dropped, nullptr);
        // The test gives up its reference before the reset. From here on it no longer keeps the
        // sound in use, which is the condition for the purge to drop it.
        dropped->ReleaseReference();
        // A static can be used by the hook's lambda without a capture, and a lambda without
        // captures still converts to a plain function pointer.
        static int purges = 0;
        {
            // The inner block limits the hook's life to the reset, so the count below comes from
            // that one call.
            const VZ_ScopedHook treeHooks(&VZ_Course2::GetTreeResourceHooks, &VZ_Course2::SetTreeResourceHooks,
                                          TreeResourceHooks{.purgeUnusedModels = [] { ++purges; }});
            course.Reset();
        }
        EXPECT_EQ(purges, 1);
        // Counted before Shutdown, so that the zero is the work of the reset and not of closing
        // the manager.
        EXPECT_EQ(manager.GetSoundCount(), 0u);
        manager.Shutdown();
    }
    std::filesystem::remove_all(sounds);
    // The layer is still alive here and nobody has touched it since the selection; its list was
    // emptied by the course's reset alone.
    EXPECT_TRUE(layer.GetFirstList().empty());
}

// A load starts the height layer's view afresh (its render tree named nodes of the old ground)
// and, with the skip choice, leaves the stored grass unread as it does the triangle meshes.
TEST_F(CourseFileTest, LoadResetsTheHeightLayerAndSkipsTheGrassWhenAsked)
{
    // Stands in for the grass reader and counts its calls. Nothing hands it to the course:
    // constructing it is enough for the load to reach it, so it has to live as long as the loads
    // below. The read reports success without consuming anything, which suits a section that has
    // no contents.
    struct CountedGrass : VZ_GrassSectionIO {
        bool ReadGrassData(VZ_FileStream*, DWORD, VZ_Course2&) override { return ++iReads, true; }
        bool WriteGrassData(VZ_FileStream*, VZ_Course2&) override { return true; }
        void Release() override {}
        int iReads = 0;
    } grass;
    Fill(course);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("g.VJ2").c_str()));
    // Adds a grass section by hand: magic, identifier and length, each written low byte first. The
    // length of 12 covers just these three words, so the section is empty but present.
    std::vector<BYTE> bytes = ReadBytes(Path("g.VJ2"));
    for (DWORD word : {0x8A3DDA02u, CourseSection::kGrass, 12u})
        for (int i = 0; i < 4; ++i) bytes.push_back(BYTE(word >> (8 * i)));
    // The container's section count at byte 52 has to rise with the appended section, since the
    // loader goes by this count and not by the file's length.
    const DWORD count = GetWord(bytes, 52) + 1;
    std::memcpy(&bytes[52], &count, 4);
    WriteBytes(Path("g.VJ2"), bytes);

    VZ_HeightLayer layer;
    layer.SetTerrain(course.GetTerrain(), course.GetOwnBounds());
    // Smoothing marks the ground as changed, which gives the load something to clear. The layer
    // was set up on the terrain that the load is about to replace.
    layer.SmoothTerrain(4.0f, true);
    ASSERT_TRUE(layer.IsTerrainChanged());
    // The first load asks for the skip and the second does not. As the file is the same, the count
    // going from 0 to 1 is due to that argument alone.
    ASSERT_EQ(course.LoadFile(WidePath("g.VJ2").c_str(), COURSE_KIND_EDITOR, true), CourseLoadResult::Ok);
    EXPECT_EQ(grass.iReads, 0);
    EXPECT_FALSE(layer.IsTerrainChanged());
    ASSERT_EQ(course.LoadFile(WidePath("g.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(grass.iReads, 1);
}

TEST_F(CourseFileTest, SaveLoadSaveGivesTheSameBytes)
{
    Fill(course);
    const auto first = WidePath("a.VJ2");
    // Both saves start from the same seed. The mark's contents are blanked before the comparison
    // anyway, but its length is not, and the two files must agree in size.
    VZ_Course2::SeedMark(7);
    ASSERT_TRUE(course.SaveEditorFile(first.c_str()));
    const VZ_UniqueID savedID = course.GetWorldID();
    // The identifier is read straight from the file by its path, without loading a course, and
    // must equal the one the saved course now carries.
    EXPECT_EQ(VZ_Course2::ReadCourseID(first.c_str()), savedID);
    EXPECT_EQ(course.CheckFileIdentity(), 0);

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(first.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(loaded.GetWorldID(), savedID);
    ASSERT_EQ(loaded.GetHoles().size(), 1u);
    const VZ_Hole& hole = *loaded.GetHoles()[0];
    EXPECT_EQ(hole.m_xTees.size(), 1u);
    EXPECT_NE(hole.m_pxGreen, nullptr);
    EXPECT_EQ(hole.m_xPins.size(), 2u);
    EXPECT_EQ(hole.m_xPins[1].iDifficulty, 2);
    EXPECT_EQ(hole.m_xShotMarkers.size(), 1u);
    EXPECT_EQ(loaded.GetLines().size(), 3u);
    EXPECT_EQ(std::u16string(loaded.m_xSettings.m_xData.acName), u"Test Course");
    // Fill never sets the ambient sounds. The three entries are the defaults of a new course, so
    // this shows that defaults are stored and read like edited values.
    EXPECT_EQ(loaded.m_xSettings.m_xData.iAmbientCount, 3);
    EXPECT_EQ(std::u16string(loaded.m_xSettings.m_xData.axAmbient[2].acFile), u"MISC\\[VZR] BIRDLOOP3.WAV");

    const auto second = WidePath("b.VJ2");
    VZ_Course2::SeedMark(7);
    ASSERT_TRUE(loaded.SaveEditorFile(second.c_str()));
    const auto a = ReadBytes(Path("a.VJ2"));
    const auto b = ReadBytes(Path("b.VJ2"));
    // Saving gives the file a new identifier even when the course and the seed are the same. This
    // is why Comparable has to blank those bytes.
    EXPECT_NE(std::vector<BYTE>(a.begin() + 20, a.begin() + 48), std::vector<BYTE>(b.begin() + 20, b.begin() + 48));
    const auto ca = Comparable(a), cb = Comparable(b);
    ASSERT_EQ(ca.size(), cb.size());
    // This form of mismatch takes no end for the second range, so the size check above must stop
    // the test first when the lengths differ.
    const auto diff = std::mismatch(ca.begin(), ca.end(), cb.begin());
    // The message is only built when the check fails. That matters because diff.first is
    // dereferenced in it, and on success it points to the end of the vector. The lambda names the
    // section the first differing byte falls in, or leaves the text empty when it lies before the
    // sections.
    EXPECT_TRUE(diff.first == ca.end()) << "first difference at byte " << (diff.first - ca.begin()) << " "
                                        << int(*diff.first) << "/" << int(*diff.second) << " " <<
        [&] {
            std::string where;
            for (const SectionInfo& s : Sections(a))
                if (s.dwOffset <= size_t(diff.first - ca.begin()) &&
                    size_t(diff.first - ca.begin()) < s.dwOffset + s.dwLength)
                    where = std::to_string(s.dwID) + " at " + std::to_string(s.dwOffset);
            return where;
        }();
}

// A publish logs each step's size as the bytes it added, in bytes, Kb and MB, names its heavy
// steps on the progress dialog, and the spatial reference is named as it is written and read;
// a load names the course it reads.
TEST_F(CourseFileTest, PublishLogsEachStepsSizeAndTheSpatialReference)
{
    // Keeps the dialog texts in the order they arrive, so that the order of the publishing steps
    // can be checked afterwards.
    struct Messages : VZ_LoadProgress {
        std::vector<std::string> shown;
        void BeginStage(int) override {}
        void SetMessage(const char* text) override { shown.emplace_back(text); }
        void EndStage() override {}
    } progress;
    Fill(course);
    const auto path = WidePath("sized.VJP");
    course.SetLoadProgress(&progress);
    // The log goes to stderr, so the capture has to start before the publish and be collected
    // right after it.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(course.PublishFile(path.c_str(), 512, 0));
    const std::string written = testing::internal::GetCapturedStderr();
    // The course is a member of the fixture and outlives this test's local progress object, so the
    // pointer is taken back before the object goes.
    course.SetLoadProgress(nullptr);
    // Gives the position of a text, or the number of texts when it was never shown. The chain of
    // comparisons below thus also proves presence: a missing text would get the largest value, and
    // the last comparison demands a position below the size.
    const auto shown = [&](const char* text) {
        return std::find(progress.shown.begin(), progress.shown.end(), text) - progress.shown.begin();
    };
    EXPECT_LT(shown("Other Resources"), shown("Tri Mesh Chunk"));
    EXPECT_LT(shown("Tri Mesh Chunk"), shown("Grass Chunk"));
    EXPECT_LT(shown("Grass Chunk"), static_cast<std::ptrdiff_t>(progress.shown.size()));
    const auto bytes = ReadBytes(Path("sized.VJP"));
    // Stays 0 when the file has no info section, which the assertion after the loop turns into a
    // failure.
    size_t infoLength = 0;
    for (const SectionInfo& s : Sections(bytes))
        if (s.dwID == CourseSection::kInfo) infoLength = s.dwLength;
    ASSERT_GT(infoLength, 0u);
    // The logged size is the whole section, its 12-byte header included. Kb and MB are whole
    // divisions that drop the rest: 1500 bytes would read as 1500 bytes / 1 Kb / 0 MB.
    const std::string info = "   Info chunk = " + std::to_string(infoLength) + " bytes / " +
                             std::to_string(infoLength / 1024) + " Kb / " + std::to_string(infoLength / 1024 / 1024) +
                             " MB\n";
    EXPECT_NE(written.find(info), std::string::npos) << written;
    for (const char* line : {"   Resources chunk = ", "   Standard save chunks = ", "   Tri Mesh chunks = ",
                             "VZ_Course2::OutputGPSChunk - spatial ref WGS84\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    // The grass and the map texture both under the grass's text.
    const size_t grass = written.find("   Grass Data chunks = ");
    ASSERT_NE(grass, std::string::npos);
    // Searching again from one character past the first hit finds a second occurrence, so the text
    // must appear at least twice.
    EXPECT_NE(written.find("   Grass Data chunks = ", grass + 1), std::string::npos);

    VZ_Course2 loaded;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loaded.LoadFile(path.c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    const std::string read = testing::internal::GetCapturedStderr();
    const size_t named = read.find("---=== Loading course: sized.VJP ===---\n");
    EXPECT_NE(named, std::string::npos) << read;
    const size_t gps = read.find("VZ_Course2::ReadGPSChunk() - spatial ref WGS84\n");
    EXPECT_NE(gps, std::string::npos);
    // The course's name has to come before the messages of its sections, so that a reader of the
    // log knows which file they belong to.
    EXPECT_GT(gps, named);
}

// A section's share of the bar, or a pass after the sections, may not move the shown percentage
// however long it takes: the load keeps its progress showing after every section, after each
// pass and after each line's rebuild.
TEST_F(CourseFileTest, TheLoadKeepsItsProgressShowingAfterEachSectionAndPass)
{
    // Records the messages and the keep-showing calls in one list, because the test is about how
    // they interleave; two separate counters could not tell after which step a call came.
    struct Log : VZ_LoadProgress {
        std::vector<std::string> events;
        void BeginStage(int) override {}
        void SetMessage(const char* text) override { events.emplace_back(text); }
        void EndStage() override {}
        void KeepShowing() override { events.emplace_back("keep"); }
    } progress;
    Fill(course);
    const auto path = WidePath("kept.VJP");
    ASSERT_TRUE(course.PublishFile(path.c_str(), 512, 0));
    VZ_Course2 loaded;
    loaded.SetLoadProgress(&progress);
    ASSERT_EQ(loaded.LoadFile(path.c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    loaded.SetLoadProgress(nullptr);
    const std::vector<std::string>& e = progress.events;
    // The keeps from an event to the next of the given text (or the end).
    const auto keepsAfter = [&e](size_t from, const char* until) {
        // Counts from the event after the given one up to the next event with the stop text. For
        // "Chunk", "keep", "keep", "Chunk" and a start of 0 the result is 2. An empty stop text
        // matches none of the recorded messages here and so counts to the end, and a start at or
        // past the last event gives 0.
        size_t n = 0;
        for (size_t i = from + 1; i < e.size() && e[i] != until; ++i) n += e[i] == "keep" ? 1 : 0;
        return n;
    };
    // Each section read announces itself with the text "Chunk", so these events mark where one
    // section ends and the next begins.
    size_t sections = 0;
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i] == "Chunk") {
            ++sections;
            EXPECT_GE(keepsAfter(i, "Chunk"), 1u) << "section " << sections;
        }
    // Without a lower bound the loop above would pass just as well if no section had been
    // announced at all.
    EXPECT_GT(sections, 5u);
    const auto at = [&e](const char* text) { return std::find(e.begin(), e.end(), text) - e.begin(); };
    // The water marker text must exist because it ends the count for the line pass. If it were
    // missing, that count would run to the end and take in the calls of later passes. The other
    // texts need no such check, since a missing start gives 0 and fails by itself.
    ASSERT_LT(static_cast<size_t>(at("Updating Water Markers")), e.size());
    EXPECT_GE(keepsAfter(at("Retrieving Pointers"), "Updating line render data"), 1u);
    EXPECT_GE(keepsAfter(at("Updating line render data"), "Updating Water Markers"), loaded.GetLines().size());
    EXPECT_GE(keepsAfter(at("Updating Water Markers"), ""), 1u);
}

TEST_F(CourseFileTest, ContainerCountsTheSectionsPresent)
{
    Fill(course);
    // An empty spatial reference leaves the GPS section out of the file; the other kinds checked
    // below are absent because Fill makes nothing for them.
    course.m_xSpatialReference.clear();
    const auto path = WidePath("c.VJ2");
    ASSERT_TRUE(course.SaveEditorFile(path.c_str()));
    const auto bytes = ReadBytes(Path("c.VJ2"));
    const auto sections = Sections(bytes);
    EXPECT_EQ(GetWord(bytes, 52), sections.size());
    // The last section ends exactly at the end of the file, so a wrong length or stray bytes after
    // the sections would show here.
    EXPECT_EQ(sections.back().dwOffset + sections.back().dwLength, bytes.size());
    for (const SectionInfo& s : sections) {
        EXPECT_NE(s.dwID, CourseSection::kWaterMarkers);
        EXPECT_NE(s.dwID, CourseSection::kGPS);
        EXPECT_NE(s.dwID, CourseSection::kHybridLines);
        EXPECT_NE(s.dwID, CourseSection::kTestStarts);
    }
    EXPECT_EQ(GetWord(bytes, 48), kFileContainerMagic);
    // The container's header is 16 bytes at 48, and its last word gives the first section's offset
    // from the start of the file: 48 + 16 = 64.
    EXPECT_EQ(GetWord(bytes, 60), 64u);
}

TEST_F(CourseFileTest, DamagedFilesFailWithTheirCodeAndLeaveAnEmptyCourse)
{
    Fill(course);
    const auto path = WidePath("good.VJ2");
    ASSERT_TRUE(course.SaveEditorFile(path.c_str()));
    const auto good = ReadBytes(Path("good.VJ2"));
    const auto sections = Sections(good);
    // The offsets are looked up in the undamaged file, so the cases below keep aiming at the right
    // section if the order or the sizes of the sections change.
    DWORD markAt = 0, holesAt = 0;
    for (const SectionInfo& s : sections) {
        if (s.dwID == CourseSection::kMark) markAt = s.dwOffset;
        if (s.dwID == CourseSection::kHoles) holesAt = s.dwOffset;
    }
    // A case pairs one change to the bytes with the kind the caller asks for. The kind matters
    // because one case leaves the file whole and only asks for the wrong one.
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
        DWORD kind;
        CourseLoadResult expected;
    };
    // The cases follow the order in which a load meets the data: header, kind, container, section
    // headers, section contents. Inside a section, +0 is the magic, +8 the length and +12 the
    // first word of the contents. The first hole record starts at +16, after the hole count, and
    // its tag is 4 bytes further on.
    const Case cases[] = {
        {"tag", [](auto& b) { b[4] = 'X'; }, COURSE_KIND_EDITOR, CourseLoadResult::BadHeader},
        {"newer header", [](auto& b) { PutWord(b, 8, 3); }, COURSE_KIND_EDITOR, CourseLoadResult::BadHeader},
        {"cut header", [](auto& b) { b.resize(30); }, COURSE_KIND_EDITOR, CourseLoadResult::BadHeader},
        {"kind", [](auto&) {}, COURSE_KIND_PUBLISHED, CourseLoadResult::WrongKind},
        {"container", [](auto& b) { PutWord(b, 48, 0x12345678); }, COURSE_KIND_EDITOR, CourseLoadResult::BadContainer},
        {"section magic", [&](auto& b) { PutWord(b, markAt, 0); }, COURSE_KIND_EDITOR, CourseLoadResult::BadSection},
        {"section past the end", [&](auto& b) { PutWord(b, markAt + 8, 0x7FFFFFFF); }, COURSE_KIND_EDITOR,
         CourseLoadResult::BadSection},
        {"count beyond the sections", [](auto& b) { PutWord(b, 52, GetWord(b, 52) + 1); }, COURSE_KIND_EDITOR,
         CourseLoadResult::BadSection},
        {"mark count 15", [&](auto& b) { PutWord(b, markAt + 12, 15); }, COURSE_KIND_EDITOR,
         CourseLoadResult::ReaderFailed},
        {"mark check", [&](auto& b) { b[markAt + 16] ^= 1; }, COURSE_KIND_EDITOR, CourseLoadResult::ReaderFailed},
        {"hole count", [&](auto& b) { PutWord(b, holesAt + 12, 0x40000000); }, COURSE_KIND_EDITOR,
         CourseLoadResult::ReaderFailed},
        {"hole record tag", [&](auto& b) { b[holesAt + 16 + 4] = 'Z'; }, COURSE_KIND_EDITOR,
         CourseLoadResult::ReaderFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so that damage never adds up and the result belongs to
        // one change only.
        auto bytes = good;
        c.damage(bytes);
        WriteBytes(Path("bad.VJ2"), bytes);
        VZ_Course2 loaded;
        EXPECT_EQ(loaded.LoadFile(WidePath("bad.VJ2").c_str(), c.kind, false), c.expected);
        EXPECT_TRUE(loaded.GetHoles().empty());
        EXPECT_EQ(loaded.GetLines().size(), 1u);  // the boundary of an empty new course
    }
    VZ_Course2 loaded;
    EXPECT_EQ(loaded.LoadFile(WidePath("missing.VJ2").c_str(), COURSE_KIND_EDITOR, false),
              CourseLoadResult::CannotOpen);
}

TEST_F(CourseFileTest, UnknownSectionsAreSkippedAndZeroSectionsLoad)
{
    Fill(course);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("u.VJ2").c_str()));
    auto bytes = ReadBytes(Path("u.VJ2"));
    // Append an unknown section and count it.
    const std::vector<BYTE> extra = {0x02, 0xDA, 0x3D, 0x8A, 0x11, 0x22, 0x33, 0x44, 16, 0, 0, 0, 1, 2, 3, 4};
    // The 16 bytes read as the section magic 0x8A3DDA02, the identifier 0x44332211 and the length
    // 16, which is the 12-byte header plus 4 bytes of contents. With a valid length the loader can
    // step over a section it has no reader for.
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    PutWord(bytes, 52, GetWord(bytes, 52) + 1);
    WriteBytes(Path("u.VJ2"), bytes);
    VZ_Course2 loaded;
    EXPECT_EQ(loaded.LoadFile(WidePath("u.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(loaded.GetHoles().size(), 1u);

    // What remains is the 48-byte header and the container's 16-byte header, a complete file that
    // holds nothing.
    bytes.resize(64);
    PutWord(bytes, 52, 0);
    WriteBytes(Path("z.VJ2"), bytes);
    EXPECT_EQ(loaded.LoadFile(WidePath("z.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    // A load of zero sections succeeds and leaves no lines and no terrain, not even those of the
    // course loaded before. A failed load differs: it leaves a new course with its boundary.
    EXPECT_TRUE(loaded.GetLines().empty());
    EXPECT_EQ(loaded.GetTerrain(), nullptr);
}

// Moving models of files older than header version 2 keep absolute heights; newer files put
// them on the ground under their path.
TEST_F(CourseFileTest, HeaderVersionChoosesHowMovingModelsMeetTheGround)
{
    Fill(course);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("v.VJ2").c_str()));
    VZ_Course2 loaded;
    // The flag is shared and lives outside the course, so it is set to the opposite of the
    // expected value first. Otherwise a load that never touched it would pass.
    MovingEntityAbsoluteHeights = true;
    ASSERT_EQ(loaded.LoadFile(WidePath("v.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_FALSE(MovingEntityAbsoluteHeights);
    auto bytes = ReadBytes(Path("v.VJ2"));
    // The word at byte 8 is the header version. It is the only change to the file, so the
    // differing flag can come from nothing else.
    PutWord(bytes, 8, 1);
    WriteBytes(Path("v1.VJ2"), bytes);
    ASSERT_EQ(loaded.LoadFile(WidePath("v1.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_TRUE(MovingEntityAbsoluteHeights);
}

TEST_F(CourseFileTest, TerrainSectionOfTwelveBytesReadsAsNoTerrain)
{
    Fill(course);
    course.SetTerrain(nullptr);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("t.VJ2").c_str()));
    for (const SectionInfo& s : Sections(ReadBytes(Path("t.VJ2"))))
        if (s.dwID == CourseSection::kTerrain) {
            // Twelve bytes are the bare section header: a course without terrain still writes the
            // section, only with no contents.
            EXPECT_EQ(s.dwLength, 12u);
        }
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("t.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    // A new course has terrain, so a null here means the empty section was taken as an answer and
    // not replaced by flat default ground.
    EXPECT_EQ(loaded.GetTerrain(), nullptr);
}

TEST_F(CourseFileTest, FailedSaveKeepsFileNameIdentifierAndPassword)
{
    Fill(course);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("keep.VJ2").c_str()));
    const VZ_UniqueID id = course.GetWorldID();
    // Copied into a string of its own, so that a change to the course's name during the failed
    // save cannot also change the value it is compared with.
    const std::u16string name = course.GetFileName();
    const auto nowhere = WidePath("no-such-folder/x.VJ2");
    // The folder does not exist, so the file cannot be created. The save asks for a new password
    // at the same time, to show that this change does not stay behind either when the save fails.
    EXPECT_FALSE(course.SaveEditorFile(nowhere.c_str(), PasswordChange::Set, u"secret"));
    EXPECT_EQ(course.GetWorldID(), id);
    EXPECT_EQ(std::u16string(course.GetFileName()), name);
    EXPECT_FALSE(course.HasEditPassword());
}

TEST_F(CourseFileTest, PasswordIsKeptRemovedOrSetThroughTheSaveField)
{
    Fill(course);
    ASSERT_TRUE(
        course.SaveEditorFile(WidePath("p.VJ2").c_str(), VZ_Course2::PasswordFieldChange(u"Secret"), u"Secret"));
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("p.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_TRUE(loaded.HasEditPassword());
    // The permission flags are static, not part of one course: loading a protected course takes
    // the editing flag away, and a correct password gives it back. They always speak for the
    // latest such event, whichever course it came from.
    EXPECT_EQ(VZ_Course2::GetEditorPermissionFlags() & VZ_Course2::kEditingAllowed, 0u);
    // The comparison is exact in case unless the course carries the upper-case flag, which the
    // checks further down switch on.
    EXPECT_FALSE(loaded.CheckEditPassword(u"secret"));
    EXPECT_TRUE(loaded.CheckEditPassword(u"Secret"));
    EXPECT_NE(VZ_Course2::GetEditorPermissionFlags() & VZ_Course2::kEditingAllowed, 0u);

    // The pre-filled tab field keeps the password; an empty field removes it.
    ASSERT_TRUE(
        loaded.SaveEditorFile(WidePath("p2.VJ2").c_str(), VZ_Course2::PasswordFieldChange(u"\tZorvik"), u"\tZorvik"));
    EXPECT_TRUE(loaded.HasEditPassword());
    EXPECT_TRUE(loaded.CheckEditPassword(u"Secret"));
    ASSERT_TRUE(loaded.SaveEditorFile(WidePath("p3.VJ2").c_str(), VZ_Course2::PasswordFieldChange(u""), u""));
    VZ_Course2 open;
    ASSERT_EQ(open.LoadFile(WidePath("p3.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_FALSE(open.HasEditPassword());
    EXPECT_NE(VZ_Course2::GetEditorPermissionFlags() & VZ_Course2::kEditingAllowed, 0u);

    // Courses converted from the older format compare upper-cased.
    loaded.m_xSettings.m_xData.iUpperCasePassword = 1;
    loaded.SetEditPassword(PasswordChange::Set, u"ABC");
    // The flag is set again because setting a password puts the course back to exact comparison.
    // The check on a differently cased password below relies on the same effect: it fails until
    // the flag is set once more.
    loaded.m_xSettings.m_xData.iUpperCasePassword = 1;
    EXPECT_TRUE(loaded.CheckEditPassword(u"abc"));

    // Upper-casing reaches letters beyond ASCII, as the older format's digests were made.
    loaded.SetEditPassword(PasswordChange::Set, u"CAF\u00C9 \u0416");
    EXPECT_FALSE(loaded.CheckEditPassword(u"caf\u00E9 \u0436"));
    loaded.m_xSettings.m_xData.iUpperCasePassword = 1;
    EXPECT_TRUE(loaded.CheckEditPassword(u"caf\u00E9 \u0436"));
    // Upper-casing changes case only. A plain e does not become an accented one, so this password
    // stays wrong.
    EXPECT_FALSE(loaded.CheckEditPassword(u"cafe \u0436"));
}

TEST(EditPassword, DigestVectors)
{
    struct Vector {
        const char16_t* text;
        const char* hex;
    };
    const Vector vectors[] = {
        {u"a", "c0dcae43d35437d624c91fbdba6e86baf968ff3f"},
        {u"Zorvik", "1824d6937225365454842c35344b4abe0cfa19b8"},
        {u"password", "2ab80f3dd5d3b86169bae99ae612b6f224cb18cb"},
        // 60 message bytes: the padding takes a second block.
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", "a88f10a6e9a0560a0881ebad66fb39d5b57c8620"},
        // Messages over several blocks, the bit length past one byte: 86 bytes (two blocks)
        // and 264 bytes of characters beyond ASCII (five blocks).
        {u"The quick brown fox jumps over the lazy dog", "f15b86927bf2d09221bad815b79dc26f1b48b352"},
        {nullptr, "d7fc0e89e19f751f85a270d2e0abf107f51f88a2"},
    };
    // One round is 11 characters, so 12 rounds give 132 characters. At two bytes each these are
    // the 264 message bytes of the last vector, which is marked by a null text.
    std::u16string repeated;
    for (int i = 0; i < 12; ++i) repeated += u"Fairway\u00e9 \u03a9 ";
    for (const Vector& v : vectors) {
        const std::u16string text = v.text != nullptr ? std::u16string(v.text) : repeated;
        BYTE digest[20];
        VZ_EditPassword::ComputeSHA1(text.c_str(), text.size(), digest);
        // Forty digits and the terminator. Each step writes two digits and a terminator, and the
        // next step overwrites that terminator with its first digit.
        char hex[41] = {};
        for (int i = 0; i < 20; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(hex, v.hex);
    }
}

TEST(CourseNames, FixFileNameAndOutsideNames)
{
    VZ_Course2 course;
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // A name without an extension gets .VJ2, and an extension that is not a course's is replaced
    // by it. Both course extensions are kept in whatever case they were written.
    for (const Case& c : {Case{u"Links", u"Links.VJ2"}, Case{u"Links.txt", u"Links.VJ2"},
                          Case{u"Links.vjp", u"Links.vjp"}, Case{u"Links.Vj2", u"Links.Vj2"}}) {
        course.FixFileName(c.in);
        EXPECT_EQ(std::u16string(course.GetFileName()), std::u16string(c.out));
    }
    WCHAR out[260];
    // Names from outside keep only the part after the last slash of either kind, so a path cannot
    // lead out of the folder it is used with. The default extension is .VJP here, unlike the .VJ2
    // of FixFileName.
    const Case outside[] = {{u"..\\..\\etc\\passwd", u"passwd.VJP"},
                            {u"C:\\Games\\Hills.VJP", u"Hills.VJP"},
                            {u"/abs/path/Dunes.vj2", u"Dunes.vj2"},
                            {u"Plain", u"Plain.VJP"}};
    for (const Case& c : outside) {
        ASSERT_TRUE(VZ_Course2::MakeCourseFileName(c.in, out, 260));
        EXPECT_EQ(std::u16string(out), std::u16string(c.out));
    }
    // These have no usable name left once the folders are cut off, or hold a character a file name
    // may not have. The call refuses them instead of making up a name.
    for (const char16_t* bad : {u"..", u"a\\..", u"", u"x/", u"bad*name"})
        EXPECT_FALSE(VZ_Course2::MakeCourseFileName(bad, out, 260));
}

TEST_F(CourseFileTest, PlacedObjectsTravelInTheirSections)
{
    Fill(course);
    // Passing the course's registry to the constructor is enough to make the object part of the
    // course. No call to AddEntity follows, and the save still has to find it.
    new VZ_Obj3D(course.GetRegistry(), {12.0f, 0.0f, 34.0f}, nullptr, u"Objects\\Bench.VQ2");
    auto* grass = new VZ_GrassObj3D(course.GetRegistry(), {5.0f, 0.0f, 6.0f}, nullptr, u"Objects\\Reed.VQ2");
    (void)grass;
    ASSERT_TRUE(course.SaveEditorFile(WidePath("o.VJ2").c_str()));
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("o.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    // Both sorts of object sit in the same type registry after the load, so they are told apart by
    // their kind and not by where they are found.
    VZ_EntityRegistry* placed = loaded.GetRegistry()->GetTypeRegistry(13, false);
    ASSERT_NE(placed, nullptr);
    int objects = 0, grassObjects = 0;
    for (VZ_Entity* e : placed->GetEntities()) {
        auto* p = dynamic_cast<VZ_PlacedEntity*>(e);
        ASSERT_NE(p, nullptr);
        if (p->GetKind() == PLACED_OBJ3D && p->GetPosition().x == 12.0f) ++objects;
        if (p->GetKind() == PLACED_GRASS_OBJECT) ++grassObjects;
    }
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(grassObjects, 1);
}

TEST_F(CourseFileTest, PublishedFileCarriesInfoAndLoadsOnlyAsPublished)
{
    Fill(course);
    ASSERT_TRUE(course.PublishFile(WidePath("p.VJP").c_str(), 512, 2));
    // The words are read from the file itself and not through a load, since the info section is
    // meant to be readable without the rest of the course.
    const auto bytes = ReadBytes(Path("p.VJP"));
    const auto sections = Sections(bytes);
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections[0].dwID, CourseSection::kInfo);
    EXPECT_EQ(GetWord(bytes, 52), sections.size());
    // Nested container: names, hole numbers, one tee set (every hole has tee 1), course type.
    const DWORD info = sections[0].dwOffset;
    EXPECT_EQ(GetWord(bytes, info + 12), kFileContainerMagic);
    EXPECT_EQ(GetWord(bytes, info + 16), 4u);
    // The nested container has the same 16-byte header as the outer one, placed after the
    // section's own 12 bytes: 12 + 16 = 28. Its offset word also counts from the start of the
    // file, not from the section.
    EXPECT_EQ(GetWord(bytes, info + 24), info + 28);
    DWORD sub = info + 28;
    std::vector<DWORD> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(GetWord(bytes, sub + 4));
        if (i == 2) {
            EXPECT_EQ(GetWord(bytes, sub + 12), 1u);
        }  // tee-set count
        if (i == 3) {
            EXPECT_EQ(GetWord(bytes, sub + 12), 2u);
        }  // putter only
        // A nested section's length includes its own header, as in the outer container, so adding
        // it leads straight to the next one.
        sub += GetWord(bytes, sub + 8);
    }
    EXPECT_EQ(ids, (std::vector<DWORD>{0x365B0394, 0xBF2C6EAB, 0xC12BAE8F, 0x54152F32}));

    VZ_Course2 loaded;
    // The kind is checked against what the caller asks for. The refusal must not spoil the object,
    // as the same course loads the file as published right after.
    EXPECT_EQ(loaded.LoadFile(WidePath("p.VJP").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::WrongKind);
    EXPECT_EQ(loaded.LoadFile(WidePath("p.VJP").c_str(), COURSE_KIND_PUBLISHED, false), CourseLoadResult::Ok);
    EXPECT_EQ(loaded.GetHoles().size(), 1u);
}

namespace {
TEST_F(CourseFileTest, WaterMarkersAndTheirBodiesTravelOnlyWhenThereAreAny)
{
    Fill(course);
    ASSERT_TRUE(course.SaveEditorFile(WidePath("dry.VJ2").c_str()));
    // Without markers both sections are left out altogether, not written with a count of zero.
    for (const SectionInfo& x : Sections(ReadBytes(Path("dry.VJ2")))) {
        EXPECT_NE(x.dwID, CourseSection::kWaterMarkers);
        EXPECT_NE(x.dwID, CourseSection::kWaterBodies);
    }

    // A pond drawn as a line: its outline is fixed, so the load keeps it as stored.
    VZ_Line* shape = AddArea(course, -200.0f, 30.0f, -160.0f, 60.0f);
    auto* marker = new VZ_WaterMarker(course.GetRegistry(), VZ_Vector3(-180.0f, 0.0f, 45.0f));
    marker->SetOutlineFromLine(*shape);
    marker->m_dwColour = 0xFF102030;
    ASSERT_EQ(marker->GetOutlines().size(), 1u);
    // Taken before the save, so that the loaded outline can be compared with the original even
    // though the marker's bodies travel in a section of their own.
    const size_t points = marker->GetOutlines()[0]->GetPointCount();
    const VZ_UniqueID id = marker->GetID();
    ASSERT_TRUE(course.SaveEditorFile(WidePath("wet.VJ2").c_str()));

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("wet.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    const std::vector<VZ_WaterMarker*> markers = loaded.GetWaterMarkers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->GetID(), id);
    EXPECT_EQ(markers[0]->m_dwColour, 0xFF102030u);
    EXPECT_EQ(markers[0]->m_fLevel, marker->m_fLevel);
    ASSERT_EQ(markers[0]->GetOutlines().size(), 1u);
    EXPECT_EQ(markers[0]->GetOutlines()[0]->GetPointCount(), points);
    // The point is the middle of the area drawn above, between x -200 and -160 and z 30 and 60. It
    // shows that the loaded outline still encloses its ground and does not merely have the right
    // number of points.
    EXPECT_TRUE(markers[0]->ContainsPoint(VZ_Vector3(-180.0f, 0.0f, 45.0f)));

    // A count the section cannot hold fails the load.
    std::vector<BYTE> bytes = ReadBytes(Path("wet.VJ2"));
    // The first word of the contents is the marker count. The section holds one marker, so 1000
    // asks for far more than its length allows.
    for (const SectionInfo& x : Sections(bytes))
        if (x.dwID == CourseSection::kWaterMarkers) PutWord(bytes, x.dwOffset + 12, 1000);
    WriteBytes(Path("bad.VJ2"), bytes);
    EXPECT_EQ(loaded.LoadFile(WidePath("bad.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::ReaderFailed);
}
}  // namespace

namespace {
TEST_F(CourseFileTest, MovingEntitiesTravelWithTheirModelAndPath)
{
    Fill(course);
    VZ_HybridParams params;
    params.m_uControlPointCount = 4;
    params.m_vCornerA = {10.0f, 0.0f, 10.0f};
    params.m_vCornerB = {30.0f, 0.0f, 30.0f};
    params.m_iClosed = 1;
    // The model and the path get no registry, so they are not objects of the course in their own
    // right. They can reach the file only through the moving entity that holds them.
    auto* cart = new VZ_Obj3D(nullptr, VZ_Vector3(10.0f, 0.0f, 10.0f), nullptr, u"Cart.VQ2");
    auto* mover = new VZ_MovingEntity(course.GetRegistry(), cart, VZ_Vector3(10.0f, 0.0f, 10.0f));
    mover->SetPath(new VZ_Hybrid(nullptr, params));
    mover->m_fSpeed = 3.0f;
    const VZ_UniqueID id = mover->GetID();
    ASSERT_TRUE(course.SaveEditorFile(WidePath("m.VJ2").c_str()));

    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(WidePath("m.VJ2").c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    // The entity is looked up by the identifier it had before the save, which shows that
    // identifiers survive the file and can serve as links.
    auto* back = dynamic_cast<VZ_MovingEntity*>(VZ_EntityRegistry::FindByID(loaded.GetRegistry(), id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_fSpeed, 3.0f);
    ASSERT_NE(back->GetModelObject(), nullptr);
    EXPECT_EQ(std::u16string(back->GetModelObject()->GetName()), u"Cart.VQ2");
    ASSERT_NE(back->GetPath(), nullptr);
    EXPECT_NEAR(back->GetPathLength(), mover->GetPathLength(), 1e-3f);
}
}  // namespace

// The logo and the bloom scale travel in the settings record; a record written before they
// existed (shorter) and a reset give no logo and the bloom of 0.96, whatever the course held.
TEST_F(CourseFileTest, LogoAndBloomScaleTravelWithTheSettings)
{
    Fill(course);
    EXPECT_EQ(std::u16string(course.GetLogoTexture()), u"");
    EXPECT_FLOAT_EQ(course.GetBloomScale(), 0.96f);
    course.SetLogoTexture(u"Logos\\Links.png");
    course.SetBloomScale(1.1f);
    const auto path = WidePath("logo.VJ2");
    ASSERT_TRUE(course.SaveEditorFile(path.c_str()));

    VZ_Course2 loaded;
    // A different logo is set first, so that the load must replace it and not just leave an empty
    // field alone.
    loaded.SetLogoTexture(u"Other.png");
    ASSERT_EQ(loaded.LoadFile(path.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(std::u16string(loaded.GetLogoTexture()), u"Logos\\Links.png");
    EXPECT_FLOAT_EQ(loaded.GetBloomScale(), 1.1f);

    // The same file with its settings record ending before the logo.
    std::vector<BYTE> bytes = ReadBytes(Path("logo.VJ2"));
    const auto sections = Sections(bytes);
    const auto settings = std::find_if(sections.begin(), sections.end(),
                                       [](const SectionInfo& s) { return s.dwID == CourseSection::kSettings; });
    ASSERT_NE(settings, sections.end());
    // The settings record begins with its own size, 11672 bytes. Should the record grow, this
    // stops the test before the shortened size below is used against a layout it no longer fits.
    ASSERT_EQ(GetWord(bytes, settings->dwOffset + 12), 11672u);
    // Only the record's size word changes; the section keeps its length. The last 11672 - 10304 =
    // 1368 bytes remain in the file but no longer count as part of the record.
    PutWord(bytes, settings->dwOffset + 12, 10304u);
    WriteBytes(Path("older.VJ2"), bytes);
    const auto older = WidePath("older.VJ2");
    // The course still holds the logo and the bloom of the previous load, so the defaults checked
    // below must have been put there by this one.
    ASSERT_EQ(loaded.LoadFile(older.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(std::u16string(loaded.m_xSettings.m_xData.acName), u"Test Course") << "the older record was read";
    EXPECT_EQ(std::u16string(loaded.GetLogoTexture()), u"");
    EXPECT_FLOAT_EQ(loaded.GetBloomScale(), 0.96f);

    course.Reset();
    EXPECT_EQ(std::u16string(course.GetLogoTexture()), u"");
    EXPECT_FLOAT_EQ(course.GetBloomScale(), 0.96f);

    // A name longer than the field keeps its first 259 characters.
    const std::u16string longName(300, u'a');
    course.SetLogoTexture(longName.c_str());
    EXPECT_EQ(std::u16string(course.GetLogoTexture()), longName.substr(0, 259));
}

// The environment block follows the course: filled at every load and reset, its edits saved.
TEST_F(CourseFileTest, EnvironmentFollowsTheCourseThroughLoadsAndSaves)
{
    Fill(course);
    CourseSettingsPayload& d = course.m_xSettings.m_xData;
    d.dwSceneColour = 0xFF336699u;
    d.afSun[0] = 100.0f;
    d.afSun[1] = 0.0f;  // straight up
    d.iAmbientCount = 1;
    d.axAmbient[2].fMinDelay = 5.0f;  // beyond the count: unused, but kept in the file
    const auto path = WidePath("env.VJ2");
    ASSERT_TRUE(course.SaveEditorFile(path.c_str()));  // no environment yet: nothing copied back

    // Like the grass reader above, the environment is not handed to a course. It is declared after
    // the first save, so that this save runs without it, and before the courses that are to fill
    // it.
    VZ_CourseEnvironment environment;
    VZ_Course2 loaded;
    ASSERT_EQ(loaded.LoadFile(path.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(environment.dwSceneColour, 0xFF336699u);
    EXPECT_EQ(environment.iAmbientCount, 1);
    EXPECT_FLOAT_EQ(environment.axAmbient[2].fMinDelay, 0.0f);  // only the entries in use
    EXPECT_NEAR(environment.vLightDirection.y, -1.0f, 1e-5f);   // the light falls from the sun

    // The edits go to the environment and not to the course. The save must copy them back into the
    // settings, where fE12 ends up as fNorth.
    environment.dwSceneColour = 0xFF102030u;
    environment.fE12 = 1.25f;  // the course's north
    ASSERT_TRUE(loaded.SaveEditorFile(path.c_str()));
    VZ_Course2 again;
    ASSERT_EQ(again.LoadFile(path.c_str(), COURSE_KIND_EDITOR, false), CourseLoadResult::Ok);
    EXPECT_EQ(again.m_xSettings.m_xData.dwSceneColour, 0xFF102030u);
    EXPECT_FLOAT_EQ(again.m_xSettings.m_xData.fNorth, 1.25f);
    // The environment held 0 for this entry, because it lies beyond the count of 1. The stored 5
    // survives only if the copy back leaves the entries past the count untouched.
    EXPECT_FLOAT_EQ(again.m_xSettings.m_xData.axAmbient[2].fMinDelay, 5.0f);

    again.Reset();  // the defaults reach the environment too
    EXPECT_EQ(environment.dwSceneColour, again.m_xSettings.m_xData.dwSceneColour);
}
