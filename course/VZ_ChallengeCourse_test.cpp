// The challenge-course check: more than 8 real holes in a published package's hole list, and
// false for every damaged or misleading count and length.
#include "course/VZ_ChallengeCourse.h"

#include <gtest/gtest.h>

#include "course/VZ_CourseTestSupport.h"

namespace VZR {
namespace {

using CourseTest::GetWord;
using CourseTest::Holes;
using CourseTest::PutWord;
using CourseTest::ReadBytes;
using CourseTest::WriteBytes;

class ChallengeCourseTest : public ::testing::Test {
protected:
    std::u16string Package(const char* name, const std::vector<INT>& holes)
    {
        const std::u16string path = Platform::ToUtf16(folder.Join(name));
        EXPECT_TRUE(CourseTest::WriteInfoPackage(path, holes));
        return path;
    }
    // Where a package written by WriteInfoPackage keeps its hole count:
    // Outer container at 48, Info at 64 (12-byte header), its container (16), the kind
    // section (12 + 4), then the holes section's header.
    static constexpr size_t kHoleCountAt = 64 + 12 + 16 + 16 + 12;
    TestSupport::ScopedTempFolder folder{"vz-challenge"};
};

TEST_F(ChallengeCourseTest, RealHolesDecide)
{
    const struct {
        const char* name;
        std::vector<INT> holes;
        bool challenge;
    } cases[] = {
        {"nine.VJP", Holes(1, 9, {-1, -2, -3}), true},
        {"eighteen.VJP", Holes(1, 18), true},
        {"eight.VJP", Holes(1, 8, {-1, -2, -3}), false},
        {"ranges.VJP", {-1, -2, -3}, false},
        {"empty.VJP", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsChallengeCourse(Package(c.name, c.holes).c_str()), c.challenge) << c.name;
    EXPECT_FALSE(IsChallengeCourse(Platform::ToUtf16(folder.Join("missing.VJP")).c_str()));
    EXPECT_FALSE(IsChallengeCourse(nullptr));
}

TEST_F(ChallengeCourseTest, DamagedPackagesAreNotChallengeCourses)
{
    const std::u16string good = Package("good.VJP", Holes(1, 18));
    const std::vector<BYTE> bytes = ReadBytes(Platform::ToUtf8(good));
    const size_t count = kHoleCountAt;
    ASSERT_EQ(GetWord(bytes, count), 18u);
    const struct {
        const char* name;
        size_t at;
        DWORD value;  // written at `at`
        size_t cut;   // non-zero: the file cut to this length instead
    } cases[] = {
        {"count past its section", count, 19, 0},
        {"huge count", count, 0x40000000u, 0},
        {"section length that does not move on", 64 + 8, 4, 0},
        {"info section past the end", 64 + 8, 0x10000, 0},
        {"inner section length that does not move on", 64 + 12 + 16 + 8, 0, 0},
        {"hole list past the info section", 64 + 12 + 16 + 16 + 8, 0x10000, 0},
        {"wrong container magic", 48, 0x12345678, 0},
        {"editor kind", 16, 0xA86374F1u, 0},
        {"truncated in the hole list", 0, 0, count + 20},
        {"truncated in the header", 0, 0, 30},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> damaged = bytes;
        if (c.cut != 0) damaged.resize(c.cut);
        else PutWord(damaged, c.at, c.value);
        const std::string path = folder.Join("damaged.VJP");
        WriteBytes(path, damaged);
        EXPECT_FALSE(IsChallengeCourse(Platform::ToUtf16(path).c_str())) << c.name;
    }
    EXPECT_TRUE(IsChallengeCourse(good.c_str()));
}

}  // namespace
}  // namespace VZR
