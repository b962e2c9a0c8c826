/*
 * Gathers the files to pack as short stored names and turns those names back into full paths.
 * Textures, other files and tree files that are not where their path says are searched for in the
 * configured folders; models add further files of their own, and sounds are taken only where they
 * stand. Names are brought to their stored form before they are compared, which keeps an array
 * from listing a file twice. CollectPaths goes the other way, through ResolveName and a check on
 * disk. The folders are shared by all lists, so SetFolders comes before adding or resolving.
 */
#include "foundation/VZ_ResourceList.h"

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

// Built on the first call, so it does not depend on the order of static initialisation; until
// SetFolders runs, every folder is empty.
VZ_ResourceFolders& Folders()
{
    static VZ_ResourceFolders s_xFolders;
    return s_xFolders;
}

constexpr size_t kSystemPrefixLength = 8;  // ":SYSTEM:"

// The path begins with the folder (ignoring case) and a separator follows it.
bool BeginsWithFolder(const WCHAR* pszPath, const WCHAR* pszFolder)
{
    const size_t n = Platform::WideLength(pszFolder);
    // An unset folder matches nothing, and the path must be longer than the folder, so pszPath[n]
    // below is a real character. For C:\res, n is 6: C:\res itself fails here, while C:\resort\a
    // passes the comparison but fails on the separator, as its character 6 is an o.
    if (n == 0 || Platform::WideLengthBounded(pszPath, n + 1) <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Platform::WideToUpper(pszPath[i]) != Platform::WideToUpper(pszFolder[i])) return false;
    return pszPath[n] == u'\\' || pszPath[n] == u'/';
}

