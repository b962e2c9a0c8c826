// Splitting and joining of game paths: wide text in buffers of MAX_PATH characters with
// backslash separators (forward slashes, as in native folders handed in from the system,
// are taken as separators too). Outputs are MAX_PATH characters unless said otherwise and
// always terminated.
//
// The data root is the working folder the application sets at start-up; MakeDataPath joins
// relative paths to it. MakeDataPath's result lives in a buffer that the next call on the
// same thread overwrites.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {

// Copies, dropping every backslash that directly follows a backslash already written.
void CollapseBackslashes(WCHAR* output, const WCHAR* input);
// Removes all trailing backslashes in place; returns the new length.
int StripTrailingBackslashes(WCHAR* path);
// The part after the last separator (the whole path when it has none).
void GetFileNameFromPath(WCHAR* output, const WCHAR* path);
// The path up to, not including, its last separator; empty when it has none.
void GetFolderOfPath(WCHAR* output, const WCHAR* path);
// Replaces (or adds, or with an empty extension removes) the path's extension in place; the
// extension is given without or with its point. path holds MAX_PATH characters.
void ChangeFileExtension(WCHAR* path, const WCHAR* extension);
// The path's extension (after its last point) equals extension, ignoring case.
bool HasFileExtension(const WCHAR* path, const WCHAR* extension);

// The working folder that relative data paths are joined to; "." until set (and for a null or
// empty folder).
void SetWorkingFolderPath(const WCHAR* folder);
const WCHAR* GetWorkingFolderPath();
// The data root, where the packed archives and the menu music lie: the working folder joined
// with "Sys" until set otherwise (start-up sets it from the application's folders).
void SetDataRootFolder(const WCHAR* folder);
const WCHAR* GetDataRootFolder();
// "%s\%s" of the working folder and the relative path, doubled backslashes collapsed.
const WCHAR* MakeDataPath(const WCHAR* relative);

// A game path as the platform opens it (the native folder's own case, slashes), for the log
// and messages a user reads; empty for a null path.
std::u16string NativePathText(const WCHAR* path);
// A game path as a screen shows it to the player: as NativePathText, but a path below the
// working folder relative to it ("Courses/Golf") and one below the home folder from "~".
std::u16string ShownPathText(const WCHAR* path);

// "folder\PREFIX_nnnnn.ext": PREFIX is the prefix upper-cased, nnnnn one above the highest
// number among the existing "PREFIX_*.ext" files of the folder (0 when none).
bool MakeNumberedFileName(WCHAR* output, const WCHAR* folder, const WCHAR* prefix, const WCHAR* extension);

// Creates a new, empty, private file in the system's temporary folder (prefix "VZT", the
// first three characters of "VZTemp_") and writes its path into output.
bool CreateTempFileName(WCHAR* output);

// True for a name that stays inside the folder it is joined to: not empty, zero-terminated
// within maxLength units, no leading or trailing separator, no drive or stream colon, no "." or
// ".." component and no control character. Backslash and slash both separate components.
bool IsRelativeGamePath(const WCHAR* name, size_t maxLength = MAX_PATH);

// True for a path inside the folder: the folder (trailing separators aside, case ignored, either
// separator), a separator, then a relative game path (IsRelativeGamePath). A path that merely
// begins with the folder's text ("Courses2\A.VJP" for "Courses") or climbs out with ".." is not.
bool IsPathUnderFolder(const WCHAR* path, const WCHAR* folder);

}  // namespace VZR
