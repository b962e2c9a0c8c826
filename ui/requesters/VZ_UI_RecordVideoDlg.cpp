/*
 * Lays out the dialog from a static table and binds its widgets to the object's own fields: the
 * edit box to fileName and each tick item to one int of its group. The getters read the choice
 * back from those ints. The bindings go by position in the table, so the table and the index lists
 * in the constructor must change together.
 */
#include "ui/requesters/VZ_UI_RecordVideoDlg.h"

#include "foundation/VZ_Language.h"
#include "ui/core/VZ_UI_DialogTemplate.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"
#include "ui/widgets/VZ_UI_EditBox.h"
#include "ui/widgets/VZ_UI_RadioButtons.h"
#include "ui/widgets/VZ_UI_TickItem.h"

namespace VZR {

namespace {

using T = VZ_UI_ItemTemplate;

// Positions count from 0: the edit box is 1 and the tick items are 3 to 5, 7 to 10 and 12 to 14.
// The tick for 24 stands last in its group here but highest on the screen.
const VZ_UI_ItemTemplate kItems[] = {
    {T::kStaticText, 0.02f, 0.01667f, 0.14125f, 0.02333f, 349, u"", 0, 5},
    {T::kEditBox, 0.02f, 0.05667f, 0.46f, 0.02333f, 0, u"", 0x10, 5},
    {T::kStaticText, 0.02f, 0.12333f, 0.14f, 0.02333f, 350, u"", 0, 5},
    {T::kTickBox, 0.03f, 0.16333f, 0.0575f, 0.02667f, 351, u"", 0, 5},
    {T::kTickBox, 0.03f, 0.20333f, 0.0575f, 0.02667f, 352, u"", 0, 5},
    {T::kTickBox, 0.03f, 0.24333f, 0.0575f, 0.02667f, 353, u"", 0, 5},
    {T::kStaticText, 0.29f, 0.12333f, 0.14f, 0.02333f, 354, u"", 0, 5},
    {T::kTickBox, 0.3f, 0.20333f, 0.0575f, 0.02667f, 0, u"25", 0, 5},
    {T::kTickBox, 0.3f, 0.24333f, 0.0575f, 0.02667f, 0, u"30", 0, 5},
    {T::kTickBox, 0.3f, 0.28333f, 0.0575f, 0.02667f, 0, u"60", 0, 5},
    {T::kTickBox, 0.3f, 0.16333f, 0.0575f, 0.02667f, 0, u"24", 0, 5},
    {T::kStaticText, 0.02f, 0.29667f, 0.14f, 0.02333f, 360, u"", 0, 5},
    {T::kTickBox, 0.03f, 0.33667f, 0.0575f, 0.02667f, 355, u"", 0, 5},
    {T::kTickBox, 0.03f, 0.37667f, 0.0575f, 0.02667f, 356, u"", 0, 5},
    {T::kTickBox, 0.03f, 0.41667f, 0.0575f, 0.02667f, 357, u"", 0, 5},
    {T::kEnd, 0, 0, 0, 0, 0, u"", 0, 5},
};
const VZ_UI_DialogTemplate kTemplate = {0.25f, 0.25f, 0.5f, 0.531667f, 0, u"", 0x3F, kItems, 16};

// With {0, 0, 1, 0} the answer is 2; when nothing is set it is 0, so the getters still return a
// valid index.
int FirstSet(const int* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (values[i] != 0) return i;
    return 0;
}

}  // namespace

VZ_UI_RecordVideoDlg::VZ_UI_RecordVideoDlg(int titleId) : VZ_UI_DlgOkCancel(kTemplate)
{
    VSetTitleById(titleId);
    nameBox = dynamic_cast<VZ_UI_EditBox*>(GetChild(1));
    if (nameBox != nullptr) {
        nameBox->SetBuffer(fileName, kNameCapacity);
        nameBox->style |= VZ_UI_EditBox::kTakeFocus | VZ_UI_EditBox::kKeepFocus | VZ_UI_EditBox::kNoReturnBreak;
        nameBox->TakeInput();
        nameBox->VSetFocus(1);
    }
    // items lists table positions in the order of values: 10, 7, 8, 9 stand for 24, 25, 30, 60,
    // which makes index 1 mean 25.
    struct Group {
        int* values;
        int items[4];
        int count;
    } groups[] = {{resolution, {3, 4, 5}, 3}, {frameRate, {10, 7, 8, 9}, 4}, {dataRate, {12, 13, 14}, 3}};
    for (const Group& g : groups) {
        auto* radio = new VZ_UI_RadioButtons(x, y, w, h, nullptr, 0, this);
        for (int i = 0; i < g.count; ++i)
            if (auto* tick = dynamic_cast<VZ_UI_TickItem*>(GetChild(static_cast<size_t>(g.items[i])))) {
                // The tick is tied to the int itself, so the initial values in the class decide
                // what is chosen at first.
                tick->bound = &g.values[i];
                radio->AddOption(tick, i, VZ_UI_RadioButtons::kDialogChild);
            }
        AddChild(radio);
    }
}

int VZ_UI_RecordVideoDlg::GetResolutionChoice() const
{
    return FirstSet(resolution, 3);
}
int VZ_UI_RecordVideoDlg::GetFrameRateChoice() const
{
    return FirstSet(frameRate, 4);
}
int VZ_UI_RecordVideoDlg::GetDataRateChoice() const
{
    return FirstSet(dataRate, 3);
}

int VZ_UI_RecordVideoDlg::VOnOk()
{
    if (fileName[0] == 0) {
        VZ_UI_MessageBox error(GetUIString(kErrorText), GetUIString(kEnterNameText), 0x10);
        GetUIManager().Push(&error);
        GetUIManager().RunModal(&error);
        // The box lives on the stack and must leave the manager before it goes out of scope.
        GetUIManager().Remove(&error);
        return 0;
    }
    return VZ_UI_DlgOkCancel::VOnOk();
}

}  // namespace VZR