bool EqualNoCase(const WCHAR* a, const WCHAR* b)
{
    for (size_t i = 0; i < MAX_PATH; ++i) {
        if (Platform::WideToUpper(a[i]) != Platform::WideToUpper(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// Searches the file-name part of path in the folder's tree; the path becomes the file found.
bool SearchIn(WCHAR* pszPath, const WCHAR* pszFolder)
{
    return pszFolder[0] != 0 && FindFileCached(pszPath, pszFolder);
}

}  // namespace

void VZ_ResourceList::SetFolders(const VZ_ResourceFolders& xFolders)
{
    Folders() = xFolders;
}

const VZ_ResourceFolders& VZ_ResourceList::GetFolders()
{
    return Folders();
}

// A file under the data root is named ":SYSTEM:\\<path below the root>", so that it is found
// again wherever the data root lies.
void VZ_ResourceList::ToSystemName(WCHAR* pszPath)
{
    if (!Folders().szDataRoot[0] || !BeginsWithFolder(pszPath, Folders().szDataRoot)) return;
    WCHAR acSystem[MAX_PATH];
    // Formatted into a second buffer because the source is the tail of pszPath itself. The + 1
    // skips the separator: with the root D:\game, D:\game\Snds\a.wav becomes :SYSTEM:\Snds\a.wav.
    Platform::FormatWideBuffer(acSystem, MAX_PATH, u"%s\\%s", kSystemPrefix,
                               pszPath + Platform::WideLength(Folders().szDataRoot) + 1);
    Platform::WideCopy(pszPath, MAX_PATH, acSystem);
}

void VZ_ResourceList::StripResourceBase(WCHAR* pszOutput, const WCHAR* pszPath)
{
    // Collapsed first, so that a doubled backslash after the base cannot leave a leading one.
    WCHAR acPath[MAX_PATH];
    Platform::WideCopy(acPath, MAX_PATH, pszPath);
    WCHAR acCollapsed[MAX_PATH];
    CollapseBackslashes(acCollapsed, acPath);
    const WCHAR* pszBase = Folders().szResourceBase;
    const size_t n = Platform::WideLength(pszBase);
    const WCHAR* pszRest = acCollapsed;
    if (n > 0 && BeginsWithFolder(acCollapsed, pszBase)) pszRest = acCollapsed + n + 1;
    Platform::WideCopy(pszOutput, MAX_PATH, pszRest);
}

bool VZ_ResourceList::IsSafeResourceName(const WCHAR* pszName)
{
    if (!pszName) return false;
    if (Platform::WideCompareN(pszName, kSystemPrefix, kSystemPrefixLength) == 0) {
        const WCHAR* pszRest = pszName + kSystemPrefixLength;
        // The call below skips one character unseen, so it must be the separator; otherwise
        // :SYSTEM:xa.png would be tested as a.png.
        if (*pszRest != u'\\') return false;
        return IsRelativeGamePath(pszRest + 1, MAX_PATH - kSystemPrefixLength - 1);
    }
    return IsRelativeGamePath(pszName, MAX_PATH);
}

bool VZ_ResourceList::ResolveName(WCHAR* pszOutput, const WCHAR* pszName)
{
    pszOutput[0] = 0;
    if (!IsSafeResourceName(pszName)) return false;
    // Twice MAX_PATH holds a folder and a name that are each shorter than MAX_PATH, plus the
    // separator, uncut. The length check below therefore sees the true length and refuses a long
    // path instead of resolving to a shortened one.
    WCHAR acJoined[MAX_PATH * 2];
    const bool bSystem = Platform::WideCompareN(pszName, kSystemPrefix, kSystemPrefixLength) == 0;
    if (bSystem)
        Platform::FormatWideBuffer(acJoined, MAX_PATH * 2, u"%s\\%s", Folders().szDataRoot,
                                   pszName + kSystemPrefixLength + 1);
    else Platform::FormatWideBuffer(acJoined, MAX_PATH * 2, u"%s\\%s", Folders().szResourceBase, pszName);
    if (Platform::WideLength(acJoined) >= MAX_PATH) return false;
    CollapseBackslashes(pszOutput, acJoined);
    return true;
}

bool VZ_ResourceList::Contains(Array eArray, const WCHAR* pszPath) const
{
    WCHAR acStripped[MAX_PATH];
    // Append strips in the same way, so a full path and its stored form count as the same entry.
    StripResourceBase(acStripped, pszPath);
    for (const ResourceListEntry& xEntry : m_axArrays[eArray])
        if (EqualNoCase(xEntry.path, acStripped)) return true;
    return false;
}

void VZ_ResourceList::Append(Array eArray, const WCHAR* pszPath, INT iValue, INT iKind, INT iExtra)
{
    ResourceListEntry xEntry;
    StripResourceBase(xEntry.path, pszPath);
    xEntry.value = iValue;
    xEntry.kind = iKind;
    xEntry.extra = iExtra;
    m_axArrays[eArray].push_back(xEntry);
}

void VZ_ResourceList::AddTexture(const WCHAR* pszPath, INT iValue)
{
    if (!pszPath || !pszPath[0]) return;
    WCHAR acPath[MAX_PATH];
    Platform::WideCopy(acPath, MAX_PATH, pszPath);
    if (!FileExists(acPath)) {
        if (!SearchIn(acPath, Folders().szTextures) && !SearchIn(acPath, Folders().szDataRoot))
            GetFileNameFromPath(acPath, pszPath);  // listed by name; dropped later when missing
    }
    // The first entry wins: adding the same texture again with another iValue changes nothing.
    if (!Contains(kTextures, acPath)) Append(kTextures, acPath, iValue, kTexture, 0);
}

void VZ_ResourceList::AddFile(const WCHAR* pszPath, INT iValue)
{
    if (!pszPath || !pszPath[0]) return;
    WCHAR acPath[MAX_PATH];
    Platform::WideCopy(acPath, MAX_PATH, pszPath);
    if (!FileExists(acPath)) {
        if (!SearchIn(acPath, Folders().szSounds)) SearchIn(acPath, Folders().szDataRoot);
    }
    // Must come before Contains: the stored entries carry the system name, so a full data-root
    // path would match none of them and be listed again.
    ToSystemName(acPath);
    if (!Contains(kFiles, acPath)) Append(kFiles, acPath, iValue, kFile, 0);
}

void VZ_ResourceList::AddObject(const VZ_ResourceOwner* pxModel, INT iValue)
{
    if (!pxModel) return;
    const WCHAR* pszPath = pxModel->GetResourceFilePath();
    if (!pszPath || !pszPath[0] || Contains(kObjects, pszPath)) return;
    // The model enters kObjects only after this call, so its CollectResources must not add the
    // model itself: Contains would not stop it and the calls would never end.
    pxModel->CollectResources(this);
    Append(kObjects, pszPath, iValue, kObject, 0);
}

void VZ_ResourceList::AddTreeFile(const WCHAR* pszPath, INT iValue, INT iExtra)
{
    if (!pszPath || !pszPath[0]) return;
    WCHAR acPath[MAX_PATH];
    Platform::WideCopy(acPath, MAX_PATH, pszPath);
    if (!FileExists(acPath)) SearchIn(acPath, Folders().szSecondResourceBase);
    ToSystemName(acPath);
    if (!Contains(kTrees, acPath)) Append(kTrees, acPath, iValue, kTree, iExtra);
}

void VZ_ResourceList::AddSound(const WCHAR* pszPath)
{
    if (!pszPath || !pszPath[0] || !FileExists(pszPath)) return;
    if (!Contains(kSounds, pszPath)) Append(kSounds, pszPath, 0, kSound, 0);
}

void VZ_ResourceList::CollectPaths(std::vector<ResourcePackFile>& xOutput, bool bSkipSystem) const
{
    for (const auto& xArray : m_axArrays)
        for (const ResourceListEntry& xEntry : xArray) {
            const bool bSystem = Platform::WideCompareN(xEntry.path, kSystemPrefix, kSystemPrefixLength) == 0;
            if (bSkipSystem && bSystem) continue;
            ResourcePackFile xFile;
            // ":SYSTEM:\\x" lies under the data root, anything else under the resource base.
            if (!ResolveName(xFile.szSource, xEntry.path)) continue;
            WideToNarrow(xFile.szStored, xEntry.path, MAX_PATH);
            if (!FileExists(xFile.szSource)) continue;
            // Appended without clearing, so a caller that reuses the vector has to empty it first.
            xOutput.push_back(xFile);
        }
}

}  // namespace VZR
