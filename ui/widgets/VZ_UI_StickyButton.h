// VZ_UI_StickyButton: a push button that stays in when clicked and comes out on the next
// click, bound to an int of the caller (0 out, 1 in). A click calls back with code 0; with
// rightClick set a right click calls back with code 1 and changes nothing. Without a bound int
// the click is taken and nothing else happens. Owned by its dialog. Main thread only.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_StickyButton : public VZ_UI_Item {
public:
    static constexpr int kTextCapacity = 256;
    enum Style : uint32_t { kNoHover = 0x1 };

    VZ_UI_StickyButton(float x, float y, float w, float h, const WCHAR* text, uint32_t style, int* bound);
    VZ_UI_StickyButton(float x, float y, float w, float h, int textId, uint32_t style, int* bound);

    int VGetType() const override { return kTypeStickyButton; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VSetText(const WCHAR* text) override;
    void VSetCallback(VZ_UI_Callback callback, void* data, int argument) override;
    const WCHAR* GetText() const { return m_szText; }
    bool IsPressed() const { return bound != nullptr && *bound != 0; }

    int font = 0;
    int* bound = nullptr;
    VZ_UI_ItemCallback callback;
    int rightClick = 0;

private:
    WCHAR m_szText[kTextCapacity] = {};
};

}  // namespace VZR
