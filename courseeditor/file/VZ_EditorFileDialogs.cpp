/*
 * Runs the editor's publish, course details and progress dialogs. The first two are laid out from
 * static item tables whose row positions double as child indexes, so a table and its constructor
 * must change together. In the publish dialog each tick is bound to a slot of a member array, and
 * the getters read the answer from there. The details dialog edits its own copies of the texts and
 * writes them to the course on OK. The progress dialog is driven by the running job instead:
 * between Show and Close, some of the reported steps draw a frame.
 */
#include "courseeditor/file/VZ_EditorFileDialogs.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "courseeditor/holes/VZ_UI_HoleDialogs.h"
#include "courseeditor/holes/VZ_UI_PinDlg.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_TextRecord.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;
enum Text : int {
    kPublishTitle = 276,
    kMaxTextureSize = 1000011,
    kCourseType = 1001136,
    kAllClubs = 1001137,
    kPutterOnly = 1001138,
    kCourseDetails = 1000377,
    kCourseName = 1001023,
    kAuthor = 1000162,
    kDescription = 1000163,
};
constexpr int kLabel = 5;
constexpr int kSizes[3] = {256, 512, 1024};
constexpr DWORD kCentredText = VZ_TextRecord::kCentred | VZ_TextRecord::kVCentred;

// The constructor addresses these rows by position: 1 to 3 are the sizes, 5 to 7 the course types.
// A new row shifts those indexes and also the count of 9 passed with the table, which includes the
// closing kEnd row.
const T kPublishItems[] = {
    {T::kStaticText, 0.02f, 0.016667f, 0.09f, 0.023333f, kMaxTextureSize, u"", 0, kLabel},
    {T::kTickBox, 0.05f, 0.056667f, 0.05f, 0.04f, 0, u"256", 0, kLabel},
    {T::kTickBox, 0.12f, 0.056667f, 0.05f, 0.04f, 0, u"512", 0, kLabel},
    {T::kTickBox, 0.19f, 0.056667f, 0.05f, 0.04f, 0, u"1024", 0, kLabel},
    {T::kStaticText, 0.01875f, 0.116667f, 0.09f, 0.023333f, kCourseType, u"", 0, kLabel},
    {T::kTickBox, 0.04875f, 0.156667f, 0.07f, 0.04f, kAllClubs, u"", 0, kLabel},
    {T::kTickBox, 0.04875f, 0.196667f, 0.07f, 0.04f, 0, u"", 0, kLabel},
    {T::kTickBox, 0.04875f, 0.236667f, 0.07f, 0.04f, kPutterOnly, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
const VZ_UI_DialogTemplate kPublishTemplate = {0,       0,    0.31375f,      0.353333f, kPublishTitle,
                                               nullptr, 0x3F, kPublishItems, 9};

const T kDetailsItems[] = {
    {T::kStaticText, 0.02f, 0.016667f, 0.15625f, 0.023333f, kCourseName, u"", 0, kLabel},
    {T::kEditBox, 0.03f, 0.056667f, 0.44f, 0.023333f, 0, u"", 0, kLabel},
    {T::kStaticText, 0.02f, 0.11f, 0.15625f, 0.023333f, kAuthor, u"", 0, kLabel},
    {T::kEditBox, 0.03f, 0.15f, 0.44f, 0.023333f, 0, u"", 0, kLabel},
    {T::kStaticText, 0.02f, 0.203333f, 0.15625f, 0.023333f, kDescription, u"", 0, kLabel},
    {T::kEditBox, 0.03f, 0.243333f, 0.44f, 0.173333f, 0, u"", 0, kLabel},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 0},
};
const VZ_UI_DialogTemplate kDetailsTemplate = {0, 0, 0.5f, 0.5f, kCourseDetails, nullptr, 0x1F, kDetailsItems, 7};

// Gives the index of the first non-zero entry, or -1 when nothing is ticked. It reads exactly
// three entries, the length of both arrays in the publish dialog.
int FirstTicked(const int* piValues)
{
    for (int i = 0; i < 3; ++i)
        if (piValues[i]) return i;
    return -1;
}

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The limits are tested first because a
// value past them would not fit the cast.
BYTE Channel(float v)
{
    return v >= 1.0f ? 255 : v <= 0.0f ? 0 : static_cast<BYTE>(v * 255.0f + 0.5f);
}

// Binds each tick to the slot of piValues named by its key, not by its position: with keys {0, 2}
// the second item uses piValues[2] and piValues[1] stays 0. The slot index is therefore also the
// option's value. The ticks keep pointers into piValues, so it has to live as long as they do.
VZ_UI_RadioButtons* MakeGroup(VZ_UI_Dialog& xDialog, const size_t* puItems, int* piValues, const int* piKeys,
                              int iCount)
{
    auto* pxGroup = new VZ_UI_RadioButtons(xDialog.x, xDialog.y, xDialog.w, xDialog.h, nullptr, 0, &xDialog);
    for (int i = 0; i < iCount; ++i)
        if (auto* pxTick = dynamic_cast<VZ_UI_TickItem*>(xDialog.GetChild(puItems[i]))) {
            pxTick->bound = &piValues[piKeys[i]];
            pxGroup->AddOption(pxTick, piKeys[i], VZ_UI_RadioButtons::kDialogChild);
        }
    xDialog.AddChild(pxGroup);
    return pxGroup;
}

// Goes through the group's Select rather than writing the bound array. A value that matches no
// option leaves the present choice alone.
void SelectValue(VZ_UI_RadioButtons* pxGroup, int iValue)
{
    for (VZ_UI_RadioButtons::Option& xOption : pxGroup->GetOptions())
        if (xOption.value == iValue) pxGroup->Select(&xOption);
}
}  // namespace

