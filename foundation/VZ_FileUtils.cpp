/*
 * Thin wrappers put the platform's file calls into the game's path, size and FILETIME forms, and
 * larger helpers build on them to list, copy, search and read text. Listings share one pattern
 * builder, and the counting and nth-file helpers drop folders from the result. The cached search
 * upper-cases and hashes the file name and folder, looks through a shared ring under its lock,
 * walks the tree on a miss and stores a success. Stream copies pass data through a fixed stack
 * block and give up at the first short write.
 */
#include "foundation/VZ_FileUtils.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr DWORD kFileCopyBlock = 4096;
constexpr int kCacheEntries = 64;

struct FindCacheEntry {
    bool bInUse = false;
    DWORD dwNameHash = 0;
    DWORD dwFolderHash = 0;
    WCHAR szFolder[MAX_PATH] = {};
    WCHAR szName[MAX_PATH] = {};
    WCHAR szFound[MAX_PATH] = {};
};

struct FindCache {
    std::mutex xLock;
    FindCacheEntry axEntries[kCacheEntries];
    // Slot for the next success, kept within 0 to 63. The newest entry sits just behind it, and
    // once the ring is full this slot holds the oldest.
    int iNext = 0;
};

FindCache& TheFindCache()
{
    // Built on the first call; the language guarantees a single construction even when several
    // threads arrive together.
    static FindCache cache;
    return cache;
}

uint64_t FromFileTime(const FILETIME& t)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 0x01CB0000 and low 0x12345600 give 0x01CB000012345600.
    return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// "folder\name" into a MAX_PATH buffer; false when it does not fit.
bool JoinPath(WCHAR* output, const WCHAR* folder, const WCHAR* name)
{
    return Platform::FormatWideBuffer(output, MAX_PATH, u"%s\\%s", folder, name) >= 0;
}

std::u16string ListPattern(const WCHAR* folder, const WCHAR* extension)
{
    return extension ? Platform::FormatWide(u"%s\\*.%s", folder, extension) : Platform::FormatWide(u"%s\\*.*", folder);
}

// The non-folder entries of folder matching the extension.
std::vector<Platform::FolderEntry> ListFiles(const WCHAR* folder, const WCHAR* extension)
{
    std::vector<Platform::FolderEntry> entries;
    if (!folder) return entries;
    Platform::ListFolder(ListPattern(folder, extension).c_str(), entries);
    // The pattern matches folders too, such as one named "folder.xml", so they are taken out here.
    // remove_if keeps the order of what remains, which GetNthFile's indexes depend on.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const Platform::FolderEntry& e) { return e.isFolder; }),
        entries.end());
    return entries;
}

}  // namespace

bool FileExists(const WCHAR* path)
{
    return Platform::IsFile(path);
}

bool FolderExists(const WCHAR* path)
{
    return Platform::IsFolder(path);
}

bool CreateFolder(const WCHAR* path)
{
    return Platform::CreateSingleFolder(path);
}

DWORD GetFileSizeByName(const WCHAR* path)
{
    uint64_t size = 0;
    if (!Platform::GetFileSize(path, size)) return 0;
    return static_cast<DWORD>(size);
}

bool GetFileWriteTime(const WCHAR* path, FILETIME* time)
{
    uint64_t value = 0;
    // The IsFile test refuses folders before the time is asked for. On failure *time keeps its old
    // value.
    if (!time || !Platform::IsFile(path) || !Platform::GetFileWriteTime(path, value)) return false;
    time->dwLowDateTime = static_cast<DWORD>(value);
    time->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return true;
}

bool SetFileWriteTime(const WCHAR* path, const FILETIME* time)
{
    if (!time || !Platform::IsFile(path)) return false;
    return Platform::SetFileWriteTime(path, FromFileTime(*time));
}

int CountFiles(const WCHAR* folder, const WCHAR* extension)
{
    return static_cast<int>(ListFiles(folder, extension).size());
}

