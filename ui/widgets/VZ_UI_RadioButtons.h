// VZ_UI_RadioButtons: makes a set of tick items mutually exclusive: a click on one sets its
// int to 1, every other option's to 0, and reports the chosen option. An option's tick item is
// either owned by the group (drawn, moved and deleted with it) or a child of the surrounding
// dialog, marked grouped so that it does not toggle by itself. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

class VZ_UI_TickItem;

class VZ_UI_RadioButtons : public VZ_UI_Item {
public:
    enum Kind : uint8_t { kOwned = 0, kDialogChild = 1 };
    struct Option {
        VZ_UI_TickItem* item;
        int value;
        uint8_t kind;
    };
    using Callback = int (*)(Option* option, void* data);

    VZ_UI_RadioButtons(float x, float y, float w, float h, Callback callback, uint32_t style, void* data);
    ~VZ_UI_RadioButtons() override;

    int VGetType() const override { return kTypeRadioButtons; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VMove(float dx, float dy) override;

    void AddOption(VZ_UI_TickItem* item, int value, uint8_t kind);
    // The callback's result, 0 without one.
    int Select(Option* option);
    Option* GetCurrent() const { return current; }
    std::vector<Option>& GetOptions() { return options; }

    Option* current = nullptr;
    void* userData = nullptr;
    Callback callback = nullptr;

private:
    std::vector<Option> options;
};

}  // namespace VZR
