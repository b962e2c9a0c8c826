/*
 * Carries out file operations on a POSIX file system for callers that pass Windows-style wide
 * paths, accepting backslashes and names in the wrong case. A path inside a paired game folder has
 * two native places: lookups take the user's copy if it exists, then the game's, while changes go
 * to the user's side. The pair list is shared by all threads under g_pairsLock and can be changed
 * at any time. Whole-file writes go through a locked temporary: begin the replace, write to the
 * pending file, then commit or abandon it; commit renames the temporary over the target.
 */
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <shared_mutex>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDelta = 11644473600LL;

// Follows symbolic links, so a dangling link counts as missing, as does a path that stat cannot
// reach for any other reason.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Name of the entry in folder that equals name ignoring ASCII case, or empty.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    // An empty folder stands for the current one, since opendir would fail on an empty string.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        // If several entries differ only in case, the first in directory order wins, and that
        // order is not defined. Callers therefore try the exact spelling first.
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Looks at the read side of a pair, so the queries built on it see the user's copy before the
// game's. Null and empty paths fail here, before any conversion.
bool StatPath(const WCHAR* path, struct stat& st)
{
    if (!path || !*path) return false;
    return ::stat(ToNativePath(path).c_str(), &st) == 0;
}

// A file time counts 100 ns ticks from 1601. Unix time 0 gives 11644473600 * 10000000 =
// 116444736000000000. Times before 1601 become 0 rather than wrapping to a huge unsigned value.
uint64_t ToFileTime(const struct timespec& ts)
{
    const int64_t seconds = static_cast<int64_t>(ts.tv_sec) + kEpochDelta;
    if (seconds < 0) return 0;
    return static_cast<uint64_t>(seconds) * 10000000ULL + static_cast<uint64_t>(ts.tv_nsec) / 100ULL;
}

// Inverse of ToFileTime. 116444736015000000 splits into 11644473601 s and 5000000 ticks, giving
// tv_sec 1 and tv_nsec 500000000. The remainder is below 10000000, so tv_nsec stays under one
// second, as utimensat requires.
struct timespec FromFileTime(uint64_t fileTime)
{
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(static_cast<int64_t>(fileTime / 10000000ULL) - kEpochDelta);
    ts.tv_nsec = static_cast<long>((fileTime % 10000000ULL) * 100ULL);
    return ts;
}

// The process's file-creation mask, read without changing it (umask() would race).
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is octal text after a tab, which strtoul skips: "0022" gives 022.
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    // Fallback when the status file cannot be read or has no such line.
    return 022;
}

// "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened or
// joined with a name.
std::string ParentOf(const std::string& nativePath)
{
    const size_t slash = nativePath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return nativePath.substr(0, slash);
}

std::string NameOf(const std::string& nativePath)
{
    const size_t slash = nativePath.find_last_of('/');
    return slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
}

