/*
 * Finds the string tables of one language in the program's resources and answers text lookups from
 * them. LoadLanguageSettings drives the start: it passes the build stamps to ConfigureTable, then
 * SelectLanguage either takes back tables kept from an earlier selection or has LoadTable read
 * them, and finally builds the character list. The stamps must therefore be set before it runs.
 * Lookups go through m_axTables, while m_axKept holds languages selected before so that texts
 * already handed out stay readable.
 */
#include "foundation/VZ_Language.h"

#include <bitset>
#include <iterator>
#include <memory>
#include <utility>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_Log.h"
#include "platform/VZPlatformMessageBox.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformResources.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

// The exact spelling is part of the key: GetLanguageSectionId hashes these strings, so changing
// one, PORTUGESE included, would look for a different section. The order matters too, because
// kIndexPositions refers to it.
constexpr const WCHAR* kLanguageNames[VZ_Language::kLanguagePositions] = {
    u"ENGLISH",
    u"FRENCH",
    u"GERMAN",
    u"ITALIAN",
    u"SPANISH",
    u"PORTUGESE",
    u"FINISH",
    u"CZECH",
    u"SWEDISH",
    u"DANISH",
    u"TURKISH",
    u"POLISH",
    u"RUSSIAN",
    u"ROMANIAN",
    u"NORWEGIAN",
    u"DUTCH",
    u"CHINESE",
    u"ARABIC",
    u"KOREAN",
    u"JAPANESE",
    u"HUNGARIAN",
    u"CHINESE_TRADITIONAL",
    u"CHINESE_SIMPLIFIED",
};

// The stored language index ("Lang") 0 to 7 as a table position.
constexpr int kIndexPositions[8] = {0, 1, 2, 3, 4, 12, 20, 7};
constexpr DWORD kNoLanguageChosen = 8;

// The two paths differ by a space before the final number, so neither can be derived from the
// other.
constexpr const WCHAR* kLanguageUserKey = u"Software\\Tarvenn Games\\Zorvik 2010";
constexpr const WCHAR* kMachineKey = u"Software\\Tarvenn Games\\Zorvik2010";
// Room for the count byte and the 255 index bytes it can announce at most.
constexpr DWORD kOnlineIdMaxBytes = 256;

constexpr WCHAR kEmptyText[] = u"";

bool IsTableIndex(int table)
{
    return table == VZ_Language::kEditorTable || table == VZ_Language::kGameTable;
}

// The per-user "Lang" value: a 32-bit number, else 8 (none chosen).
DWORD ReadStoredLanguageIndex()
{
    Platform::RegistryKey key;
    DWORD index = kNoLanguageChosen;
    if (!key.Open(Platform::RegistryRoot::CurrentUser, kLanguageUserKey)) return kNoLanguageChosen;
    if (key.GetDword(u"Lang", index) != Platform::RegistryResult::Ok) return kNoLanguageChosen;
    // The number is not range-checked here; GetPositionOfIndex sends 8 and above to position 0.
    return index;
}

}  // namespace

const WCHAR* VZ_Language::GetLanguageName(int position)
{
    return (position >= 0 && position < kLanguagePositions) ? kLanguageNames[position] : nullptr;
}

DWORD VZ_Language::GetLanguageSectionId(int position)
{
    const WCHAR* name = GetLanguageName(position);
    return name ? HashWideString(name) : 0;
}

// Index 5 gives position 12, RUSSIAN, and index 6 gives 20, HUNGARIAN; only the indices 0 to 4 and
// 7 equal their positions.
int VZ_Language::GetPositionOfIndex(DWORD index)
{
    return index < 8 ? kIndexPositions[index] : 0;
}

void VZ_Language::SetBuildStamp(int table, DWORD check1, DWORD check2)
{
    if (!IsTableIndex(table)) return;
    m_adwStamp[table][0] = check1;
    m_adwStamp[table][1] = check2;
}

void VZ_Language::GetBuildStamp(int table, DWORD& check1, DWORD& check2) const
{
    check1 = IsTableIndex(table) ? m_adwStamp[table][0] : 0;
    check2 = IsTableIndex(table) ? m_adwStamp[table][1] : 0;
}

