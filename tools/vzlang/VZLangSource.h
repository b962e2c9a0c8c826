// The language compiler's side of the string tables: reading the text sources and turning
// them into the section containers the game loads (VZ_Language, VZ_LanguageTable).
//
// A source is one table in one language, UTF-8, one entry per line:
//
//   ID<TAB>TEXT
//
// Blank lines and lines starting with '#' are ignored. In TEXT, "\\" stands for a backslash,
// "\n" for a line break and "\t" for a tab (the way the texts are quoted in the design); any
// other backslash sequence is an error. An identifier may appear once per file and must lie
// in the table's range. Identifiers without a line are empty texts; a language whose file
// lacks an identifier, or that has no file, carries the English text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "VZTypes.h"

namespace VZR::Tools {

using LangTexts = std::map<DWORD, std::u16string>;

struct LangTableLayout {
    std::string name;  // "game", "editor": the sources' folder
    DWORD firstId = 0;
    DWORD count = 0;
    std::vector<std::string> languages;  // section order; the first is the fallback (ENGLISH)
};

// Parses one source. False with "FILE:LINE: reason" in error on the first fault.
bool ParseLangSource(std::string_view text, const std::string& fileName, const LangTableLayout& layout,
                     LangTexts& texts, std::string& error);

// TEXT as written in a source (and printed by vzlang dump), and back.
std::string EscapeLangText(std::u16string_view text);
bool UnescapeLangText(std::string_view escaped, std::string& text);

// The whole resource: one section per language of the layout, English filling the gaps of the
// others. languageTexts holds what each language's source gave (missing languages absent).
// False with a reason when a language name is unknown or the English texts are missing.
bool BuildLangContainer(const LangTableLayout& layout, const std::map<std::string, LangTexts>& languageTexts,
                        DWORD check1, DWORD check2, std::vector<BYTE>& container, std::string& error);

}  // namespace VZR::Tools
