// The editor's course-file commands: New and Load (asking first when the course is unsaved),
// the editor save with its name and password requester (F5 and "Save"), Publish with its
// requester, options and progress bar, and the edit password's question. Each asks the user
// through IVZ_EditorFileAsk (the editor's dialogs; tests answer from a script).
//
// A save or publish that fails says so (that the disk may be full or the courses folder not
// writable, and that an earlier file of the name is unchanged) and keeps the course's file name
// and identifier; a course file that cannot be read gives "Error With File". An editor save never replaces a published
// course: a course whose name ends in VJP is saved under the same name with the extension VJ2.
//
// Names are bare file names relative to the courses folder. Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {
class VZ_Course2;
class VZ_LoadProgress;

class IVZ_EditorFileAsk {
public:
    virtual ~IVZ_EditorFileAsk() = default;
    // The save requester over the courses folder's files of the pattern, with its (masked)
    // password field; false on Cancel.
    virtual bool AskSaveName(const WCHAR* pszPattern, const WCHAR* pszInitialName, const WCHAR* pszInitialPassword,
                             std::u16string& sName, std::u16string& sPassword) = 0;
    // The file requester over the editor's courses; false on Cancel.
    virtual bool AskLoadName(std::u16string& sName) = 0;
    virtual bool AskPublishOptions(int& iTextureSize, int& iCourseType) = 0;
    // A masked password of at most 10 characters; false on Cancel.
    virtual bool AskPassword(std::u16string& sPassword) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(int iTitleId, int iTextId) = 0;
    virtual void ShowMessage(int iTitleId, int iTextId) = 0;
    // A progress bar shown while the course is read or published; null: none.
    virtual VZ_LoadProgress* BeginProgress(bool bPublish) = 0;
    virtual void EndProgress() = 0;
};

namespace EditorFile {
constexpr int kErrorTitle = 358, kErrorWithFile = 1000125, kWarningTitle = 129, kUnsavedText = 1000771,
              kPleaseSaveText = 1000391, kSaveAndZipTitle = 1000284, kSaveFailed = 1001199;
// The password field's text that keeps the stored password.
constexpr const WCHAR* kKeepPassword = u"\tZorvik";

// The name with its extension (VJ2 or VJP) in place of any other.
std::u16string WithExtension(const WCHAR* pszName, const WCHAR* pszExtension);
// "Continue without saving?" when the course is unsaved; true to go on. bEdited: the editor
// changed the course since it was made or read. A new course (no file yet) counts as saved
// until it is edited; edited, it would be lost, so it is asked about too.
bool MayDiscard(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bEdited);
bool NewCourse(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bEdited);
// The load through the requester with the progress bar; true when a course was read.
bool LoadCourse(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bEdited);
// The editor save, asking for a name when bAsk or when the course has none.
bool SaveAs(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk, bool bAsk);
bool Publish(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk);
// Sets or clears the editing-allowed bit by the typed password; Cancel changes nothing.
bool AskEditPassword(VZ_Course2& xCourse, IVZ_EditorFileAsk& xAsk);
}  // namespace EditorFile
}  // namespace VZR