bool GetNthFile(const WCHAR* folder, int index, WCHAR* output, const WCHAR* extension)
{
    if (!output || index < 0) return false;
    // The folder is listed afresh on each call, so an index holds only while the folder's contents
    // stay the same.
    const std::vector<Platform::FolderEntry> files = ListFiles(folder, extension);
    if (static_cast<size_t>(index) >= files.size()) return false;
    return JoinPath(output, folder, files[static_cast<size_t>(index)].name.c_str());
}

bool CopyFileToStream(const WCHAR* path, VZ_FileStream* output)
{
    if (!path || !output) return false;
    std::FILE* file = Platform::OpenFile(path, "rb");
    if (!file) return false;
    BYTE block[kFileCopyBlock];
    bool ok = true;
    // fread returns 0 both at the end and on an error; ferror below tells the two apart. After a
    // failed write the blocks already written stay in the stream.
    while (const size_t got = std::fread(block, 1, sizeof block, file)) {
        if (output->Write(block, static_cast<DWORD>(got)) != got) {
            ok = false;
            break;
        }
    }
    if (std::ferror(file)) ok = false;
    std::fclose(file);
    return ok;
}

bool CopyStreamBytes(VZ_FileStream* output, VZ_FileStream* input, INT64 count)
{
    if (!output || !input) return false;
    // Both values are widened to signed before the subtraction, so a position beyond the end gives
    // a negative count, refused below, instead of a huge one. A 10-byte input at position 4 gives
    // 6.
    if (count < 0) count = static_cast<INT64>(input->GetFileSize()) - static_cast<INT64>(input->Tell());
    if (count <= 0) return false;
    BYTE block[kFileCopyBlock];
    while (count > 0) {
        // Keeps the last block from reading past the requested count: 5000 bytes go as 4096 and
        // then 904.
        const DWORD want = static_cast<DWORD>(std::min<INT64>(count, kFileCopyBlock));
        const DWORD got = input->Read(block, want);
        // The input ended early. What was copied so far stays in the output, and both streams stay
        // where they have moved to.
        if (got == 0) return false;
        if (output->Write(block, got) != got) return false;
        count -= got;
    }
    return true;
}

bool CopyFolderTree(const WCHAR* source, const WCHAR* target, UINT64* byteCounter)
{
    if (!source || !target) return false;
    CreateFolder(target);
    std::vector<Platform::FolderEntry> entries;
    // A source that cannot be listed counts as nothing to copy, and the target folder has been
    // asked for by then.
    if (!Platform::ListFolder(ListPattern(source, nullptr).c_str(), entries)) return true;
    for (const Platform::FolderEntry& entry : entries) {
        WCHAR from[MAX_PATH];
        WCHAR to[MAX_PATH];
        if (!JoinPath(from, source, entry.name.c_str()) || !JoinPath(to, target, entry.name.c_str())) {
            if (entry.isFolder) continue;  // too deep for a path: not descended
            return false;
        }
        if (entry.isFolder) {
            // Dot folders are left out of the copy; files whose names begin with a dot are still
            // copied.
            if (entry.name[0] == u'.') continue;
            CreateFolder(to);
            CopyFolderTree(from, to, byteCounter);
            continue;
        }
        FILETIME time;
        const bool haveTime = GetFileWriteTime(from, &time);
        if (!Platform::CopyFile(from, to, false)) return false;
        // Set after the copy, since SetFileWriteTime refuses a path that is not yet a file.
        if (haveTime) SetFileWriteTime(to, &time);
        if (byteCounter) *byteCounter += GetFileSizeByName(to);
    }
    return true;
}

// Entries are tried in listing order, so a folder listed before a matching file is searched first
// and its match wins. upperName must already be upper-cased, or nothing can equal it.
bool FindFileRecursive(const WCHAR* upperName, const WCHAR* folder, WCHAR* output, bool recurse)
{
    if (!upperName || !folder || !output || !FolderExists(folder)) return false;
    std::vector<Platform::FolderEntry> entries;
    if (!Platform::ListFolder(ListPattern(folder, nullptr).c_str(), entries)) return false;
    for (const Platform::FolderEntry& entry : entries) {
        if (entry.name.empty() || entry.name[0] == u'.') continue;
        if (!entry.isFolder) {
            std::u16string upper = entry.name;
            Platform::WideUpperInPlace(upper.data());
            if (upper == upperName) return JoinPath(output, folder, upper.c_str());
        } else if (recurse) {
            WCHAR child[MAX_PATH];
            // A path that no longer fits ends the descent (and any link cycle with it).
            if (!JoinPath(child, folder, entry.name.c_str())) continue;
            if (FindFileRecursive(upperName, child, output, true)) return true;
        }
    }
    return false;
}

