// VZ_UI_StaticText: a label of up to 1024 characters, aligned in its rectangle by its style,
// optionally wrapped into lines no wider than the item. It takes no input and has no skin
// hook. Owned by its dialog. Main thread only.
#pragma once

#include <vector>

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_StaticText : public VZ_UI_Item {
public:
    static constexpr int kTextCapacity = 1024;
    enum Style : uint32_t {
        kCentreX = 0x1,
        kRight = 0x2,
        kShadow = 0x4,
        kWrap = 0x8,
        kSmallFont = 0x10,
        kCentreY = 0x20,
        kLayoutHighlight = 0x80000000u,
    };

    // Zero rectangle, empty text, colour 0, the UI font.
    VZ_UI_StaticText();
    VZ_UI_StaticText(float x, float y, float w, float h, const WCHAR* text, DWORD colour, uint32_t style);
    VZ_UI_StaticText(float x, float y, float w, float h, int textId, DWORD colour, uint32_t style);

    int VGetType() const override { return kTypeStaticText; }
    void VDraw(int active, int layer) override;
    void VResizeByHandle(int handle, const float delta[2]) override;
    // At most 1024 characters; re-wraps with style 8. Null empties the text, lines stay.
    void VSetText(const WCHAR* text) override;
    void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const override;
    int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) override;
    VZ_UI_Item* VClone() const override;

    void SetFont(int newFont);
    // Takes the global text scale, narrowed so that the text fits the width.
    void FitScale();

    const WCHAR* GetText() const { return m_szText; }
    const std::vector<WCHAR*>& GetLines() const { return m_apLines; }

    DWORD colour = 0;
    int textId = 0;
    int font = 0;
    float scaleX = 1.0f, scaleY = 1.0f;

private:
    WCHAR m_szText[kTextCapacity] = {};
    WCHAR m_szWrap[kTextCapacity] = {};
    int m_iLength = 0;
    std::vector<WCHAR*> m_apLines;  // into m_szWrap
};

}  // namespace VZR
