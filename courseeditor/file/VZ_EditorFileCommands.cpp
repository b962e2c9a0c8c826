/*
 * Carries out the editor's new, load, save, publish and password commands on a VZ_Course2, putting
 * every question to the user through IVZ_EditorFileAsk. Commands that would drop the course pass
 * MayDiscard before anything is touched. Names are given their extension, then turned into a path
 * in the courses folder; both writers go through SaveOrSay, which reports a failure. A progress
 * bar is attached to the course only while it is read or published, and is detached before it
 * ends.
 */
#include "courseeditor/file/VZ_EditorFileCommands.h"

#include "course/VZ_Course2.h"
#include "course/VZ_CourseFormat.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "terrain/VZ_LoadProgress.h"

namespace VZR {
namespace {
// "<courses folder>\<bare name>", or empty when the name leaves nothing usable.
std::u16string PathInCoursesFolder(const std::u16string& sName)
{
    WCHAR acBare[MAX_PATH];
    // An empty result is the sign of an unusable name: SaveOrSay reports it as a failed save,
    // LoadCourse just stops.
    if (!VZ_Course2::MakeCourseFileName(sName.c_str(), acBare, MAX_PATH)) return {};
    return std::u16string(VZ_Course2::GetCoursesFolder()) + u"\\" + acBare;
}

// Runs a save; a failure is said, with what to check and that the earlier file stands. The
// course's saves change its name and identifier only when every byte was written.
template <class Save> bool SaveOrSay(IVZ_EditorFileAsk& xAsk, const std::u16string& sPath, Save fnSave)
{
    // The empty path is tested first so that fnSave never sees it. It still gets the message, but
    // no log line, as there is no path to name.
    const bool bSaved = !sPath.empty() && fnSave(sPath.c_str());
    if (!bSaved) {
        if (!sPath.empty())
            LogMessage(u"Saving the course to %s failed; the file is unchanged\n",
                       NativePathText(sPath.c_str()).c_str());
        xAsk.ShowMessage(EditorFile::kErrorTitle, EditorFile::kSaveFailed);
    }
    return bSaved;
}
}  // namespace

std::u16string EditorFile::WithExtension(const WCHAR* pszName, const WCHAR* pszExtension)
{
    std::u16string s = pszName ? pszName : u"";
    const size_t uDot = s.rfind(u'.');
    const size_t uSlash = s.find_last_of(u"\\/");
    // Only a dot after the last slash starts an extension. "Links.txt" becomes "Links.VJ2", while
    // in "a.b\Links" the dot at 1 lies before the slash at 3 and stays, giving "a.b\Links.VJ2".
    if (uDot != std::u16string::npos && (uSlash == std::u16string::npos || uDot > uSlash)) s.erase(uDot);
    return s + u"." + pszExtension;
}

bool EditorFile::MayDiscard(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bEdited)
{
    // A course without a file name has no file to be compared with, so bEdited decides there: an
    // untouched new course goes without a question.
    const bool bUnsaved = xCourse.CheckFileIdentity() == 1 || (xCourse.GetFileName()[0] == 0 && bEdited);
    return !bUnsaved || xAsk.Confirm(kWarningTitle, kUnsavedText);
}

bool EditorFile::NewCourse(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bEdited)
{
    if (!MayDiscard(xCourse, xAsk, bEdited)) return false;
    // From here the old course is gone, so the question has to come before.
    xCourse.Reset();
    xCourse.CreateEmpty();
    return true;
}

bool EditorFile::LoadCourse(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bEdited)
{
    if (!MayDiscard(xCourse, xAsk, bEdited)) return false;
    std::u16string sName;
    if (!xAsk.AskLoadName(sName)) return false;
    const std::u16string sPath = PathInCoursesFolder(sName);
    if (sPath.empty()) return false;
    xCourse.SetLoadProgress(xAsk.BeginProgress(false));
    const CourseLoadResult eResult = xCourse.LoadFile(sPath.c_str(), COURSE_KIND_EDITOR, false);
    // The bar belongs to xAsk and may be destroyed by EndProgress, so the course must let go of it
    // first; otherwise it would keep a dangling pointer.
    xCourse.SetLoadProgress(nullptr);
    xAsk.EndProgress();
    if (eResult == CourseLoadResult::CannotOpen) return false;
    if (eResult != CourseLoadResult::Ok) xAsk.ShowMessage(kErrorTitle, kErrorWithFile);
    return eResult == CourseLoadResult::Ok;
}

bool EditorFile::SaveAs(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bAsk)
{
    // A published "Links.VJP" becomes "Links.VJ2" here, so a save without the requester writes
    // beside the published file. An empty name gives ".VJ2", which is never used: the requester
    // then opens with an empty field.
    std::u16string sName = WithExtension(xCourse.GetFileName(), u"VJ2");
    std::u16string sPassword = kKeepPassword;
    const bool bRequester = bAsk || xCourse.GetFileName()[0] == 0;
    if (bRequester) {
        const WCHAR* pszInitial = xCourse.GetFileName()[0] ? sName.c_str() : u"";
        std::u16string sChosen;
        if (!xAsk.AskSaveName(u"*.VJ2", pszInitial, xCourse.HasEditPassword() ? kKeepPassword : u"", sChosen,
                              sPassword))
            return false;
        sName = WithExtension(sChosen.c_str(), u"VJ2");
    }
    // Without the requester nobody typed a password, so the stored one stays whatever sPassword
    // holds.
    const PasswordChange eChange =
        bRequester ? VZ_Course2::PasswordFieldChange(sPassword.c_str()) : PasswordChange::Unchanged;
    return SaveOrSay(xAsk, PathInCoursesFolder(sName),
                     [&](const WCHAR* pszPath) { return xCourse.SaveEditorFile(pszPath, eChange, sPassword.c_str()); });
}

bool EditorFile::Publish(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk)
{
    std::u16string sChosen, sPassword;
    const std::u16string sInitial = xCourse.GetFileName()[0] ? WithExtension(xCourse.GetFileName(), u"VJP") : u"";
    // The field starts empty: confirming it without a password removes the edit password.
    if (!xAsk.AskSaveName(u"*.VJP", sInitial.c_str(), u"", sChosen, sPassword)) return false;
    const std::u16string sName = WithExtension(sChosen.c_str(), u"VJP");
    int iTextureSize = 512, iCourseType = 0;
    if (!xAsk.AskPublishOptions(iTextureSize, iCourseType)) {
        xCourse.FixFileName(sName.c_str());  // the requester's name stays the course's
        return false;
    }
    VZ_LoadProgress* pxProgress = xAsk.BeginProgress(true);
    xCourse.SetLoadProgress(pxProgress);
    // BeginProgress may return null for no bar, hence the test here and at EndStage. A failed
    // write comes back as false, so the stage is closed in that case too.
    if (pxProgress) pxProgress->BeginStage(3);
    const bool bPublished = SaveOrSay(xAsk, PathInCoursesFolder(sName), [&](const WCHAR* pszPath) {
        return xCourse.PublishFile(pszPath, iTextureSize, iCourseType,
                                   VZ_Course2::PasswordFieldChange(sPassword.c_str()), sPassword.c_str());
    });
    if (pxProgress) pxProgress->EndStage();
    xCourse.SetLoadProgress(nullptr);
    xAsk.EndProgress();
    return bPublished;
}

bool EditorFile::AskEditPassword(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk)
{
    std::u16string sPassword;
    // Cancel must return before CheckEditPassword, because that call changes the edit lock either
    // way: a wrong password locks a course that was open for editing.
    if (!xAsk.AskPassword(sPassword)) return false;
    return xCourse.CheckEditPassword(sPassword.c_str());
}
}  // namespace VZR