// Only records where the table comes from; the bytes are read by the next SelectLanguage. Because
// of FreeTables, texts handed out earlier become invalid, for both tables and the kept languages.
void VZ_Language::ConfigureTable(int table, const WCHAR* resourceType, DWORD resourceId, HANDLE module, DWORD check1,
                                 DWORD check2)
{
    if (!IsTableIndex(table)) return;
    FreeTables();  // a reconfigured table invalidates the selection
    VZ_LanguageTableDesc& desc = m_axTables[table];
    Platform::WideCopy(desc.szResourceType, std::size(desc.szResourceType), resourceType ? resourceType : u"");
    // A null type leaves the table unconfigured: SelectLanguage skips it and does not count it as
    // a failure.
    desc.bFromResource = resourceType != nullptr;
    desc.dwResourceId = resourceId;
    desc.hModule = module;
    desc.dwCheck1 = check1;
    desc.dwCheck2 = check2;
}

// Ends the life of every text handed out, those of kept languages included. The descriptions and
// stamps remain, so SelectLanguage can load again without a new ConfigureTable.
void VZ_Language::FreeTables()
{
    for (VZ_LanguageTableDesc& desc : m_axTables) desc.xTable.Free();
    m_axKept.clear();
    m_sCharacters.clear();
    m_sCharacters.shrink_to_fit();
    m_iCurrentLanguage = kNoLanguage;
}

bool VZ_Language::LoadTable(VZ_LanguageTableDesc& desc, int position)
{
    Platform::ResourceBytes resource;
    if (!Platform::FindResourceBytes(desc.hModule, desc.szResourceType, desc.dwResourceId, resource)) return false;
    DWORD length = 0;
    std::unique_ptr<BYTE[]> section(
        FindContainerSection(resource.data, resource.size, GetLanguageSectionId(position), &length));
    if (!section) return false;
    // The table takes over the section's bytes whatever the result, and a refused section is
    // released there. A damaged table gives no message here, only false.
    switch (desc.xTable.Load(std::move(section), length, desc.dwCheck1, desc.dwCheck2)) {
    case VZ_LanguageTable::LoadResult::Ok:
        return true;
    case VZ_LanguageTable::LoadResult::StampMismatch:
        Platform::ShowMessageBox(u"Error", u"Language file does not match EXE", Platform::MessageBoxIcon::Warning);
        return false;
    case VZ_LanguageTable::LoadResult::Damaged:
        break;
    }
    return false;
}

void VZ_Language::KeepSelectedTables()
{
    if (m_iCurrentLanguage != kNoLanguage) {
        KeptLanguage& kept = m_axKept.emplace_back();
        kept.position = m_iCurrentLanguage;
        // Moving a table hands over its heap blocks without moving the characters, so text
        // pointers stay good. The same holds when m_axKept grows and moves its elements.
        for (int t = 0; t < 2; ++t) kept.tables[t] = std::exchange(m_axTables[t].xTable, VZ_LanguageTable());
    }
    for (VZ_LanguageTableDesc& desc : m_axTables) desc.xTable.Free();
    m_sCharacters.clear();
    m_iCurrentLanguage = kNoLanguage;
}

bool VZ_Language::TakeKeptTables(int position)
{
    for (auto kept = m_axKept.begin(); kept != m_axKept.end(); ++kept) {
        if (kept->position != position) continue;
        for (int t = 0; t < 2; ++t) m_axTables[t].xTable = std::move(kept->tables[t]);
        // Erasing the emptied entry keeps each language in the list at most once. The iterator is
        // invalid afterwards, hence the immediate return.
        m_axKept.erase(kept);
        return true;
    }
    return false;
}

bool VZ_Language::SelectLanguage(int position)
{
    if (position == m_iCurrentLanguage) return true;
    // Must come before loading, which overwrites m_axTables and would free texts still in use.
    // After a failed load the former language can be selected again from the kept tables, without
    // reading the resource.
    KeepSelectedTables();
    if (!GetLanguageName(position)) return false;
    if (!TakeKeptTables(position)) {
        // Editor table first, then the game table; a half-loaded language was never read.
        for (VZ_LanguageTableDesc& desc : m_axTables) {
            if (desc.bFromResource && !LoadTable(desc, position)) {
                for (VZ_LanguageTableDesc& loaded : m_axTables) loaded.xTable.Free();
                return false;
            }
        }
    }
    // Needed for kept tables as well, since KeepSelectedTables emptied the list. Unlike the texts,
    // the list is not preserved, so its pointer must be fetched again after a change of language.
    BuildCharacterList();
    m_iCurrentLanguage = position;
    return true;
}

// Also true when no table is configured, so it does not show by itself that a language is
// selected.
bool VZ_Language::AreConfiguredTablesLoaded() const
{
    for (const VZ_LanguageTableDesc& desc : m_axTables) {
        if (desc.bFromResource && !desc.xTable.IsLoaded()) return false;
    }
    return true;
}

