// VZ_EditorDialogAsk: the editor's answers to its hole and file commands' questions, through
// the real modal dialogs (hole chooser, message boxes, radio choices, pin and flag dialogs,
// save and file requesters over the courses folder, the publish options, the masked password
// requester and the progress bars). One per command; main thread only.
#pragma once

#include <memory>

#include "courseeditor/file/VZ_EditorFileCommands.h"
#include "courseeditor/holes/VZ_EditorHoleCommands.h"

namespace VZR {
class VZ_Model;
class VZ_UI_EditorCourseProgressDlg;

class VZ_EditorDialogAsk : public IVZ_EditorHoleAsk, public IVZ_EditorFileAsk {
public:
    VZ_EditorDialogAsk();
    ~VZ_EditorDialogAsk() override;

    int ChooseHole(VZ_Course2& xCourse, int iFlags, int iCurrent) override;
    void ShowError(const WCHAR* pszText) override;
    int ChooseOne(int iTitleId, const std::vector<std::pair<std::u16string, int>>& xChoices, int iCurrent) override;
    int EditPin(VZ_Hole& xHole) override;
    int EditFlag(VZ_Hole& xHole) override;
    bool AskNumber(int iTitleId, float fMinimum, float fMaximum, int iStyle, float& fValue,
                   const std::function<void(float)>& fnLive) override;
    bool RequestNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue) override;
    std::u16string ChoosePicture(const WCHAR* pszCurrent) override;
    void EditFlyByCamera(VZ_FlyByPath& xPath) override;
    void PreviewFlyBy(VZ_FlyByPath& xPath) override;

    bool AskSaveName(const WCHAR* pszPattern, const WCHAR* pszInitialName, const WCHAR* pszInitialPassword,
                     std::u16string& sName, std::u16string& sPassword) override;
    bool AskLoadName(std::u16string& sName) override;
    bool AskPublishOptions(int& iTextureSize, int& iCourseType) override;
    bool AskPassword(std::u16string& sPassword) override;
    bool Confirm(int iTitleId, int iTextId) override;
    void ShowMessage(int iTitleId, int iTextId) override;
    VZ_LoadProgress* BeginProgress(bool bPublish) override;
    void EndProgress() override;

    // The built-in camera model the fly-by key editor draws its cameras with (may be null).
    VZ_Model* m_pxCameraModel = nullptr;

private:
    std::unique_ptr<VZ_UI_EditorCourseProgressDlg> m_pxProgress;
};
}  // namespace VZR
