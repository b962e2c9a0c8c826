// VZ_UI_EditBox: the single- or multi-line text field. It edits a NUL-terminated wide buffer
// of its creator in place: typed characters arrive through the program's text-input hook
// (so any keyboard layout and dead key works), editing keys (Backspace, Return and, in a
// numeric box, the digit keys) through the key hook. The box that holds both hooks gets the
// input; a focused box takes them when a click focuses it and again in every frame's key
// handling and every frame it is drawn, so what is typed after the click reaches it whether a
// frame was drawn in between or not. Return reports through the
// callback (code 0). The caret blinks once a second.
//
// The buffer is borrowed and must outlive the box; the text never grows past capacity - 1
// characters. A box that holds the hooks clears them when destroyed. Main thread only.
#pragma once

#include <string>

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_EditBox : public VZ_UI_Item {
public:
    enum Style : uint32_t {
        kTakeFocus = 0x1,
        kNumeric = 0x2,
        kReadOnly = 0x4,
        kMultiLine = 0x8,
        kPathName = 0x10,
        kCentred = 0x20,
        kKeepFocus = 0x40,
        kPassword = 0x80,
        kPathLast = 0x100,
        kNoExtension = 0x200,
        kSmallFont = 0x1000,
        kNoReturnBreak = 0x2000,
        kUpperCase = 0x4000,
        kCentredVertically = 0x8000,
    };
    static constexpr float kBlink = 0.5f;
    static constexpr size_t kMaxDisplay = 8192;

    VZ_UI_EditBox(float x, float y, float w, float h, WCHAR* buffer, int capacity, DWORD colour, uint32_t style,
                  VZ_UI_Callback callback, void* data, int argument);
    // No buffer, no callback (clones and templates).
    VZ_UI_EditBox();
    ~VZ_UI_EditBox() override;

    int VGetType() const override { return kTypeEditBox; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    int VHandleKeys() override;
    void VSetFocus(int on) override;
    void VResizeByHandle(int handle, const float delta[2]) override;
    void VSetCallback(VZ_UI_Callback callback, void* data, int argument) override;
    void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const override;
    int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) override;
    VZ_UI_Item* VClone() const override;

    // Points the box at another buffer.
    void SetBuffer(WCHAR* text, int size)
    {
        buffer = text;
        capacity = text != nullptr ? size : 0;
    }
    // Makes this box the receiver of typed text and editing keys.
    void TakeInput();
    bool HoldsInput() const { return receiving != 0; }
    // The receivers' work, callable directly: a key event, a typed character.
    void OnKey(unsigned key, bool down);
    void OnCharacter(WCHAR c);
    // What is drawn: the path's name, stars for a password, the caret.
    std::u16string DisplayText() const;
    bool HasFocus() const { return (state & kFocus) != 0; }

    WCHAR* buffer = nullptr;
    int capacity = 0;
    DWORD textColour = 0xFFFFFFFFu;
    float caretTimer = kBlink;
    int caretOn = 1;
    VZ_UI_ItemCallback callback;
    int font = 0;
    int receiving = 0;
    int changed = 0;
    int returnPressed = 0;
    float rightMargin = 0.0f;

private:
    size_t Length() const;
    bool Full() const { return buffer == nullptr || static_cast<int>(Length()) >= capacity - 1; }
    void Append(WCHAR c);
    void WrapLastLine();
    void UpdateCaret();
    void HoldInput();
};

}  // namespace VZR
