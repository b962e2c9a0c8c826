// Reading a published course's information: what a course list and a round's set-up accept,
// the refusals of damaged sections, and the information the course writer stores read back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <algorithm>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseInfo.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

namespace VZR {
namespace {
using Writer = std::function<void(VZ_FileStream*)>;

// The start position from WriteSectionStart has to reach WriteSectionEnd, with the body written in
// between. A body may call Section again, which is how InfoFile nests sub-sections inside the
// information section.
void Section(VZ_FileStream* s, DWORD id, const Writer& body)
{
    const DWORD start = WriteSectionStart(s, id);
    body(s);
    WriteSectionEnd(s, start, id);
}

void Word(VZ_FileStream* s, DWORD v)
{
    s->Write(&v, 4);
}

// A published course file whose information section holds the given sub-sections.
class InfoFile {
public:
    // Writes the header record, then an outer container with an unknown section ahead of the
    // information section, so the reader has to step over the first by its length. The
    // sub-sections keep the order of xSubs, which the tests use to decide what has been read
    // before a refusal.
    explicit InfoFile(const std::vector<std::pair<DWORD, Writer>>& xSubs, DWORD dwKind = COURSE_KIND_PUBLISHED)
    {
        m_xPath = FileTest::ScratchPath("vz_courseinfo");
        const std::u16string sPath = Platform::ToUtf16(m_xPath.string());
        VZ_FileStream s;
        EXPECT_TRUE(s.OpenWrite(sPath.c_str()));
        VZ_Course2FileHeader xHeader;
        xHeader.m_xData.dwKind = dwKind;
        xHeader.Write(&s);
        const DWORD dwOuter = WriteContainerStart(&s);
        Section(&s, 0x12345678, [](VZ_FileStream* f) { Word(f, 7); });  // skipped
        Section(&s, CourseSection::kInfo, [&](VZ_FileStream* f) {
            const DWORD dwInner = WriteContainerStart(f);
            for (const auto& [id, body] : xSubs) Section(f, id, body);
            WriteContainerEnd(f, dwInner, static_cast<DWORD>(xSubs.size()));
        });
        // The count must equal the number of outer Section calls above, since the reader walks
        // exactly as many sections as the container states.
        WriteContainerEnd(&s, dwOuter, 2);
        // The file is closed before Read opens the same path through a stream of its own.
        EXPECT_TRUE(s.Close());
    }
    ~InfoFile() { std::filesystem::remove(m_xPath); }

