// Reads ZIP archives back in tests through readers that share nothing with the game's writer:
// Python's zipfile (names, bytes, CRC check, entry times) and `unzip -t`. Not used by the game.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace VZR::ZipTest {

struct ReadEntry {
    std::string name;
    std::string bytes;
    std::string dateTime;  // "Y-M-D h:m:s"
    bool crcOk = false;
};

inline std::string RunCommand(const std::string& command)
{
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
    ::pclose(p);
    return out;
}

// The system's Python when there is one (a version manager's shim starts slowly).
inline std::string PythonProgram()
{
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Every entry in directory order; empty when the reader refuses the archive. Each entry comes
// back as four lines: name, hex of the bytes, date and time, "ok" when its CRC matched.
inline std::vector<ReadEntry> ReadWithPython(const std::filesystem::path& archive)
{
    const std::string script = "import sys, zipfile, zlib\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "for i in z.infolist():\n"
                               "    d = z.read(i)\n"
                               "    t = i.date_time\n"
                               "    print(i.filename); print(d.hex())\n"
                               "    print('%d-%d-%d %d:%d:%d' % t)\n"
                               "    print('ok' if zlib.crc32(d) == i.CRC and i.compress_type == 8 else 'bad')\n";
    const std::string out =
        RunCommand(PythonProgram() + " -c \"" + script + "\" '" + archive.string() + "' 2>/dev/null");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = out.find('\n', start)) != std::string::npos; start = at + 1)
        lines.push_back(out.substr(start, at - start));
    std::vector<ReadEntry> entries;
    for (size_t i = 0; i + 3 < lines.size(); i += 4) {
        ReadEntry e;
        e.name = lines[i];
        for (size_t k = 0; k + 1 < lines[i + 1].size(); k += 2)
            e.bytes += char(std::stoi(lines[i + 1].substr(k, 2), nullptr, 16));
        e.dateTime = lines[i + 2];
        e.crcOk = lines[i + 3] == "ok";
        entries.push_back(e);
    }
    return entries;
}

// `unzip -t` finds no error.
inline bool UnzipTests(const std::filesystem::path& archive)
{
    return RunCommand("unzip -tqq '" + archive.string() + "' >/dev/null 2>&1 && echo yes") == "yes\n";
}

}  // namespace VZR::ZipTest
