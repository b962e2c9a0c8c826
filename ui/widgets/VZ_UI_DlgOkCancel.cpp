/*
 * Adds a row with an OK button, a Cancel button or both to the bottom of a dialog, chosen and
 * captioned by the style bits. The buttons are ordinary children that carry the dialog as callback
 * data, so a click reaches the virtual VOnOk or VOnCancel, which takes the dialog off the UI
 * manager and records the answer. okButton and cancelButton point into the child list, so every
 * path that deletes a button must also clear its pointer. The metrics must be set before the
 * buttons are made.
 */
#include "ui/widgets/VZ_UI_DlgOkCancel.h"

#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/widgets/VZ_UI_Button.h"

namespace VZR {

namespace {

constexpr int kTextOk = 118, kTextRetry = 119, kTextCancel = 120, kTextYes = 121, kTextNo = 122;

int OkPressed(int, void* data, int)
{
    // The call is virtual, so a derived dialog handles its own OK, and its return value becomes
    // the result of the click.
    return data != nullptr ? static_cast<VZ_UI_Dialog*>(data)->VOnOk() : 1;
}

int CancelPressed(int, void* data, int)
{
    if (data != nullptr) static_cast<VZ_UI_Dialog*>(data)->VOnCancel();
    return 1;
}

// Sizes are fractions of the screen: at 1024 by 768 the margins come to 10 and 10, and a button to
// 100 by 24.
void SetMetrics(VZ_UI_DlgOkCancel& dialog)
{
    const float sw = UI::ScreenWidth(), sh = UI::ScreenHeight();
    dialog.buttonMarginX = sw * 0.009765625f;
    dialog.buttonMarginY = sh * 0.013020833f;
    dialog.buttonW = sw * 0.09765625f;
    dialog.buttonH = sh * 0.03125f;
}

}  // namespace

VZ_UI_DlgOkCancel::VZ_UI_DlgOkCancel(float px, float py, float pw, float ph, const WCHAR* title, uint32_t dialogStyle)
    : VZ_UI_Dialog(px, py, pw, ph, title, dialogStyle)
{
    // While the base constructor runs, its VSetSize call does not reach the override here, so
    // PlaceButtons first runs after the metrics and buttons exist.
    SetMetrics(*this);
    CreateButtons();
}

VZ_UI_DlgOkCancel::VZ_UI_DlgOkCancel(const VZ_UI_DialogTemplate& dialogTemplate) : VZ_UI_Dialog(dialogTemplate)
{
    SetMetrics(*this);
    // The buttons are added after the template's widgets, so the children made from records keep
    // their indexes.
    CreateButtons();
}

// Takes the pointer by reference to clear the member itself. The button leaves the child list
// before it is deleted, so the list never holds a dead pointer.
void VZ_UI_DlgOkCancel::DeleteButton(VZ_UI_Button*& button)
{
    if (button == nullptr) return;
    RemoveChild(button);
    delete button;
    button = nullptr;
}

// Deletes the old row first, so it can run again after a style change without doubling the
// buttons.
void VZ_UI_DlgOkCancel::CreateButtons()
{
    DeleteButton(okButton);
    DeleteButton(cancelButton);
    // The implied button bits are written back into style and stay there. With both bits set,
    // kYesNo decides the caption.
    if ((style & kRetry) != 0) style |= kOkButton;
    if ((style & kYesNo) != 0) style |= kOkButton | kCancelButton;
    const int okText = (style & kYesNo) != 0 ? kTextYes : (style & kRetry) != 0 ? kTextRetry : kTextOk;
    const int cancelText = (style & kYesNo) != 0 ? kTextNo : kTextCancel;
    const float rowY = y + h - buttonH - buttonMarginY;
    const bool hasOk = (style & kOkButton) != 0, hasCancel = (style & kCancelButton) != 0;
    if (hasOk && hasCancel) {
        // Cancel is made first, which puts it before OK in the child list and in the order of
        // updates.
        cancelButton = VMakeCancelButton(x + buttonMarginX, rowY, buttonW, buttonH, cancelText);
        okButton = VMakeOkButton(x + w - buttonW - buttonMarginX, rowY, buttonW, buttonH, okText);
    } else if (hasOk) {
        const float bx = (style & kOkAtRight) != 0 ? x + w - buttonW - buttonMarginX : x + w / 2.0f - buttonW / 2.0f;
        okButton = VMakeOkButton(bx, rowY, buttonW, buttonH, okText);
    } else if (hasCancel) {
        cancelButton = VMakeCancelButton(x + w / 2.0f - buttonW / 2.0f, rowY, buttonW, buttonH, cancelText);
    }
}

VZ_UI_Button* VZ_UI_DlgOkCancel::VMakeOkButton(float bx, float by, float bw, float bh, int textId)
{
    auto* button = new VZ_UI_Button(bx, by, bw, bh, textId, &OkPressed, 0, this, 0);
    AddChild(button);
    return button;
}

VZ_UI_Button* VZ_UI_DlgOkCancel::VMakeCancelButton(float bx, float by, float bw, float bh, int textId)
{
    auto* button = new VZ_UI_Button(bx, by, bw, bh, textId, &CancelPressed, 0, this, 0);
    AddChild(button);
    return button;
}

// Moves the existing buttons, so callbacks and captions set on them since are kept. It uses each
// button's own size and not buttonW and buttonH, so a resized button still lines up with the
// margin.
void VZ_UI_DlgOkCancel::PlaceButtons()
{
    if (okButton == nullptr && cancelButton == nullptr) return;
    const float rowH = okButton != nullptr ? okButton->h : cancelButton->h;
    const float rowY = y + h - rowH - buttonMarginY;
    // VMove takes a distance, so the target is turned into the difference from where the button is
    // now.
    auto placeAt = [](VZ_UI_Button* button, float bx, float by) { button->VMove(bx - button->x, by - button->y); };
    if (okButton != nullptr && cancelButton != nullptr) {
        placeAt(cancelButton, x + buttonMarginX, rowY);
        placeAt(okButton, x + w - okButton->w - buttonMarginX, rowY);
    } else if (okButton != nullptr) {
        placeAt(okButton,
                (style & kOkAtRight) != 0 ? x + w - okButton->w - buttonMarginX : x + w / 2.0f - okButton->w / 2.0f,
                rowY);
    } else {
        placeAt(cancelButton, x + w / 2.0f - cancelButton->w / 2.0f, rowY);
    }
}

void VZ_UI_DlgOkCancel::VSetSize(float width, float height)
{
    // Must come first, since PlaceButtons reads the new position and size.
    VZ_UI_Dialog::VSetSize(width, height);
    PlaceButtons();
}

int VZ_UI_DlgOkCancel::VRemoveButtons()
{
    const int had = okButton != nullptr || cancelButton != nullptr ? 1 : 0;
    DeleteButton(okButton);
    DeleteButton(cancelButton);
    return had;
}

void VZ_UI_DlgOkCancel::VRemoveCancelButton()
{
    // A remaining OK button stays where it is until the next VSetSize. The style bit is kept, so
    // CreateButtons would make a Cancel button again.
    DeleteButton(cancelButton);
}

void VZ_UI_DlgOkCancel::VDeleteChildren()
{
    VZ_UI_Dialog::VDeleteChildren();
    // Both pointed at children; left set, they would make a later DeleteButton delete the same
    // button twice.
    okButton = cancelButton = nullptr;
}

int VZ_UI_DlgOkCancel::VOnOk()
{
    // Takes the dialog off the manager, then sets the two flags as opposites, so a second use of
    // the same dialog does not keep the earlier answer.
    GetUIManager().Remove(this);
    ok = 1;
    cancelled = 0;
    return 1;
}

void VZ_UI_DlgOkCancel::VOnCancel()
{
    GetUIManager().Remove(this);
    ok = 0;
    cancelled = 1;
}

}  // namespace VZR
