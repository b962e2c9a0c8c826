/*
 * Finds, loads, caches and deletes models. Get and GetFromArchive look in the cache first, then
 * read a whole file into memory and pass it to LoadFromImage, which picks the format by content
 * and lets VZ_ModelReader fill a new model. The load functions return a model without adding a
 * reference; the public getters add the caller's one at the end. Models live in one list until a
 * purge finds their count at 0 or ReleaseAll empties it.
 */
#include "render/VZ_ModelManager.h"

#include <algorithm>
#include <cstring>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelFormat.h"
#include "render/VZ_ModelReader.h"

namespace VZR {

using namespace Platform;

namespace {

std::u16string UpperCollapsed(const WCHAR* path)
{
    WCHAR upper[MAX_PATH], collapsed[MAX_PATH];
    WideCopy(upper, MAX_PATH, path);
    WideUpperInPlace(upper);
    CollapseBackslashes(collapsed, upper);
    return collapsed;
}

std::u16string Upper(const WCHAR* path)
{
    WCHAR upper[MAX_PATH];
    WideCopy(upper, MAX_PATH, path);
    WideUpperInPlace(upper);
    return upper;
}

// Golf carts of old courses are never loaded.
bool IsRefusedName(const WCHAR* path)
{
    // A match anywhere in the path refuses it, folder names included, whatever the case.
    WCHAR lower[MAX_PATH];
    WideCopy(lower, MAX_PATH, path);
    WideLowerInPlace(lower);
    return WideFind(lower, u"golfcart1") != nullptr || WideFind(lower, u"golfcart2") != nullptr;
}

// Covers the path's bytes without the terminator, exactly as passed: the same path in another case
// or with doubled backslashes has another key.
DWORD PathKey(const WCHAR* path)
{
    return ComputeCRC32(path, WideLength(path) * sizeof(WCHAR));
}

}  // namespace

VZ_ModelManager::VZ_ModelManager() = default;

VZ_ModelManager::~VZ_ModelManager() = default;

void VZ_ModelManager::Initialise(const WCHAR* resourcesFolder, const WCHAR* archive, const WCHAR* name)
{
    m_sResourcesFolder = resourcesFolder != nullptr ? resourcesFolder : u"";
    m_axSearchFolders.clear();
    AddSearchFolder(m_sResourcesFolder.c_str(), 1);
    // The reference that GetFromArchive adds is the manager's own; it keeps this model through
    // every purge until ReleaseAll gives it back.
    if (archive != nullptr && name != nullptr) m_pxHeld = GetFromArchive(archive, name, 0);
}

// Folders are kept in the order of the calls; a null path is stored as an empty one.
void VZ_ModelManager::AddSearchFolder(const WCHAR* path, DWORD value)
{
    VZ_SearchFolder folder{};
    WideCopy(folder.szPath, MAX_PATH, path != nullptr ? path : u"");
    folder.dwValue = value;
    m_axSearchFolders.push_back(folder);
}

void VZ_ModelManager::GetBrowseMasks(std::vector<std::u16string>& list)
{
    for (const WCHAR* extension : {u"VZO", u"VQ2", u"VZM"}) list.push_back(FormatWide(u"*.%s", extension));
}

// A linear search by key path that adds no reference. The argument is upper-cased and its
// backslashes collapsed before the comparison.
VZ_Model* VZ_ModelManager::Find(const WCHAR* path) const
{
    const std::u16string key = UpperCollapsed(path);
    for (const auto& model : m_apxModels)
        if (model->m_sKeyPath == key) return model.get();
    return nullptr;
}

VZ_Model* VZ_ModelManager::NewModel()
{
    m_apxModels.push_back(std::make_unique<VZ_Model>());
    return m_apxModels.back().get();
}

// Erasing the list entry deletes the model; a pointer that is not in the list is ignored.
void VZ_ModelManager::DestroyModel(VZ_Model* model)
{
    auto it = std::find_if(m_apxModels.begin(), m_apxModels.end(), [model](const auto& m) { return m.get() == model; });
    if (it != m_apxModels.end()) m_apxModels.erase(it);
}

bool VZ_ModelManager::IsKnownFailure(const WCHAR* path) const
{
    return std::find(m_adwFailures.begin(), m_adwFailures.end(), PathKey(path)) != m_adwFailures.end();
}

void VZ_ModelManager::RememberFailure(const WCHAR* path)
{
    if (IsKnownFailure(path)) return;
    m_adwFailures.push_back(PathKey(path));
    // Once the list is full the oldest entry drops out: the 33rd failure removes the first, whose
    // path is then searched for again.
    if (m_adwFailures.size() > kFailureListSize) m_adwFailures.pop_front();
}

// The flags count only when the model is loaded now; a cached one comes back as it was first
// built. Any failed load is remembered, a refused file as well as a missing one, and blocks
// further attempts until its entry drops out or ClearNameList runs.
VZ_Model* VZ_ModelManager::Get(const WCHAR* path, DWORD flags)
{
    if (path == nullptr || path[0] == 0) return nullptr;
    VZ_Model* model = Find(path);
    if (model == nullptr) {
        if (IsKnownFailure(path)) return nullptr;
        model = LoadFromDisk(path, flags);
        if (model == nullptr) {
            RememberFailure(path);
            return nullptr;
        }
    }
    model->AddReference();
    return model;
}

VZ_Model* VZ_ModelManager::GetInFolder(const WCHAR* name, const WCHAR* folder, DWORD flags)
{
    if (name == nullptr) return nullptr;
    WCHAR joined[MAX_PATH], collapsed[MAX_PATH];
    FormatWideBuffer(joined, MAX_PATH, u"%s\\%s", folder != nullptr ? folder : m_sResourcesFolder.c_str(), name);
    CollapseBackslashes(collapsed, joined);
    return Get(collapsed, flags);
}

VZ_Model* VZ_ModelManager::GetFromArchive(const WCHAR* archive, const WCHAR* name, DWORD flags)
{
    if (archive == nullptr || name == nullptr) return nullptr;
    VZ_Model* model = Find(name);
    if (model == nullptr) {
        VZ_PellweaveFile file;
        if (!file.Open(archive) || !file.LoadDirectory()) return nullptr;
        char narrow[MAX_PATH];
        WideToNarrow(narrow, name, MAX_PATH);
        BYTE* data = nullptr;
        DWORD size = 0;
        file.ReadEntryByName(narrow, &data, &size);
        file.Close();
        // Takes ownership of the entry's buffer, so it is freed on every way out; it stays null
        // when the entry could not be read.
        std::unique_ptr<BYTE[]> image(data);
        if (!image) return nullptr;
        // The model is cached under the member's name alone, without the archive, so a later call
        // with that name finds it whichever archive is given.
        model = LoadFromImage(name, nullptr, image.get(), size, flags);
        if (model == nullptr) return nullptr;
    }
    model->AddReference();
    return model;
}

VZ_Model* VZ_ModelManager::LoadFromDisk(const WCHAR* path, DWORD flags)
{
    if (IsRefusedName(path)) return nullptr;
    WCHAR found[MAX_PATH];
    WideCopy(found, MAX_PATH, path);
    if (!FileExists(found)) {
        if (!FindFileInFolders(found, m_axSearchFolders)) {
            LogMissingFile(path);
            return nullptr;
        }
        // The cache is keyed by the path where the file was found, not the one asked for. A bare
        // "TREE.VZO" misses in Get each time, and this second look keeps it from being loaded
        // twice.
        if (VZ_Model* cached = Find(found)) return cached;
    }
    VZ_FileStream stream;
    if (!stream.OpenRead(found)) {
        LogMissingFile(path);
        return nullptr;
    }
    const DWORD size = stream.GetFileSize();
    if (size == 0) return nullptr;
    std::unique_ptr<BYTE[]> image(new (std::nothrow) BYTE[size]);
    if (!image || stream.Read(image.get(), size) != size) return nullptr;
    stream.Close();
    return LoadFromImage(found, nullptr, image.get(), size, flags);
}

int VZ_ModelManager::GetFileKind(const BYTE* image, size_t size)
{
    // 24 bytes are needed because the second word read covers bytes 20 to 23, where the first
    // section's identifier lies when that section directly follows the 16-byte container header.
    if (image == nullptr || size < 24) return 0;
    DWORD first, twentieth;
    std::memcpy(&first, image, 4);
    std::memcpy(&twentieth, image + 20, 4);
    if (first == ModelFormat::kMagicObj1) return 1;
    if (first == kFileContainerMagic && twentieth == ModelFormat::kObjectSection) return 2;
    return 0;
}

// Does not look in the cache. The new model has a count of 0, so a caller that wants to keep it
// must add a reference before the next purge.
VZ_Model* VZ_ModelManager::LoadFromImage(const WCHAR* path, const WCHAR* displayName, const BYTE* image, size_t size,
                                         DWORD flags)
{
    if (path == nullptr) return nullptr;
    const int kind = GetFileKind(image, size);
    if (kind == 0 || IsRefusedName(path)) return nullptr;
    // The model joins the list before it is read, so a refused file has to be taken out again
    // through DestroyModel.
    VZ_Model* model = NewModel();
    VZ_ModelReader reader(*model, image, size, flags);
    if (!(kind == 1 ? reader.ReadObject1File() : reader.ReadContainerFile())) {
        DestroyModel(model);
        return nullptr;
    }
    // Must be set before the names below, because GetRelativePath works on the key path.
    model->m_sKeyPath = Upper(path);
    model->m_dwLoadFlags = flags;

    WCHAR fileName[MAX_PATH];
    GetFileNameFromPath(fileName, path);
    if (displayName != nullptr) {
        ChangeFileExtension(fileName, u"");
        // With a display name the shown name gets the extension VZO whatever the file had:
        // "tree.vq2" becomes "TREE.VZO".
        model->m_sName = Upper(FormatWide(u"%s.VZO", fileName).c_str());
        model->m_sResourceName = Upper(displayName);
    } else {
        model->m_sName = model->GetRelativePath(m_sResourcesFolder.c_str());
        // An unchanged path means that the file lies outside the resources folder; the bare file
        // name is shown instead.
        if (model->m_sName == model->m_sKeyPath) model->m_sName = Upper(fileName);
        model->m_sResourceName.clear();
    }
    return model;
}

void VZ_ModelManager::PurgeUnreferenced()
{
    std::erase_if(m_apxModels, [](const auto& model) { return model->GetReferenceCount() == 0; });
}

// The held model is released first so that the purge can take it. Whatever remains is then deleted
// newest first, regardless of its count, so pointers still held by users are dead afterwards.
void VZ_ModelManager::ReleaseAll()
{
    if (m_pxHeld != nullptr) {
        m_pxHeld->ReleaseReference();
        m_pxHeld = nullptr;
    }
    PurgeUnreferenced();
    while (!m_apxModels.empty()) m_apxModels.pop_back();
}

}  // namespace VZR
