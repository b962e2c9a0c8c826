// The import of a course file of the older format into this course (VZ_OldCourseImport).
#include <cstring>

#include "course/VZ_Course2.h"
#include "course/VZ_OldCourseImport.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"

namespace VZR {

bool VZ_Course2::ImportOldCourse(VZ_FileStream* pxStream)
{
    if (!pxStream) return false;
    m_bLoading = true;
    const bool bOk = ImportOldCourseFile(*this, *pxStream);
    m_bLoading = false;
    return bOk;
}

bool VZ_Course2::ImportOldCourseFromFile(const WCHAR* pszPath)
{
    // The file must at least look like an older course before the course in hand is dropped.
    VZ_FileStream xStream;
    SaveChunkHeader xHead{};
    if (!pszPath || !xStream.OpenRead(pszPath) || xStream.Read(&xHead, sizeof xHead) != sizeof xHead ||
        std::memcmp(xHead.acTag, "VZC", 4) != 0 || xHead.iVersion != 1 || !xStream.Seek(0)) {
        LogMessage(u"Import: not a course file of the older format: %s\n", pszPath ? pszPath : u"");
        return false;
    }
    Reset();
    LogMessage(u"Importing from file: %s\n", pszPath);
    const bool bOk = ImportOldCourse(&xStream);
    if (bOk) {
        LogMessage(u"Finished Importing from file: %s\n", pszPath);
        return true;
    }
    // Nothing of a failed import stays: the course is left empty and new.
    LogMessage(u"Import failed: %s\n", pszPath);
    Reset();
    CreateEmpty();
    return false;
}

}  // namespace VZR