// ---- Publish ---------------------------------------------------------------------------------------

VZ_UI_PublishDlg::VZ_UI_PublishDlg() : VZ_UI_DlgOkCancel(kPublishTemplate)
{
    VSetTitleById(kPublishTitle);
    ApplyTemplateTexts(*this, kPublishItems, 9);
    const size_t auSizes[3] = {1, 2, 3};
    const int aiSizeKeys[3] = {0, 1, 2};
    m_pxSizes = MakeGroup(*this, auSizes, m_aiSizes, aiSizeKeys, 3);
    // The pitch-and-putt type is never offered: Putter Only takes its place.
    ShowChild(6, false);
    // VMove takes an offset. In template units it is 0.196667 - 0.236667 = -0.04, one row up into
    // the place of the hidden item.
    if (VZ_UI_Item* pxPutter = GetChild(7)) pxPutter->VMove(0.0f, GetChild(6)->y - pxPutter->y);
    const size_t auTypes[2] = {5, 7};
    const int aiTypeKeys[2] = {0, 2};
    m_pxTypes = MakeGroup(*this, auTypes, m_aiTypes, aiTypeKeys, 2);
    // The defaults are selected through the groups, so both groups must exist by now. Index 1 is
    // 512.
    ChooseTextureSize(1);
    ChooseCourseType(0);
}

void VZ_UI_PublishDlg::ChooseTextureSize(int iIndex)
{
    SelectValue(m_pxSizes, iIndex);
}

void VZ_UI_PublishDlg::ChooseCourseType(int iType)
{
    SelectValue(m_pxTypes, iType);
}

int VZ_UI_PublishDlg::GetTextureSize() const
{
    const int i = FirstTicked(m_aiSizes);
    // The test keeps -1 from being used as an index into kSizes.
    return i < 0 ? 256 : kSizes[i];
}

int VZ_UI_PublishDlg::GetCourseType() const
{
    // The keys are the type numbers, so the slot index is the answer: Putter Only sits in slot 2.
    // With nothing ticked, max raises -1 to 0.
    return std::max(FirstTicked(m_aiTypes), 0);
}

// ---- Progress ---------------------------------------------------------------------------------------

VZ_UI_EditorCourseProgressDlg::Fill VZ_UI_EditorCourseProgressDlg::FillFor(float bx, float by, float bw, float bh,
                                                                           float f, float p)
{
    // The progress sets both the width and the brightness: with bw = 100, f = 2 and p = 0.5 the
    // fill is (100 - 4) * 0.5 = 48 wide and its right colour is 0xFF808080.
    const BYTE c = Channel(p);
    return {bx - 4.0f + f, by - 4.0f + f, (bw - 2.0f * f) * p, bh + 10.0f - 2.0f * f,
            0xFF000000u | (DWORD(c) << 16) | (DWORD(c) << 8) | DWORD(c)};
}

VZ_UI_EditorCourseProgressDlg::VZ_UI_EditorCourseProgressDlg(int iTitleId, float fBarTop, bool bPercent)
    : VZ_UI_BaseLoadingDlg(0.0f, 0.0f, 0.4f * UI::ScreenWidth(), 0.25f * UI::ScreenHeight(), u"", 3),
      m_iTitleId(iTitleId), m_fBarTop(fBarTop), m_bPercent(bPercent)
{
    VSetSize(w, h);
}

// m_bShown must be set before VDrawProgress, which returns at once while it is false. A call while
// already shown does nothing, so the dialog is not pushed twice.
void VZ_UI_EditorCourseProgressDlg::Show()
{
    if (m_bShown) return;
    GetUIManager().Push(this);
    m_bShown = true;
    VDrawProgress(0, 0);
}

void VZ_UI_EditorCourseProgressDlg::Close()
{
    if (!m_bShown) return;
    GetUIManager().Remove(this);
    m_bShown = false;
}

