/*
 * Builds the dialogs for listing, numbering, choosing and naming the parts of a course from
 * constant layout tables. The position of a record in its table is also the child index the
 * constructor uses, so a table and its constructor have to be changed together. Constructors read
 * the course and decide what is visible; static callbacks get the dialog back through their data
 * pointer and call the method that does the work. The number and selection dialogs share one
 * mapping from thirty slots to hole numbers. Nested dialogs and message boxes run through
 * RunEditorDialog, whose result tells the caller whether to go on.
 */
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"

#include <algorithm>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_ListBox.h"
#include "ui/widgets/VZ_UI_ListBoxElement.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;

// Text ids for GetUIString and the layout tables. The three practice ranges have long and short
// names at alternating ids, so only the first of each is listed and the others are reached in
// steps of two: kDrivingRange + 2 * i and kDrivingShort + 2 * i for i = 0 to 2.
enum Text : int {
    kHolesTitle = 1000850,
    kDeleteSelected = 85,
    kConfirm = 56,
    kAreYouSure = 1001125,
    kYes = 121,
    kNo = 122,
    kGreen = 1000950,
    kPin = 1000354,
    kTee = 1000948,
    kFlyby = 1001245,
    kDrivingShort = 1000994,
    kSelectHole = 1000954,
    kDrivingRange = 1000993,
    kExistingHoles = 1000978,
    kCreateHole = 1000979,
    kNoHoleSelected = 1000980,
    kErrorTitle = 358,
    kAssignToCourse = 1001003,
    kNone = 157,
    kUnnamed = 1000201,
    kTeeNames = 1001259,
};
constexpr int kLabel = 5, kHeading = 4;
// OK and Cancel, OK alone, Cancel alone; each centred with a title bar.
constexpr uint32_t kOkCancel = 0x3F, kOkOnly = 0x1F, kCancelOnly = 0x2F;

// These captions are literal text with a text id of 0, so ApplyTemplateTexts leaves them alone.
constexpr const char16_t* kNumbers[27] = {u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",
                                          u"10", u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18",
                                          u"19", u"20", u"21", u"22", u"23", u"24", u"25", u"26", u"27"};

