// VZ_UI_ListBox: the scrolling list of the toolkit: a column of rows (VZ_UI_ListBoxElement)
// with optional icons, single or multiple selection, a horizontal bar below it and a vertical
// bar to its right (outside its rectangle, shown only when the content is larger than the
// view), mouse-wheel scrolling, and one callback for clicks (code 0), double clicks (1) and
// multi-select toggles (2).
//
// Every selected row is in the rows and carries kSelected; a not-selectable row is never
// selected; a row's index is its position. Rows and both bars are owned. Owned by its dialog.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/core/VZ_UI_Item.h"
#include "ui/widgets/VZ_UI_ScrollModel.h"

namespace VZR {

class VZ_UI_ListBoxElement;
class VZ_UI_ScrollBar;

class VZ_UI_ListBox : public VZ_UI_Item {
public:
    enum Style : uint32_t {
        kMultiSelect = 0x1,
        kUpperCase = 0x4,
        kNoBackground = 0x8,
        kNoHighlight = 0x10,
        kReadOnly = 0x20
    };
    enum Code : int { kClicked = 0, kDoubleClicked = 1, kToggled = 2 };
    using Callback = void (*)(int code, VZ_UI_ListBoxElement* row, void* data);
    // A negative result puts a before b.
    using Compare = int (*)(const VZ_UI_ListBoxElement& a, const VZ_UI_ListBoxElement& b);
    static constexpr float kDoubleClickTime = 0.3f;
    static constexpr int kMaxShownRows = 16;

    // Creates the scroll bars.
    VZ_UI_ListBox(float x, float y, float w, float h, Callback callback, uint32_t style, void* data);
    // No bars until VCreateScrollBars (clones).
    VZ_UI_ListBox();
    ~VZ_UI_ListBox() override;

    int VGetType() const override { return kTypeListBox; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VMove(float dx, float dy) override;
    void VResizeByHandle(int handle, const float delta[2]) override;
    void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const override;
    int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) override;
    VZ_UI_Item* VClone() const override;
    virtual void VSort(Compare compare);
    virtual int VGetFont() const { return font; }
    virtual void VCreateScrollBars();
    virtual VZ_UI_ListBoxElement* VRowUnderMouse() const;

    void SetListCallback(Callback fn, void* data)
    {
        callback = fn;
        userData = data;
    }
    void SetSize(float width, float height);
    // The models and the need for each bar from the rows and the view.
    void Layout();

    // Null when the row cannot be made.
    VZ_UI_ListBoxElement* AddRow(const WCHAR* text, int value = static_cast<int>(0xFF000000u), int data = 0);
    // Takes ownership of a row of a derived class and appends it.
    VZ_UI_ListBoxElement* AddElement(VZ_UI_ListBoxElement* row);
    void RemoveRow(VZ_UI_ListBoxElement* row);
    void Clear();
    // The text broken into lines no wider than 0.95 x w; a word wider than that stays whole.
    void WrapText(const WCHAR* text, std::vector<std::u16string>& lines) const;
    float PreferredWidth() const;
    float HeightForRows(int n) const;
    VZ_UI_ListBoxElement* PreviousRow(const VZ_UI_ListBoxElement* row) const;
    VZ_UI_ListBoxElement* NextRow(const VZ_UI_ListBoxElement* row) const;
    size_t GetRowCount() const { return rows.size(); }
    VZ_UI_ListBoxElement* GetRow(size_t i) const { return i < rows.size() ? rows[i] : nullptr; }

    void Select(VZ_UI_ListBoxElement* row);
    void Unselect(VZ_UI_ListBoxElement* row);
    void ToggleSelect(VZ_UI_ListBoxElement* row);
    void ClearSelection();
    void SelectOnly(VZ_UI_ListBoxElement* row);
    VZ_UI_ListBoxElement* FindRow(const WCHAR* text);
    VZ_UI_ListBoxElement* SelectRowAt(int i);
    void SelectPrevious();
    void SelectNext();
    // The first row selected, or null.
    VZ_UI_ListBoxElement* GetSelected() const { return selection.empty() ? nullptr : selection.front(); }

    void ScrollToRow(const VZ_UI_ListBoxElement* row);
    bool IsRowVisible(const VZ_UI_ListBoxElement* row) const;
    void ScrollToEnd();

    float MarginX() const;
    float MarginY() const;

    std::vector<VZ_UI_ListBoxElement*> rows;       // owned
    std::vector<VZ_UI_ListBoxElement*> selection;  // in the order selected
    int needH = 0, needV = 0;
    VZ_UI_ScrollBar* hBar = nullptr;
    VZ_UI_ScrollBar* vBar = nullptr;
    VZ_UI_ScrollModel hModel, vModel;
    Callback callback = nullptr;
    void* userData = nullptr;
    int font = 0;

private:
    void PlaceBars(float gap);
    void Renumber();
    // The models from the widest row and the rows' total height.
    void ApplyLayout(float widest, float total);
    void Report(int code, VZ_UI_ListBoxElement* row) const
    {
        if (callback != nullptr) callback(code, row, userData);
    }
    void SelectStep(int direction);

    // The place of the row under this list's last single click (-1: none): a double click is a
    // second click there (a click elsewhere just before, on another item or dialog, never pairs
    // with one here).
    int m_iLastClicked = -1;

    // What the last layout measured, so that a row appended to the same rows in the same font
    // adds its own measures instead of measuring every row again.
    float m_fLaidWidest = 0.0f, m_fLaidTotal = 0.0f;
    size_t m_uLaidRows = static_cast<size_t>(-1);
    int m_iLaidFont = -1;
};

}  // namespace VZR
