// Files and folders for the game's code: existence, folder creation, sizes and times,
// listing by extension, copying between files and streams, copying folder trees, the search
// for a file by name in a folder tree with a small cache of results, and text-line reading.
//
// Paths are game paths (backslashes, any case; see platform/VZPlatformFiles.h), held in
// MAX_PATH buffers. Folder listings come in the same order on every machine (by name,
// ignoring case).
//
// Thread: any. The find-file cache is shared and guarded.
#pragma once

#include <vector>

#include "VZTypes.h"

namespace VZR {

class VZ_FileStream;

// One folder of a search list, with a value kept for its owner (not used by the search).
struct VZ_SearchFolder {
    WCHAR szPath[MAX_PATH];
    DWORD dwValue;
};

bool FileExists(const WCHAR* path);    // exists and is not a folder
bool FolderExists(const WCHAR* path);  // exists and is a folder
// Creates one folder (its parent must exist). True when the folder exists afterwards.
bool CreateFolder(const WCHAR* path);
// The low 32 bits of the file's size; 0 when it cannot be opened.
DWORD GetFileSizeByName(const WCHAR* path);
// Last-write time of a file; false when it is missing or a folder.
bool GetFileWriteTime(const WCHAR* path, FILETIME* time);
bool SetFileWriteTime(const WCHAR* path, const FILETIME* time);

// Entries that are not folders matching "folder\*.extension" ("folder\*.*" for null).
int CountFiles(const WCHAR* folder, const WCHAR* extension);
// "folder\name" of the index-th such entry; false when there are fewer.
bool GetNthFile(const WCHAR* folder, int index, WCHAR* output, const WCHAR* extension);

// Appends the whole file to the stream. True when the file opened and every byte went in.
bool CopyFileToStream(const WCHAR* path, VZ_FileStream* output);
// Copies count bytes (the rest of the input for a negative count). True when all were
// copied; false when the input ran dry first, and for a count of 0.
bool CopyStreamBytes(VZ_FileStream* output, VZ_FileStream* input, INT64 count);
// Copies a folder tree (files replaced, write times kept); adds each copied file's size to
// byteCounter when given. False when a file of a folder failed to copy.
bool CopyFolderTree(const WCHAR* source, const WCHAR* target, UINT64* byteCounter);

// Searches folder (and its sub-folders, depth first, when recurse) for a file whose
// upper-cased name equals upperName; output gets "folder\UPPERNAME". Entries whose names
// begin with "." are skipped; a tree deeper than MAX_PATH allows is not descended.
bool FindFileRecursive(const WCHAR* upperName, const WCHAR* folder, WCHAR* output, bool recurse);
// Searches the tree of folder for the file-name part of path and writes the full path found
// back into path. The last 64 successes are remembered. The search always descends into
// sub-folders; recurse is accepted for the callers that pass it.
bool FindFileCached(WCHAR* path, const WCHAR* folder, bool recurse = true);
// FindFileCached on each folder in order; stops at the first success.
bool FindFileInFolders(WCHAR* path, const std::vector<VZ_SearchFolder>& folders);

// Reads lines (VZ_FileStream::ReadLine) until one holds a character other than tab, line
// feed and space (true) or the stream ends (false).
bool ReadNextTextLine(WCHAR* buffer, int length, VZ_FileStream* stream);

}  // namespace VZR