void VZ_Language::BuildCharacterList()
{
    m_sCharacters.clear();
    m_sCharacters.reserve(kMaxCharacters + 1);
    // A zero here would end the string that GetCharacterList returns. With this one entry in
    // front, each code c from 1 to 255 sits at position c.
    m_sCharacters.push_back(1);
    for (WCHAR c = 1; c <= 255; ++c) m_sCharacters.push_back(c);
    // One flag for each 16-bit unit; a character stored as a surrogate pair counts as two units.
    std::bitset<0x10000> seen;
    for (const VZ_LanguageTableDesc& desc : m_axTables) {
        const VZ_LanguageTable& table = desc.xTable;
        if (!table.IsLoaded()) continue;
        for (DWORD i = 0; i < table.GetCount(); ++i) {
            for (const WCHAR* c = table.GetEntry(i); *c; ++c) {
                if (*c < 256 || seen[*c]) continue;
                // The 256 fixed entries leave room for 3839 more. Once full, the rest is left out,
                // so the order of the tables decides which characters get in.
                if (m_sCharacters.size() >= static_cast<size_t>(kMaxCharacters)) return;
                seen[*c] = true;
                m_sCharacters.push_back(*c);
            }
        }
    }
}

const WCHAR* VZ_Language::GetString(DWORD id) const
{
    for (const VZ_LanguageTableDesc& desc : m_axTables) {
        if (const WCHAR* text = desc.xTable.Find(id)) return text;
    }
    return kEmptyText;
}

VZ_Language& GetLanguage()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static VZ_Language language;
    return language;
}

const WCHAR* GetUIString(DWORD id)
{
    return GetLanguage().GetString(id);
}

void ReadAllowedLanguages(std::vector<int>& allowedLanguages)
{
    allowedLanguages.clear();
    Platform::RegistryKey key;
    BYTE value[kOnlineIdMaxBytes];
    DWORD type = Platform::REG_NONE;
    DWORD size = sizeof value;
    // A key that cannot be opened counts as a missing value, whatever the reason, and so allows
    // all eight indices.
    const Platform::RegistryResult result = key.Open(Platform::RegistryRoot::LocalMachine, kMachineKey)
                                                ? key.QueryValue(u"OnlineID", &type, value, &size)
                                                : Platform::RegistryResult::NotFound;
    if (result == Platform::RegistryResult::NotFound) {
        for (int index = 0; index < 8; ++index) allowedLanguages.push_back(index);
        return;
    }
    // A value that could not be read whole, or of another type, allows no language beyond
    // the English that is always offered.
    if (result != Platform::RegistryResult::Ok || type != Platform::REG_BINARY || size == 0) return;
    const DWORD count = value[0];
    // Bounded by the announced count and by the bytes really read. The bytes 3, 2, 9, 1 give the
    // list 2, 1: three are announced and 9 is dropped as out of range.
    for (DWORD i = 1; i <= count && i < size; ++i) {
        if (value[i] < 8) allowedLanguages.push_back(value[i]);
    }
}

bool LoadLanguageSettings(VZ_Language& language, std::vector<int>& allowedLanguages)
{
    ReadAllowedLanguages(allowedLanguages);
    DWORD check1 = 0;
    DWORD check2 = 0;
    // A stamp that was never set reads as 0 and is compared as such when the table loads.
    language.GetBuildStamp(VZ_Language::kGameTable, check1, check2);
    language.ConfigureTable(VZ_Language::kGameTable, kLanguageResourceType, kGameLanguageResource, nullptr, check1,
                            check2);
    language.GetBuildStamp(VZ_Language::kEditorTable, check1, check2);
    language.ConfigureTable(VZ_Language::kEditorTable, kLanguageResourceType, kEditorLanguageResource, nullptr, check1,
                            check2);

    const int position = VZ_Language::GetPositionOfIndex(ReadStoredLanguageIndex());
    // The stored language is selected without consulting allowedLanguages, which is only filled
    // for the caller.
    if (language.SelectLanguage(position) && language.AreConfiguredTablesLoaded()) {
        LogMessage(u"   Loaded lang OK\n");
        return true;
    }
    Platform::ShowMessageBox(u"Zorvik", u"Error with language file.", Platform::MessageBoxIcon::Warning);
    return false;
}

bool LoadLanguageSettings(std::vector<int>& allowedLanguages)
{
    return LoadLanguageSettings(GetLanguage(), allowedLanguages);
}

}  // namespace VZR
