// The golfer animation table: what loading reads and leaves, the swing-event check, and the
// choice rules as tables.
#include "play/golfer/VZ_GolferAnimations.h"

#include <gtest/gtest.h>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "play/golfer/VZ_GolferTestSupport.h"
#include "render/VZ_Animation.h"

namespace VZR {
namespace {

class GolferAnimationTable : public ::testing::Test {
protected:
    // The table is program-wide and a load fills only rows without a clip, so clips left by one
    // test would stay in place and the next test would check them instead of its own files.
    void TearDown() override { ReleaseGolferAnimations(); }
    TestSupport::ScopedTempFolder scratch{"vz-golfer-anims"};
};

TEST_F(GolferAnimationTable, LoadingFillsRowsZeroToFortyNineOnceAndReleaseEmptiesThem)
{
    // Only two files exist: every row still gets its numbered clip, the missing ones empty.
    const std::filesystem::path folder = scratch.Path();
    // The two files differ in length, 10 and 12 frames, so a row's frame count tells which file it
    // was read from.
    GolferTest::WriteClip(folder / "[VZR] STAND.VZA", GolferTest::MakeClip(10));
    GolferTest::WriteClip(folder / "[VZR] IRON SWING END LOOP.VZA", GolferTest::MakeClip(12));
    // The result is 1 although most of the files are missing, so the return value says nothing
    // about which files were found.
    ASSERT_EQ(LoadGolferAnimationsFrom(Platform::ToUtf16(scratch.Path()).c_str()), 1);

    const VZ_AnimationTableEntry* table = GetGolferAnimationTable();
    // The pointers are kept because the second load is checked by identity: a row read again could
    // hold an equal clip at another address.
    VZ_Animation* loaded[GOLFER_ANIM_COUNT];
    for (int n = 0; n < GOLFER_ANIM_COUNT; ++n) {
        EXPECT_EQ(table[n].iIdentifier, n);
        // This must stop the test rather than only record a failure, because the next line reads
        // through the pointer.
        ASSERT_NE(table[n].pxAnimation, nullptr) << n;
        // Each clip carries its row number as its value, which also tells apart the two copies
        // made from one file.
        EXPECT_EQ(table[n].pxAnimation->GetValue(), static_cast<DWORD>(n));
        loaded[n] = table[n].pxAnimation;
    }
    // The end row must keep its identifier and stay without a clip or name, since whoever walks
    // the table stops at it.
    EXPECT_EQ(table[GOLFER_ANIM_COUNT].iIdentifier, -1);
    EXPECT_EQ(table[GOLFER_ANIM_COUNT].pxAnimation, nullptr);
    EXPECT_EQ(table[GOLFER_ANIM_COUNT].szName[0], 0);

    // Rows 18 and 26 name one file and each hold a copy of it.
    EXPECT_EQ(Platform::WideCompare(GetGolferAnimationFile(18), GetGolferAnimationFile(26)), 0);
    // Loading goes by row and not by file name, so equal names still give two separate objects.
    EXPECT_NE(loaded[18], loaded[26]);
    EXPECT_EQ(loaded[18]->GetFrameCount(), 12);
    EXPECT_EQ(loaded[26]->GetFrameCount(), 12);
    EXPECT_EQ(loaded[0]->GetFrameCount(), 10);
    // Row 1 has no file here. Its clip exists with 0 frames, so a non-null pointer alone does not
    // mean there is something to play.
    EXPECT_EQ(loaded[1]->GetFrameCount(), 0);

    // A second load reads nothing new.
    LoadGolferAnimationsFrom(Platform::ToUtf16(scratch.Path()).c_str());
    // Rows whose file was missing count as loaded too: their empty clips are kept and not replaced
    // by a new attempt.
    for (int n = 0; n < GOLFER_ANIM_COUNT; ++n) EXPECT_EQ(table[n].pxAnimation, loaded[n]);
    EXPECT_EQ(table[GOLFER_ANIM_COUNT].pxAnimation, nullptr);

    ReleaseGolferAnimations();
    // The bound is inclusive so that the end row, index 50, is checked as well. The table itself
    // outlives the release; only its clip pointers are cleared.
    for (int n = 0; n <= GOLFER_ANIM_COUNT; ++n) EXPECT_EQ(table[n].pxAnimation, nullptr);
    EXPECT_EQ(GetAnimationEventTime1(11), 0.0f);
    EXPECT_EQ(GetAnimationEventTime3(11), 0.0f);
}

// Checks the event rule on clips built in memory, then the event times of rows loaded from files.
TEST_F(GolferAnimationTable, SwingEventsMustAllBeThereInOrder)
{
    using GolferTest::MakeClip;
    const DWORD back = GOLFER_EVENT_BACKSWING, top = GOLFER_EVENT_TOP, impact = GOLFER_EVENT_IMPACT;
    // Each failing case breaks one condition. A backswing start on frame 0 is usable, so time 0
    // must not be read as a missing event. Top and impact sharing frame 12 is refused, so impact
    // has to come strictly after the top.
    struct Case {
        const char* what;
        VZ_AnimationSource clip;
        bool usable;
    } cases[] = {
        {"in order", MakeClip(24, {{3, back}, {12, top}, {18, impact}}), true},
        {"backswing at the first frame", MakeClip(24, {{0, back}, {12, top}, {18, impact}}), true},
        {"no events", MakeClip(24), false},
        {"no impact", MakeClip(24, {{3, back}, {12, top}}), false},
        {"no top", MakeClip(24, {{3, back}, {18, impact}}), false},
        {"impact before the top", MakeClip(24, {{3, back}, {18, top}, {12, impact}}), false},
        {"top and impact on one frame", MakeClip(24, {{3, back}, {12, top | impact}}), false},
        {"backswing after the top", MakeClip(24, {{14, back}, {12, top}, {18, impact}}), false},
        {"no frames", MakeClip(0), false},
    };
    for (const Case& c : cases) {
        // The clip goes through the writer and the parser, so the check sees events as they come
        // out of the file format and not as the test described them.
        VZ_Animation clip;
        const std::vector<BYTE> bytes = VZ_ModelWriter::WriteAnimationBlock(c.clip);
        clip.Parse(bytes.data(), bytes.size());
        EXPECT_EQ(HasSwingEvents(&clip), c.usable) << c.what;
    }
    EXPECT_FALSE(HasSwingEvents(nullptr));

    GolferTest::WriteTableClips(scratch.Path());
    LoadGolferAnimationsFrom(Platform::ToUtf16(scratch.Path()).c_str());
    // Row 11 gets the support header's standard swing, with the backswing start on frame 3 and
    // impact on frame 18. At 30 frames per second that is 0.1 s and 0.6 s.
    EXPECT_FLOAT_EQ(GetAnimationEventTime1(GOLFER_ANIM_DRIVER_SWING_PART1), 3.0f / 30.0f);
    EXPECT_FLOAT_EQ(GetAnimationEventTime3(GOLFER_ANIM_DRIVER_SWING_PART1), 18.0f / 30.0f);
    // 50 is the end row's index and already out of range for the time lookups, which answer 0
    // instead of reading that row.
    EXPECT_EQ(GetAnimationEventTime3(GOLFER_ANIM_COUNT), 0.0f);
}

TEST(GolferAnimationChoice, AddressAndLoopByClubAndLie)
{
    // Sand changes the choice for irons only: club 9 moves to 22 and 23, while wood 3 and putter
    // 16 keep their own rows. Ids 19 and -4 are no real clubs and fall to the wood rows.
    struct Row {
        int club;
        bool bunker;
        int address, loop;
    } rows[] = {
        {0, false, 2, 3},    {3, true, 2, 3},     {19, false, 2, 3},   {-4, false, 2, 3},
        {5, false, 13, 14},  {9, true, 22, 23},   {15, false, 13, 14}, {17, true, 22, 23},
        {18, false, 13, 14}, {16, false, 38, 39}, {16, true, 38, 39},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetAddressAnimation(r.club, r.bunker), r.address) << r.club;
        EXPECT_EQ(GetAddressLoopAnimation(r.club, r.bunker), r.loop) << r.club;
    }
}

TEST(GolferAnimationChoice, IdleByClubLieAndDraw)
{
    // The draw is passed in as a fixed number, so no random state is involved and each input can
    // be tried against the same draw.
    VZ_GolferIdleInputs plain, bunker, unnumbered, lineUp;
    bunker.bInBunker = true;
    unnumbered.bUnnumberedHole = true;
    lineUp.bPuttLineUp = true;
    // Rows sharing a draw show what the inputs change. Iron draw 3 gives the practice swing 16 on
    // grass but 24 on sand. Wood draw 20 gives the distraction 6, but the waggle 4 on an
    // unnumbered hole. With the line-up allowed, the putter still gives 40 on draw 2 and lines up
    // on draw 3.
    struct Row {
        int club;
        const VZ_GolferIdleInputs* in;
        int r;
        int idle;
    } rows[] = {
        {7, &plain, 2, 15},  {7, &plain, 3, 16},   {7, &bunker, 3, 24},  {0, &plain, 11, 5},      {0, &plain, 13, 5},
        {0, &plain, 14, 4},  {0, &plain, 29, 4},   {0, &plain, 20, 6},   {0, &unnumbered, 20, 4}, {19, &plain, 30, 6},
        {16, &plain, 1, 40}, {16, &lineUp, 2, 40}, {16, &lineUp, 3, 41},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetIdleAnimation(row.club, *row.in, row.r), row.idle) << row.club << " " << row.r;
}

TEST(GolferAnimationChoice, SwingsByClubPowerLieAndShotType)
{
    // For an iron on grass, power 0.1 picks the chip, while 0.15 and exactly 0 pick the full
    // swing. Shot types 1 and 4 force the chip at any power tried, even 0 and 0.5. Sand wins over
    // both: club 15 at 0.1 with type 1 still gives 25. Woods and the putter ignore power, lie and
    // shot type.
    struct Row {
        int club;
        float power;
        bool bunker;
        int shotType;
        int edit, end, part1, part2;
    } rows[] = {
        {0, 0.9f, false, 0, 7, 8, 11, 12},   {4, 0.1f, false, 1, 7, 8, 11, 12},    {19, 0.5f, false, 0, 7, 8, 11, 12},
        {9, 0.8f, false, 0, 17, 18, 20, 21}, {9, 0.1f, false, 0, 30, 31, 36, 37},  {9, 0.0f, false, 0, 17, 18, 20, 21},
        {9, 0.0f, false, 1, 30, 31, 36, 37}, {14, 0.5f, false, 4, 30, 31, 36, 37}, {9, 0.15f, false, 0, 17, 18, 20, 21},
        {15, 0.1f, true, 1, 25, 26, 28, 29}, {17, 0.9f, false, 0, 17, 18, 20, 21}, {16, 0.1f, false, 0, 42, 43, 48, 49},
        {16, 0.5f, true, 1, 42, 43, 48, 49},
    };
    for (const Row& r : rows) {
        // The end loop is looked up from the edit row and part two from part one, so both chains
        // must land in the same swing family for one set of inputs.
        const int edit = GetSwingEditAnimation(r.club, r.power, r.bunker, r.shotType);
        EXPECT_EQ(edit, r.edit) << r.club << " " << r.power;
        EXPECT_EQ(GetSwingEndAnimation(edit), r.end) << r.club;
        const int part1 = GetSwingPart1Animation(r.club, r.power, r.bunker, r.shotType);
        EXPECT_EQ(part1, r.part1) << r.club << " " << r.power;
        EXPECT_EQ(GetSwingPart2Animation(part1), r.part2) << r.club;
    }
    // Row 3 is no swing; both lookups then fall back to the driver's rows.
    EXPECT_EQ(GetSwingEndAnimation(3), 8);
    EXPECT_EQ(GetSwingPart2Animation(3), 12);
}

TEST(GolferAnimationChoice, ReactionsByFamilyAndResult)
{
    // The defaults, score index 3 and no practice, describe a result that earns no putting
    // celebration, so cases name these two only where they matter.
    auto in = [](bool good, bool holed, bool near, int score = 3, bool practice = false) {
        VZ_GolferReactionInputs r;
        r.bGood = good;
        r.bHoled = holed;
        r.bNearMiss = near;
        r.iScoreNameIndex = score;
        r.bPractice = practice;
        return r;
    };
    // Some families borrow: a bad iron shot plays the driver's 10 and a good bunker shot the
    // iron's 19. A holed chip celebrates at score index 3, but a holed putt needs a lower index
    // and no practice: 2 gives 45, while 3, or 2 in practice, gives 44. Row 3 is no swing and
    // gives 9 even for a bad result.
    struct Row {
        int swing;
        VZ_GolferReactionInputs inputs;
        int reaction;
    } rows[] = {
        {7, in(true, false, false), 9},     {12, in(false, false, false), 10},
        {17, in(true, false, false), 19},   {21, in(false, false, false), 10},
        {25, in(true, false, false), 19},   {29, in(false, false, false), 27},
        {30, in(false, true, false), 35},   {36, in(false, false, true), 33},
        {31, in(true, false, false), 32},   {37, in(false, false, false), 34},
        {42, in(true, true, false, 3), 44}, {48, in(true, true, false, 2), 45},
        {49, in(true, true, false, 0), 45}, {43, in(true, true, false, 2, true), 44},
        {42, in(false, false, true), 47},   {42, in(true, false, false), 44},
        {42, in(false, false, false), 46},  {3, in(false, false, false), 9},
    };
    for (const Row& r : rows) EXPECT_EQ(GetReactionAnimation(r.swing, r.inputs), r.reaction) << r.swing;
}

}  // namespace
}  // namespace VZR
