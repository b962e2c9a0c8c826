// VZ_UI_DropOrRehitDlg: "Penalty", asked when a human golfer's ball lies in water or a hazard:
// Re-Hit (OK) from where it was struck, Drop (Cancel) behind the water, or Mulligan (a button
// of its own, shown only when the golfer may take one). The answer is `result`: 0 Drop,
// 1 Mulligan, 2 Re-Hit.
//
// Built, pushed, run modally, read and destroyed by its caller (the round's view). Main thread.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_DropOrRehitDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kDrop = 0;
    static constexpr int kMulligan = 1;
    static constexpr int kRehit = 2;
    static constexpr int kWaterHazardText = 1000478;
    static constexpr int kHazardText = 1000479;

    // golferName: shown under the picture frame; water: the water hazard's text, else the
    // hazard's; mulliganOffered: the Mulligan button is shown.
    VZ_UI_DropOrRehitDlg(const WCHAR* golferName, bool water, bool mulliganOffered);

    // OK answers Re-Hit, unless the Mulligan button closed the dialog through it.
    int VOnOk() override;
    void VOnCancel() override;
    // The Mulligan button: the answer 1, then closed as OK.
    void ChooseMulligan();

    int result = kRehit;

private:
    bool m_bMulliganChosen = false;
};

}  // namespace VZR
