/*
 * Edits and checks game paths as text and keeps two process-wide folders that the joining and
 * display functions read. Splitting rests on the index of the last separator, -1 when there is
 * none, so that index plus one is where the last component starts. The two folders are plain
 * buffers without a lock, so set them before other threads read them; joined paths live in
 * per-thread buffers instead. The check for a path under a folder matches the folder part itself
 * and leaves the remainder to the relative-path check, so both apply the same component rules.
 */
#include "foundation/VZ_PathUtils.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/VZPlatformUserFolders.h"

namespace VZR {

namespace {

bool IsSeparator(WCHAR c)
{
    return c == u'\\' || c == u'/';
}

// Index of the last separator, or -1.
long LastSeparator(const WCHAR* path)
{
    long last = -1;
    for (long i = 0; path[i]; ++i) {
        if (IsSeparator(path[i])) last = i;
    }
    return last;
}

// Until start-up sets it, relative data paths stay relative to the current folder.
WCHAR g_szDataRoot[MAX_PATH] = u".";
WCHAR g_szSysRoot[MAX_PATH] = u"";  // empty: derived from the working folder

}  // namespace

void CollapseBackslashes(WCHAR* output, const WCHAR* input)
{
    if (!output) return;
    size_t out = 0;
    for (size_t i = 0; input && input[i]; ++i) {
        // Compares with the last character written, so a run of any length shrinks to one. The
        // write index never passes the read index, so input and output may be the same buffer.
        if (input[i] == u'\\' && out > 0 && output[out - 1] == u'\\') continue;
        output[out++] = input[i];
    }
    output[out] = 0;
}

int StripTrailingBackslashes(WCHAR* path)
{
    if (!path) return 0;
    size_t length = Platform::WideLength(path);
    while (length > 0 && path[length - 1] == u'\\') path[--length] = 0;
    return static_cast<int>(length);
}

void GetFileNameFromPath(WCHAR* output, const WCHAR* path)
{
    if (!output) return;
    if (!path) {
        output[0] = 0;
        return;
    }
    const long last = LastSeparator(path);
    Platform::WideCopy(output, MAX_PATH, path + last + 1);
}

void GetFolderOfPath(WCHAR* output, const WCHAR* path)
{
    if (!output) return;
    const long last = path ? LastSeparator(path) : -1;
    // A separator at index 0 gives a count of 0, so "\a" yields an empty folder, just as "a" does.
    const size_t count = last < 0 ? 0 : std::min<size_t>(static_cast<size_t>(last), MAX_PATH - 1);
    for (size_t i = 0; i < count; ++i) output[i] = path[i];
    output[count] = 0;
}

void ChangeFileExtension(WCHAR* path, const WCHAR* extension)
{
    if (!path || !extension) return;
    // The extension starts at the last point of the last component.
    const long last = LastSeparator(path);
    size_t length = Platform::WideLength(path);
    // i stands one past the character tested, and the scan ends at the last component's start, so
    // a point in a folder name is not taken: "v1.2\hole" with "dat" becomes "v1.2\hole.dat".
    for (size_t i = length; i > static_cast<size_t>(last + 1); --i) {
        if (path[i - 1] == u'.') {
            length = i - 1;
            break;
        }
    }
    // Built apart from path, so an extension that points into path is read before path is
    // overwritten.
    std::u16string result(path, length);
    if (*extension) {
        if (*extension != u'.') result += u'.';
        result += extension;
    }
    Platform::WideCopy(path, MAX_PATH, result.c_str());
}

bool HasFileExtension(const WCHAR* path, const WCHAR* extension)
{
    if (!path || !extension || !*extension) return false;
    const long last = LastSeparator(path);
    // The comparison starts after the point, so the extension must come without one: ".dat" does
    // not match "a.dat", unlike in ChangeFileExtension, which takes both forms.
    const WCHAR* point = Platform::WideFindLastChar(path + last + 1, u'.');
    return point && Platform::WideCompareNoCase(point + 1, extension) == 0;
}

void SetWorkingFolderPath(const WCHAR* folder)
{
    Platform::WideCopy(g_szDataRoot, MAX_PATH, folder && *folder ? folder : u".");
}

const WCHAR* GetWorkingFolderPath()
{
    return g_szDataRoot;
}

void SetDataRootFolder(const WCHAR* folder)
{
    Platform::WideCopy(g_szSysRoot, MAX_PATH, folder ? folder : u"");
}

const WCHAR* GetDataRootFolder()
{
    if (g_szSysRoot[0]) return g_szSysRoot;
    // Rebuilt on each call, so a later change of the working folder is followed for as long as no
    // data root is set.
    thread_local WCHAR derived[MAX_PATH];
    Platform::FormatWideBuffer(derived, MAX_PATH, u"%s\\Sys", g_szDataRoot);
    return derived;
}

std::u16string NativePathText(const WCHAR* path)
{
    if (path == nullptr) return {};
    return Platform::ToUtf16(Platform::ToNativePath(path));
}

std::u16string ShownPathText(const WCHAR* path)
{
    if (path == nullptr) return {};
    const std::string native = Platform::ToNativePath(path);
    // Gives the offset in native just past the base and its slash, or npos. Requiring a slash at
    // that place keeps "/g/Game2/a" from counting as below "/g/Game"; the base itself does not
    // count either.
    auto below = [&native](std::string base) -> std::string::size_type {
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (base.empty() || native.size() <= base.size() + 1 || native.compare(0, base.size(), base) != 0 ||
            native[base.size()] != '/')
            return std::string::npos;
        return base.size() + 1;
    };
    // Tried before the home folder, so a game installed under home still shows its short relative
    // paths.
    const auto inGame = below(Platform::ToNativePath(GetWorkingFolderPath()));
    if (inGame != std::string::npos) return Platform::ToUtf16(native.substr(inGame));
    const auto inHome = below(Platform::GetHomeFolder());
    if (inHome != std::string::npos) return Platform::ToUtf16("~/" + native.substr(inHome));
    return Platform::ToUtf16(native);
}

const WCHAR* MakeDataPath(const WCHAR* relative)
{
    thread_local WCHAR buffer[MAX_PATH];
    WCHAR joined[MAX_PATH];
    Platform::FormatWideBuffer(joined, MAX_PATH, u"%s\\%s", g_szDataRoot, relative ? relative : u"");
    CollapseBackslashes(buffer, joined);
    return buffer;
}

bool MakeNumberedFileName(WCHAR* output, const WCHAR* folder, const WCHAR* prefix, const WCHAR* extension)
{
    if (!output || !folder || !prefix || !extension) return false;
    std::u16string stem = prefix;
    Platform::WideUpperInPlace(stem.data());
    stem += u'_';

    const std::u16string pattern = Platform::FormatWide(u"%s\\%s*.%s", folder, stem.c_str(), extension);
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(pattern.c_str(), entries);
    // Starting at -1 makes the first number 0. Gaps are not filled: with 00002 and 00007 present,
    // the next is 00008. Nothing is created here, so a second call gives the same name until the
    // file exists.
    long highest = -1;
    for (const Platform::FolderEntry& entry : entries) {
        // The number is the run of digits right after the stem (the listing matched the stem).
        if (entry.isFolder || entry.name.size() <= stem.size()) continue;
        long number = -1;
        for (size_t i = stem.size(); i < entry.name.size() && entry.name[i] >= u'0' && entry.name[i] <= u'9'; ++i) {
            number = (number < 0 ? 0 : number) * 10 + (entry.name[i] - u'0');
            // Stopping here keeps number at 999999999 or less, so neither the multiplication nor
            // the cast of highest + 1 to int can overflow.
            if (number > 99999999) break;  // far past any name we make
        }
        if (number > highest) highest = number;
    }
    const int next = static_cast<int>(highest + 1);
    return Platform::FormatWideBuffer(output, MAX_PATH, u"%s\\%s%05d.%s", folder, stem.c_str(), next, extension) >= 0;
}

bool CreateTempFileName(WCHAR* output)
{
    if (!output) return false;
    std::u16string path;
    if (!Platform::CreateTempFile(nullptr, u"VZTemp_", path)) {
        output[0] = 0;
        return false;
    }
    // Game paths use backslashes, so slashes in the platform's path are turned before it is handed
    // out.
    for (WCHAR& c : path) {
        if (c == u'/') c = u'\\';
    }
    return Platform::WideCopy(output, MAX_PATH, path.c_str());
}

bool IsRelativeGamePath(const WCHAR* name, size_t maxLength)
{
    if (!name) return false;
    size_t n = 0;
    while (n < maxLength && name[n]) ++n;
    // n equal to maxLength means no terminator was found, so the longest accepted name has
    // maxLength - 1 units.
    if (n == 0 || n == maxLength) return false;
    size_t start = 0;
    // Runs one step past the text and treats the end as a separator, so the last component gets
    // the same checks as the others.
    for (size_t i = 0; i <= n; ++i) {
        const WCHAR c = i < n ? name[i] : WCHAR(0);
        if (c != 0 && (c < 0x20 || c == u':')) return false;
        if (c == 0 || IsSeparator(c)) {
            const size_t length = i - start;
            // An empty component in the middle is accepted: in "a\\b" the second separator has
            // start 2 and c not 0. "\a" fails with start 0, "a\" with c 0.
            if (length == 0 && (start == 0 || c == 0)) return false;  // leading or trailing separator
            const bool dots =
                (length == 1 && name[start] == u'.') || (length == 2 && name[start] == u'.' && name[start + 1] == u'.');
            if (dots) return false;
            start = i + 1;
        }
    }
    return true;
}

bool IsPathUnderFolder(const WCHAR* path, const WCHAR* folder)
{
    if (!path || !folder) return false;
    size_t n = 0;
    while (folder[n]) ++n;
    while (n > 0 && IsSeparator(folder[n - 1])) --n;
    // A folder that is empty or only separators contains nothing by this test.
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        const WCHAR a = path[i], b = folder[i];
        // Catches a path shorter than the folder, which also makes path[n] readable after the
        // loop.
        if (a == 0) return false;
        if (IsSeparator(a) && IsSeparator(b)) continue;
        if (std::towlower(static_cast<wint_t>(a)) != std::towlower(static_cast<wint_t>(b))) return false;
    }
    // For "Data\x" and "Data\", n is 4: path[4] is the separator and "x" is checked as a relative
    // path. The folder alone fails, since path[4] is then the terminator.
    return IsSeparator(path[n]) && IsRelativeGamePath(path + n + 1);
}

}  // namespace VZR
