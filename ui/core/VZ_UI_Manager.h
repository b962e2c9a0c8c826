// VZ_UI_Manager: the one owner of the user interface's run-time order: the top-level items on
// screen, the stack of modal dialogs and their order, the open popup menu, the draw layer of
// each, and which item receives the mouse and the keyboard each frame. Every screen, dialog,
// HUD panel and editor window is an item that some caller puts in here, as a top-level item
// (AddItem) or as a modal dialog (Push, then RunModal).
//
// Layers: top-level items (the popup among them) draw on 67; modal dialogs from the oldest on
// 58, 49, 40, 31, 22 and 13 (the sixth and every further one); the tint under the top dialog
// on its layer + 8. Each item draws on its layer and up to eight behind it.
//
// Input routing each frame (Update, HandleKeys): the top modal dialog alone; else the popup
// alone; else the top-level items in the order they were added until one takes it.
//
// A modal loop (RunModal) runs whole frames of the program inside its caller through the
// installed host (IVZ_UI_Host.h) until the dialog leaves the stack; a dialog opened from a
// callback nests another loop. The modal depth counts the running loops and progress frames, so
// the game's own update stays stopped under an outer dialog after an inner one ends, and while a
// progress screen draws (IsInModal).
//
// Ownership: top-level items are owned (deleted by Clear, or the popup by ClosePopup); modal
// dialogs are borrowed from the callers that pushed them. The manager is the foundation's
// input client (keys and the per-frame mouse update come through it). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "VZTypes.h"
#include "foundation/IVZ_InputClient.h"

namespace VZR {

class VZ_Texture;
class VZ_UI_Item;
class VZ_UI_Menu;

class VZ_UI_Manager final : public IVZ_InputClient {
public:
    static constexpr int kTopLevelLayer = 67;
    static constexpr int kDialogLayers[6] = {58, 49, 40, 31, 22, 13};
    static constexpr DWORD kTintColour = 0x80000000u;

    VZ_UI_Manager() = default;
    VZ_UI_Manager(const VZ_UI_Manager&) = delete;
    VZ_UI_Manager& operator=(const VZ_UI_Manager&) = delete;

    // The skin texture (the caller's reference passes to the skin) and the UI font.
    void Initialise(VZ_Texture* skinTexture);
    // Releases the skin texture and deletes every top-level item (the popup among them, whose
    // pointer is cleared). The modal stack is left alone.
    void Clear();

    void AddItem(VZ_UI_Item* item);
    // The dialog becomes the top of the modal stack.
    void Push(VZ_UI_Item* dialog);
    // Every occurrence leaves the modal stack and the top-level items; nothing is deleted.
    void Remove(VZ_UI_Item* item);
    // The popup is a menu, a widget above this manager: the four calls that take or give it as
    // a menu stand with the menu (widgets/VZ_UI_MenuPopup.cpp); the manager itself holds it as
    // the item it routes input to and draws.
    // Makes the menu the popup (it must already be a top-level item).
    void SetPopup(VZ_UI_Menu* menu);
    // Opens a menu its opener built at the cursor as the popup: the mouse leaves captured mode,
    // the menu is kept inside the screen and becomes a top-level item and the popup, and the
    // popup owner is cleared for the opener to fill. A menu without a visible row is deleted
    // instead; false then. Takes ownership either way.
    bool OpenPopup(VZ_UI_Menu* menu);
    // When the menu is the popup: removed, deleted and forgotten.
    void ClosePopup(VZ_UI_Menu* menu);

    // Runs frames until the modal stack no longer has the dialog on top, or the program ends;
    // 0. The game's own update stands still meanwhile. Returns at once when no host runs the
    // program's frames (IVZ_UI_Host.h). In a run limited to N frames
    // (Platform::UnattendedFrameLimit) a dialog still open after N frames of its own is removed,
    // unanswered. eachFrame, when given, runs after every frame that leaves the dialog open (a
    // live preview of what the dialog edits).
    int RunModal(VZ_UI_Item* dialog, const std::function<void()>& eachFrame = {});
    // One whole frame with the game held still as in a modal loop: the frame a progress screen
    // draws in the middle of work (a course load or publish, a round's set-up, an import, an
    // upload) that the game's own update must not see half done. 1 while the dialog is still
    // the top and the program is not ending.
    int ProgressFrame(VZ_UI_Item* dialog);

    // One frame of mouse handling; 1 when an item took the mouse.
    int Update();
    void HandleKeys();
    // Queues the quads of the whole interface.
    void Draw();
    void DrawTint(int layer);

    // --- IVZ_InputClient -------------------------------------------------------------------
    void VHandleKeys() override { HandleKeys(); }
    void VOnMouseMove(int x, int y) override;
    // Update; when an item took the mouse the game's own mouse queries see no press or
    // release for the rest of the frame.
    void VUpdate() override;

    // --- State -----------------------------------------------------------------------------
    const std::vector<VZ_UI_Item*>& GetItems() const { return m_apxItems; }
    const std::vector<VZ_UI_Item*>& GetModalStack() const { return m_apxModalStack; }  // front is the top
    VZ_UI_Item* GetTopDialog() const { return m_apxModalStack.empty() ? nullptr : m_apxModalStack.front(); }
    VZ_UI_Menu* GetPopup() const;
    // The layer a dialog draws on at position p from the bottom of the stack.
    static int DialogLayer(size_t p);
    bool IsInModal() const { return m_iModalDepth > 0; }
    // Inside a progress frame (ProgressFrame): how many of those come depends on the machine's
    // speed, not on the game.
    bool IsInProgressFrame() const { return m_iProgressDepth > 0; }
    // The top dialog of the modal stack blocks the game (VZ_UI_Item::BlocksGame).
    bool IsGameBlocked() const;
    // The pause flag: while set the game's update reads the input and stops there.
    bool IsGamePaused() const { return m_bGamePaused; }
    void SetGamePaused(bool on) { m_bGamePaused = on; }
    int GetModalDepth() const { return m_iModalDepth; }
    int GetUIFont() const { return m_iUIFont; }
    void SetTintEnabled(bool on) { m_bTintEnabled = on; }
    bool IsTintEnabled() const { return m_bTintEnabled; }

    // Where the opener of a popup keeps its own context for its callbacks.
    void* popupOwner = nullptr;
    float popupX = 0.0f, popupY = 0.0f;

private:
    // One whole frame of the program; 1 while the dialog is still the top and the program is
    // not ending. The caller holds the game still.
    int ModalFrame(VZ_UI_Item* dialog);

    std::vector<VZ_UI_Item*> m_apxItems;       // owned
    std::vector<VZ_UI_Item*> m_apxModalStack;  // borrowed; front is the top
    VZ_UI_Item* m_pxPopup = nullptr;           // a VZ_UI_Menu, set only through the menu-typed calls
    bool m_bTintEnabled = false;
    bool m_bGamePaused = false;
    int m_iModalDepth = 0;
    int m_iProgressDepth = 0;
    int m_iUIFont = 0;
};

// The program's one UI manager.
VZ_UI_Manager& GetUIManager();

}  // namespace VZR