// Child 0 is the list and child 1 the delete button; VZ_UI_HolesDlg addresses them by these
// indexes. The count of 3 in the template includes the end record.
const T kHolesItems[] = {
    {T::kListBox, 0.0175f, 0.018333f, 0.59f, 0.6f, 0, u"", 0, kLabel},
    {T::kButton, 0.2525f, 0.685f, 0.1425f, 0.04f, kDeleteSelected, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
const VZ_UI_DialogTemplate kHolesTemplate = {0, 0, 0.6475f, 0.845f, kHolesTitle, nullptr, kOkOnly, kHolesItems, 3};

// The array is wrapped in a struct because a C++ function cannot return a bare array. It holds 27
// numbers, three ranges and the end record.
struct NumberItems {
    T records[31];
};
// Lays the numbers out in three rows of nine, with the slot number as record index. Slot 13,
// caption "14", falls in column 13 % 9 = 4 and row 13 / 9 = 1, so it sits at x = 0.0175 + 0.16 =
// 0.1775 and y = 0.043986 + 0.04 = 0.083986.
constexpr NumberItems MakeNumberItems()
{
    NumberItems x{};
    for (int i = 0; i < 27; ++i)
        x.records[i] = {T::kButton,
                        0.0175f + 0.04f * float(i % 9),
                        0.043986f + 0.04f * float(i / 9),
                        0.03f,
                        0.031332f,
                        0,
                        kNumbers[i],
                        0,
                        kLabel};
    const float afY[3] = {0.17732f, 0.230653f, 0.283986f};
    // The range buttons take slots 27 to 29 and the text ids 1000993, 1000995 and 1000997.
    for (int i = 0; i < 3; ++i)
        x.records[27 + i] = {T::kButton, 0.091407f, afY[i], 0.20375f, 0.04f, kDrivingRange + 2 * i, u"", 0, kLabel};
    x.records[30] = {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0};
    return x;
}
constexpr NumberItems kNumberItems = MakeNumberItems();
const VZ_UI_DialogTemplate kNumberTemplate = {
    0, 0, 0.386563f, 0.438962f, kSelectHole, nullptr, kCancelOnly, kNumberItems.records, 31};

struct SelectItems {
    T records[35];
};
// Record 0 is a heading, so slot i is child 1 + i here, not child i as in the number dialog.
// Children 31, 32 and 33 are the create button, the "none" text and the assign button. A record
// put in between would shift all the indexes used by the constructor.
constexpr SelectItems MakeSelectItems()
{
    SelectItems x{};
    x.records[0] = {T::kStaticText, 0.01125f, 0.043333f, 0.14f, 0.025f, kExistingHoles, u"", 0, kLabel};
    for (int i = 0; i < 27; ++i)
        x.records[1 + i] = {T::kTickBox,
                            0.01125f + 0.05f * float(i % 9),
                            0.083333f + 0.04f * float(i / 9),
                            0.04f,
                            0.026667f,
                            0,
                            kNumbers[i],
                            0,
                            kLabel};
    const float afY[3] = {0.216666f, 0.256666f, 0.296666f};
    for (int i = 0; i < 3; ++i)
        x.records[28 + i] = {T::kTickBox, 0.151875f, afY[i], 0.16f, 0.026667f, kDrivingRange + 2 * i, u"", 0, kLabel};
    x.records[31] = {T::kButton, 0.133125f, 0.35f, 0.1975f, 0.053333f, kCreateHole, u"", 0, kLabel};
    // This text lies over the place of the first tick box. They don't collide, since it is shown
    // only for a course without holes, when no tick is visible.
    x.records[32] = {T::kStaticText, 0.0125f, 0.083333f, 0.06375f, 0.026667f, kNone, u"", 0, kHeading};
    x.records[33] = {T::kButton, 0.133125f, 0.416666f, 0.1975f, 0.053333f, kAssignToCourse, u"", 0, kLabel};
    x.records[34] = {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0};
    return x;
}
constexpr SelectItems kSelectItems = MakeSelectItems();
const VZ_UI_DialogTemplate kSelectTemplate = {
    0, 0, 0.46375f, 0.548334f, kSelectHole, nullptr, kOkCancel, kSelectItems.records, 35};

struct TeeNameItems {
    T records[11];
};
// Row i uses record 2 * i for its label and 2 * i + 1 for its edit box. Both are left without text
// here; the dialog's constructor fills them.
constexpr TeeNameItems MakeTeeNameItems()
{
    TeeNameItems x{};
    for (int i = 0; i < 5; ++i) {
        const float y = 0.03f + 0.053333f * float(i);
        x.records[2 * i] = {T::kStaticText, 0.03f, y, 0.06f, 0.023333f, 0, u"", 0, kLabel};
        x.records[2 * i + 1] = {T::kEditBox, 0.11f, y, 0.23f, 0.026667f, 0, u"", 0, kLabel};
    }
    x.records[10] = {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0};
    return x;
}
constexpr TeeNameItems kTeeNameItems = MakeTeeNameItems();
const VZ_UI_DialogTemplate kTeeNamesTemplate = {
    0, 0, 0.38125f, 0.376667f, kTeeNames, nullptr, kOkCancel, kTeeNameItems.records, 11};
}  // namespace

// Slots 27, 28 and 29 give 26 - 27 = -1, then -2 and -3. The slot is not checked against its
// range, and 0 is never returned for slots 0 to 29, which lets callers use 0 for "no hole".
int HoleDialogs::NumberOfSlot(int i)
{
    return i < 27 ? i + 1 : 26 - i;
}

std::u16string HoleDialogs::HoleRowText(const VZ_Hole& xHole)
{
    WCHAR acNumber[32];
    // Three cases: a number from 0 up is padded to two digits, a negative one with practice kind 1
    // to 3 shows the range's short name, and any other negative one is printed as it is. Kind 2,
    // for instance, takes text id 1000994 + 2 = 1000996.
    if (xHole.m_iNumber >= 0) Platform::FormatWideBuffer(acNumber, 32, u"%02d", xHole.m_iNumber);
    else if (xHole.m_iPracticeKind >= 1 && xHole.m_iPracticeKind <= 3)
        Platform::WideCopy(acNumber, 32,
                           GetUIString(static_cast<DWORD>(kDrivingShort + 2 * (xHole.m_iPracticeKind - 1))));
    else Platform::FormatWideBuffer(acNumber, 32, u"%d", xHole.m_iNumber);
    WCHAR acRow[512];
    // The sizes are cast to int because %d reads an int from the variable arguments, while size()
    // returns a wider type on 64-bit builds.
    Platform::FormatWideBuffer(acRow, 512, u"%ls --- %ls = %ls --- %ls = %d --- %ls = %d --- %ls = %d", acNumber,
                               GetUIString(kGreen), GetUIString(xHole.m_pxGreen ? kYes : kNo), GetUIString(kPin),
                               static_cast<int>(xHole.m_xPins.size()), GetUIString(kTee),
                               static_cast<int>(xHole.m_xTees.size()), GetUIString(kFlyby),
                               static_cast<int>(xHole.m_xFlyBys.size()));
    return acRow;
}

// Uses the record index as child index, so the table must be the one the dialog was built from.
// Records with a literal text or without an id are passed over, and the walk stops at the end
// record even if uCount is larger.
void ApplyTemplateTexts(VZ_UI_Dialog& xDialog, const VZ_UI_ItemTemplate* pxItems, size_t uCount)
{
    for (size_t i = 0; i < uCount && pxItems[i].type != T::kEnd; ++i)
        if (pxItems[i].textId != 0 && pxItems[i].text[0] == 0) xDialog.SetChildTextById(i, pxItems[i].textId);
}

// Takes the folder off the front when the path starts with it, compared exactly and with case,
// then drops leading separators of either kind. With folder "Data\Flags", the path
// "Data\Flags\Red.png" becomes "Red.png". A path from elsewhere keeps its folders, and a null one
// gives an empty string.
std::u16string PathBelow(const std::u16string& sFolder, const WCHAR* pszPath)
{
    std::u16string s = pszPath ? pszPath : u"";
    if (!sFolder.empty() && s.compare(0, sFolder.size(), sFolder) == 0) s.erase(0, sFolder.size());
    while (!s.empty() && (s[0] == u'\\' || s[0] == u'/')) s.erase(0, 1);
    return s;
}

// RunModal returns once the dialog has ended, so the ok flag is final when it is read. The dialog
// stays the caller's, who can still fetch its results after this returns.
int RunEditorDialog(VZ_UI_DlgOkCancel& xDialog)
{
    VZ_UI_Manager& xManager = GetUIManager();
    xManager.Push(&xDialog);
    xManager.RunModal(&xDialog);
    xManager.Remove(&xDialog);
    return xDialog.ok;
}

// ---- Holes list -----------------------------------------------------------------------------------

VZ_UI_HolesDlg::VZ_UI_HolesDlg(VZ_Course2& xCourse) : VZ_UI_DlgOkCancel(kHolesTemplate), m_xCourse(xCourse)
{
    VSetTitleById(kHolesTitle);
    ApplyTemplateTexts(*this, kHolesItems, 3);
    m_pxList = dynamic_cast<VZ_UI_ListBox*>(GetChild(0));
    if (m_pxList) m_pxList->SetListCallback(&ListCB, this);
    SetChildTextById(1, kDeleteSelected);
    SetChildCallback(1, &DeleteSelectedCB, this, 0);
    ShowChild(1, false);
    FillList();
}

// Rebuilds all rows from the course. A row carries the hole's number, not a pointer, so
// DeleteSelected looks the hole up again. The delete button is hidden because clearing the list
// also drops its selection.
void VZ_UI_HolesDlg::FillList()
{
    if (!m_pxList) return;
    m_pxList->Clear();
    for (const auto& pxHole : m_xCourse.GetHoles())
        m_pxList->AddRow(HoleDialogs::HoleRowText(*pxHole).c_str(), pxHole->m_iNumber);
    ShowChild(1, false);
}

// Ignores what the list reports and asks it for its present selection, so selecting and
// deselecting are handled alike. m_pxList can't be null here, as the callback is registered only
// when the list was found.
void VZ_UI_HolesDlg::ListCB(int, VZ_UI_ListBoxElement*, void* pData)
{
    auto* pxDialog = static_cast<VZ_UI_HolesDlg*>(pData);
    pxDialog->ShowChild(1, pxDialog->m_pxList->GetSelected() != nullptr);
}

// Returns 0 when no row is selected and 1 otherwise, also when the question is answered with No
// and nothing is deleted.
int VZ_UI_HolesDlg::DeleteSelected(bool bAsk)
{
    VZ_UI_ListBoxElement* pxRow = m_pxList ? m_pxList->GetSelected() : nullptr;
    if (!pxRow) return 0;
    if (bAsk) {
        VZ_UI_MessageBox xBox(GetUIString(kConfirm), GetUIString(kAreYouSure), 0x30);
        xBox.VSetOkText(GetUIString(kYes));
        xBox.VSetCancelText(GetUIString(kNo));
        if (!RunEditorDialog(xBox)) return 1;
    }
    // Deleting the current hole clears the course's current hole with it.
    if (VZ_Hole* pxHole = m_xCourse.FindHole(pxRow->value)) m_xCourse.DeleteHole(pxHole);
    // The rows are made anew here, so pxRow must not be used after this call.
    FillList();
    return 1;
}

int VZ_UI_HolesDlg::DeleteSelectedCB(int, void* pData, int)
{
    return static_cast<VZ_UI_HolesDlg*>(pData)->DeleteSelected();
}

// ---- Hole number ----------------------------------------------------------------------------------

VZ_UI_HoleNumberDlg::VZ_UI_HoleNumberDlg(const VZ_Course2& xCourse) : VZ_UI_DlgOkCancel(kNumberTemplate)
{
    VSetTitleById(kSelectHole);
    // Child index and slot are the same in this dialog. Each button hands its hole number to
    // NumberCB as the argument, and buttons of numbers already taken are hidden, so only a free
    // one can be chosen.
    for (int i = 0; i < 30; ++i) {
        const int iNumber = HoleDialogs::NumberOfSlot(i);
        if (i >= 27) SetChildTextById(static_cast<size_t>(i), kDrivingRange + 2 * (i - 27));
        SetChildCallback(static_cast<size_t>(i), &NumberCB, this, iNumber);
        ShowChild(static_cast<size_t>(i), xCourse.FindHole(iNumber) == nullptr);
    }
}

// The number is stored before the dialog closes. After a cancel it is still 0, which CreateHole
// takes as no choice.
void VZ_UI_HoleNumberDlg::Choose(int iNumber)
{
    m_iNumber = iNumber;
    VOnOk();
}

int VZ_UI_HoleNumberDlg::NumberCB(int, void* pData, int iNumber)
{
    static_cast<VZ_UI_HoleNumberDlg*>(pData)->Choose(iNumber);
    return 1;
}

// ---- Select or create ----------------------------------------------------------------------------

VZ_UI_SelectOrCreateHoleDlg::VZ_UI_SelectOrCreateHoleDlg(VZ_Course2& xCourse, int iFlags, int iCurrent)
    : VZ_UI_DlgOkCancel(kSelectTemplate), m_xCourse(xCourse)
{
    VSetTitleById(kSelectHole);
    ApplyTemplateTexts(*this, kSelectItems.records, 35);
    // The group ties together tick boxes that already are the dialog's children from the template,
    // so that choosing one of them releases the others.
    m_pxGroup = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
    for (int i = 0; i < 30; ++i) {
        const int iNumber = HoleDialogs::NumberOfSlot(i);
        auto* pxTick = dynamic_cast<VZ_UI_TickItem*>(GetChild(static_cast<size_t>(1 + i)));
        if (!pxTick) continue;
        if (i >= 27) pxTick->SetTextById(kDrivingRange + 2 * (i - 27));
        // The tick writes its state into this slot of the array, and SelectedNumber reads the
        // choice back from there.
        pxTick->bound = &m_aiSelected[i];
        const bool bExists = xCourse.FindHole(iNumber) != nullptr;
        pxTick->SetVisible(bExists);
        // Only existing holes become options, so SelectNumber does nothing for a number the course
        // lacks.
        if (bExists) m_pxGroup->AddOption(pxTick, iNumber, VZ_UI_RadioButtons::kDialogChild);
    }
    AddChild(m_pxGroup);
    // Has to follow the loop, because SelectNumber searches the options added there.
    SelectNumber(iCurrent);
    const size_t uHoles = xCourse.GetHoles().size();
    ShowChild(32, uHoles == 0);
    SetChildCallback(31, &CreateHoleCB, this, 0);
    // Creating is offered only while fewer than 30 holes exist, the 27 numbers and three ranges.
    // Flags of 3 ask for both this button and the assign button.
    ShowChild(31, (iFlags & 1) != 0 && uHoles < 30);
    SetChildCallback(33, &AssignToCourseCB, this, 0);
    ShowChild(33, (iFlags & 2) != 0);
}

VZ_UI_SelectOrCreateHoleDlg::~VZ_UI_SelectOrCreateHoleDlg() = default;

void VZ_UI_SelectOrCreateHoleDlg::SelectNumber(int iNumber)
{
    for (VZ_UI_RadioButtons::Option& xOption : m_pxGroup->GetOptions())
        if (xOption.value == iNumber) m_pxGroup->Select(&xOption);
}

// Returns the first marked slot in slot order, so a numbered hole comes before a practice range,
// and 0 when nothing is marked.
int VZ_UI_SelectOrCreateHoleDlg::SelectedNumber() const
{
    for (int i = 0; i < 30; ++i)
        if (m_aiSelected[i]) return HoleDialogs::NumberOfSlot(i);
    return 0;
}

// Without a selection it shows the error and returns before the base class's VOnOk, so the dialog
// stays open for another try.
int VZ_UI_SelectOrCreateHoleDlg::VOnOk()
{
    const int iNumber = SelectedNumber();
    if (iNumber == 0) {
        VZ_UI_MessageBox xBox(GetUIString(kErrorTitle), GetUIString(kNoHoleSelected), 0x10);
        RunEditorDialog(xBox);
        return 0;
    }
    m_iResult = iNumber;
    return VZ_UI_DlgOkCancel::VOnOk();
}

// Returns 1 once the hole is made and chosen, and 0 with the course unchanged when no slot is
// free, the number dialog is cancelled or the number is taken.
int VZ_UI_SelectOrCreateHoleDlg::CreateHole(int iNumber)
{
    bool bFree = false;
    for (int i = 0; i < 30; ++i) bFree = bFree || !m_xCourse.FindHole(HoleDialogs::NumberOfSlot(i));
    if (!bFree) return 0;
    if (iNumber == 0) {
        VZ_UI_HoleNumberDlg xNumber(m_xCourse);
        if (!RunEditorDialog(xNumber)) return 0;
        iNumber = xNumber.GetNumber();
    }
    // The number dialog offers free numbers only, but a caller can pass any number directly, so it
    // is checked again before the hole is added.
    if (iNumber == 0 || m_xCourse.FindHole(iNumber)) return 0;
    VZ_Hole* pxHole = m_xCourse.AddHole(iNumber);
    // A practice hole's kind is its number without the sign: -2 gives kind 2, and numbered holes
    // get 0.
    pxHole->m_iPracticeKind = iNumber < 0 ? -iNumber : 0;
    Platform::WideCopy(pxHole->m_acName, 128, GetUIString(kUnnamed));
    // All marks are cleared first because VOnOk takes the first one it finds: with hole 2 still
    // marked, a new hole 12 would lose to it. The new mark is set in the array itself, as the
    // radio group was filled before this hole existed and has no option for it.
    std::fill(std::begin(m_aiSelected), std::end(m_aiSelected), 0);
    for (int i = 0; i < 30; ++i)
        if (HoleDialogs::NumberOfSlot(i) == iNumber) m_aiSelected[i] = 1;
    VOnOk();
    return 1;
}

void VZ_UI_SelectOrCreateHoleDlg::AssignToCourse()
{
    // Calls the base class's VOnOk directly, since the override would insist on a selected hole
    // and replace this result with its number.
    m_iResult = kCourseChoice;
    VZ_UI_DlgOkCancel::VOnOk();
}

int VZ_UI_SelectOrCreateHoleDlg::CreateHoleCB(int, void* pData, int)
{
    return static_cast<VZ_UI_SelectOrCreateHoleDlg*>(pData)->CreateHole();
}

int VZ_UI_SelectOrCreateHoleDlg::AssignToCourseCB(int, void* pData, int)
{
    static_cast<VZ_UI_SelectOrCreateHoleDlg*>(pData)->AssignToCourse();
    return 1;
}

// ---- Tee names ------------------------------------------------------------------------------------

VZ_UI_SetTeeNamesDlg::VZ_UI_SetTeeNamesDlg(VZ_Course2& xCourse)
    : VZ_UI_DlgOkCancel(kTeeNamesTemplate), m_xCourse(xCourse)
{
    VSetTitleById(kTeeNames);
    for (int i = 0; i < 5; ++i) {
        WCHAR acLabel[64];
        Platform::FormatWideBuffer(acLabel, 64, u"%ls %d", GetUIString(kTee), i + 1);
        SetChildText(static_cast<size_t>(2 * i), acLabel);
        // The dialog edits its own copy, so cancelling leaves the course as it was. The last of
        // the 32 characters is forced to zero, which leaves room for 31 and keeps the text
        // terminated even if the stored name fills its array.
        std::copy_n(xCourse.m_xSettings.m_xData.aacTeeSetNames[i], 32, m_aacNames[i]);
        m_aacNames[i][31] = 0;
        if (auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(GetChild(static_cast<size_t>(2 * i + 1))))
            pxBox->SetBuffer(m_aacNames[i], 32);
    }
}

int VZ_UI_SetTeeNamesDlg::VOnOk()
{
    // Writes all five names back, whether or not they were edited.
    for (int i = 0; i < 5; ++i) std::copy_n(m_aacNames[i], 32, m_xCourse.m_xSettings.m_xData.aacTeeSetNames[i]);
    return VZ_UI_DlgOkCancel::VOnOk();
}
}  // namespace VZR
