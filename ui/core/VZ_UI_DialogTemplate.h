// Dialog templates: the constant descriptions from which the front end, the HUD panels, the
// network screens and the editor build their dialogs (VZ_UI_Dialog's template constructor),
// and the record an item describes itself with (VZ_UI_Item::VToTemplate).
//
// A template is a header (position, size as fractions of the screen, title, style) and a run
// of item records: each gives a widget's kind, its rectangle as fractions of the screen from
// the dialog's corner, its text or text id, its style and an index into the skin's template
// colours. The run ends at a record of type 0 or after itemCount records, whichever comes
// first, so a table without its end record is never read past. A run that names a colour
// outside the colour table, or holds more records than a dialog can take, is refused whole.
//
// Plain constant records owned by their tables. Main thread.
#pragma once

#include <cstdint>

#include "VZTypes.h"

namespace VZR {

struct VZ_UI_ItemTemplate {
    enum Type : int32_t {
        kEnd = 0,
        kStaticText = 1,
        kTickBox = 2,
        kButton = 3,
        kSlider = 4,
        kEditBox = 5,
        kListBox = 6
    };

    int32_t type;
    float x, y, w, h;   // fractions of the screen width and height, from the dialog's corner
    int32_t textId;     // used when text is empty
    const WCHAR* text;  // never null in a table; u"" when the id is to be used
    uint32_t style;
    int32_t colourIndex;  // template colour 0..11
};

struct VZ_UI_DialogTemplate {
    static constexpr uint32_t kMaxItems = 256;

    float x, y;       // copied to the dialog unchanged
    float w, h;       // fractions of the screen
    int32_t titleId;  // used when title is null
    const WCHAR* title;
    uint32_t style;
    const VZ_UI_ItemTemplate* items;
    uint32_t itemCount;  // records available at items (the end record included when there is one)

    // The number of records before the end of the run, or -1 when the run is refused.
    int CountItems() const;
};

}  // namespace VZR
