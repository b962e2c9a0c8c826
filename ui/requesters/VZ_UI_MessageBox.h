// VZ_UI_MessageBox: a modal requester that shows a wrapped text, centred line by line, with
// OK / Cancel / Yes / No / Retry buttons by its flags (the button style bits of
// VZ_UI_DlgOkCancel); it is always centred and has a title bar to drag it by. Its size follows
// its text: as wide as the text up to 650/1024 of the screen (at least three buttons wide),
// as high as its lines and the button row. With a Cancel button, Escape cancels.
//
// Built by its caller (usually on the stack), pushed, run with RunModal, read (ok, cancelled)
// and destroyed: RunMessageBox does all of it. Main thread only.
#pragma once

#include <vector>

#include "ui/widgets/VZ_UI_DlgOkCancel.h"

namespace VZR {

class VZ_UI_MessageBox : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kTextCapacity = 1024;
    static constexpr uint32_t kAlwaysStyle = 0xF;     // centred, title bar, draggable
    static constexpr float kMaxWidth = 0.634765625f;  // fraction of the screen width

    VZ_UI_MessageBox(const WCHAR* title, const WCHAR* text, uint32_t flags);

    void VDraw(int active, int layer) override;
    int VHandleKeys() override;
    // At most 1023 characters, wrapped; the box takes the size of the text.
    virtual void VSetText(const WCHAR* text) override;
    virtual void VSetOkText(const WCHAR* text);
    virtual void VSetCancelText(const WCHAR* text);

    const WCHAR* GetText() const { return m_szText; }
    const std::vector<WCHAR*>& GetLines() const { return m_apLines; }
    uint32_t flags = 0;

private:
    WCHAR m_szText[kTextCapacity] = {};
    WCHAR m_szWrap[kTextCapacity] = {};
    std::vector<WCHAR*> m_apLines;  // into m_szWrap
};

// Builds a message box, runs it modally on the UI manager and returns its ok flag (1 for OK or
// Yes).
int RunMessageBox(const WCHAR* title, const WCHAR* text, uint32_t flags);

}  // namespace VZR