// path is both input and result, and stays unchanged when nothing is found. A hit is returned
// without looking at the disk, so it can name a file deleted since. Failures are not stored, so a
// file added later is found by the next call.
bool FindFileCached(WCHAR* path, const WCHAR* folder, bool /*recurse*/)
{
    if (!path || !folder) return false;
    WCHAR name[MAX_PATH];
    WCHAR upperFolder[MAX_PATH];
    GetFileNameFromPath(name, path);
    Platform::WideUpperInPlace(name);
    Platform::WideCopy(upperFolder, MAX_PATH, folder);
    // Name and folder are both upper-cased before hashing, so spellings that differ in case share
    // an entry.
    Platform::WideUpperInPlace(upperFolder);
    const DWORD nameHash = HashWideString(name);
    const DWORD folderHash = HashWideString(upperFolder);

    FindCache& cache = TheFindCache();
    {
        // The lock covers the lookup and is released before the slow walk of the tree. Two threads
        // can therefore miss together and store the same result twice, which costs one slot.
        std::lock_guard<std::mutex> lock(cache.xLock);
        for (int back = 1; back <= kCacheEntries; ++back) {
            // Goes from newest to oldest. Adding the ring size keeps the index from going
            // negative: with iNext at 0, back 1 gives slot 63 and back 64 gives slot 0.
            const FindCacheEntry& entry = cache.axEntries[(cache.iNext - back + kCacheEntries) % kCacheEntries];
            if (entry.bInUse && entry.dwNameHash == nameHash && entry.dwFolderHash == folderHash) {
                Platform::WideCopy(path, MAX_PATH, entry.szFound);
                return true;
            }
        }
    }

    WCHAR found[MAX_PATH];
    // The walk uses the folder as the caller spelled it, so later hits return the first caller's
    // spelling.
    if (!FindFileRecursive(name, folder, found, true)) return false;

    std::lock_guard<std::mutex> lock(cache.xLock);
    FindCacheEntry& entry = cache.axEntries[cache.iNext];
    entry.bInUse = true;
    entry.dwNameHash = nameHash;
    entry.dwFolderHash = folderHash;
    Platform::WideCopy(entry.szFolder, MAX_PATH, upperFolder);
    Platform::WideCopy(entry.szName, MAX_PATH, name);
    Platform::WideCopy(entry.szFound, MAX_PATH, found);
    cache.iNext = (cache.iNext + 1) % kCacheEntries;
    Platform::WideCopy(path, MAX_PATH, found);
    return true;
}

bool FindFileInFolders(WCHAR* path, const std::vector<VZ_SearchFolder>& folders)
{
    for (const VZ_SearchFolder& folder : folders) {
        // A failed search leaves path alone, so the next folder is searched for the same name.
        if (FindFileCached(path, folder.szPath)) return true;
    }
    return false;
}

bool ReadNextTextLine(WCHAR* buffer, int length, VZ_FileStream* stream)
{
    if (!buffer || length <= 0 || !stream) return false;
    for (;;) {
        const DWORD before = stream->Tell();
        buffer[0] = 0;  // a read at the end leaves the buffer alone: never return old text
        stream->ReadLine(buffer, length);
        // The text is examined before the end-of-stream test, so a last line without a line feed
        // is still returned.
        for (const WCHAR* c = buffer; *c; ++c) {
            if (*c != u'\t' && *c != u'\n' && *c != u' ') return true;
        }
        // An unmoved position means the read made no progress; without that test the loop could
        // spin for ever.
        if (stream->IsEOF() || stream->Tell() == before) return false;
    }
}

}  // namespace VZR
