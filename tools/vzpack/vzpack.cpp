// vzpack: packs a folder into a packed resource archive, lists an archive's members and
// unpacks them, through the game's own archive code (VZ_PellweaveFile).
//
//   vzpack create ARCHIVE FOLDER    every file under FOLDER, stored as its path relative to
//                                   FOLDER with '\' separators, in byte order of those names
//   vzpack list ARCHIVE             NAME<TAB>OFFSET<TAB>SIZE per member, in directory order
//                                   (OFFSET from the data offset, as stored)
//   vzpack extract ARCHIVE FOLDER   writes each member under FOLDER
//
// Names come out as the game sees them: upper-cased. Control characters in a name are printed
// as escapes (\t, \n, \r, \xNN), so a name can neither forge lines nor reach the terminal as
// codes. A damaged archive, a member lying outside the archive, an unreadable source file, a
// member name that would leave FOLDER, or one that differs only in case from an earlier one
// (it would overwrite it on a case-insensitive disk, and it does here what the game's
// lookup would never reach) ends the command with a message on standard error and exit
// code 1; the other members are still extracted.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vzpack: %s\n", message.c_str());
    return kExitFailed;
}

// The name with control characters escaped, for printing.
std::string Printable(const std::string& name)
{
    std::string out;
    for (unsigned char c : name) Platform::AppendEscapedControl(out, c);
    return out;
}

std::u16string Wide(const fs::path& path)
{
    return Platform::ToUtf16(path.string());
}

// Paths handed to the game's file layer must not carry '\' inside a native name.
bool HasBackslash(const std::string& text)
{
    return text.find('\\') != std::string::npos;
}

int Create(const fs::path& archive, const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail("'" + folder.string() + "' is not a folder");
    const fs::path archiveAbsolute = fs::weakly_canonical(archive, error);

    std::vector<std::pair<std::string, fs::path>> files;  // stored name, source
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        if (fs::weakly_canonical(it->path(), error) == archiveAbsolute) continue;
        std::string name = it->path().lexically_relative(folder).generic_string();
        if (HasBackslash(name) || HasBackslash(it->path().string()))
            return Fail("'" + it->path().string() + "': a '\\' in a file name cannot be stored");
        for (char& c : name) c = (c == '/') ? '\\' : c;
        if (name.size() >= kPellweaveNameSize)
            return Fail("'" + it->path().string() + "': its stored name is longer than 259 bytes");
        files.emplace_back(std::move(name), it->path());
    }
    if (error) return Fail("cannot read the folder '" + folder.string() + "': " + error.message());
    if (files.empty()) return Fail("'" + folder.string() + "' holds no files; an archive needs at least one");
    std::sort(files.begin(), files.end());

    VZ_PellweaveFile writer;
    for (const auto& [name, source] : files) {
        if (!writer.AddFile(Wide(source).c_str(), Platform::ToUtf16(name).c_str()))
            return Fail("'" + source.string() + "': path too long");
    }
    writer.SetOutputPath(Wide(archive).c_str());
    if (!writer.Write()) {
        const std::string source = "'" + Platform::ToUtf8(writer.GetFailedFile()) + "'";
        const std::string cause =
            writer.GetWriteErrno() ? std::string(": ") + std::strerror(writer.GetWriteErrno()) : "";
        switch (writer.GetWriteFailure()) {
        case VZ_PellweaveFile::kWriteSourceUnreadable:
            return Fail("cannot read " + source + cause + "; nothing was written");
        case VZ_PellweaveFile::kWriteSourceChanged:
            return Fail(source + " changed while it was packed; nothing was written");
        case VZ_PellweaveFile::kWriteTooLarge:
            return Fail("the archive would pass 4 GB at " + source +
                        "; an archive holds at most 4 GB; nothing was written");
        case VZ_PellweaveFile::kWriteBadName:
            return Fail(source + ": its stored name does not fit; nothing was written");
        default:
            return Fail("cannot write '" + archive.string() + "'" + cause);
        }
    }
    return kExitOk;
}

// Opens the archive and its directory; a message and false when it is not usable.
bool OpenArchive(VZ_PellweaveFile& reader, const fs::path& archive, int& exitCode)
{
    const std::string name = "'" + archive.string() + "'";
    if (!reader.Open(Wide(archive).c_str()) || !reader.LoadDirectory()) {
        switch (reader.GetStatus()) {
        case VZ_PellweaveFile::kStatusMissing:
            exitCode = Fail("cannot open " + name);
            break;
        case VZ_PellweaveFile::kStatusNoMemory:
            exitCode = Fail("no memory for the directory of " + name);
            break;
        default:
            exitCode = Fail(name + " is not a packed archive, or its header or directory is damaged");
            break;
        }
        return false;
    }
    return true;
}

