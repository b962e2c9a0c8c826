// VZ_MainMenuItemList: one list of the main menu's animated rows: an item page (laid out as a
// staircase from the middle of the screen) or the bar (options and exit, right-aligned near the
// bottom). Each row grows in from its two caps over a quarter second after its appear timer
// passes zero (the rows' timers start 0.05 s apart, so they come in one after another); a row
// under the mouse glows; pressing a row and releasing the button anywhere fires it.
//
// A list is a value: the menu copies its page into a leaving list when another page opens.
// Rows keep a pointer into their static description table. Positions are pixels of the back
// buffer. Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"

namespace VZR {

// The pages of the main menu (the bar is a list of its own).
enum class VZ_MainMenuPage : int { None = 0, Root, Create, Play, Communicate, NetworkPlay, Bar };

// A row's fixed description; a table of them ends with a row of type 0.
struct VZ_MainMenuItem {
    int type;       // 1 an item, 0 the end of the table
    int textId;     // its label
    int commandId;  // what the command handler is given
    // 1 when the row is shown; null: always shown. Called with the list's user value.
    int (*visible)(void* user);
};

struct VZ_MainMenuRow {
    enum Flags : DWORD { kPressed = 0x1, kChosen = 0x2, kDisabled = 0x4 };
    const VZ_MainMenuItem* item = nullptr;
    DWORD flags = 0;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float appearTimer = 0.0f;  // seconds; negative while waiting to appear
};

class VZ_MainMenuItemList {
public:
    enum State : int { kNone = 0, kAppearing = 1, kShown = 2, kLeaving = 3, kGone = 4 };
    enum Kind : int { kPage = 0, kBar = 1 };
    // The row fired: 1 when it stays chosen (it opened a page), 0 otherwise.
    using Handler = int (*)(VZ_MainMenuRow& row, void* user);
    // The mouse as the list reads it this frame.
    struct Mouse {
        float x = 0.0f, y = 0.0f;
        bool pressed = false;   // the left button went down this frame
        bool released = false;  // it is up (a pressed row fires)
    };
    // What the rows of a frame are drawn with.
    struct DrawContext {
        int layer = 67;
        bool active = true;      // no modal dialog or popup is open
        float frameTime = 0.0f;  // seconds the appear timers advance
    };

    static constexpr float kAppearSeconds = 0.25f;
    static constexpr float kAppearStagger = 0.05f;
    static constexpr int kHoverSound = 74;

    // A new table: its rows (up to the end row), the handler and its user value, the kind.
    void SetTable(const VZ_MainMenuItem* table, VZ_MainMenuPage page, Handler handler, void* user, int kind);
    bool HasTable() const { return m_pxTable != nullptr; }
    VZ_MainMenuPage GetPage() const { return m_ePage; }

    // Places the shown rows for a screen of w x h pixels by the list's kind.
    void Layout(float screenW, float screenH);
    // 0, -0.05, -0.10, ... in table order.
    void ResetAppearTimers();
    void ClearChosen();
    // The list's step: 1 -> 2, chosen flags cleared in 2, 3 -> 4.
    void Tick();
    // Presses, releases and the hover; true when a row took the input. A change of the hover
    // to an enabled row plays the sound-effect table's row 74.
    bool HandleInput(const Mouse& mouse);
    void Draw(const DrawContext& context);

    bool IsRowShown(const VZ_MainMenuRow& row) const;
    std::vector<VZ_MainMenuRow>& GetRows() { return m_axRows; }
    const std::vector<VZ_MainMenuRow>& GetRows() const { return m_axRows; }
    // The row with that command, or null.
    VZ_MainMenuRow* FindCommand(int commandId);
    const VZ_MainMenuRow* GetHover() const
    {
        return m_iHover >= 0 ? &m_axRows[static_cast<size_t>(m_iHover)] : nullptr;
    }
    int GetHoverSoundCount() const { return m_iHoverSounds; }

    int state = kNone;
    int kind = kPage;
    float labelScale = 1.0f;  // the last drawn label's: below 1 when it had to shrink to fit its row
    Handler handler = nullptr;
    void* user = nullptr;

private:
    void DrawRow(const VZ_MainMenuRow& row, bool highlighted, const DrawContext& context);
    float LabelWidth(const VZ_MainMenuRow& row) const;

    const VZ_MainMenuItem* m_pxTable = nullptr;
    VZ_MainMenuPage m_ePage = VZ_MainMenuPage::None;
    std::vector<VZ_MainMenuRow> m_axRows;
    int m_iHover = -1;      // the row under the mouse, -1 none
    int m_iGeneration = 0;  // counts the tables set
    int m_iHoverSounds = 0;
};

}  // namespace VZR
