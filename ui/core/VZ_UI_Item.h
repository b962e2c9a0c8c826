// VZ_UI_Item: the base of everything the user interface puts on screen (dialogs, widgets,
// menus and their rows, the HUD and its panels, front-end screens, editor windows). An item is
// a rectangle in back-buffer pixels, a style word whose meaning each class defines, a state
// word whose bits mean the same everywhere (VZ_UI_Item::State), and a list of child items it
// owns. Its virtual operations are the protocol through which the UI manager and a parent
// dialog draw it, tick it and hand it the mouse and the keyboard, and through which layout
// tools move, resize and describe it.
//
// The base draws nothing and does not pass calls on to its children (a dialog does that).
// Mouse tests read the UI cursor (VZ_UI_Cursor.h) and the foundation's mouse; while the user
// interface holds the mouse every press and release test answers no.
//
// Ownership: children are owned and deleted with their parent; the owner of an item is the
// dialog that added it, the UI manager (top-level items) or the caller that pushed it as a
// modal dialog. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "VZTypes.h"

namespace VZR {

class VZ_UI_LayoutReader;

struct VZ_UI_ItemTemplate;

// Widgets call back with a code (0 a click), the data and the argument given with the callback.
using VZ_UI_Callback = int (*)(int code, void* data, int argument);

// A widget's callback with what it hands back; nothing is called while the function is null.
struct VZ_UI_ItemCallback {
    VZ_UI_Callback fn = nullptr;
    void* data = nullptr;
    int argument = 0;

    void Set(VZ_UI_Callback function, void* userData, int userArgument)
    {
        fn = function;
        data = userData;
        argument = userArgument;
    }
    void Call(int code) const
    {
        if (fn != nullptr) fn(code, data, argument);
    }
};

class VZ_UI_Item {
public:
    enum State : uint32_t {
        kVisible = 0x01,  // drawn and asked for input
        kEnabled = 0x02,  // reacts to the mouse; drawn in the disabled colour otherwise
        kFocus = 0x04,    // has the keyboard focus
        kNoTint = 0x08,   // no tint quad under it as the top modal dialog
        kRepeat = 0x10,   // fires on every frame while held
    };
    // VGetType codes.
    enum Type : int {
        kTypeButton = 1,
        kTypeEditBox = 2,
        kTypeImageButton = 4,
        kTypeItem = 5,
        kTypeListBox = 6,
        kTypeRadioButtons = 8,
        kTypeScrollBar = 9,
        kTypeSliderBar = 10,
        kTypeSplashScreen = 11,
        kTypeStaticText = 13,
        kTypeTickItem = 14,
        kTypeTickItemButton = 15,
        kTypeDialog = 16,
        kTypeStickyButton = 20,
    };
    // Resize handles of VGetResizeHandle: clockwise from the top edge; kNoHandle for none.
    enum Handle : int { kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft, kTopLeft, kNoHandle };

    // 10 x 10 pixels at (0, 0), style 0, visible and enabled, no children.
    VZ_UI_Item();
    // Deletes every child.
    virtual ~VZ_UI_Item();
    VZ_UI_Item(const VZ_UI_Item&) = delete;
    VZ_UI_Item& operator=(const VZ_UI_Item&) = delete;

    virtual int VGetType() const { return kTypeItem; }
    // active: the item may show hover highlights; layer: its base draw layer (it may draw on
    // up to eight layers behind it).
    virtual void VDraw(int active, int layer) = 0;
    // The frame's mouse handling; non-zero when the input was taken.
    virtual int VUpdate() { return 0; }
    // The frame's keyboard handling; non-zero when taken.
    virtual int VHandleKeys() { return 0; }
    // Every frame before the input, for timers.
    virtual void VTick() {}
    virtual void VSetWidth(float width) { w = width; }
    virtual void VMove(float dx, float dy);
    // The mouse lies in the rectangle grown by m on every side.
    virtual int VHitTestMargin(float m) const;
    // The mouse lies in the rectangle, edges included.
    virtual int VHitTest() const;
    virtual void VSetFocus(int on);
    // Which 5-pixel band outside the rectangle is under the mouse; writes kNoHandle for none.
    virtual int VGetResizeHandle(int* handle) const;
    virtual void VResizeByHandle(int handle, const float delta[2]);
    virtual void VSetText(const WCHAR* text) {}
    virtual void VSetCallback(VZ_UI_Callback callback, void* data, int argument) {}
    // Describes the item as a template record relative to origin (pixels).
    virtual void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const;
    // A new copy, or null for classes that cannot be copied.
    virtual VZ_UI_Item* VClone() const { return nullptr; }
    virtual void VSetStyle(uint32_t newStyle) { style = newStyle; }
    // Places the item from a layout text (origin: the parent's corner in pixels); 0 when the
    // text is wrong, and then nothing changes. Widgets that have a layout override it.
    virtual int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) { return 0; }
    virtual void VDeleteChildren();

    // Takes ownership.
    void AddChild(VZ_UI_Item* child);
    // Removes every occurrence; deletes nothing.
    void RemoveChild(VZ_UI_Item* child);
    // Null when n is beyond the children.
    VZ_UI_Item* GetChild(size_t n) const { return n < children.size() ? children[n] : nullptr; }
    size_t GetChildCount() const { return children.size(); }
    // VSetText with the language text of the id.
    void SetTextById(int id);

    bool IsVisible() const { return (state & kVisible) != 0; }
    bool IsEnabled() const { return (state & kEnabled) != 0; }
    void SetVisible(bool on) { state = on ? state | kVisible : state & ~kVisible; }
    void SetEnabled(bool on) { state = on ? state | kEnabled : state & ~kEnabled; }
    // A dialog that blocks the game holds the game's update while it is the top of the modal
    // stack, also when no modal loop runs it; it still takes the input.
    bool BlocksGame() const { return blocksGame; }
    void SetBlocksGame(bool on) { blocksGame = on; }

    // The mouse as items read it: held by the user interface (then no press, no release and
    // a held button counts as up), left button down now, pressed and released this frame.
    static bool MouseHeld();
    static bool LeftButtonDown();
    static bool LeftButtonPressed();
    static bool LeftButtonReleased();

    float x = 0.0f, y = 0.0f;    // top-left corner, pixels
    float w = 10.0f, h = 10.0f;  // pixels
    uint32_t style = 0;
    uint32_t state = kVisible | kEnabled;
    std::vector<VZ_UI_Item*> children;  // owned
    bool blocksGame = false;
};

}  // namespace VZR
