/*
 * Carries out two File commands on a course, reporting trouble through modal message boxes.
 * Zipping refuses a course that has no file name or is not saved, then packs it and logs the
 * outcome. Importing settles the question about unsaved work before it runs the file requester, so
 * a user who cancels there has changed nothing.
 */
#include "courseeditor/state/VZ_EditorZipImport.h"

#include "course/VZ_Course2.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_FileRequester.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {
namespace {
constexpr DWORD kSaveAndZipTitle = 1000284, kPleaseSave = 1000391, kZipImportErrorWithFile = 1000125,
                kImportTitle = 117, kNotSaved = 1000771, kWarning = 129;
constexpr uint32_t kZipImportErrorStyle = 16, kQuestionStyle = 48;
}  // namespace

bool SaveAndZipCourse(VZ_Course2* pxCourse)
{
    if (!pxCourse) return false;
    // The name is tested first, so the identity check runs just for a course that has one.
    if (!pxCourse->GetFileName()[0] || pxCourse->CheckFileIdentity() == 1) {
        RunMessageBox(GetUIString(kSaveAndZipTitle), GetUIString(kPleaseSave), kZipImportErrorStyle);
        return false;
    }
    if (pxCourse->ZipResources()) {
        LogMessage(u"Course zipped: %s\n", pxCourse->GetZipPath().c_str());
        return true;
    }
    LogMessage(u"Course not zipped: %s\n", pxCourse->GetZipPath().c_str());
    // The author is told: a package that was not written must not look as if it were.
    RunMessageBox(GetUIString(kSaveAndZipTitle), GetUIString(kZipImportErrorWithFile), kZipImportErrorStyle);
    return false;
}

bool EditorImportOldCourse(VZ_Course2* pxCourse)
{
    if (!pxCourse) return false;
    if (pxCourse->CheckFileIdentity() == 1 &&
        !RunMessageBox(GetUIString(kWarning), GetUIString(kNotSaved), kQuestionStyle))
        return false;
    VZ_UI_FileRequester xRequester(FileList(u"*.VZC", VZ_Course2::GetCoursesFolder()));
    GetUIManager().Push(&xRequester);
    GetUIManager().RunModal(&xRequester);
    // The requester lives on this stack frame, so it must leave the UI manager before the function
    // returns; its result is read afterwards.
    GetUIManager().Remove(&xRequester);
    if (xRequester.ok == 0 || !xRequester.GetResultPath()[0]) return false;
    if (pxCourse->ImportOldCourseFromFile(xRequester.GetResultPath())) return true;
    RunMessageBox(GetUIString(kImportTitle), GetUIString(kZipImportErrorWithFile), kZipImportErrorStyle);
    return false;
}
}  // namespace VZR
