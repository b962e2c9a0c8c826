// VZ_UI_TextRequester: a modal OK / Cancel dialog that asks for one line of text (shown as
// stars for a password). An optional check refuses OK (the dialog stays open); the optional
// result callback gets the text on OK and null on Cancel. With changeAll a "Change All" button
// closes like OK and marks the answer. The caller builds it, pushes it, runs the modal loop,
// reads ok, GetText and changeAll, and destroys it. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_EditBox;

class VZ_UI_TextRequester : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kTextCapacity = 1024;
    static constexpr int kChangeAllTextId = 125;
    enum Style : uint32_t { kPassword = 0x1 };
    using Check = int (*)(const WCHAR* text);
    using Result = void (*)(const WCHAR* text);

    VZ_UI_TextRequester(const WCHAR* title, Check check, Result result, uint32_t style, int capacity, int changeAll);
    VZ_UI_TextRequester(int titleId, Check check, Result result, uint32_t style, int capacity, int changeAll);

    int VOnOk() override;
    void VOnCancel() override;

    // A ready-made check: true for a non-empty text.
    static int IsNotEmpty(const WCHAR* text) { return text != nullptr && text[0] != 0 ? 1 : 0; }
    // Replaces the text (cut to the capacity).
    void SetText(const WCHAR* value);
    const WCHAR* GetText() const { return text; }
    VZ_UI_EditBox* GetEditBox() const { return editBox; }

    int changeAll = 0;

private:
    static int OnReturn(int code, void* data, int argument);
    static int OnChangeAll(int code, void* data, int argument);

    WCHAR text[kTextCapacity] = {};
    int capacity = kTextCapacity;
    VZ_UI_EditBox* editBox = nullptr;
    Check check = nullptr;
    Result result = nullptr;
};

}  // namespace VZR
