/*
 * Answers the questions of the editor's hole and file commands through modal dialogs: a method
 * builds one for the call, runs it with RunEditorDialog or hands over to a helper that asks, then
 * copies the answer into plain values. A zero from RunEditorDialog counts as declined, which the
 * caller sees as 0, -1, false or an empty string, depending on the method. The progress bar is the
 * exception: it is shown without being run modally and stays in m_pxProgress from BeginProgress to
 * EndProgress, so the command can work while it is up.
 */
#include "courseeditor/file/VZ_EditorDialogAsk.h"

#include "course/VZ_Course2.h"
#include "features/VZ_Hybrid.h"
#include "courseeditor/commands/VZ_CreateMenuCommands.h"
#include "courseeditor/heighttools/VZ_CreateHeightMenuCommands.h"
#include "courseeditor/holes/VZ_UI_FlyByDialogs.h"
#include "courseeditor/file/VZ_EditorFileDialogs.h"
#include "courseeditor/holes/VZ_UI_EditFlag.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/holes/VZ_UI_PinDlg.h"
#include "foundation/VZ_Language.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/requesters/VZ_UI_RadioButtonDialog.h"
#include "ui/requesters/VZ_UI_SaveRequester.h"
#include "ui/requesters/VZ_UI_TextRequester.h"
#include "platform/VZPlatformText.h"
#include "ui/widgets/VZ_UI_EditBox.h"

namespace VZR {
namespace {
constexpr int kErrorTitle = 358, kPasswordTitle = 128;
// 0x30 is the OK bit 0x10 with 0x20 added, so a box given it keeps its OK button.
constexpr uint32_t kOkButton = 0x10, kOkCancelButtons = 0x30;

}  // namespace

VZ_EditorDialogAsk::VZ_EditorDialogAsk() = default;

VZ_EditorDialogAsk::~VZ_EditorDialogAsk()
{
    // Closes a bar whose command ended without EndProgress; the unique_ptr alone would destroy it
    // without calling Close.
    EndProgress();
}

// Declining gives 0 and not iCurrent, so 0 has to be read as no choice made.
int VZ_EditorDialogAsk::ChooseHole(VZ_Course2& xCourse, int iFlags, int iCurrent)
{
    VZ_UI_SelectOrCreateHoleDlg xDialog(xCourse, iFlags, iCurrent);
    return RunEditorDialog(xDialog) ? xDialog.GetResult() : 0;
}

void VZ_EditorDialogAsk::ShowError(const WCHAR* pszText)
{
    VZ_UI_MessageBox xBox(GetUIString(kErrorTitle), pszText, kOkButton);
    RunEditorDialog(xBox);
}

// Declining gives -1, so no choice should carry -1 as its number.
int VZ_EditorDialogAsk::ChooseOne(int iTitleId, const std::vector<std::pair<std::u16string, int>>& xChoices,
                                  int iCurrent)
{
    VZ_UI_RadioButtonDialog xDialog(iTitleId);
    for (const auto& c : xChoices) xDialog.AddChoice(c.first.c_str(), c.second);
    xDialog.Select(iCurrent);
    return RunEditorDialog(xDialog) ? xDialog.result : -1;
}

// 0 means declined, 1 accepted, 2 accepted with the dialog's change-all option set. The caller
// needs the 2 to know that more than xHole is meant.
int VZ_EditorDialogAsk::EditPin(VZ_Hole& xHole)
{
    VZ_UI_PinDlg xDialog(&xHole);
    if (!RunEditorDialog(xDialog)) return 0;
    return xDialog.m_iChangeAll ? 2 : 1;
}

int VZ_EditorDialogAsk::EditFlag(VZ_Hole& xHole)
{
    VZ_UI_EditFlag xDialog(&xHole);
    if (!RunEditorDialog(xDialog)) return 0;
    return xDialog.m_iChangeAll ? 2 : 1;
}

// fValue goes in twice, once as the value to start from and once as the place for the answer.
bool VZ_EditorDialogAsk::AskNumber(int iTitleId, float fMinimum, float fMaximum, int iStyle, float& fValue,
                                   const std::function<void(float)>& fnLive)
{
    return RunEditorNumberRequester(iTitleId, fValue, fMinimum, fMaximum, 0, iStyle, fValue, fnLive);
}

bool VZ_EditorDialogAsk::RequestNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue)
{
    return RunNumberRequest(xDesc, fValue);
}

// A null pszCurrent is passed on as an empty name. Cancel gives an empty string, so the caller
// should leave its picture alone when nothing comes back.
std::u16string VZ_EditorDialogAsk::ChoosePicture(const WCHAR* pszCurrent)
{
    std::u16string sName;
    return ChooseTextureFile(pszCurrent ? pszCurrent : u"", sName) ? sName : std::u16string();
}

