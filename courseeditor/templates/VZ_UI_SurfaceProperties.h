// VZ_UI_SurfaceProperties: the ball physics of one variant (normal, soft, dry) of a surface
// template as eleven percentage sliders in two columns, with a help box that explains the row
// under the mouse and, for a green, the Stimpmeter reading that Roll and Grip give. Minimum and
// Maximum Shot Power never cross: the one dragged pushes the other. Soft and dry variants offer
// "Use Normal Values". The caller reads GetSurfaceProperties after OK.
//
// Built by the template editor, pushed, run modally, read and destroyed. Main thread only.
#pragma once

#include "VZTypes.h"
#include "course/SurfaceProperties.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_UI_SliderBar;

class VZ_UI_SurfaceProperties : public VZ_UI_DlgOkCancel {
public:
    enum Row : int {
        kGrip,
        kStimpmeter,
        kBounceHeight,
        kMinPower,
        kMaxPower,
        kSpinPurchase,
        kRoll,
        kBounceAngle,
        kCompression,
        kSoftness,
        kSpinSoftness,
        kRowCount,
        kNoRow = kRowCount
    };
    static constexpr int kHelpCapacity = 1024;

    // iKind 0 normal, 1 soft, 2 dry; bStimpmeter adds the read-only Stimpmeter row.
    VZ_UI_SurfaceProperties(int iKind, const SurfaceProperties& xEdited, const SurfaceProperties& xNormal,
                            bool bStimpmeter);
    int VUpdate() override;
    int VOnOk() override { return VZ_UI_DlgOkCancel::VOnOk(); }

    void SetSliderValues(const SurfaceProperties& x);
    SurfaceProperties GetSurfaceProperties() const;
    // The coupling and the Stimpmeter of one frame: what VUpdate does after the dialog's own
    // update, with the slider that moved (kNoRow: none).
    void ApplyFrame(int iMovedRow);
    void UseNormalValues() { SetSliderValues(m_xNormal); }
    int RowUnderMouse() const;
    void ShowHelp(int iRow);
    const WCHAR* GetHelp() const { return m_acHelp; }
    VZ_UI_SliderValue& Value(int iRow) { return m_axValues[iRow]; }
    VZ_UI_SliderBar* Slider(int iRow) const { return m_apxSliders[iRow]; }

private:
    static int UseNormalValuesCB(int iCode, void* pData, int iArgument);
    int MovedRow() const;

    VZ_UI_SliderValue m_axValues[kRowCount];
    VZ_UI_SliderBar* m_apxSliders[kRowCount] = {};
    VZ_UI_Item* m_apxLabels[kRowCount] = {};
    int m_iHelpRow = kNoRow;
    WCHAR m_acHelp[kHelpCapacity] = {};
    SurfaceProperties m_xEdited;
    int m_iKind = 0;
    SurfaceProperties m_xNormal;
};
}  // namespace VZR
