// VZ_UI_RadioButtonDialog: a modal OK / Cancel dialog that picks one of a column of options,
// each with an integer key; the dialog fits itself to its options. result stays -1 when OK is
// pressed with nothing chosen. Built, pushed, run modally, read (result) and destroyed by the
// caller. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_RadioButtons;
class VZ_UI_TickItem;

class VZ_UI_RadioButtonDialog : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kTextCapacity = MAX_PATH;
    struct Choice {
        WCHAR text[kTextCapacity] = {};
        int key = 0;
        int selected = 0;
        VZ_UI_TickItem* tickItem = nullptr;  // owned by the group
    };

    explicit VZ_UI_RadioButtonDialog(int titleId);
    explicit VZ_UI_RadioButtonDialog(const WCHAR* title);
    ~VZ_UI_RadioButtonDialog() override;

    int VOnOk() override;
    void AddChoice(const WCHAR* text, int key);
    void Select(int key);
    const std::vector<std::unique_ptr<Choice>>& GetChoices() const { return choices; }

    int result = -1;

private:
    VZ_UI_RadioButtons* group = nullptr;
    std::vector<std::unique_ptr<Choice>> choices;
};

}  // namespace VZR
