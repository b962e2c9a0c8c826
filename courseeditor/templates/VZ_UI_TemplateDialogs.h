// The surface-template dialogs of the editor:
//
//   VZ_UI_EditTemplateDlg         edits a working copy of one template (texture, ball and
//                                 footstep sounds, lie text, feature, the three physics
//                                 variants) and either writes it back ("Save Changes") or saves
//                                 it as an XML file under a new name ("Save As")
//   VZ_UI_TemplateDlg             the chooser: the area's template, the available templates,
//                                 loading one onto the area, editing it or a new one
//   VZ_UI_GroupTemplateChangeDlg  the templates in use, filtered by keywords, replaced by
//                                 another on every area of the course
//
// A template's new name is one bare file name of at most 64 characters (no separators, no
// "..", nothing a file name cannot hold): it names both the template and its file.
//
// Built on the caller's stack, pushed, run modally, read and destroyed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_Course2;
class VZ_GolfTemplate;
class VZ_Line;
class VZ_UI_ListBox;
class VZ_UI_RadioButtons;

namespace TemplateNames {
constexpr size_t kMaxName = 64;
// Whether the text may name a template and its file.
bool IsUsable(const WCHAR* pszName);
std::vector<std::u16string> SplitKeywords(const WCHAR* pszFilter);
bool NameMatchesKeywords(const std::vector<std::u16string>& xKeywords, const WCHAR* pszName);
// Every line of the course on one of the templates switches to the chosen one.
void ChangeTemplates(VZ_Course2& xCourse, const std::vector<VZ_GolfTemplate*>& xFrom, VZ_GolfTemplate* pxTo);
}  // namespace TemplateNames

class VZ_UI_EditTemplateDlg : public VZ_UI_DlgOkCancel {
public:
    enum Result : int { kNone = 0, kSaveChanges = 1, kSaveAs = 2 };
    VZ_UI_EditTemplateDlg(VZ_Line* pxArea, VZ_GolfTemplate* pxTemplate, bool bSaveChanges);
    ~VZ_UI_EditTemplateDlg() override;
    int VUpdate() override;

    void SaveChanges();
    // The working copy as a new template of that name, written as its XML file; false (with
    // the message, nothing changed) when the name is refused or the file cannot be written.
    bool SaveAs(const WCHAR* pszName);
    // The Save As requester's check (1: accepted): a usable name whose file, in the templates
    // folder (made when missing), is new or may be overwritten after the question.
    static int CheckTemplateName(const WCHAR* pszName);
    // The working copy's variant 0 normal, 1 soft, 2 dry through the surface properties dialog.
    void EditProperties(int iKind);
    VZ_GolfTemplate& Working() { return *m_pxWorking; }
    int GetResult() const { return m_iResult; }
    const std::u16string& GetSavedName() const { return m_sSavedName; }

private:
    static int ButtonCB(int iCode, void* pData, int iItem);
    void OnButton(int iItem);
    void ChangeTexture();
    void ChangeSound(bool bFootstep);
    void EditSurfaceName();
    void AskSaveAs();

    VZ_GolfTemplate* m_pxCaller;
    std::unique_ptr<VZ_GolfTemplate> m_pxWorking;
    int m_iResult = kNone;
    int m_aiFeatures[7] = {};
    std::u16string m_sSavedName;
};

class VZ_UI_TemplateDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_TemplateDlg(VZ_Line* pxArea);
    ~VZ_UI_TemplateDlg() override;
    void RefreshList();
    // The template of the first selected row (a file row loads it into the library).
    VZ_GolfTemplate* SelectedTemplate();
    int LoadSelected();
    int EditThisTemplate();
    int CreateNewTemplate();
    VZ_GolfTemplate* GetChosen() const { return m_pxChosen; }
    VZ_UI_ListBox* GetList() const { return m_pxList; }
    // After the editor's Save As: the template of that name goes onto the area; one already
    // loaded takes the saved values (what its file now holds) and keeps its identity.
    void TakeSavedAs(const std::u16string& sName, const VZ_GolfTemplate& xSaved);

private:
    static int ButtonCB(int iCode, void* pData, int iItem);
    static void ListCB(int iCode, class VZ_UI_ListBoxElement* pxRow, void* pData);

    VZ_Line* m_pxArea;
    VZ_GolfTemplate* m_pxChosen = nullptr;
    VZ_UI_ListBox* m_pxList = nullptr;
    std::vector<VZ_GolfTemplate*> m_xRows;  // by row value; null for a file row
};

class VZ_UI_GroupTemplateChangeDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_GroupTemplateChangeDlg(VZ_Course2& xCourse);
    void Refresh();
    // The selected templates replaced by pxTo (the chooser's choice when null) on every area.
    void ChangeTemplate(VZ_GolfTemplate* pxTo = nullptr);
    WCHAR* GetFilter() { return m_acFilter; }
    VZ_UI_ListBox* GetList() const { return m_pxList; }

private:
    static int ButtonCB(int iCode, void* pData, int iItem);

    VZ_Course2& m_xCourse;
    WCHAR m_acFilter[256] = {};
    VZ_UI_ListBox* m_pxList = nullptr;
    std::vector<VZ_GolfTemplate*> m_xRows;  // by row value
};
}  // namespace VZR
