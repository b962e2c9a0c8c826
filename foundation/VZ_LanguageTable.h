// VZ_LanguageTable: one language's string table, the payload of one section of a language
// resource (VZ_Language). All words little-endian:
//
//   0   magic 0x565A4C34 ("VZL4" read as a number)
//   4   check 1  \ the build stamp of the tables; the program holds the words it expects
//   8   check 2  /
//   12  first id: the identifier of entry 0
//   16  count of entries
//   20  text offset: from the start of the table, 24 + 4 x count as written
//   24  count entry offsets, in wide characters from the text offset
//   ..  the texts, zero-terminated UTF-16LE
//
// Load checks the stamp and then the structure: every entry must start inside the text area
// and end with a terminator before the section ends, so a damaged table is refused rather
// than read past its end. Build is the writer of the same layout (the language compiler and
// tests use it); identical texts are stored once.
//
// Owner: VZ_Language (or a tool). Thread: main thread. Identifiers are unsigned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR {

constexpr DWORD kLanguageTableMagic = 0x565A4C34;
constexpr DWORD kLanguageTableHeaderSize = 24;

struct VZ_LanguageTableHeader {
    DWORD dwMagic;
    DWORD dwCheck1;
    DWORD dwCheck2;
    DWORD dwFirstId;
    DWORD dwCount;
    DWORD dwTextOffset;
};
static_assert(sizeof(VZ_LanguageTableHeader) == kLanguageTableHeaderSize, "table header is 24 bytes");

class VZ_LanguageTable {
public:
    enum class LoadResult { Ok, StampMismatch, Damaged };

    // Takes the section's bytes. StampMismatch when the magic or a check word differs from
    // the expected ones; Damaged when the layout does not hold. Nothing is kept unless Ok.
    LoadResult Load(std::unique_ptr<BYTE[]> section, DWORD size, DWORD check1, DWORD check2);
    // The header of a section without checking the stamp (tools that show a table); false
    // when the bytes are too short.
    static bool PeekHeader(const BYTE* section, DWORD size, VZ_LanguageTableHeader& header);
    void Free();

    bool IsLoaded() const { return m_bLoaded; }
    DWORD GetFirstId() const { return m_xHeader.dwFirstId; }
    DWORD GetCount() const { return m_xHeader.dwCount; }
    // The text of an identifier, or null when it lies outside the table.
    const WCHAR* Find(DWORD id) const;
    // The text of entry index (below GetCount()).
    const WCHAR* GetEntry(DWORD index) const { return m_xStrings[index]; }

    // A section's bytes for the texts of entries 0 .. texts.size() - 1.
    static std::vector<BYTE> Build(DWORD firstId, const std::vector<std::u16string>& texts, DWORD check1, DWORD check2);

private:
    bool MapEntries(const BYTE* section, DWORD size);

    std::unique_ptr<BYTE[]> m_pSection;
    VZ_LanguageTableHeader m_xHeader = {};
    std::vector<const WCHAR*> m_xStrings;  // the entry offsets turned into pointers
    bool m_bLoaded = false;
};

}  // namespace VZR
