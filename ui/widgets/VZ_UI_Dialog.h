// VZ_UI_Dialog: the container item: a rectangle with an optional title bar above it that owns
// its widgets, draws them on its own layer, hands them the input, can be dragged by its title
// (or anywhere), and places itself on the screen by its style bits. Every dialog, requester,
// menu screen, HUD panel and editor window is one, or derives from one.
//
// A dialog can be built from a template (VZ_UI_DialogTemplate.h): its size and every widget's
// rectangle are fractions of the screen, widget offsets are from the dialog's corner, and the
// widgets are found again by their index in the order of the records.
//
// Owned by whoever made it (a modal caller keeps it on its stack; top-level dialogs belong to
// the UI manager). Main thread only.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

struct VZ_UI_DialogTemplate;
struct VZ_UI_ItemTemplate;

class VZ_UI_Dialog : public VZ_UI_Item {
public:
    static constexpr int kTitleCapacity = 256;

    enum Style : uint32_t {
        kCentreX = 0x00001,
        kTitleBar = 0x00004,
        kDraggable = 0x00008,
        kOkButton = 0x00010,
        kCancelButton = 0x00020,
        kLeftEdge = 0x00040,
        kRightEdge = 0x00080,
        kTopEdge = 0x00100,
        kBottomEdge = 0x00200,
        kRetry = 0x00400,
        kOkAtRight = 0x00800,
        kSmallTitle = 0x04000,
        kYesNo = 0x08000,
        kKeepY = 0x10000,
        kCentredTitle = 0x20000,
    };

    // Empty title at the position; the size places it (VSetSize).
    VZ_UI_Dialog(float x, float y, float w, float h, uint32_t style);
    VZ_UI_Dialog(float x, float y, float w, float h, const WCHAR* title, uint32_t style);
    VZ_UI_Dialog(float x, float y, float w, float h, int titleId, uint32_t style);
    // The title, style, position and size of the template, then one widget per record. A
    // refused record run makes no widgets (and is logged).
    explicit VZ_UI_Dialog(const VZ_UI_DialogTemplate& dialogTemplate);

    int VGetType() const override { return kTypeDialog; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    int VHandleKeys() override;
    // Moves the dialog and every child.
    void VMove(float dx, float dy) override;

    virtual void VDrawChildren(int active, int layer);
    virtual void VMoveTo(float newX, float newY);
    // Takes a positive width and height and places the dialog by its style.
    virtual void VSetSize(float width, float height);
    virtual void VSetTitleById(int id);
    virtual void VSetTitle(const WCHAR* text);
    // The framework's own look of a dialog.
    virtual void VDrawFrame(float fx, float fy, float fw, float fh, int layer, bool hasTitle, const WCHAR* titleText,
                            bool smallTitle);
    virtual int VRemoveButtons() { return 0; }
    virtual int VOnOk() { return 1; }
    virtual void VOnCancel() {}
    // Dragging by the title bar, or anywhere on the dialog; 1 while it takes the mouse.
    virtual int VDragByTitle();
    virtual int VDragAnywhere();

    // The widget a template record describes, at its place in this dialog; null for a type
    // this toolkit does not build.
    VZ_UI_Item* CreateTemplateItem(const VZ_UI_ItemTemplate& record) const;

    // By child index; nothing when there is no such child.
    void SetChildTextById(size_t n, int id);
    void SetChildText(size_t n, const WCHAR* text);
    void SetChildCallback(size_t n, VZ_UI_Callback callback, void* data, int argument);
    void SetChildStyle(size_t n, uint32_t newStyle);
    VZ_UI_Item* ShowChild(size_t n, bool show);

    const WCHAR* GetTitle() const { return m_szTitle; }
    // The title bar's height for this dialog's style (0 without a title bar).
    float GetTitleBarHeight() const;
    bool IsOnTitleBar() const;

    int dragging = 0;
    int swallowClicks = 1;  // the dialog takes the mouse wherever it is over it

protected:
    // The drag step shared by both drags; onHandle: the mouse is where a drag may start.
    int Drag(bool onHandle);

    WCHAR m_szTitle[kTitleCapacity] = {};
};

}  // namespace VZR