bool MatchFrom(const WCHAR* p, const WCHAR* n)
{
    // Iterative glob with one backtrack point for the last '*'.
    const WCHAR* starP = nullptr;
    const WCHAR* starN = nullptr;
    while (*n) {
        // Tested before the literal comparison, so a '*' in the pattern is a wildcard even where
        // the name itself holds that character.
        if (*p == u'*') {
            starP = ++p;
            starN = n;
        } else if (*p == u'?' || (*p && WideToUpper(*p) == WideToUpper(*n))) {
            ++p;
            ++n;
        } else if (starP) {
            // Let the last '*' swallow one more character and retry. With "a*bc" and "abbc", the
            // star first takes nothing, 'c' fails against the second 'b', and the retry from there
            // matches. Earlier stars need no retry, because the text between them and the last one
            // is already matched as early as possible.
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (*p == u'*') ++p;
    // The name is used up, so what is left of the pattern may be nothing but stars; a '?' here
    // fails because it needs a character.
    return *p == 0;
}

}  // namespace

namespace {

// The native form of a path outside the pairs: slashes, each existing component in its own case.
std::string ResolveCase(const std::string& utf8Path)
{
    std::string path = utf8Path;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // An exact match wins over one in another case and avoids scanning any folder.
    if (path.empty() || Exists(path)) return path;

    // Walk the components, fixing the case of each that exists under another case.
    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool resolving = true;
    // With "/games/Save" on disk, "/Games/SAVE/new.dat" becomes "/games/Save/new.dat". Empty parts
    // are dropped, so doubled and trailing slashes vanish. The bound includes size() because next
    // + 1 steps past the end after the last part.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = result.empty() || result.back() == '/' ? result + part : result + "/" + part;
            // "." and ".." are kept as written; they have no case to correct.
            if (resolving && part != "." && part != ".." && !Exists(candidate)) {
                const std::string folder = result.empty() ? "." : result;
                const std::string match = FindNoCase(folder, part);
                if (!match.empty()) {
                    candidate = result.empty() || result.back() == '/' ? result + match : result + "/" + match;
                } else {
                    // Nothing can exist below a missing component, so the remaining parts are
                    // appended in the case given, without further scans.
                    resolving = false;  // the rest does not exist yet
                }
            }
            result = candidate;
        }
        pos = next + 1;
    }
    return result;
}

// --- Pairs of the game's folders with the user's ---------------------------------------------

struct FolderPair {
    std::string game;  // absolute, lexically normal; compared ignoring ASCII case
    std::string user;  // native
};

// Taken shared for a lookup and exclusively to change the list. Pointers into g_pairs are valid
// only while it is held.
std::shared_mutex g_pairsLock;
// Holds at most one pair per game folder, ignoring case, because PairUserFolder overwrites the
// user side of an existing one.
std::vector<FolderPair> g_pairs;
// Written under the lock but read without it, so that lookups cost almost nothing while no pair is
// set.
std::atomic<bool> g_anyPairs{false};

// The path with slashes, made absolute against the current folder, without empty, "." or ".."
// components: the form a pair's folder is compared in.
std::string LexicalAbsolute(const std::string& utf8Path)
{
    std::string path = utf8Path;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path[0] != '/') {
        // Throws filesystem_error if the current folder is gone; both callers catch it.
        const std::filesystem::path current = std::filesystem::current_path();
        path = current.string() + "/" + path;
    }
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string part = path.substr(pos, next - pos);
        if (part == "..") {
            // Works on the text alone, without following links, and a ".." at the root is dropped.
            // From "/opt/g", "Data\..\Save" becomes "/opt/g/Save".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    // No parts left means the root itself.
    return result.empty() ? "/" : result;
}

// The two places a path inside a paired folder stands for (each in the case given).
struct PairedPath {
    std::string user;
    std::string game;
};

// Leaves out unchanged when it returns false. With "/opt/g/Data" paired to "/u/d",
// "/opt/g/data/a.sav" gives user "/u/d/a.sav" and game "/opt/g/Data/a.sav".
bool FindPair(const std::string& utf8Path, PairedPath& out)
{
    if (!g_anyPairs.load(std::memory_order_acquire) || utf8Path.empty()) return false;
    std::string absolute;
    try {
        absolute = LexicalAbsolute(utf8Path);
    } catch (const std::filesystem::filesystem_error&) {
        return false;  // no current folder: nothing relative can be paired
    }
    std::shared_lock<std::shared_mutex> guard(g_pairsLock);
    const FolderPair* best = nullptr;
    for (const FolderPair& pair : g_pairs) {
        const size_t n = pair.game.size();
        if (absolute.size() < n || ::strncasecmp(absolute.c_str(), pair.game.c_str(), n) != 0) continue;
        // The prefix must end at a component boundary, or a pair for "/opt/g/Data" would also
        // capture "/opt/g/Database".
        if (absolute.size() > n && absolute[n] != '/') continue;
        // The longest folder wins, so a pair nested inside another takes precedence whatever order
        // they were added in.
        if (best == nullptr || n > best->game.size()) best = &pair;
    }
    if (best == nullptr) return false;
    // Empty, or starts with a slash, so it can be appended to either side directly.
    const std::string rest = absolute.substr(best->game.size());
    out.user = best->user + rest;
    out.game = best->game + rest;
    return true;
}

