// vzlang: the language-table compiler.
//
//   vzlang build --table NAME --first ID --count N --languages L1,L2,... --sources DIR
//                --output FILE --stamp-out FILE
//       Reads DIR/NAME/<LANGUAGE>.txt for each language (the first, ENGLISH, must exist) and
//       writes the table resource to FILE. The build stamp (two words in every section) is
//       derived from the sources, so the same sources give the same bytes; it is also written
//       to the stamp file as "0xXXXXXXXX 0xXXXXXXXX" for the program to be built with.
//
//   vzlang dump FILE [LANGUAGE]
//       Prints one language's section (ENGLISH when none is named) as ID<TAB>TEXT lines in
//       UTF-8, escaped as in the sources, through the game's own table loader.
//
// Exit code 0 on success, 1 on any error (with a message on standard error), 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_LanguageTable.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "tools/vzlang/VZLangSource.h"

using namespace VZR;
using namespace VZR::Tools;

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vzlang: %s\n", message.c_str());
    return kExitFailed;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

struct BuildOptions {
    LangTableLayout layout;
    std::string sources;
    std::string output;
    std::string stampOut;
};

bool ParseBuildOptions(int argc, char** argv, BuildOptions& options)
{
    std::map<std::string, std::string> values;
    for (int i = 2; i + 1 < argc; i += 2) values[argv[i]] = argv[i + 1];
    if ((argc - 2) % 2 != 0 || values.size() != 7) return false;
    for (const char* key : {"--table", "--first", "--count", "--languages", "--sources", "--output", "--stamp-out"}) {
        if (!values.count(key)) return false;
    }
    char* end = nullptr;
    options.layout.name = values["--table"];
    options.layout.firstId = static_cast<DWORD>(std::strtoul(values["--first"].c_str(), &end, 10));
    if (*end) return false;
    options.layout.count = static_cast<DWORD>(std::strtoul(values["--count"].c_str(), &end, 10));
    if (*end || options.layout.count == 0) return false;
    options.layout.languages = SplitList(values["--languages"]);
    options.sources = values["--sources"];
    options.output = values["--output"];
    options.stampOut = values["--stamp-out"];
    return !options.layout.languages.empty();
}

int Build(const BuildOptions& options)
{
    const LangTableLayout& layout = options.layout;
    std::map<std::string, LangTexts> texts;
    std::string stampInput;  // every language's name and source bytes, in section order
    for (const std::string& language : layout.languages) {
        const std::string path = options.sources + "/" + layout.name + "/" + language + ".txt";
        std::string bytes;
        stampInput += language;
        stampInput += '\0';
        if (!ReadWholeFile(path, bytes)) {
            if (language == layout.languages.front()) return Fail("cannot read " + path);
            continue;  // no translation: the English texts
        }
        stampInput += bytes;
        stampInput += '\0';
        std::string error;
        if (!ParseLangSource(bytes, path, layout, texts[language], error)) return Fail(error);
    }

    const std::string identity =
        "VZL4 " + layout.name + " " + std::to_string(layout.firstId) + " " + std::to_string(layout.count);
    const DWORD check1 = ComputeCRC32(stampInput.data(), stampInput.size());
    const DWORD check2 = ComputeCRC32(identity.data(), identity.size());

    std::vector<BYTE> container;
    std::string error;
    if (!BuildLangContainer(layout, texts, check1, check2, container, error)) return Fail(error);
    if (!Platform::WriteFileAtomicNative(options.output, container.data(), container.size()))
        return Fail("cannot write " + options.output);

    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "0x%08X 0x%08X\n", check1, check2);
    if (!Platform::WriteFileAtomicNative(options.stampOut, stamp, std::strlen(stamp)))
        return Fail("cannot write " + options.stampOut);
    return 0;
}

int Dump(const std::string& file, std::string language)
{
    for (char& c : language) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) return Fail("cannot read " + file);
    int position = -1;
    for (int p = 0; p < VZ_Language::kLanguagePositions; ++p) {
        if (Platform::ToUtf16(language) == VZ_Language::GetLanguageName(p)) position = p;
    }
    if (position < 0) return Fail("unknown language " + language);

    DWORD length = 0;
    std::unique_ptr<BYTE[]> section(FindContainerSection(bytes.data(), static_cast<DWORD>(bytes.size()),
                                                         VZ_Language::GetLanguageSectionId(position), &length));
    if (!section) return Fail(file + " has no readable " + language + " section");
    VZ_LanguageTableHeader header;
    if (!VZ_LanguageTable::PeekHeader(section.get(), length, header)) return Fail(language + " table is damaged");
    VZ_LanguageTable table;
    if (table.Load(std::move(section), length, header.dwCheck1, header.dwCheck2) != VZ_LanguageTable::LoadResult::Ok)
        return Fail(language + " table is damaged");
    for (DWORD i = 0; i < table.GetCount(); ++i) {
        std::printf("%u\t%s\n", table.GetFirstId() + i, EscapeLangText(table.GetEntry(i)).c_str());
    }
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: vzlang build --table NAME --first ID --count N --languages L1,L2,... --sources DIR\n"
                         "                    --output FILE --stamp-out FILE\n"
                         "       vzlang dump FILE [LANGUAGE]\n");
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && (argc == 3 || argc == 4)) return Dump(argv[2], argc == 4 ? argv[3] : "ENGLISH");
    BuildOptions options;
    if (command == "build" && ParseBuildOptions(argc, argv, options)) return Build(options);
    return Usage();
}
