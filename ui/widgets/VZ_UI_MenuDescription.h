// Menu descriptions: the constant (or start-up-filled) tables from which the HUD and the
// editor build their menus (VZ_UI_Menu's description constructor): a header (position, title,
// menu style) and a run of rows. A row of kind 3 opens a submenu that takes the rows after it
// until a row of kind 4. The run ends at a row of kind 0 or after rowCount rows, whichever
// comes first, so a table is never read past; building never writes into the table.
//
// Plain records owned by their tables. Main thread.
#pragma once

#include <cstdint>

#include "VZTypes.h"

namespace VZR {

struct VZ_UI_MenuRowDescription {
    enum Kind : int32_t { kEnd = 0, kRow = 1, kToggle = 2, kSubmenu = 3, kBack = 4 };

    int32_t kind;
    int32_t textId;  // used when text is null
    const WCHAR* text;
    uint32_t style;  // row style
    int32_t id;      // command id
};

struct VZ_UI_MenuDescription {
    static constexpr uint32_t kMaxRows = 512;

    float x, y;       // fractions of the screen, or pixels with menu style 0x01
    int32_t titleId;  // used when title is null
    const WCHAR* title;
    uint32_t style;  // menu style
    const VZ_UI_MenuRowDescription* rows;
    uint32_t rowCount;  // rows available (the end row included when there is one)

    // The rows before the end of the run, or -1 when the run is refused.
    int CountRows() const;
};

}  // namespace VZR
