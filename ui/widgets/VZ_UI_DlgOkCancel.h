// VZ_UI_DlgOkCancel: a dialog with an OK and a Cancel button, or one of them, with the
// captions its style asks for ("Retry" for OK, "Yes" and "No"), that records which one ended
// it. OK and Cancel take the dialog off the UI manager's modal stack, which ends its modal
// loop; the caller then reads ok and cancelled. Most modal dialogs derive from it.
//
// The buttons are children of the dialog and follow the widgets of a template. Button metrics
// are fixed at construction from the screen size. Main thread only.
#pragma once

#include "ui/widgets/VZ_UI_Dialog.h"

namespace VZR {

class VZ_UI_Button;

class VZ_UI_DlgOkCancel : public VZ_UI_Dialog {
public:
    VZ_UI_DlgOkCancel(float x, float y, float w, float h, const WCHAR* title, uint32_t style);
    explicit VZ_UI_DlgOkCancel(const VZ_UI_DialogTemplate& dialogTemplate);

    void VDeleteChildren() override;
    void VSetSize(float width, float height) override;
    int VRemoveButtons() override;
    // Off the modal stack, then the result.
    int VOnOk() override;
    void VOnCancel() override;
    virtual void VRemoveCancelButton();
    virtual VZ_UI_Button* VMakeOkButton(float bx, float by, float bw, float bh, int textId);
    virtual VZ_UI_Button* VMakeCancelButton(float bx, float by, float bw, float bh, int textId);

    VZ_UI_Button* GetOkButton() const { return okButton; }
    VZ_UI_Button* GetCancelButton() const { return cancelButton; }

    int ok = 0;
    int cancelled = 0;
    float buttonMarginX, buttonMarginY, buttonW, buttonH;  // pixels

protected:
    void CreateButtons();
    void PlaceButtons();
    void DeleteButton(VZ_UI_Button*& button);

    VZ_UI_Button* okButton = nullptr;      // a child, or null
    VZ_UI_Button* cancelButton = nullptr;  // a child, or null
};

}  // namespace VZR
