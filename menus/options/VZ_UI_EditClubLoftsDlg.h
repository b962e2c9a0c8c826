// VZ_UI_EditClubLoftsDlg: the dialog in play on which the golfer whose turn it is moves the
// loft of each club in the bag by half a degree at a time, at most one degree either way (the
// putter's loft is fixed). The changes act at once on the golfer's profile; OK, the only way
// out, writes the player file when the profile is one that is saved.
//
// Built by the HUD's "Edit Club Loft" command, run modally and destroyed. Main thread only.
#pragma once

#include <functional>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_Golfer;

class VZ_UI_EditClubLoftsDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kTitleText = 1000897;  // "Edit Club Loft"
    static constexpr int kPutter = 16;
    static constexpr float kStep = 0.5f, kLimit = 1.0f;

    // save: writes the golfer's player file (false when it could not); called on OK only for
    // a profile that is saved.
    VZ_UI_EditClubLoftsDlg(VZ_Golfer& golfer, std::function<bool(VZ_Golfer&)> save);

    void VDraw(int active, int layer) override;
    int VOnOk() override;

    static int OnLoftUp(int code, void* dialog, int club);
    static int OnLoftDown(int code, void* dialog, int club);
    // The loft shown for a club: the table's loft plus the golfer's adjustment.
    float ShownLoft(int club) const;
    // Black when the club is adjusted, grey when not.
    DWORD LoftColour(int club) const;

private:
    float Pitch() const;
    void Adjust(int club, float step);

    VZ_Golfer& m_xGolfer;
    std::function<bool(VZ_Golfer&)> m_xSave;
};

}  // namespace VZR
