// VZ_UI_Button: a push button with a caption of up to 256 characters. A press must start on
// the button; the release fires the callback wherever the mouse is then. With the repeat
// state bit it fires in every frame after the press up to and including the release frame.
// Owned by its dialog. Main thread only.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_Button : public VZ_UI_Item {
public:
    static constexpr int kTextCapacity = 256;
    enum Style : uint32_t { kLeftAligned = 0x1, kRightAligned = 0x2, kSmallFont = 0x20, kReactsInvisible = 0x40 };

    VZ_UI_Button(float x, float y, float w, float h, const WCHAR* text, VZ_UI_Callback callback, uint32_t style,
                 void* data, int argument);
    VZ_UI_Button(float x, float y, float w, float h, int textId, VZ_UI_Callback callback, uint32_t style, void* data,
                 int argument);

    int VGetType() const override { return kTypeButton; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VSetText(const WCHAR* text) override;
    void VSetCallback(VZ_UI_Callback callback, void* data, int argument) override;
    void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const override;
    int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) override;
    VZ_UI_Item* VClone() const override;

    // The callback with code 0, when one is set.
    void Fire();
    const WCHAR* GetText() const { return m_szText; }
    // Active, enabled, not left-aligned and under the mouse.
    bool IsHot(int active) const;

    int font = 0;
    int pressed = 0;
    VZ_UI_ItemCallback callback;

private:
    WCHAR m_szText[kTextCapacity] = {};
};

}  // namespace VZR
