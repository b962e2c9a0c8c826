// VZ_Language: the string tables through which every text a user sees is found by its
// numeric identifier (GetUIString). Two tables, the editor table (identifiers from 0) and the
// game table (from 1000000), are carried as resources of the executable, type "VZ_LANG_FILE",
// 105 and 102. Each resource is a section container (VZ_FileContainer.h) with one
// VZ_LanguageTable per language, keyed by the CRC-32 of the upper-case language name in
// UTF-16LE.
//
// The tables are selected at start-up (LoadLanguageSettings), again when the player picks
// another language, and freed at shutdown. A text GetString handed out stays readable until
// FreeTables (or a reconfigured table): menu rows keep the texts they were built with until they
// are rebuilt, so a change of language keeps the tables of the languages selected before, each
// language's once, and selecting one of them again takes those same tables. The build stamp
// words that the tables must carry are compiled into the program with the tables
// themselves and handed over by the resource registration (SetBuildStamp) before start-up
// loads them.
//
// The character list is what the fonts rasterise: code 1, the codes 1 to 255, then every
// distinct character of 256 or above in the two loaded tables (editor first), up to 4095
// characters.
//
// Owner: the program's one object (GetLanguage). Thread: main thread; GetString is a lookup
// only and may be called from any thread while no language is being selected.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_LanguageTable.h"

namespace VZR {

constexpr DWORD kGameLanguageResource = 102;
constexpr DWORD kEditorLanguageResource = 105;
constexpr const WCHAR* kLanguageResourceType = u"VZ_LANG_FILE";

// One table and where it comes from.
struct VZ_LanguageTableDesc {
    WCHAR szResourceType[64] = {};
    bool bFromResource = false;  // configured
    DWORD dwResourceId = 0;
    HANDLE hModule = nullptr;  // null: the executable itself
    DWORD dwCheck1 = 0;        // the stamp the program expects
    DWORD dwCheck2 = 0;
    VZ_LanguageTable xTable;  // the loaded section: first id, count, string pointers
};

class VZ_Language {
public:
    static constexpr int kEditorTable = 0;
    static constexpr int kGameTable = 1;
    static constexpr int kLanguagePositions = 23;  // table positions 0 to 22
    static constexpr int kNoLanguage = 23;
    static constexpr int kMaxCharacters = 4095;

    VZ_Language() = default;
    VZ_Language(const VZ_Language&) = delete;
    VZ_Language& operator=(const VZ_Language&) = delete;

    // The stamp words compiled into the program for a table (kEditorTable or kGameTable).
    void SetBuildStamp(int table, DWORD check1, DWORD check2);
    void GetBuildStamp(int table, DWORD& check1, DWORD& check2) const;

    void ConfigureTable(int table, const WCHAR* resourceType, DWORD resourceId, HANDLE module, DWORD check1,
                        DWORD check2);
    // Loads both configured tables for a table position (0 to 22); true at once when that
    // position is already loaded. On failure no language is selected (GetString gives empty
    // texts); the tables selected before are kept all the same.
    bool SelectLanguage(int position);
    bool AreConfiguredTablesLoaded() const;
    void FreeTables();

    // The text of an identifier, editor table first; one empty text, never null, when
    // neither table holds it.
    const WCHAR* GetString(DWORD id) const;
    // Null until a language was selected.
    const WCHAR* GetCharacterList() const { return m_sCharacters.empty() ? nullptr : m_sCharacters.c_str(); }
    int GetCurrentLanguage() const { return m_iCurrentLanguage; }
    const VZ_LanguageTableDesc& GetTable(int table) const { return m_axTables[table]; }

    // "ENGLISH" ... "CHINESE_SIMPLIFIED"; null outside 0 to 22.
    static const WCHAR* GetLanguageName(int position);
    // The section identifier of a language: CRC-32 of its name; 0 outside 0 to 22.
    static DWORD GetLanguageSectionId(int position);
    // The table position of a stored language index ("Lang"): 0 to 7 map to their
    // languages, 8 (none chosen) and anything else to English.
    static int GetPositionOfIndex(DWORD index);

private:
    // The tables of a language selected before, kept while its texts may still be in use.
    struct KeptLanguage {
        int position;
        VZ_LanguageTable tables[2];
    };

    bool LoadTable(VZ_LanguageTableDesc& desc, int position);
    void BuildCharacterList();
    // The selected language's tables into the kept ones; no language is selected after it.
    void KeepSelectedTables();
    // The kept tables of the position back into the table descriptions; false when none are kept.
    bool TakeKeptTables(int position);

    std::vector<KeptLanguage> m_axKept;
    int m_iCurrentLanguage = kNoLanguage;
    std::u16string m_sCharacters;
    VZ_LanguageTableDesc m_axTables[2];
    DWORD m_adwStamp[2][2] = {};
};

// The program's one language object.
VZ_Language& GetLanguage();
// GetString through the program's language object: the form every caller uses.
const WCHAR* GetUIString(DWORD id);

// Start-up: reads the allowed language indices from "OnlineID" (machine key) into
// allowedLanguages, configures both tables as resources 105 and 102 of the executable with
// the program's stamp, selects the language stored in "Lang" and checks that it loaded.
// Shows "Error with language file." and returns false when it did not.
bool LoadLanguageSettings(std::vector<int>& allowedLanguages);
bool LoadLanguageSettings(VZ_Language& language, std::vector<int>& allowedLanguages);

// The allowed-list step of LoadLanguageSettings on its own.
void ReadAllowedLanguages(std::vector<int>& allowedLanguages);

}  // namespace VZR
