// The course ZIP package: the editor course file with every file its objects use, for handing
// the course to someone else.
#include <cstring>

#include "course/VZ_Course2.h"
#include "foundation/VZ_ResourceList.h"
#include "foundation/VZ_StringUtils.h"
#include "foundation/VZ_ZipWriter.h"
#include "platform/VZPlatformText.h"

namespace VZR {

std::u16string VZ_Course2::GetZipPath() const
{
    // Only the file name's extension is replaced, never a dot in the folders above it.
    std::u16string xName(m_acFileName);
    const size_t uDot = xName.rfind(u'.');
    if (uDot != std::u16string::npos) xName.erase(uDot);
    return std::u16string(s_acCoursesFolder) + u'\\' + xName + u".ZIP";
}

bool VZ_Course2::ZipResources()
{
    if (!m_acFileName[0]) return false;
    std::vector<ResourcePackFile> xFiles(1);
    const std::u16string xCourse = GetPath();
    if (xCourse.size() >= MAX_PATH) return false;
    Platform::WideCopy(xFiles[0].szSource, MAX_PATH, xCourse.c_str());
    WideToNarrow(xFiles[0].szStored, m_acFileName, MAX_PATH);

    VZ_ResourceList xList;
    CollectResources(&xList);
    CollectEntityResources(&xList);
    const size_t uFirst = xFiles.size();
    xList.CollectPaths(xFiles, false);
    // Files of the game's own folders are stored by their place below it, so the archive
    // unpacked over a game folder puts them where they belong.
    const std::string sSystem = Platform::ToUtf8(VZ_ResourceList::kSystemPrefix);
    for (size_t i = uFirst; i < xFiles.size(); ++i) {
        char* pszStored = xFiles[i].szStored;
        if (std::strncmp(pszStored, sSystem.c_str(), sSystem.size()) == 0) {
            size_t uSkip = sSystem.size();
            while (pszStored[uSkip] == '\\') ++uSkip;
            std::memmove(pszStored, pszStored + uSkip, std::strlen(pszStored + uSkip) + 1);
        }
    }
    return WriteZipArchive(xFiles, GetZipPath().c_str());
}

}  // namespace VZR
