// VZ_FontTable: the program's bitmap fonts, numbered 0, 1, 2, ...; the font number of every
// text call indexes it. Built once at start-up from the font descriptors and freed at
// shutdown; each font's glyphs are rebuilt (CreateFonts) at start-up, after every device reset
// and when the language changes.
//
// Owner: the text module of VZ_Rendering (one table, VZ_Rendering::GetFontTable). Main thread.
#pragma once

#include <memory>

#include "VZTypes.h"
#include "render/VZ_Font2.h"

namespace VZR {

class VZ_FontTable {
public:
    VZ_FontTable() = default;
    VZ_FontTable(const VZ_FontTable&) = delete;
    VZ_FontTable& operator=(const VZ_FontTable&) = delete;

    // One font per descriptor, each a copy of its descriptor with no glyphs yet; replaces any
    // fonts the table held.
    void Build(const VZ_FontDescriptor* descriptors, int count);
    void Free();
    // Rasterises every font for the character list (null: the default list).
    void CreateFonts(const WCHAR* characters);

    bool IsBuilt() const { return m_bBuilt; }
    int GetCount() const { return m_iCount; }
    // Null for a number outside the table.
    VZ_Font2* GetFont(int font) const { return font >= 0 && font < m_iCount ? &m_pxFonts[font] : nullptr; }

private:
    std::unique_ptr<VZ_Font2[]> m_pxFonts;
    int m_iCount = 0;
    bool m_bBuilt = false;
};

}  // namespace VZR