void VZ_UI_EditorCourseProgressDlg::VDrawProgress(int, int)
{
    if (!m_bShown) return;
    // A load reports hundreds of steps: a frame drawn and presented for each made the bar, not
    // the load, most of the wait. After the first, a step shows a frame only when the bar's
    // percentage moved and a tenth of a second has passed since the last one.
    const int iPercent = PercentOf(std::clamp(progress, 0.0f, 1.0f));
    // A skipped step leaves m_iLastPercent alone. If the bar goes from 42 to 43 too early, a later
    // step still at 43 differs from 42 and draws once the time has passed. A minimum of 0 turns
    // the time limit off.
    if (m_iFrames > 0 &&
        (iPercent == m_iLastPercent ||
         (m_fMinRedrawSeconds > 0.0f && VZ_GameClock::SecondsSince(m_iLastFrame) < m_fMinRedrawSeconds)))
        return;
    m_iLastPercent = iPercent;
    // Stamped before the frame runs, so the time spent drawing counts towards the wait.
    m_iLastFrame = VZ_GameClock::GetCounter();
    ++m_iFrames;
    GetUIManager().ProgressFrame(this);
}

void VZ_UI_EditorCourseProgressDlg::VDraw(int active, int layer)
{
    VZ_UI_BaseLoadingDlg::VDraw(active, layer);
    if (!IsVisible()) return;
    const float f = EditorFrameWidth();
    VZ_Rendering::DrawText(nullptr, x + w * 0.5f, y + 0.3f * h, 0xFF000000u, kCentredText,
                           GetUIString(static_cast<DWORD>(m_iTitleId)), layer + 1, 0, 2, 1.0f, 1.0f);
    // The bar takes 90% of the width, centred: a dialog 400 wide has a bar of 360 starting 20 in.
    const float bw = 0.9f * w, bh = 0.025f * h, bx = x + (w - bw) * 0.5f, by = y + m_fBarTop * h;
    DrawBorderedRect(0xFF000000u, layer + 4, bx - 4.0f, by - 4.0f, bw + 8.0f, bh + 10.0f, 0xFFA0A0A0u);
    const Fill xFill = FillFor(bx, by, bw, bh, f, progress);
    if (xFill.w > 0.0f) {
        VZ_Quad2D xQuad;
        xQuad.Initialise();
        xQuad.SetRect(xFill.x, xFill.y, xFill.w, xFill.h);
        xQuad.SetCornerColours(0xFF000000u, xFill.dwRight, xFill.dwRight, 0xFF000000u);
        xQuad.iLayer = layer;
        VZ_Rendering::AddOpaqueQuad(xQuad, 0);
    }
    if (m_bPercent) {
        WCHAR acPercent[16];
        Platform::FormatWideBuffer(acPercent, 16, u"%d %%", PercentOf(progress));
        VZ_Rendering::DrawText(nullptr, x + w * 0.5f, y + h * 0.5f, 0xFF000000u, kCentredText, acPercent, layer, 0, 0,
                               1.0f, 1.0f);
    }
}

// ---- Details ----------------------------------------------------------------------------------------

VZ_UI_EditDetailsDlg::VZ_UI_EditDetailsDlg(VZ_Course2& xCourse)
    : VZ_UI_DlgOkCancel(kDetailsTemplate), m_xCourse(xCourse)
{
    VSetTitleById(kCourseDetails);
    ApplyTemplateTexts(*this, kDetailsItems, 7);
    const CourseSettingsPayload& d = xCourse.m_xSettings.m_xData;
    // One character less than the buffer holds: the last element keeps its initial zero, so the
    // text ends even if the course's array is full.
    std::copy_n(d.acName, 127, m_acName);
    std::copy_n(d.acAuthor, 127, m_acAuthor);
    std::copy_n(d.acDescription, 255, m_acDescription);
    const struct {
        size_t uItem;
        WCHAR* pszBuffer;
        int iCapacity;
    } axBoxes[] = {{1, m_acName, 128}, {3, m_acAuthor, 128}, {5, m_acDescription, 256}};
    // The boxes edit the member buffers directly. The capacity counts the terminator, so 128
    // allows 127 characters.
    for (const auto& b : axBoxes)
        if (auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(GetChild(b.uItem))) pxBox->SetBuffer(b.pszBuffer, b.iCapacity);
    if (auto* pxBox = dynamic_cast<VZ_UI_EditBox*>(GetChild(5))) pxBox->style |= VZ_UI_EditBox::kMultiLine;
}

int VZ_UI_EditDetailsDlg::VOnOk()
{
    // The course changes only here; leaving the dialog without OK keeps its old texts. The whole
    // buffers are copied, terminators included.
    CourseSettingsPayload& d = m_xCourse.m_xSettings.m_xData;
    std::copy_n(m_acName, 128, d.acName);
    std::copy_n(m_acAuthor, 128, d.acAuthor);
    std::copy_n(m_acDescription, 256, d.acDescription);
    return VZ_UI_DlgOkCancel::VOnOk();
}
}  // namespace VZR
