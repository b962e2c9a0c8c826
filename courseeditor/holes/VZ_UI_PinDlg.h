// VZ_UI_PinDlg: the look of a hole's pins: main and stripe colour, number of stripes, where the
// stripes start (from the foot) and end (from the top) in percent of the pin, and its height,
// with a preview of the pin against sky and grass. OK writes the values into the hole; "Change
// All" does the same and marks the dialog so that its caller copies them to every hole.
//
// Built on its caller's stack, pushed, run modally, read and destroyed. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Hole;

class VZ_UI_PinDlg : public VZ_UI_DlgOkCancel {
public:
    struct Stripe {
        float fTop, fHeight;
    };
    // The stripes painted on a pin of that panel: n (truncated, at most 32) stripes and n - 1
    // equal gaps filling the part between start% from the foot and end% from the top.
    static std::vector<Stripe> StripesFor(float fPanelTop, float fPanelHeight, float fStripes, float fStart,
                                          float fEnd);

    explicit VZ_UI_PinDlg(VZ_Hole* pxHole);
    void VDraw(int active, int layer) override;
    int VOnOk() override;
    void ChangeAll();

    // Number of stripes, stripes start, stripes end, height.
    VZ_UI_SliderValue m_axSliders[4];
    DWORD m_dwMainColour = 0xFF000000u;
    DWORD m_dwStripeColour = 0xFFFFFFFFu;
    int m_iChangeAll = 0;

private:
    static int MainColourCB(int iCode, void* pData, int iArgument);
    static int StripeColourCB(int iCode, void* pData, int iArgument);
    static int ChangeAllCB(int iCode, void* pData, int iArgument);

    VZ_Hole* m_pxHole = nullptr;
};

// A colour chooser on the editor's terms (opaque result); false on Cancel.
bool AskEditorColour(int iTitleId, DWORD& dwColour, DWORD dwLowest, DWORD dwHighest, DWORD dwDefault);
// An opaque untextured rectangle, and one framed in black f pixels wide one layer behind.
void DrawEditorRect(float x, float y, float w, float h, DWORD dwColour, int iLayer);
void DrawFramedRect(const float afRect[4], DWORD dwColour, int iLayer);
float EditorFrameWidth();
}  // namespace VZR
