// VZ_UI_ListBoxElement: one row of a list box: a text of up to 255 characters, an optional
// icon from the skin atlas, two values for its owner's use, its position in the list and its
// flags. Screens derive their own rows from it and override the measuring and drawing.
//
// Owned by its list box from AddRow on. Main thread only.
#pragma once

#include <cstdint>

#include "VZTypes.h"
#include "render/VZ_Quad2D.h"

namespace VZR {

class VZ_UI_ListBox;

class VZ_UI_ListBoxElement {
public:
    static constexpr int kTextCapacity = 256;
    enum Flags : uint32_t {
        kNoHighlight = 0x1,
        kNotSelectable = 0x2,
        kSmallFont = 0x4,
        kSelected = 0x10,
        kHasIcon = 0x20,
        kIconCentred = 0x40,
    };

    VZ_UI_ListBoxElement();
    virtual ~VZ_UI_ListBoxElement() = default;
    VZ_UI_ListBoxElement(const VZ_UI_ListBoxElement&) = delete;
    VZ_UI_ListBoxElement& operator=(const VZ_UI_ListBoxElement&) = delete;

    // Pixels at scale 1: the text in the row's font, plus the icon and its gap.
    virtual float VGetWidth() const;
    // The row font's line height; 0 for a font outside the table.
    virtual float VGetHeight() const;
    virtual int VGetFont() const;
    // hot: the list may show the hover highlight.
    virtual void VDraw(float x, float y, int layer, int hot);

    // Copies at most 255 characters.
    void SetText(const WCHAR* text);
    const WCHAR* GetText() const { return text; }
    // Skin sprite n as the icon; a negative width or height follows the sprite's proportions.
    void SetIcon(int sprite, float width, float height);
    // Queues the icon (when there is one) for a row drawn at (x, y); returns where the text starts.
    float DrawIcon(float x, float y, int layer);
    // hot, and the mouse lies over this row's own text drawn at (x, y) in its list.
    bool IsUnderMouse(float x, float y, int hot) const;
    bool IsSelected() const { return (flags & kSelected) != 0; }
    bool IsSelectable() const { return (flags & kNotSelectable) == 0; }

    VZ_UI_ListBox* owner = nullptr;
    WCHAR text[kTextCapacity] = {};
    int userData = 0;
    int value = static_cast<int>(0xFF000000u);
    int index = 0;
    uint32_t flags = 0;
    VZ_Quad2D icon;
    float iconWidth = 0.0f, iconHeight = 0.0f;
};

}  // namespace VZR