bool EntryInside(const VZ_PellweaveFile& reader, const PellweaveEntry& entry, std::uintmax_t archiveSize)
{
    const std::uintmax_t start = static_cast<std::uintmax_t>(reader.GetDataOffset()) + entry.dwOffset;
    return start <= archiveSize && entry.dwSize <= archiveSize - start;
}

std::string EntryName(const PellweaveEntry& entry)
{
    return std::string(entry.szName, strnlen(entry.szName, kPellweaveNameSize));
}

// For messages and listings.
std::string ShownName(const PellweaveEntry& entry)
{
    return Printable(EntryName(entry));
}

int List(const fs::path& archive)
{
    VZ_PellweaveFile reader;
    int exitCode = kExitOk;
    if (!OpenArchive(reader, archive, exitCode)) return exitCode;
    std::error_code error;
    const std::uintmax_t archiveSize = fs::file_size(archive, error);
    for (DWORD i = 0; i < reader.GetEntryCount(); ++i) {
        const PellweaveEntry& entry = *reader.GetEntry(i);
        std::printf("%s\t%u\t%u\n", ShownName(entry).c_str(), entry.dwOffset, entry.dwSize);
        if (!EntryInside(reader, entry, archiveSize))
            exitCode = Fail("member '" + ShownName(entry) + "' lies outside the archive");
    }
    return exitCode;
}

// The member's path under the folder, or empty when the name is not a plain relative path.
fs::path MemberPath(const fs::path& folder, const std::string& name)
{
    fs::path result = folder;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        result /= part;
        start = end + 1;
    }
    return result;
}

// The path folded to upper case (ASCII, as the game folds names), to find case-only clashes.
std::string FoldedPath(const fs::path& path)
{
    std::string folded = path.string();
    for (char& c : folded) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return folded;
}

int ExtractMember(VZ_PellweaveFile& reader, DWORD index, const fs::path& folder, std::uintmax_t archiveSize,
                  std::map<std::string, std::string>& written)
{
    const PellweaveEntry& entry = *reader.GetEntry(index);
    const std::string name = ShownName(entry);
    const fs::path target = MemberPath(folder, EntryName(entry));
    if (target.empty()) return Fail("member '" + name + "' is not a relative path inside the folder; skipped");
    if (!EntryInside(reader, entry, archiveSize)) return Fail("member '" + name + "' lies outside the archive");

    BYTE* data = nullptr;
    DWORD size = 0;
    reader.ReadEntry(index, &data, &size);
    std::unique_ptr<BYTE[]> owned(data);
    if (entry.dwSize != 0 && !data) return Fail("cannot read member '" + name + "'");
    // A later member whose path differs only in case would silently replace an earlier one.
    const auto [earlier, fresh] = written.emplace(FoldedPath(target), name);
    if (!fresh && earlier->second == name) return Fail("member '" + name + "' is stored twice; the later one skipped");
    if (!fresh) return Fail("member '" + name + "' differs only in case from '" + earlier->second + "'; skipped");

    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return Fail("cannot create the folder '" + target.parent_path().string() + "': " + error.message());
    if (!Platform::WriteFileAtomicNative(target.string(), data, size))
        return Fail("cannot write '" + target.string() + "'");
    return kExitOk;
}

int Extract(const fs::path& archive, const fs::path& folder)
{
    VZ_PellweaveFile reader;
    int exitCode = kExitOk;
    if (!OpenArchive(reader, archive, exitCode)) return exitCode;
    std::error_code error;
    const std::uintmax_t archiveSize = fs::file_size(archive, error);
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return Fail("cannot create the folder '" + folder.string() + "'");
    std::map<std::string, std::string> written;  // folded target path -> member name
    for (DWORD i = 0; i < reader.GetEntryCount(); ++i) {
        if (ExtractMember(reader, i, folder, archiveSize, written) != kExitOk) exitCode = kExitFailed;
    }
    return exitCode;
}

int Usage()
{
    std::fprintf(stderr, "usage: vzpack create ARCHIVE FOLDER\n"
                         "       vzpack list ARCHIVE\n"
                         "       vzpack extract ARCHIVE FOLDER\n");
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "create" && argc == 4) return Create(argv[2], argv[3]);
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    return Usage();
}
