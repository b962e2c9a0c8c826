// The application's course steps: load, new, save, save as, publish.
#include <string>

#include "scenery/trees/VZ_TreeResources.h"
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_PathUtils.h"

namespace VZR {
namespace {
// "<courses folder>\<bare name with the extension>", or empty when the name is unusable.
std::u16string CoursePath(const WCHAR* folder, const WCHAR* name, const char16_t* extension)
{
    WCHAR bare[MAX_PATH];
    if (!VZ_Course2::MakeCourseFileName(name, bare, MAX_PATH)) return {};
    std::u16string file(bare);
    if (extension) {
        const size_t dot = file.rfind(u'.');
        file = file.substr(0, dot) + extension;
    }
    return std::u16string(folder) + u"\\" + file;
}
}  // namespace

bool Zorvik2GameApplication::LoadCourse(const WCHAR* name)
{
    if (!m_pxCourse) return false;
    // A set-up's path inside the courses folder (a genre's sub-folder) is taken as it stands;
    // anything else is reduced to a bare name in the courses folder.
    const std::u16string path = name != nullptr && IsPathUnderFolder(name, m_szCoursesFolder)
                                    ? std::u16string(name)
                                    : CoursePath(m_szCoursesFolder, name, nullptr);
    if (path.empty()) return false;
    if (m_pxCourse->LoadFile(path.c_str(), COURSE_KIND_PUBLISHED, false) != CourseLoadResult::Ok) return false;
    // The round's set-up after the load reports to the loading screen too (the file's load
    // lets go of its progress at its end).
    if (m_pxLoadingScreen) m_pxCourse->SetLoadProgress(m_pxLoadingScreen.get());
    // The course keeps its trees as records; the tree engine draws them as instances.
    if (m_pxTreeEngine) PlantCourseTrees(*m_pxCourse, *m_pxTreeEngine, &m_xPlantedTrees);
    return true;
}

void Zorvik2GameApplication::PlantEditorTrees()
{
    if (m_pxCourse && m_pxTreeEngine) PlantCourseTrees(*m_pxCourse, *m_pxTreeEngine, &m_xPlantedTrees);
}

void Zorvik2GameApplication::StoreEditorTrees()
{
    // Without the engine nothing was planted: the records stand as read.
    if (m_pxCourse && m_pxTreeEngine) StoreCourseTrees(*m_pxCourse, m_xPlantedTrees);
}

void Zorvik2GameApplication::NewCourse()
{
    if (!m_pxCourse) return;
    m_pxCourse->Reset();
    m_pxCourse->CreateEmpty();
}

bool Zorvik2GameApplication::SaveCourse()
{
    if (!m_pxCourse || m_pxCourse->GetFileName()[0] == 0) return false;
    // The editor form never replaces a published course of the same name.
    const std::u16string path = CoursePath(m_szCoursesFolder, m_pxCourse->GetFileName(), u".VJ2");
    return !path.empty() && m_pxCourse->SaveEditorFile(path.c_str());
}

bool Zorvik2GameApplication::SaveCourseAs(const WCHAR* name, const WCHAR* passwordField)
{
    if (!m_pxCourse) return false;
    const std::u16string path = CoursePath(m_szCoursesFolder, name, u".VJ2");
    return !path.empty() &&
           m_pxCourse->SaveEditorFile(path.c_str(), VZ_Course2::PasswordFieldChange(passwordField), passwordField);
}

bool Zorvik2GameApplication::PublishCourse(const WCHAR* name, int maxTextureSize, int courseType,
                                           const WCHAR* passwordField)
{
    if (!m_pxCourse) return false;
    const std::u16string path = CoursePath(m_szCoursesFolder, name, u".VJP");
    return !path.empty() && m_pxCourse->PublishFile(path.c_str(), maxTextureSize, courseType,
                                                    VZ_Course2::PasswordFieldChange(passwordField), passwordField);
}
}  // namespace VZR