void VZ_EditorDialogAsk::EditFlyByCamera(VZ_FlyByPath& xPath)
{
    auto* pxLine = dynamic_cast<VZ_Hybrid*>(xPath.m_pxKey);
    // The cast gives null both for a path without a key and for a key that is not a VZ_Hybrid; no
    // dialog opens then, whatever the look-at mode.
    if (!pxLine) return;
    if (xPath.m_iLookAtMode == 1) {
        VZ_UI_EditFlyByCamOriStaticTargetDlg xDialog(xPath);
        RunEditorDialog(xDialog);
    } else {
        VZ_UI_EditFlyByCamOriDlg xDialog(xPath, *pxLine, m_pxCameraModel);
        RunEditorDialog(xDialog);
    }
}

void VZ_EditorDialogAsk::PreviewFlyBy(VZ_FlyByPath& xPath)
{
    VZ_UI_PreviewFlyByDlg xDialog(xPath);
    RunEditorDialog(xDialog);
}

bool VZ_EditorDialogAsk::AskSaveName(const WCHAR* pszPattern, const WCHAR* pszInitialName,
                                     const WCHAR* pszInitialPassword, std::u16string& sName, std::u16string& sPassword)
{
    VZ_UI_SaveRequester xRequester(FileList(pszPattern, VZ_Course2::GetCoursesFolder()),
                                   VZ_UI_SaveRequester::kPassword | VZ_UI_SaveRequester::kConfirmOverwrite,
                                   pszInitialName);
    // The password box is the requester's masked edit box.
    for (size_t i = 0; i < xRequester.GetChildCount(); ++i)
        if (auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(xRequester.GetChild(i)))
            if ((pxBox->style & VZ_UI_EditBox::kPassword) && pxBox->buffer)
                Platform::WideCopy(pxBox->buffer, static_cast<size_t>(pxBox->capacity), pszInitialPassword);
    // The password text has to be in the box's buffer before this call, since the dialog runs and
    // closes inside it. Left as it was, the text comes back unchanged, which is how SaveAs
    // recognises a password to keep.
    if (!RunEditorDialog(xRequester)) return false;
    sName = PathBelow(VZ_Course2::GetCoursesFolder(), xRequester.GetResultPath());
    // When the path gives no name below the courses folder, the requester's plain file name stands
    // in. If that is empty too, the method answers false, just as for Cancel.
    if (sName.empty()) sName = xRequester.GetFileName();
    sPassword = xRequester.GetPassword();
    return !sName.empty();
}

bool VZ_EditorDialogAsk::AskLoadName(std::u16string& sName)
{
    VZ_UI_FileRequester xRequester(FileList(u"*.VJ2", VZ_Course2::GetCoursesFolder()));
    if (!RunEditorDialog(xRequester)) return false;
    sName = PathBelow(VZ_Course2::GetCoursesFolder(), xRequester.GetResultPath());
    // Unlike AskSaveName there is no second source for the name: an empty one counts as Cancel.
    return !sName.empty();
}

// Both values are written only on OK; after Cancel the caller still has its own.
bool VZ_EditorDialogAsk::AskPublishOptions(int& iTextureSize, int& iCourseType)
{
    VZ_UI_PublishDlg xDialog;
    if (!RunEditorDialog(xDialog)) return false;
    iTextureSize = xDialog.GetTextureSize();
    iCourseType = xDialog.GetCourseType();
    return true;
}

bool VZ_EditorDialogAsk::AskPassword(std::u16string& sPassword)
{
    // Typed masked; the text is never logged.
    VZ_UI_TextRequester xRequester(kPasswordTitle, nullptr, nullptr, VZ_UI_TextRequester::kPassword, 11, 0);
    // Cancel leaves sPassword untouched. OK on an empty field is still an answer: true with an
    // empty text.
    if (!RunEditorDialog(xRequester)) return false;
    sPassword = xRequester.GetText();
    return true;
}

bool VZ_EditorDialogAsk::Confirm(int iTitleId, int iTextId)
{
    VZ_UI_MessageBox xBox(GetUIString(static_cast<DWORD>(iTitleId)), GetUIString(static_cast<DWORD>(iTextId)),
                          kOkCancelButtons);
    return RunEditorDialog(xBox) != 0;
}

void VZ_EditorDialogAsk::ShowMessage(int iTitleId, int iTextId)
{
    VZ_UI_MessageBox xBox(GetUIString(static_cast<DWORD>(iTitleId)), GetUIString(static_cast<DWORD>(iTextId)),
                          kOkButton);
    RunEditorDialog(xBox);
}

// The returned bar belongs to this object and dies in EndProgress, so whoever was given the
// pointer must drop it before that. A bar still open is closed first, which keeps it to one at a
// time.
VZ_LoadProgress* VZ_EditorDialogAsk::BeginProgress(bool bPublish)
{
    EndProgress();
    if (bPublish) m_pxProgress = std::make_unique<VZ_UI_EditorCoursePublishDlg>();
    else m_pxProgress = std::make_unique<VZ_UI_EditorCourseLoadDlg>();
    // Show returns at once; running the bar as a modal dialog would hold up the very work it
    // reports on.
    m_pxProgress->Show();
    return m_pxProgress.get();
}

void VZ_EditorDialogAsk::EndProgress()
{
    // Calls without a bar are normal: BeginProgress and the destructor both come here
    // unconditionally.
    if (!m_pxProgress) return;
    m_pxProgress->Close();
    m_pxProgress.reset();
}
}  // namespace VZR