// Where a path is written: the user's side of a pair (its missing folders up to the file's own
// made when asked), else the path itself.
std::string WritePath(const std::string& utf8Path, bool makeFolders)
{
    PairedPath paired;
    if (!FindPair(utf8Path, paired)) return ResolveCase(utf8Path);
    const std::string user = ResolveCase(paired.user);
    // Stops at the parent: the last component is left for the caller to create. A failure is not
    // reported here; the caller's own operation on the path then fails.
    if (makeFolders) CreatePrivateFoldersNative(ParentOf(user));
    return user;
}

std::string WritePath(const WCHAR* path, bool makeFolders)
{
    return WritePath(ToUtf8(path), makeFolders);
}

}  // namespace

// Lookup order is the user's copy, then the game's. If neither exists the user's path is returned,
// so a caller gets the place where the file would be written.
std::string ToNativePath(const std::string& utf8Path)
{
    PairedPath paired;
    if (!FindPair(utf8Path, paired)) return ResolveCase(utf8Path);
    const std::string user = ResolveCase(paired.user);
    if (Exists(user)) return user;
    const std::string game = ResolveCase(paired.game);
    return Exists(game) ? game : user;
}

std::string ToNativePath(const WCHAR* path)
{
    return ToNativePath(ToUtf8(path));
}

std::string ToNativeWritePath(const WCHAR* path, bool makeFolders)
{
    if (!path || !*path) return {};
    return WritePath(path, makeFolders);
}

std::FILE* OpenFile(const WCHAR* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    // Any mode that can change the file, "r+" included, uses the user's side and does not fall
    // back to the game's copy. Plain "r" modes can reach both.
    const bool writes = std::strpbrk(mode, "wa+") != nullptr;
    return std::fopen(writes ? WritePath(path, true).c_str() : ToNativePath(path).c_str(), mode);
}

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Without HOME, the password database is asked; if that has no entry either, the result is an
    // empty string.
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string GetGameFolder(const char* overrideVariable, const char* xdgVariable, const char* homeFallback)
{
    const char* overrideFolder = std::getenv(overrideVariable);
    // The override is the complete folder and is used as it stands, while the two choices below
    // get a subfolder appended.
    if (overrideFolder && *overrideFolder) return overrideFolder;
    const char* xdg = std::getenv(xdgVariable);
    // XDG folders must be absolute; a relative one is ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zorvik2010";
    return GetHomeFolder() + "/" + homeFallback + "/zorvik2010";
}

