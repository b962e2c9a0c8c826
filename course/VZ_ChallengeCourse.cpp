#include "course/VZ_ChallengeCourse.h"

#include "course/VZ_CourseFormat.h"
#include "course/VZ_CourseInfo.h"
#include "course/VZ_CourseRecords.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {

namespace {

// The first section with the identifier in the container at the stream's position, which
// must end by limit; the stream is left at its data and end receives its end. False when a
// header is damaged or runs past limit, or no section has the identifier.
bool FindSection(VZ_FileStream& stream, DWORD limit, DWORD id, DWORD& end)
{
    const DWORD start = stream.Tell();
    FileContainerHeader container;
    if (!container.Read(&stream)) return false;
    DWORD position = container.dwFirstSection;
    if (position < start + sizeof(FileContainerHeader) || position > limit) return false;
    for (DWORD i = 0; i < container.dwSectionCount; ++i) {
        // Every section is at least a header long, so the walk ends at the limit whatever the count.
        if (limit - position < sizeof(FileSectionHeader) || !stream.Seek(position)) return false;
        FileSectionHeader section;
        if (!section.Read(&stream, limit)) return false;
        if (section.dwID == id) {
            end = position + section.dwLength;
            return true;
        }
        position += section.dwLength;
    }
    return false;
}

}  // namespace

bool IsChallengeCourse(const WCHAR* path)
{
    VZ_FileStream stream;
    if (path == nullptr || !stream.OpenRead(path)) return false;
    const DWORD size = stream.GetFileSize();
    VZ_Course2FileHeader header;
    if (!header.Read(&stream) || header.m_xData.dwKind != COURSE_KIND_PUBLISHED || stream.Tell() > size) return false;
    DWORD infoEnd = 0, holesEnd = 0;
    if (!FindSection(stream, size, CourseSection::kInfo, infoEnd)) return false;
    if (!FindSection(stream, infoEnd, CourseInfoSection::kHoleNumbers, holesEnd)) return false;
    DWORD count = 0;
    if (holesEnd - stream.Tell() < sizeof(count) || stream.Read(&count, sizeof(count)) != sizeof(count)) return false;
    if (count == 0 || count > (holesEnd - stream.Tell()) / sizeof(INT)) return false;
    int real = 0;
    for (DWORD i = 0; i < count; ++i) {
        INT number = 0;
        if (stream.Read(&number, sizeof(number)) != sizeof(number)) return false;
        if (number > 0) ++real;
    }
    return real > kChallengeCourseMinimumExclusive;
}

}  // namespace VZR
