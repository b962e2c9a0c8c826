// The dialogs through which the course author manages the holes of the course being edited:
//
//   VZ_UI_HolesDlg               every hole in a list ("07 --- Green = No --- Pin = 0 ..."),
//                                deleting the selected one after "Are You Sure?"
//   VZ_UI_HoleNumberDlg          a free hole number (1..27 or a practice range), by button
//   VZ_UI_SelectOrCreateHoleDlg  an existing hole, with "Create Hole" and "Assign To Course"
//   VZ_UI_SetTeeNamesDlg         the names of the course's five tee sets
//
// Each is built on its caller's stack, pushed, run modally, read and destroyed. A course has at
// most 27 numbered holes and the three practice holes -1, -2, -3 (driving, chipping and putting
// range). Main thread only.
#pragma once

#include <string>

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {
class VZ_Course2;
class VZ_Hole;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;
class VZ_UI_RadioButtons;
struct VZ_UI_ItemTemplate;

namespace HoleDialogs {
// The list row of a hole: "%02d" or the range's short name, then green, pins, tees, fly-bys.
std::u16string HoleRowText(const VZ_Hole& xHole);
// 1..27, then -1, -2, -3: the number of slot i (0..29).
int NumberOfSlot(int i);
}  // namespace HoleDialogs

class VZ_UI_HolesDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_HolesDlg(VZ_Course2& xCourse);
    int VOnOk() override { return VZ_UI_DlgOkCancel::VOnOk(); }
    void FillList();
    // Deletes the first selected row's hole after the question (bAsk false: without it).
    int DeleteSelected(bool bAsk = true);
    VZ_UI_ListBox* GetList() const { return m_pxList; }

private:
    static void ListCB(int iCode, VZ_UI_ListBoxElement* pxRow, void* pData);
    static int DeleteSelectedCB(int iCode, void* pData, int iArgument);

    VZ_Course2& m_xCourse;
    VZ_UI_ListBox* m_pxList = nullptr;
};

class VZ_UI_HoleNumberDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_HoleNumberDlg(const VZ_Course2& xCourse);
    // The number of that button (stores it and closes with OK).
    void Choose(int iNumber);
    int GetNumber() const { return m_iNumber; }

private:
    static int NumberCB(int iCode, void* pData, int iNumber);
    int m_iNumber = 0;
};

class VZ_UI_SelectOrCreateHoleDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kCourseChoice = 99999;
    // Flags: bit 0 "Create Hole", bit 1 "Assign To Course"; iCurrent preselected when present.
    VZ_UI_SelectOrCreateHoleDlg(VZ_Course2& xCourse, int iFlags, int iCurrent);
    ~VZ_UI_SelectOrCreateHoleDlg() override;
    // The first selected numbered hole, else practice hole; "No hole selected." without one.
    int VOnOk() override;
    // Makes the hole of that number (asking for it when iNumber is 0) and closes with it.
    int CreateHole(int iNumber = 0);
    void AssignToCourse();
    // Selects the hole of that number (for scripted use and the preset).
    void SelectNumber(int iNumber);
    int GetResult() const { return m_iResult; }

private:
    static int CreateHoleCB(int iCode, void* pData, int iArgument);
    static int AssignToCourseCB(int iCode, void* pData, int iArgument);
    int SelectedNumber() const;

    VZ_Course2& m_xCourse;
    int m_aiSelected[30] = {};
    int m_iResult = 0;
    VZ_UI_RadioButtons* m_pxGroup = nullptr;  // a child
};

class VZ_UI_SetTeeNamesDlg : public VZ_UI_DlgOkCancel {
public:
    explicit VZ_UI_SetTeeNamesDlg(VZ_Course2& xCourse);
    int VOnOk() override;
    WCHAR* GetName(int i) { return m_aacNames[i]; }

private:
    VZ_Course2& m_xCourse;
    WCHAR m_aacNames[5][32] = {};
};

// Gives every record of the template that names a text id its language text (buttons take
// none from the template).
void ApplyTemplateTexts(VZ_UI_Dialog& xDialog, const VZ_UI_ItemTemplate* pxItems, size_t uCount);

// The part of a requester's path below the folder (no leading separator).
std::u16string PathBelow(const std::u16string& sFolder, const WCHAR* pszPath);

// Runs a dialog modally on the UI manager and takes it off again; its ok flag.
int RunEditorDialog(VZ_UI_DlgOkCancel& xDialog);
}  // namespace VZR