std::string GetUserDataFolder()
{
    return GetGameFolder("VZ_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

void PairUserFolder(const WCHAR* gameFolder, const std::string& nativeUserFolder)
{
    if (!gameFolder || !*gameFolder || nativeUserFolder.empty()) return;
    std::string game;
    try {
        // Stored in absolute form, so a later change of the current folder does not move the pair.
        game = LexicalAbsolute(ToUtf8(gameFolder));
    } catch (const std::filesystem::filesystem_error&) {
        return;
    }
    // Trailing slashes are cut because lookups append a rest that begins with one; a lone "/" is
    // kept.
    std::string user = nativeUserFolder;
    while (user.size() > 1 && user.back() == '/') user.pop_back();
    std::unique_lock<std::shared_mutex> guard(g_pairsLock);
    for (FolderPair& pair : g_pairs) {
        // Pairing the same game folder again redirects it instead of adding a second entry of
        // equal length, between which FindPair would pick the older.
        if (pair.game.size() == game.size() && ::strcasecmp(pair.game.c_str(), game.c_str()) == 0) {
            pair.user = user;
            return;
        }
    }
    g_pairs.push_back({game, user});
    g_anyPairs.store(true, std::memory_order_release);
}

void ClearUserFolders()
{
    std::unique_lock<std::shared_mutex> guard(g_pairsLock);
    g_pairs.clear();
    g_anyPairs.store(false, std::memory_order_release);
}

bool SeekFile(std::FILE* file, uint64_t offset)
{
    // An offset above the range of off_t would turn negative in the cast, so it is refused.
    if (!file || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool SeekFileToEnd(std::FILE* file)
{
    return file && ::fseeko(file, 0, SEEK_END) == 0;
}

bool TellFile(std::FILE* file, uint64_t& offset)
{
    if (!file) return false;
    const off_t here = ::ftello(file);
    // ftello reports failure as -1; offset is then left unchanged.
    if (here < 0) return false;
    offset = static_cast<uint64_t>(here);
    return true;
}

// Whatever exists and is not a folder counts, including devices and pipes.
bool IsFile(const WCHAR* path)
{
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool IsFolder(const WCHAR* path)
{
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// Succeeds if the folder is already there. Missing parents are made only inside a pair, by
// WritePath; elsewhere mkdir fails on them.
bool CreateSingleFolder(const WCHAR* path)
{
    if (!path || !*path) return false;
    const std::string native = WritePath(path, true);
    if (::mkdir(native.c_str(), 0777) == 0) return true;
    struct stat st;
    // errno is tested first, before stat can overwrite it. EEXIST alone is not enough, since a
    // plain file may hold the name.
    return errno == EEXIST && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const WCHAR* path)
{
    if (!path || !*path) return false;
    std::error_code ec;
    const std::filesystem::path native(WritePath(path, true));
    std::filesystem::create_directories(native, ec);
    // The outcome is judged by what is on disk, not by the error code, so a folder that already
    // existed is a success too.
    return std::filesystem::is_directory(native, ec);
}

// Removes an empty folder only. In a pair just the user's side goes, so a game folder of the same
// name remains visible to lookups.
bool RemoveFolder(const WCHAR* path)
{
    if (!path || !*path) return false;
    return ::rmdir(WritePath(path, false).c_str()) == 0;
}

bool RemoveFolderTree(const WCHAR* path)
{
    if (!path || !*path) return false;
    std::error_code ec;
    const std::filesystem::path native(WritePath(path, false));
    // symlink_status does not follow a final link, so a link to a folder is refused and its
    // target's contents are left alone.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(native, ec))) return false;
    std::filesystem::remove_all(native, ec);
    // The result of remove_all must be tested first, because the status call reuses ec.
    return !ec && !std::filesystem::exists(std::filesystem::symlink_status(native, ec));
}

bool MatchWildcard(const WCHAR* pattern, const WCHAR* name)
{
    if (!pattern || !name) return false;
    if (MatchFrom(pattern, name)) return true;
    // "NAME.*" also matches "NAME" without a point, as on Windows.
    const size_t len = WideLength(pattern);
    // "SAVE.*" fails against "SAVE" above for want of the point, then its stem "SAVE" matches.
    // Likewise "*.*" reduces to "*" and takes names without a point. A name that has a point gets
    // no second try.
    if (len >= 2 && pattern[len - 2] == u'.' && pattern[len - 1] == u'*' && !WideFindChar(name, u'.')) {
        const std::u16string stem(pattern, len - 2);
        return MatchFrom(stem.c_str(), name);
    }
    return false;
}

namespace {

// Appends the entries of one native folder that match the mask, skipping names already listed
// (ignoring case). False when the folder cannot be read.
bool ListNativeFolder(const std::string& nativeFolder, const std::u16string& mask, std::vector<FolderEntry>& entries)
{
    DIR* dir = ::opendir(nativeFolder.c_str());
    if (!dir) return false;
    // Marks where the earlier folder's entries end. New names are compared with those alone, so
    // two files in this folder that differ only in case are both listed.
    const size_t listed = entries.size();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        FolderEntry item;
        item.name = ToUtf16(entry->d_name);
        // Done before stat, so entries outside the mask cost no further file system call.
        if (!MatchWildcard(mask.c_str(), item.name.c_str())) continue;
        const bool shadowed = std::any_of(
            entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(listed),
            [&](const FolderEntry& e) { return WideCompareNoCase(e.name.c_str(), item.name.c_str()) == 0; });
        if (shadowed) continue;
        struct stat st;
        const std::string child = nativeFolder + "/" + entry->d_name;
        if (::stat(child.c_str(), &st) != 0) continue;  // dangling link or gone meanwhile
        item.isFolder = S_ISDIR(st.st_mode);
        item.size = item.isFolder ? 0 : static_cast<uint64_t>(st.st_size);
        item.writeTime = ToFileTime(st.st_mtim);
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

}  // namespace

// Splits the pattern at its last separator: "Save\*.dat" lists "Save" with mask "*.dat", and a
// bare "*.dat" lists the current folder. Wildcards work in the last component only. Returns true
// with no entries when the folder was read but nothing matched.
bool ListFolder(const WCHAR* pattern, std::vector<FolderEntry>& entries)
{
    entries.clear();
    if (!pattern || !*pattern) return false;
    const std::u16string full(pattern);
    const size_t sep = full.find_last_of(u"\\/");
    const std::u16string folder = sep == std::u16string::npos ? u"." : (sep == 0 ? u"/" : full.substr(0, sep));
    const std::u16string mask = sep == std::u16string::npos ? full : full.substr(sep + 1);

    // A paired folder lists the user's entries first, then the game's that they do not shadow.
    bool read = false;
    PairedPath paired;
    if (FindPair(ToUtf8(folder), paired)) {
        read = ListNativeFolder(ResolveCase(paired.user), mask, entries);
        // The call stands left of || so that it runs even when the user's side was read. One
        // readable side is enough for success.
        read = ListNativeFolder(ResolveCase(paired.game), mask, entries) || read;
    } else {
        read = ListNativeFolder(ToNativePath(folder.c_str()), mask, entries);
    }
    if (!read) return false;
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int c = WideCompareNoCase(a.name.c_str(), b.name.c_str());
        // Names equal but for case are ordered by code unit, so the result does not depend on
        // directory order.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return true;
}

// Writes through a pending replace, so a failed read or write leaves an existing target as it was.
bool CopyFile(const WCHAR* source, const WCHAR* target, bool failIfExists)
{
    if (!source || !target || !*source || !*target) return false;
    const std::string from = ToNativePath(source);
    struct stat st;
    if (::stat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Uses the lookup view: inside a pair, a target that exists only on the game's side also stops
    // the copy.
    if (failIfExists && Exists(ToNativePath(target))) return false;

    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    PendingFile pending;
    if (!BeginReplaceFile(target, pending)) {
        std::fclose(in);
        return false;
    }
    // Replaces the mode chosen by BeginReplaceFile, so the copy gets the source's permissions at
    // commit.
    pending.targetMode = static_cast<int>(st.st_mode & 07777);
    char block[65536];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, in);
        if (got > 0 && std::fwrite(block, 1, got, pending.file) != got) ok = false;
        // A short read means end of file or an error; ferror tells them apart after the loop.
        if (!ok || got < sizeof block) break;
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (!ok) {
        AbandonReplaceFile(pending);
        return false;
    }
    const std::string to = pending.targetPath;
    if (!CommitReplaceFile(pending)) return false;
    // Windows keeps the source's last-write time on a copy.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
    return true;
}

bool DeleteFile(const WCHAR* path)
{
    if (!path || !*path) return false;
    const std::string native = WritePath(path, false);
    struct stat st;
    // lstat looks at the link itself, so dangling links and links to folders can be deleted, while
    // real folders are refused. In a pair, deleting the user's copy uncovers a game file of the
    // same name.
    if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(native.c_str()) == 0;
}

bool RenameFile(const WCHAR* from, const WCHAR* to)
{
    if (!from || !to || !*from || !*to) return false;
    // Both names resolve to the write side, so a source that exists only in the game's folder is
    // not found. An existing target file is replaced, and a move to another file system fails.
    return ::rename(WritePath(from, false).c_str(), WritePath(to, true).c_str()) == 0;
}

bool GetFileSize(const WCHAR* path, uint64_t& size)
{
    struct stat st;
    if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool GetFileWriteTime(const WCHAR* path, uint64_t& fileTime)
{
    struct stat st;
    if (!StatPath(path, st)) return false;
    fileTime = ToFileTime(st.st_mtim);
    return true;
}

bool SetFileWriteTime(const WCHAR* path, uint64_t fileTime)
{
    if (!path || !*path) return false;
    // UTIME_OMIT leaves the access time as it is.
    const struct timespec times[2] = {{0, UTIME_OMIT}, FromFileTime(fileTime)};
    return ::utimensat(AT_FDCWD, WritePath(path, false).c_str(), times, 0) == 0;
}

std::u16string GetTempFolder()
{
    const char* env = std::getenv("TMPDIR");
    std::string folder = env && *env ? env : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return ToUtf16(folder);
}

// Leaves an empty, closed file on disk and returns its name; removing it is up to the caller. A
// null or empty folder means the temporary folder.
bool CreateTempFile(const WCHAR* folder, const WCHAR* prefix, std::u16string& path)
{
    std::string nativeFolder = ToUtf8(GetTempFolder());
    if (folder && *folder) {
        nativeFolder = WritePath(folder, true);
        PairedPath paired;
        // WritePath made only the parents, so inside a pair the folder itself is still to be made.
        if (FindPair(ToUtf8(folder), paired)) CreatePrivateFoldersNative(nativeFolder);
    }
    while (nativeFolder.size() > 1 && nativeFolder.back() == '/') nativeFolder.pop_back();
    // At most three UTF-16 units of the prefix are used, as in the Win32 call GetTempFileName.
    const std::u16string shortPrefix = prefix ? std::u16string(prefix).substr(0, 3) : std::u16string();
    std::string name = nativeFolder + "/" + ToUtf8(shortPrefix) + "XXXXXX.tmp";
    // The 4 is the length of ".tmp", which tells mkstemps that the six X's end before it.
    const int fd = ::mkstemps(name.data(), 4);  // 0600, O_EXCL
    if (fd < 0) return false;
    ::close(fd);
    path = ToUtf16(name);
    return true;
}

bool BeginReplaceFile(const WCHAR* target, PendingFile& pending)
{
    if (!target || !*target) return false;
    return BeginReplaceFileNative(WritePath(target, true), pending);
}

namespace {

// Temporaries of a replace are named ".NAME.vzpart-XXXXXX" beside NAME and locked while
// written. One left by a writer that was killed is no longer locked: the next replace of the
// same file removes it (a young one is spared, it may be another writer's just made).
constexpr char kPartMarker[] = ".vzpart-";
// Covers the gap between a writer's mkstemp and its flock, when the new file is not locked yet.
constexpr time_t kStalePartSeconds = 2;

// "/s/a.dat" gives ".a.dat.vzpart-".
std::string PartPrefix(const std::string& nativeTarget)
{
    return "." + NameOf(nativeTarget) + kPartMarker;
}

void RemoveStaleParts(const std::string& nativeTarget)
{
    const std::string folder = ParentOf(nativeTarget);
    const std::string prefix = PartPrefix(nativeTarget);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The six extra characters are those mkstemp fills in. Checking the length keeps longer
        // names that merely share the prefix from being removed.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st;
        // The lock is tried last and without waiting: a live writer holds it, so its file is
        // skipped. Files of other users and anything but regular files are left alone.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            now - st.st_mtime >= kStalePartSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);  // releases the lock
    }
    ::closedir(dir);
}

}  // namespace

// On success pending owns an open stream and a temporary, and must go to CommitReplaceFile or
// AbandonReplaceFile. On failure it holds neither. The reset at the start closes nothing, so a
// pending file still in use must not be passed in.
bool BeginReplaceFileNative(const std::string& nativeTarget, PendingFile& pending)
{
    pending = PendingFile();
    if (nativeTarget.empty()) return false;
    struct stat st;
    if (::stat(nativeTarget.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        pending.targetMode = static_cast<int>(st.st_mode & 07777);
    } else {
        // mkstemp creates files as 0600, so the mode a normal new file would get is worked out
        // here and applied at commit: umask 022 gives 0644.
        pending.targetMode = static_cast<int>(0666 & ~CurrentUmask());
    }
    RemoveStaleParts(nativeTarget);
    // Placed in the target's own folder, because rename is atomic only within one file system.
    std::string temp = ParentOf(nativeTarget) + "/" + PartPrefix(nativeTarget) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::flock(fd, LOCK_EX);  // held until the file is closed: it is not stale while written
    // From here the stream owns fd, and fclose closes both and drops the lock.
    std::FILE* file = ::fdopen(fd, "wb+");
    if (!file) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    pending.file = file;
    pending.tempPath = temp;
    pending.targetPath = nativeTarget;
    return true;
}

// Order matters: flush the stream, set the mode, sync to disk, close, then rename. Renaming before
// the sync could leave the target's name on incomplete data after a crash. Any failure skips the
// remaining steps, removes the temporary and leaves the old target in place.
bool CommitReplaceFile(PendingFile& pending)
{
    if (!pending.file) return false;
    std::FILE* file = pending.file;
    // Cleared at once, so a later AbandonReplaceFile cannot close the stream a second time.
    pending.file = nullptr;
    // ferror also catches an earlier failed write that the caller did not check.
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    const int fd = ::fileno(file);
    if (ok) ok = ::fchmod(fd, static_cast<mode_t>(pending.targetMode)) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (std::fclose(file) != 0) ok = false;
    if (ok) ok = ::rename(pending.tempPath.c_str(), pending.targetPath.c_str()) == 0;
    if (!ok) ::unlink(pending.tempPath.c_str());
    pending.tempPath.clear();
    return ok;
}

// Does nothing after a commit or an earlier abandon, since both clear the stream and the
// temporary's name.
void AbandonReplaceFile(PendingFile& pending)
{
    if (pending.file) std::fclose(pending.file);
    pending.file = nullptr;
    if (!pending.tempPath.empty()) ::unlink(pending.tempPath.c_str());
    pending.tempPath.clear();
}

bool WriteFileAtomic(const WCHAR* path, const void* data, size_t size)
{
    if (!path || !*path) return false;
    return WriteFileAtomicNative(WritePath(path, true), data, size);
}

bool CreatePrivateFoldersNative(const std::string& folder)
{
    // Makes each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the leading
    // slash. New folders get 0700, while existing ones keep their mode.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string prefix = folder.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    // EEXIST was accepted above even for a plain file, so the last component is checked here. An
    // empty name fails here as well.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates a real file instead of reading permission bits, which would miss a read-only mount or a
// full disk. As a side effect the folder is made if missing.
bool CanWriteFolderNative(const std::string& folder)
{
    if (folder.empty() || !CreatePrivateFoldersNative(folder)) return false;
    std::string probe = folder + "/.write-test-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool WriteFileAtomicNative(const std::string& nativePath, const void* data, size_t size)
{
    // Null data is allowed with size 0, which replaces the target with an empty file.
    if (size > 0 && !data) return false;
    PendingFile pending;
    if (!BeginReplaceFileNative(nativePath, pending)) return false;
    if (size > 0 && std::fwrite(data, 1, size, pending.file) != size) {
        AbandonReplaceFile(pending);
        return false;
    }
    return CommitReplaceFile(pending);
}

}  // namespace VZR::Platform
