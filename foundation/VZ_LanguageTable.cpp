/*
 * Validates one language section and turns its entry offsets into direct text pointers; Build
 * writes the same layout. Load reads the header, compares the stamp, lets MapEntries check the
 * structure and fill m_xStrings, and only then takes the bytes into m_pSection. Those pointers
 * point into that block, so they live exactly as long as it does, until Free or the next Load.
 */
#include "foundation/VZ_LanguageTable.h"

#include <cstring>
#include <map>

namespace VZR {

namespace {

// Assembled byte by byte, so neither the alignment of the address nor the host's byte order
// matters.
DWORD GetWord(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 | static_cast<DWORD>(at[2]) << 16 |
           static_cast<DWORD>(at[3]) << 24;
}

void PutTableWord(std::vector<BYTE>& out, size_t at, DWORD value)
{
    out[at] = static_cast<BYTE>(value);
    out[at + 1] = static_cast<BYTE>(value >> 8);
    out[at + 2] = static_cast<BYTE>(value >> 16);
    out[at + 3] = static_cast<BYTE>(value >> 24);
}

}  // namespace

bool VZ_LanguageTable::PeekHeader(const BYTE* section, DWORD size, VZ_LanguageTableHeader& header)
{
    if (!section || size < kLanguageTableHeaderSize) return false;
    header.dwMagic = GetWord(section);
    header.dwCheck1 = GetWord(section + 4);
    header.dwCheck2 = GetWord(section + 8);
    header.dwFirstId = GetWord(section + 12);
    header.dwCount = GetWord(section + 16);
    header.dwTextOffset = GetWord(section + 20);
    return true;
}

VZ_LanguageTable::LoadResult VZ_LanguageTable::Load(std::unique_ptr<BYTE[]> section, DWORD size, DWORD check1,
                                                    DWORD check2)
{
    Free();
    VZ_LanguageTableHeader header;
    if (!PeekHeader(section.get(), size, header)) return LoadResult::Damaged;
    // Checked before the structure, so a table from another build is reported as a mismatch even
    // if its layout is broken too.
    if (header.dwMagic != kLanguageTableMagic || header.dwCheck1 != check1 || header.dwCheck2 != check2)
        return LoadResult::StampMismatch;
    // MapEntries takes the count and text offset from the member, so it is set first; Free clears
    // it again on failure.
    m_xHeader = header;
    if (!MapEntries(section.get(), size)) {
        Free();
        return LoadResult::Damaged;
    }
    // The move changes the owner, not the address, so the pointers MapEntries has just made stay
    // valid.
    m_pSection = std::move(section);
    m_bLoaded = true;
    return LoadResult::Ok;
}

// Every entry must start inside the text area at or before its last terminator, so every
// pointer handed out reaches a terminator within the section.
bool VZ_LanguageTable::MapEntries(const BYTE* section, DWORD size)
{
    // Needs 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass the size
    // check below.
    const UINT64 offsetsEnd = kLanguageTableHeaderSize + static_cast<UINT64>(m_xHeader.dwCount) * 4;
    const DWORD textOffset = m_xHeader.dwTextOffset;
    if (offsetsEnd > size || textOffset < offsetsEnd || textOffset > size || textOffset % 2 != 0) return false;

    const WCHAR* text = reinterpret_cast<const WCHAR*>(section + textOffset);
    const UINT64 textChars = (size - textOffset) / 2;
    UINT64 lastTerminator = textChars;  // none
    // For "One" and "Two" the text area has 8 units and the last terminator is unit 7, so an entry
    // may start at 0 to 7. Starting on the terminator itself gives an empty text.
    for (UINT64 i = textChars; i-- > 0;) {
        if (text[i] == 0) {
            lastTerminator = i;
            break;
        }
    }
    // A table without entries needs no text at all.
    if (lastTerminator == textChars && m_xHeader.dwCount > 0) return false;

    m_xStrings.resize(m_xHeader.dwCount);
    for (DWORD i = 0; i < m_xHeader.dwCount; ++i) {
        const DWORD start = GetWord(section + kLanguageTableHeaderSize + 4 * i);
        if (start > lastTerminator) return false;
        m_xStrings[i] = text + start;
    }
    return true;
}

void VZ_LanguageTable::Free()
{
    m_pSection.reset();
    m_xHeader = {};
    m_xStrings.clear();
    m_bLoaded = false;
}

const WCHAR* VZ_LanguageTable::Find(DWORD id) const
{
    if (!m_bLoaded) return nullptr;
    // With first id 1000000, id 999999 gives 4294967295, which is not below the count.
    const DWORD index = id - m_xHeader.dwFirstId;  // unsigned: ids below the first wrap high
    return index < m_xHeader.dwCount ? m_xStrings[index] : nullptr;
}

std::vector<BYTE> VZ_LanguageTable::Build(DWORD firstId, const std::vector<std::u16string>& texts, DWORD check1,
                                          DWORD check2)
{
    const DWORD count = static_cast<DWORD>(texts.size());
    const DWORD textOffset = kLanguageTableHeaderSize + 4 * count;
    std::vector<BYTE> out(textOffset);
    PutTableWord(out, 0, kLanguageTableMagic);
    PutTableWord(out, 4, check1);
    PutTableWord(out, 8, check2);
    PutTableWord(out, 12, firstId);
    PutTableWord(out, 16, count);
    PutTableWord(out, 20, textOffset);

    std::map<std::u16string, DWORD> stored;  // text -> its offset in wide characters
    DWORD next = 0;
    for (DWORD i = 0; i < count; ++i) {
        // For a text already stored, emplace adds nothing and returns the earlier entry, so its
        // offset is reused. The texts "", "A", "", "A" get the offsets 0, 1, 0, 1.
        const auto [at, added] = stored.emplace(texts[i], next);
        if (added) {
            for (WCHAR c : texts[i]) {
                out.push_back(static_cast<BYTE>(c));
                out.push_back(static_cast<BYTE>(c >> 8));
            }
            out.push_back(0);
            out.push_back(0);
            next += static_cast<DWORD>(texts[i].size()) + 1;
        }
        PutTableWord(out, kLanguageTableHeaderSize + 4 * i, at->second);
    }
    return out;
}

}  // namespace VZR
