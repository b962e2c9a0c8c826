// VZ_ResourceList: the files a course needs when it travels without the author's machine
// (published, play-by-mail, zipped): textures, other files, models, tree files and sounds. The
// course asks each entity to add what it uses; each model adds its own textures; the list keeps
// every path once (ignoring case) and resolves names to files on disk.
//
// Paths are stored relative to the resource base (the resources folder); a file under the
// program's data root is stored as ":SYSTEM:\<path below the data root>". Doubled backslashes
// are collapsed. CollectPaths turns the entries back into full paths, each with the name it
// gets inside a package, and drops those that do not exist.
//
// IsSafeResourceName is the one test every name read from outside (a course file's resource
// records, a package) passes before it is joined to a folder: a relative path that stays under
// its folder, optionally behind ":SYSTEM:\".
//
// Owner: whoever fills it (a save). Thread: main. The folders are set once at start-up.
#pragma once

#include <array>
#include <vector>

#include "VZTypes.h"

namespace VZR {

class VZ_ResourceList;

// The folders the list resolves names in; game paths without a trailing backslash.
struct VZ_ResourceFolders {
    WCHAR szDataRoot[MAX_PATH] = {};
    WCHAR szResourceBase[MAX_PATH] = {};
    WCHAR szSounds[MAX_PATH] = {};
    WCHAR szTextures[MAX_PATH] = {};
    WCHAR szSecondResourceBase[MAX_PATH] = {};
};

// Something whose file travels with a course and that names further files of its own (a
// model with its textures and impact sound).
class VZ_ResourceOwner {
public:
    virtual ~VZ_ResourceOwner() = default;
    // The owner's own file (full path, or relative to the resource base).
    virtual const WCHAR* GetResourceFilePath() const = 0;
    // Adds the owner's further files (textures, sounds) to the list.
    virtual void CollectResources(VZ_ResourceList* pxList) const = 0;
};

struct ResourceListEntry {
    WCHAR path[MAX_PATH] = {};
    INT value = 0;
    INT kind = 5;  // 5: a fresh entry
    INT extra = 0;
};

// One file to pack: its full path and the name it is stored under.
struct ResourcePackFile {
    WCHAR szSource[MAX_PATH] = {};
    char szStored[MAX_PATH] = {};
};

class VZ_ResourceList {
public:
    enum Kind : INT {
        kTexture = 0,
        kFile = 1,
        kObject = 2,
        kTree = 3,
        kSound = 4,
    };
    // The order of the arrays.
    enum Array : INT {
        kTextures = 0,
        kFiles = 1,
        kObjects = 2,
        kTrees = 3,
        kSounds = 4,
        kArrayCount = 5,
    };
    static constexpr const WCHAR* kSystemPrefix = u":SYSTEM:";

    static void SetFolders(const VZ_ResourceFolders& xFolders);
    // A path under the data root becomes ":SYSTEM:\\<path below the root>"; others stay.
    static void ToSystemName(WCHAR* pszPath);
    static const VZ_ResourceFolders& GetFolders();

    // The path without the resource base and its backslash when it begins with it (ignoring
    // case), doubled backslashes collapsed.
    static void StripResourceBase(WCHAR* pszOutput, const WCHAR* pszPath);
    // A name from outside that stays under its folder: relative, no drive, no "." or ".."
    // component, no control character, shorter than MAX_PATH; ":SYSTEM:\" may lead it.
    static bool IsSafeResourceName(const WCHAR* pszName);
    // The full path of a stored name: ":SYSTEM:\x" under the data root, anything else under the
    // resource base. False (output empty) for an unsafe name or one that does not fit.
    static bool ResolveName(WCHAR* pszOutput, const WCHAR* pszName);

    bool Contains(Array eArray, const WCHAR* pszPath) const;
    void AddTexture(const WCHAR* pszPath, INT iValue);
    void AddFile(const WCHAR* pszPath, INT iValue);
    void AddObject(const VZ_ResourceOwner* pxModel, INT iValue);
    void AddTreeFile(const WCHAR* pszPath, INT iValue, INT iExtra);
    void AddSound(const WCHAR* pszPath);

    // Every entry's full path and stored name, array by array; entries under ":SYSTEM:" are left
    // out when bSkipSystem is set; files that do not exist are dropped.
    void CollectPaths(std::vector<ResourcePackFile>& xOutput, bool bSkipSystem) const;

    const std::vector<ResourceListEntry>& Entries(Array eArray) const { return m_axArrays[eArray]; }

private:
    void Append(Array eArray, const WCHAR* pszPath, INT iValue, INT iKind, INT iExtra);

    std::array<std::vector<ResourceListEntry>, kArrayCount> m_axArrays;
};

}  // namespace VZR
