// VZ_UI_EditFlag: the flag on a hole's pin: its colour (no channel darker than 0x20), an
// optional background texture, whether the hole number is painted on it, and its width and
// height (0.1 m up to half the pin's height), with a live preview. OK writes the flag into the
// hole (the hole keeps the texture's name only); "Change All" does the same and marks the
// dialog so that its caller copies the flag to every hole.
//
// Holds one reference to the number sheet and one to the background texture while it lives.
// Built on its caller's stack, pushed, run modally, read and destroyed. Main thread only.
#pragma once

#include "VZTypes.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_Hole;
class VZ_Texture;

class VZ_UI_EditFlag : public VZ_UI_DlgOkCancel {
public:
    static constexpr float kMinimumSize = 0.1f;
    static constexpr DWORD kDarkest = 0xFF202020u;

    explicit VZ_UI_EditFlag(VZ_Hole* pxHole);
    ~VZ_UI_EditFlag() override;
    void VDraw(int active, int layer) override;
    int VOnOk() override;
    void ChangeAll();
    void SetBackgroundTexture(const WCHAR* pszName);
    void ClearTexture();
    // The digits painted for a hole number: none for practice holes (0 or below).
    static int DigitCount(int iHoleNumber);

    DWORD m_dwColour = 0xFFFFFFFFu;
    WCHAR m_acTexture[260] = {};
    int m_iShowNumber = 0;
    int m_iChangeAll = 0;
    VZ_UI_SliderValue m_xWidth, m_xHeight;

private:
    static int ColourCB(int iCode, void* pData, int iArgument);
    static int ChangeTextureCB(int iCode, void* pData, int iArgument);
    static int ClearTextureCB(int iCode, void* pData, int iArgument);
    static int ChangeAllCB(int iCode, void* pData, int iArgument);
    void DrawNumber(const float afPreview[4], int iLayer) const;

    VZ_Hole* m_pxHole = nullptr;
    VZ_Texture* m_pxNumbers = nullptr;
    VZ_Texture* m_pxBackground = nullptr;
};
}  // namespace VZR