    bool Read(INT iKind, bool bPractice, VZ_CourseInfo* pxInfo) const
    {
        VZ_FileStream s;
        const std::u16string sPath = Platform::ToUtf16(m_xPath.string());
        if (!s.OpenRead(sPath.c_str())) return false;
        return ReadCourseInfo(&s, iKind, bPractice, pxInfo);
    }

private:
    std::filesystem::path m_xPath;
};

// The list is captured by value because the writer runs later, in InfoFile's constructor, when
// this function's parameter is gone. An empty list still writes its count word, 0.
std::pair<DWORD, Writer> Holes(std::vector<INT> xHoles)
{
    return {CourseInfoSection::kHoleNumbers, [xHoles](VZ_FileStream* s) {
                Word(s, static_cast<DWORD>(xHoles.size()));
                for (INT i : xHoles) s->Write(&i, 4);
            }};
}

std::pair<DWORD, Writer> Kind(DWORD dwKind)
{
    return {CourseInfoSection::kCourseKind, [dwKind](VZ_FileStream* s) { Word(s, dwKind); }};
}

// The stated count, the stated record size and the number of records written are independent, so a
// section can contradict itself. iSize changes just the size field; each record still takes 76
// bytes in the file.
std::pair<DWORD, Writer> Tees(DWORD dwCount, INT iSize, int iWritten)
{
    return {CourseInfoSection::kTees, [=](VZ_FileStream* s) {
                Word(s, dwCount);
                for (int i = 0; i < iWritten; ++i) {
                    VZ_CourseTeeSummary xTee{};
                    xTee.iSize = iSize;
                    xTee.iTeeNumber = i + 1;
                    xTee.fLength = 100.0f * (i + 1);
                    for (WCHAR& c : xTee.acName) c = u'T';  // no terminator
                    s->Write(&xTee, sizeof(xTee));
                }
            }};
}

// Each case builds a file with the hole numbers before the kind, so a kind refusal comes after the
// holes are stored. For Mini Golf, CourseKindForGenre(2) asks for 2 while a stored 1 counts as 0,
// hence the refusal.
TEST(CourseInfo, RequestsByKindAndPracticeAreas)
{
    struct Case {
        const char* what;
        std::vector<INT> holes;
        DWORD kind;
        INT request;
        bool practice;
        bool accepted;
    };
    const Case cases[] = {
        {"practice areas only, refused", {-1, -2, -3}, 0, kCourseKindGolf, false, false},
        {"practice areas only, accepted by a list", {-1, -2, -3}, 0, kCourseKindGolf, true, true},
        {"kind 1 suits Golf", {1, 2}, 1, CourseKindForGenre(0), false, true},
        {"kind 1 suits Par 3", {1, 2}, 1, CourseKindForGenre(1), false, true},
        {"kind 1 refused for Mini Golf", {1, 2}, 1, CourseKindForGenre(2), false, false},
        {"kind 3 suits Mini Golf", {1}, 3, CourseKindForGenre(3), false, true},
        {"any request skips the kind", {1}, 2, kCourseKindAny, false, true},
        {"no hole numbers", {}, 0, kCourseKindAny, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoFile xFile({Holes(c.holes), Kind(c.kind)});
        VZ_CourseInfo xInfo;
        EXPECT_EQ(xFile.Read(c.request, c.practice, &xInfo), c.accepted);
        EXPECT_EQ(xInfo.xHoles, c.holes);  // holes read stay, refused or not
    }
}

// Damage to the tee list, the hole count or the header kind must refuse the course, while
// unterminated texts are accepted and cut by one character.
TEST(CourseInfo, DamagedSectionsAreRefusedAndTextsTerminated)
{
    const std::pair<DWORD, Writer> xNames = {CourseInfoSection::kNames, [](VZ_FileStream* s) {
                                                 // 512 characters are 128 + 128 + 256, or 1024 bytes:
                                                 // the smallest names section the reader accepts,
                                                 // with no terminator in any of the three texts.
                                                 std::vector<WCHAR> xText(512, u'N');
                                                 s->Write(xText.data(), 1024);
                                             }};
    {
        InfoFile xFile({xNames, Holes({1, 2}), Tees(2, 76, 2)});
        VZ_CourseInfo xInfo;
        ASSERT_TRUE(xFile.Read(kCourseKindAny, false, &xInfo));
        EXPECT_EQ(xInfo.acName[127], 0);
        // The character before the terminator survives, which shows that just the last one is
        // given up.
        EXPECT_EQ(xInfo.acName[126], u'N');
        EXPECT_EQ(xInfo.acDescription[255], 0);
        ASSERT_EQ(xInfo.xTees.size(), 2u);
        EXPECT_EQ(xInfo.xTees[1].iTeeNumber, 2);
        EXPECT_FLOAT_EQ(xInfo.xTees[1].fLength, 200.0f);
        EXPECT_EQ(xInfo.xTees[1].acName[31], 0);
    }
    struct Case {
        const char* what;
        std::pair<DWORD, Writer> tees;
    };
    // The first case passes the count check and fails on 80 against 76. The second claims 76000
    // bytes with one record present. The third would overflow a 32-bit product, so it depends on
    // the 64-bit one in CountFits.
    const Case bad[] = {
        {"a tee record of another size", Tees(1, 80, 1)},
        {"more tees than the section holds", Tees(1000, 76, 1)},
        {"a count of four billion", Tees(0xFFFFFFFFu, 76, 1)},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        // The hole list is good and comes first, so the refusal can be put down to the tees.
        InfoFile xFile({Holes({1}), c.tees});
        VZ_CourseInfo xInfo;
        EXPECT_FALSE(xFile.Read(kCourseKindAny, false, &xInfo));
    }
    {
        SCOPED_TRACE("hole count beyond the section");
        InfoFile xFile({{CourseInfoSection::kHoleNumbers, [](VZ_FileStream* s) {
                             // 0x40000000 numbers of 4 bytes are 2^32 bytes, which a 32-bit
                             // product would turn into 0 and let through.
                             Word(s, 0x40000000u);
                             Word(s, 1);
                         }}});
        VZ_CourseInfo xInfo;
        EXPECT_FALSE(xFile.Read(kCourseKindAny, false, &xInfo));
    }
    {
        SCOPED_TRACE("an editor file");
        // The hole list is one that a published file would pass with; the header's kind word alone
        // causes the refusal.
        InfoFile xFile({Holes({1})}, COURSE_KIND_EDITOR);
        VZ_CourseInfo xInfo;
        EXPECT_FALSE(xFile.Read(kCourseKindAny, false, &xInfo));
    }
}

// A preview that cannot be taken leaves xPreview empty without refusing the course. The hole list
// follows the preview in each file, so success also shows that the reader found the next section
// after giving up on the picture.
TEST(CourseInfo, PreviewAboveTenMebibytesIsSkippedAndTheCourseStillReads)
{
    const BYTE abyPicture[] = {0x89, 'P', 'N', 'G'};
    // The inner writer copies what it uses, because dwStated is gone by the time InfoFile runs it.
    // The stated size may differ from the four bytes written.
    auto Preview = [&](DWORD dwStated, bool bBytes) -> std::pair<DWORD, Writer> {
        return {CourseInfoSection::kPreview, [=](VZ_FileStream* s) {
                    Word(s, dwStated);
                    if (bBytes) s->Write(abyPicture, sizeof(abyPicture));
                }};
    };
    {
        InfoFile xFile({Preview(sizeof(abyPicture), true), Holes({1})});
        VZ_CourseInfo xInfo;
        ASSERT_TRUE(xFile.Read(kCourseKindAny, false, &xInfo));
        EXPECT_EQ(xInfo.xPreview, std::vector<BYTE>(abyPicture, abyPicture + 4));
    }
    // The first size is one byte over the limit. The second, 400, is well below it but exceeds the
    // four bytes in the section, so CountFits turns it down.
    for (DWORD dwStated : {kMaxCoursePreviewBytes + 1, 400u}) {
        InfoFile xFile({Preview(dwStated, true), Holes({1})});
        VZ_CourseInfo xInfo;
        EXPECT_TRUE(xFile.Read(kCourseKindAny, false, &xInfo));
        EXPECT_TRUE(xInfo.xPreview.empty());
    }
}

#ifdef VZ_SAMPLE_COURSE
// The sample course as published: its writer's information reads back whole.
TEST(CourseInfo, SamplePublishedCourseReadsBack)
{
    VZ_FileStream s;
    const std::u16string sPath = Platform::ToUtf16(VZ_SAMPLE_COURSE);
    if (!s.OpenRead(sPath.c_str())) GTEST_SKIP() << "no generated sample course";
    VZ_CourseInfo xInfo;
    ASSERT_TRUE(ReadCourseInfo(&s, CourseKindForGenre(0), false, &xInfo));
    EXPECT_EQ(Platform::ToUtf8(xInfo.acName), "Sample Links");
    // Its three holes and its three practice ranges.
    std::vector<int> xNumbers(xInfo.xHoles.begin(), xInfo.xHoles.end());
    // Sorted first, so the check does not depend on the order in which the writer stored the
    // holes.
    std::sort(xNumbers.begin(), xNumbers.end());
    EXPECT_EQ(xNumbers, (std::vector<int>{-3, -2, -1, 1, 2, 3}));
    ASSERT_FALSE(xInfo.xTees.empty());
    EXPECT_GT(xInfo.xTees[0].fLength, 100.0f);
    EXPECT_FALSE(xInfo.xPreview.empty());
    s.Seek(0);
    // A second, empty result is used because the reader appends to the lists it is given.
    VZ_CourseInfo xMini;
    // Refusal here shows that the sample states a golf kind; a stored 3 would have suited this
    // request too.
    EXPECT_FALSE(ReadCourseInfo(&s, CourseKindForGenre(2), false, &xMini));
}
#endif
}  // namespace
}  // namespace VZR
