// VZ_UI_TickItem: a tick box with a caption of up to 64 characters, bound to an int of the
// caller that a completed click flips. A radio group may drive it (grouped), and then its own
// update does nothing. While the tick-item height metric is set every tick item is that
// fraction of the screen high. Owned by its dialog. Main thread only.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_TickItem : public VZ_UI_Item {
public:
    static constexpr int kTextCapacity = 64;
    enum Style : uint32_t { kDisplayOnly = 0x1, kLayoutHighlight = 0x80000000u };

    VZ_UI_TickItem(float x, float y, float w, float h, const WCHAR* text, int* bound, uint32_t style);
    VZ_UI_TickItem(float x, float y, float w, float h, int textId, int* bound, uint32_t style);

    int VGetType() const override { return kTypeTickItem; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VSetText(const WCHAR* text) override;
    void VSetCallback(VZ_UI_Callback callback, void* data, int argument) override;
    void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const override;
    int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) override;
    VZ_UI_Item* VClone() const override;
    // A completed click on the item flips the bound int and calls back; 1 when it did.
    virtual int VClick();

    bool IsTicked() const { return bound != nullptr && *bound != 0; }
    const WCHAR* GetText() const { return m_szText; }

    int* bound = nullptr;
    int grouped = 0;
    int font = 0;
    VZ_UI_ItemCallback callback;

private:
    WCHAR m_szText[kTextCapacity] = {};
};

// Fraction of the screen height every tick item takes while non-zero.
float& TickItemHeight();

}  // namespace VZR
