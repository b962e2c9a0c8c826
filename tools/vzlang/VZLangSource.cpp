/*
 * Turns translation sources into the binary container that holds one string table per language.
 * ParseLangSource splits a source into lines and ParseLine checks each one, storing its text under
 * its identifier. BuildLangContainer then spreads those maps over arrays indexed from the first
 * identifier and appends one encoded section per language. It does not check identifiers again, so
 * its maps must keep to the range of the same layout that the parser enforced. Failures come back
 * as false with a message in error.
 */
#include "tools/vzlang/VZLangSource.h"

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_LanguageTable.h"
#include "platform/VZPlatformText.h"

namespace VZR::Tools {

namespace {

// Writes the low byte first whatever the byte order of the machine: 0x12345678 becomes 78 56 34
// 12.
void PutWord(std::vector<BYTE>& out, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(value >> shift));
}

// The name must match exactly, including case. Returns -1 for an unknown name, which callers must
// test before using it as a position.
int FindLanguagePosition(const std::string& name)
{
    const std::u16string wide = Platform::ToUtf16(name);
    for (int position = 0; position < VZ_Language::kLanguagePositions; ++position) {
        if (wide == VZ_Language::GetLanguageName(position)) return position;
    }
    return -1;
}

bool ParseId(std::string_view digits, DWORD& id)
{
    // Ten digits are enough for the largest DWORD, 4294967295, and cannot overflow the 64-bit sum
    // below. Signs and spaces are refused by the digit test, and id is set only on success.
    if (digits.empty() || digits.size() > 10) return false;
    UINT64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<UINT64>(c - '0');
    }
    if (value > UINT32_MAX) return false;
    id = static_cast<DWORD>(value);
    return true;
}

// One "ID<TAB>TEXT" line into texts; a reason when it is not acceptable.
std::string ParseLine(std::string_view line, const LangTableLayout& layout, LangTexts& texts)
{
    // The first tab ends the identifier; later ones belong to the text.
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return "expected ID<TAB>TEXT";
    DWORD id = 0;
    if (!ParseId(line.substr(0, tab), id)) return "the identifier is not a number";
    // One unsigned comparison covers both ends. With firstId 1000000 and count 1318, identifier
    // 999999 wraps to 4294967295 and is refused just like 1001318, whose difference is 1318.
    if (id - layout.firstId >= layout.count)
        return "identifier " + std::to_string(id) + " lies outside the table (" + std::to_string(layout.firstId) +
               " to " + std::to_string(layout.firstId + layout.count - 1) + ")";
    std::string text;
    if (!UnescapeLangText(line.substr(tab + 1), text)) return "a backslash must be followed by \\, n or t";
    const std::u16string wide = Platform::ToUtf16(text);
    // Malformed UTF-8 does not survive the way to UTF-16 and back unchanged, so a difference
    // reveals it.
    if (Platform::ToUtf8(wide) != text) return "the text is not valid UTF-8";
    // emplace leaves an existing entry alone and reports it. As texts belongs to the caller, a
    // repeat is also found across several sources read into the same map.
    if (!texts.emplace(id, wide).second) return "identifier " + std::to_string(id) + " appears twice";
    return {};
}

}  // namespace

std::string EscapeLangText(std::u16string_view text)
{
    std::string out;
    // Going byte by byte works because the three escaped characters are ASCII and cannot occur
    // inside a longer UTF-8 sequence.
    for (const char c : Platform::ToUtf8(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

bool UnescapeLangText(std::string_view escaped, std::string& text)
{
    text.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        // Steps from the backslash to the character after it, so each pair is consumed together:
        // two backslashes followed by n give a backslash and the letter n, not a line break. A
        // lone backslash at the end is refused.
        if (++i == escaped.size()) return false;
        switch (escaped[i]) {
        case '\\':
            text += '\\';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool ParseLangSource(std::string_view text, const std::string& fileName, const LangTableLayout& layout,
                     LangTexts& texts, std::string& error)
{
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line break; start then moves past the end and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string reason = ParseLine(line, layout, texts);
        if (!reason.empty()) {
            // Parsing stops at the first bad line, and texts keeps the entries read before it.
            error = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
    }
    return true;
}

bool BuildLangContainer(const LangTableLayout& layout, const std::map<std::string, LangTexts>& languageTexts,
                        DWORD check1, DWORD check2, std::vector<BYTE>& container, std::string& error)
{
    if (layout.languages.empty()) {
        error = "no languages";
        return false;
    }
    // The first language in the layout is the fallback for all the others, so its texts must be
    // present.
    const auto english = languageTexts.find(layout.languages.front());
    if (english == languageTexts.end()) {
        error = "no texts for " + layout.languages.front();
        return false;
    }

    // Container header: magic, section count, reserved, first-section offset.
    container.clear();
    PutWord(container, kFileContainerMagic);
    PutWord(container, static_cast<DWORD>(layout.languages.size()));
    PutWord(container, 0);
    // The first section follows the header directly, so the words written so far must add up to
    // sizeof(FileContainerHeader).
    PutWord(container, sizeof(FileContainerHeader));
    for (const std::string& language : layout.languages) {
        const int position = FindLanguagePosition(language);
        if (position < 0) {
            // The container already holds the header and any earlier sections here, so callers
            // must discard it when false is returned.
            error = "unknown language " + language;
            return false;
        }
        // Filled in three layers: empty strings for every identifier, then the fallback texts,
        // then the language's own. An untranslated text thus shows the fallback, and one missing
        // from both stays empty.
        std::vector<std::u16string> texts(layout.count);
        for (const auto& [id, text] : english->second) texts[id - layout.firstId] = text;
        const auto own = languageTexts.find(language);
        if (own != languageTexts.end()) {
            for (const auto& [id, text] : own->second) texts[id - layout.firstId] = text;
        }
        const std::vector<BYTE> table = VZ_LanguageTable::Build(layout.firstId, texts, check1, check2);
        PutWord(container, kFileSectionMagic);
        PutWord(container, VZ_Language::GetLanguageSectionId(position));
        // The section length counts its own header as well as the table.
        PutWord(container, static_cast<DWORD>(sizeof(FileSectionHeader) + table.size()));
        container.insert(container.end(), table.begin(), table.end());
    }
    return true;
}

}  // namespace VZR::Tools
