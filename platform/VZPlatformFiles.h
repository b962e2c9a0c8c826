// File-system boundary: the game's code builds Windows-style paths ("SYS\PLAYERS\A.PLR",
// "%s\LOGFILES\LOGFILE.TXT"); they are turned into native paths here. Backslashes become
// slashes, and where the exact name does not exist each component is looked up
// case-insensitively, as a Windows file system would find it.
//
// Every function takes game paths (UTF-16, either separator) unless its argument is named
// nativePath (UTF-8, as the OS takes it). Results that are paths come back in UTF-16 native
// form, which the functions here accept again unchanged.
//
// Paths inside a folder paired with one of the user's (VZPlatformUserFolders.h) are read from and
// written to the user's side as that header says.
//
// Thread-safe; the pairs are the only state kept between calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR::Platform {

// Native UTF-8 path for a game path. Existing components are matched case-insensitively;
// components that do not exist yet (a file about to be created) are kept as given.
std::string ToNativePath(const WCHAR* path);
std::string ToNativePath(const std::string& utf8Path);

// fopen on the native form of a game path; null on failure.
std::FILE* OpenFile(const WCHAR* path, const char* mode);

// Positions of an open file in 64-bit byte offsets from its start. False on failure (the
// position is then unspecified).
bool SeekFile(std::FILE* file, uint64_t offset);
bool SeekFileToEnd(std::FILE* file);
bool TellFile(std::FILE* file, uint64_t& offset);

// --- Existence, folders -------------------------------------------------------------------

bool IsFile(const WCHAR* path);    // exists and is not a folder
bool IsFolder(const WCHAR* path);  // exists and is a folder

// Creates the folder and any missing parents. True when the folder exists afterwards.
bool CreateFolder(const WCHAR* path);
// Creates one folder; its parent must exist. True when the folder exists afterwards.
bool CreateSingleFolder(const WCHAR* path);
// Removes an empty folder.
bool RemoveFolder(const WCHAR* path);
// Removes a folder with everything inside it. True when nothing is left.
bool RemoveFolderTree(const WCHAR* path);

// --- Listing --------------------------------------------------------------------------------

struct FolderEntry {
    std::u16string name;  // the entry's own name, no folder
    bool isFolder = false;
    uint64_t size = 0;       // bytes; 0 for folders
    uint64_t writeTime = 0;  // Windows file time (see below)
};

// Lists the entries of a Windows-style pattern "folder\*.ext": the last component holds the
// wildcards ('*' any run, '?' one character), matched ignoring case; a trailing ".*" also
// matches names without a point, as on Windows. "." and ".." are never listed. Entries come
// sorted by name ignoring case so the order is the same on every machine. False when the
// folder cannot be read.
bool ListFolder(const WCHAR* pattern, std::vector<FolderEntry>& entries);

// Windows wildcard match of one name, ignoring case.
bool MatchWildcard(const WCHAR* pattern, const WCHAR* name);

// --- Copy, delete, rename ------------------------------------------------------------------

// Copies a file's bytes. With failIfExists an existing target makes it fail; otherwise the
// target is replaced atomically (written under a temporary name and renamed), so a failed
// copy leaves the old target intact.
bool CopyFile(const WCHAR* source, const WCHAR* target, bool failIfExists);
bool DeleteFile(const WCHAR* path);
// Renames a file or folder; an existing target file is replaced atomically.
bool RenameFile(const WCHAR* from, const WCHAR* to);

// --- Sizes and times -----------------------------------------------------------------------

// Windows file time: 100-ns intervals since 1601-01-01 UTC.
bool GetFileSize(const WCHAR* path, uint64_t& size);
bool GetFileWriteTime(const WCHAR* path, uint64_t& fileTime);
bool SetFileWriteTime(const WCHAR* path, uint64_t fileTime);

// Creates the native folder and its missing parents, each private to the user (mode 0700).
// True when the folder exists afterwards.
bool CreatePrivateFoldersNative(const std::string& nativeFolder);
// The native folder exists (made private when missing) and a file can be made in it: a probe
// file, not the permission bits, which say nothing of read-only mounts or a full disk's quota.
bool CanWriteFolderNative(const std::string& nativeFolder);

// --- Temporary files -----------------------------------------------------------------------

// The system's temporary folder ($TMPDIR, else /tmp), without a trailing separator.
std::u16string GetTempFolder();

// Creates a new empty file, private to the user (mode 0600) and created exclusively, in the
// folder (the temporary folder when null) named prefix (its first three characters, as
// Windows does) plus a unique part plus ".tmp". Its path goes to path.
bool CreateTempFile(const WCHAR* folder, const WCHAR* prefix, std::u16string& path);

// A file written under a temporary name beside its target (mode 0600 while written) and
// renamed over the target only once every byte is safely on disk. A failure at any step
// leaves the target as it was. Temporaries are named ".NAME.vzpart-XXXXXX" and locked while
// written; those of a writer that was killed are removed by the next replace of NAME.
struct PendingFile {
    std::FILE* file = nullptr;  // open for binary writing and reading ("wb+")
    std::string tempPath;       // native
    std::string targetPath;     // native
    int targetMode = 0644;      // the mode the target gets (an existing target's own mode)
};

// Starts replacing target. False when the temporary file cannot be made (folder missing,
// no permission).
bool BeginReplaceFile(const WCHAR* target, PendingFile& pending);
bool BeginReplaceFileNative(const std::string& nativeTarget, PendingFile& pending);
// Flushes, syncs and closes the temporary file and renames it over the target. False on any
// error; the temporary file is then removed and the target is unchanged.
bool CommitReplaceFile(PendingFile& pending);
// Closes and removes the temporary file; the target is unchanged.
void AbandonReplaceFile(PendingFile& pending);

// Writes a whole file through BeginReplaceFile / CommitReplaceFile.
bool WriteFileAtomic(const WCHAR* path, const void* data, size_t size);
bool WriteFileAtomicNative(const std::string& nativePath, const void* data, size_t size);

}  // namespace VZR::Platform
