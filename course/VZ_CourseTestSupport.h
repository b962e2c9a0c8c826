// Test helpers of the course layer: a course in a scratch folder with a template library, and
// byte access to the files it writes.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseInfo.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_WaterManager.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR::CourseTest {
// A file that cannot be opened gives an empty vector rather than an error, so a test that needs
// the file should check the size first.
inline std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file: opening an output stream this way truncates what was there, so a
// shortened vector leaves no old tail behind.
inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies four bytes out instead of casting the pointer, because a field in the file need not lie
// on a four-byte boundary. There is no range check: the caller must make sure that at + 4 does not
// pass the end.
inline DWORD GetWord(const std::vector<BYTE>& b, size_t at)
{
    DWORD v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites four bytes in place and never grows the vector, so the same range rule holds as for
// GetWord.
inline void PutWord(std::vector<BYTE>& b, size_t at, DWORD v)
{
    std::memcpy(b.data() + at, &v, 4);
}

struct SectionInfo {
    // dwOffset counts from the start of the file to the section's 12-byte head, and dwLength
    // includes that head, so offset plus length is where the next section begins.
    DWORD dwID;
    DWORD dwOffset;
    DWORD dwLength;
};

// The sections of a course file's container, by walking their lengths.
inline std::vector<SectionInfo> Sections(const std::vector<BYTE>& b)
{
    std::vector<SectionInfo> out;
    // The words at 52 and 60 are read next; 64 bytes is the least that holds both.
    if (b.size() < 64) return out;
    DWORD pos = GetWord(b, 60);
    const DWORD count = GetWord(b, 52);
    for (DWORD i = 0; i < count && pos + 12 <= b.size(); ++i) {
        out.push_back({GetWord(b, pos + 4), pos, GetWord(b, pos + 8)});
        // A length below 12 cannot even cover the head. The section is still listed, but the walk
        // ends here; a length of 0 would otherwise list the same section again until the count ran
        // out.
        if (GetWord(b, pos + 8) < 12) break;
        pos += GetWord(b, pos + 8);
    }
    return out;
}

// A course with its own library and water manager, saving into a scratch folder.
class CourseFixture {
public:
    // The courses folder is set on the class, not on a course, so a course made later in the test
    // uses it too. Declare the fixture before the course, as CupTest does, so that the course is
    // destroyed while the library still exists.
    CourseFixture() : folder("vz-course")
    {
        library.Initialise(&defaultTemplate, u"");
        VZ_Course2::SetCoursesFolder(folder.WidePath().c_str());
    }
    std::string Path(const std::string& name) const { return folder.Join(name); }
    std::u16string WidePath(const std::string& name) const { return Platform::ToUtf16(folder.Join(name)); }

    TestSupport::ScopedTempFolder folder;
    // Declared before the library, which is given its address, and so destroyed after it.
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_WaterManager water;
};
struct Tee {
    int number;
    float metres;
    const char16_t* name;
};

// A published package holding only a header and the information's kind, hole and tee
// sections: what course lists and set-ups read of a package.
inline bool WriteInfoPackage(const std::u16string& path, const std::vector<INT>& holes,
                             const std::vector<Tee>& tees = {}, INT kind = 0)
{
    VZ_FileStream stream;
    if (!stream.OpenWrite(path.c_str())) return false;
    VZ_Course2FileHeader header;
    header.m_xData.dwKind = COURSE_KIND_PUBLISHED;
    header.Write(&stream);
    const DWORD outer = WriteContainerStart(&stream);
    const DWORD info = WriteSectionStart(&stream, CourseSection::kInfo);
    const DWORD inner = WriteContainerStart(&stream);
    DWORD section = WriteSectionStart(&stream, CourseInfoSection::kCourseKind);
    stream.Write(&kind, sizeof(kind));
    WriteSectionEnd(&stream, section, CourseInfoSection::kCourseKind);
    section = WriteSectionStart(&stream, CourseInfoSection::kHoleNumbers);
    const DWORD count = static_cast<DWORD>(holes.size());
    stream.Write(&count, sizeof(count));
    // An empty list is stored as its count of 0 alone; data() of an empty vector may be null.
    if (count != 0) stream.Write(holes.data(), count * sizeof(INT));
    WriteSectionEnd(&stream, section, CourseInfoSection::kHoleNumbers);
    section = WriteSectionStart(&stream, CourseInfoSection::kTees);
    const DWORD teeCount = static_cast<DWORD>(tees.size());
    stream.Write(&teeCount, sizeof(teeCount));
    for (const Tee& tee : tees) {
        // Zeroed first, so fields not set below reach the file as zeros instead of stack contents.
        VZ_CourseTeeSummary record{};
        record.iSize = sizeof(record);
        record.iTeeNumber = tee.number;
        record.fLength = tee.metres;
        Platform::WideCopy(record.acName, 32, tee.name);
        stream.Write(&record, sizeof(record));
    }
    WriteSectionEnd(&stream, section, CourseInfoSection::kTees);
    // The number of sections is stated at the close and must match those written above: three
    // here, one in the outer container. Adding a section means raising it.
    WriteContainerEnd(&stream, inner, 3);
    WriteSectionEnd(&stream, info, CourseSection::kInfo);
    WriteContainerEnd(&stream, outer, 1);
    return stream.Close();
}

// Both ends are included and the extra numbers come first: Holes(1, 3, {7}) gives 7, 1, 2, 3. With
// first above last, extra comes back unchanged.
inline std::vector<INT> Holes(int first, int last, std::vector<INT> extra = {})
{
    for (int n = first; n <= last; ++n) extra.push_back(n);
    return extra;
}

}  // namespace VZR::CourseTest
