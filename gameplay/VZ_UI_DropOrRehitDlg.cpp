/*
 * Builds the penalty dialog from a fixed item table and turns its three ways of closing into one
 * stored answer. The constructor fills in the texts by child index and hides the picture frame
 * and, unless it is offered, the Mulligan button. Each way of closing sets the answer before the
 * base class's handler runs. Mulligan closes through the OK path, so a flag tells it apart from
 * Re-Hit.
 */
#include "gameplay/VZ_UI_DropOrRehitDlg.h"

#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_StaticText.h"

namespace VZR {
namespace {
using T = VZ_UI_ItemTemplate;

constexpr int kTitleText = 1000476;  // "Penalty"
constexpr int kRehitText = 1000924;  // "Re-Hit"
constexpr int kDropText = 1001268;   // "Drop"
constexpr int kMulliganText = 1000555;

// The order is fixed: the constructor reaches these items by index, 0 to 3.
const VZ_UI_ItemTemplate kItems[] = {
    {T::kButton, 0.155f, 0.2433f, 0.1238f, 0.025f, 0, u"Mulligan", 0, 5},
    {T::kButton, 0.02f, 0.0167f, 0.09f, 0.1617f, 0, u"Player Image", 0, 5},
    {T::kStaticText, 0.02f, 0.19f, 0.09f, 0.0233f, 0, u"Player Name", 1, 5},
    {T::kStaticText, 0.14f, 0.0833f, 0.26f, 0.0533f, 0, u"PENALTY MESSAGE", 0, 5},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 5},
};
const VZ_UI_DialogTemplate kTemplate = {0.25f, 0.25f, 0.43375f, 0.281666f, 0, u"Drop or Rehit", 0x3F, kItems, 5};

// data is the dialog itself, registered with the callback in the constructor.
int MulliganPressed(int, void* data, int)
{
    if (data != nullptr) static_cast<VZ_UI_DropOrRehitDlg*>(data)->ChooseMulligan();
    return 1;
}
}  // namespace

VZ_UI_DropOrRehitDlg::VZ_UI_DropOrRehitDlg(const WCHAR* golferName, bool water, bool mulliganOffered)
    : VZ_UI_DlgOkCancel(kTemplate)
{
    VSetTitleById(kTitleText);
    ShowChild(1, false);  // its rectangle frames the player's picture
    if (okButton) okButton->SetTextById(kRehitText);
    if (cancelButton) cancelButton->SetTextById(kDropText);
    if (VZ_UI_Item* pxMulligan = GetChild(0)) {
        pxMulligan->SetTextById(kMulliganText);
        pxMulligan->VSetCallback(&MulliganPressed, this, 0);
        pxMulligan->SetVisible(mulliganOffered);
    }
    SetChildText(2, golferName);
    SetChildTextById(3, water ? kWaterHazardText : kHazardText);
    if (auto* pxText = dynamic_cast<VZ_UI_StaticText*>(GetChild(3))) pxText->SetFont(2);
}

int VZ_UI_DropOrRehitDlg::VOnOk()
{
    // The Mulligan button closes through OK; its answer must survive that.
    result = m_bMulliganChosen ? kMulligan : kRehit;
    return VZ_UI_DlgOkCancel::VOnOk();
}

void VZ_UI_DropOrRehitDlg::VOnCancel()
{
    result = kDrop;
    VZ_UI_DlgOkCancel::VOnCancel();
}

void VZ_UI_DropOrRehitDlg::ChooseMulligan()
{
    // Must be set before VOnOk, which works the answer out afresh and would otherwise store
    // kRehit.
    m_bMulliganChosen = true;
    result = kMulligan;
    VOnOk();
}

}  // namespace VZR
