/*
 * Keeps the list of textures in use and hands out counted pointers to them. Get looks for the
 * path's key, then loads from disk, searching the folders for a moved file, and last accepts an
 * entry with the same file name. New pictures are sized by FitSizeAndFormat and registered by
 * AddEntry, while AddExisting wraps a texture made elsewhere. StartLoadInFolder and FinishLoad
 * split a file load so that decoding runs on a worker; the entry list is touched by the calling
 * thread alone. Initialise sets the folders and the size limit that the rest reads.
 */
#include "render/VZ_TextureManager.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TextureLoad.h"

namespace VZR {

using namespace Platform;

namespace {

// Entries are matched by this key and not by their text, so callers have to upper-case the text
// first.
DWORD KeyOf(const WCHAR* text)
{
    return HashWideString(text);
}

// Upper-cased copy of a path, or of its file name part.
void UpperPath(WCHAR* out, const WCHAR* path, bool fileNameOnly)
{
    if (fileNameOnly) GetFileNameFromPath(out, path);
    else WideCopy(out, MAX_PATH, path);
    WideUpperInPlace(out);
}

DWORD FileNameKey(const WCHAR* path)
{
    WCHAR name[MAX_PATH];
    UpperPath(name, path, true);
    return KeyOf(name);
}

UINT TextureNextPowerOfTwo(UINT value)
{
    // Rounds up: 300 gives 512, 512 stays and 0 gives 1. The test against the top bit stops the
    // shift before p would overflow to 0 and loop forever.
    UINT p = 1;
    while (p < value && p < 0x80000000u) p <<= 1;
    return p;
}

}  // namespace

VZ_TextureManager::VZ_TextureManager() = default;

VZ_TextureManager::~VZ_TextureManager()
{
    // Entries still referenced go too, so users must have stopped using their pointers by now.
    ReleaseAll();
}

void VZ_TextureManager::Initialise(const WCHAR* texturesFolder)
{
    WideCopy(m_szTexturesFolder, MAX_PATH, texturesFolder != nullptr ? texturesFolder : u"");
    // A repeated call drops the folders added since the last one and puts the textures folder
    // first again. The alternative extensions are kept.
    m_axSearchFolders.clear();
    AddSearchFolder(m_szTexturesFolder, 1);
    m_uMaxSize = 512;
    m_bFileNameMode = false;
}

void VZ_TextureManager::AddSearchFolder(const WCHAR* path, DWORD value)
{
    VZ_SearchFolder folder{};
    WideCopy(folder.szPath, MAX_PATH, path != nullptr ? path : u"");
    folder.dwValue = value;
    m_axSearchFolders.push_back(folder);
}

void VZ_TextureManager::AddAlternativeExtension(const WCHAR* extension)
{
    std::array<WCHAR, 256> slot{};
    WideCopy(slot.data(), slot.size(), extension != nullptr ? extension : u"");
    m_axAlternativeExtensions.push_back(slot);
}

// --- Look-ups --------------------------------------------------------------------------------

VZ_Texture* VZ_TextureManager::FindKey(DWORD key) const
{
    // Linear scan in order of creation, so the oldest entry with the key wins.
    for (const auto& entry : m_apxEntries)
        if (entry->m_dwPathKey == key) return entry.get();
    return nullptr;
}

// Looks up without loading and without adding a reference; Get and the other callers count for
// themselves.
VZ_Texture* VZ_TextureManager::FindByPath(const WCHAR* path) const
{
    if (path == nullptr) return nullptr;
    WCHAR upper[MAX_PATH], text[MAX_PATH];
    // In file-name mode just the name is compared, matching what StorePath put into the entry.
    UpperPath(upper, path, m_bFileNameMode);
    CollapseBackslashes(text, upper);
    if (VZ_Texture* found = FindKey(KeyOf(text))) return found;
    // A request for A.BMP also finds a loaded A.DDS when DDS is an alternative extension.
    for (const auto& extension : m_axAlternativeExtensions) {
        WCHAR other[MAX_PATH];
        WideCopy(other, MAX_PATH, text);
        ChangeFileExtension(other, extension.data());
        // The extension is kept in the case it was registered with, so the text is upper-cased
        // again; otherwise its key would not match the stored one.
        WideUpperInPlace(other);
        if (VZ_Texture* found = FindKey(KeyOf(other))) return found;
    }
    return nullptr;
}

VZ_Texture* VZ_TextureManager::FindByFileName(const WCHAR* path) const
{
    if (path == nullptr) return nullptr;
    // The folder is ignored, so a texture of the same name from anywhere matches. Get relies on
    // this as its last resort, and Load uses it for built-in textures.
    const DWORD key = FileNameKey(path);
    for (const auto& entry : m_apxEntries)
        if (entry->m_dwFileNameKey == key) return entry.get();
    return nullptr;
}

int VZ_TextureManager::FindFile(WCHAR* out, const WCHAR* name) const
{
    if (out == nullptr || name == nullptr || m_szTexturesFolder[0] == 0) return 0;
    WCHAR path[MAX_PATH];
    FormatWideBuffer(path, MAX_PATH, u"%s\\%s", m_szTexturesFolder, name);
    bool found = FileExists(path) || FindFileCached(path, m_szTexturesFolder);
    for (size_t i = 0; !found && i < m_axAlternativeExtensions.size(); ++i) {
        // Built anew for each extension, because the previous round has changed the buffer.
        FormatWideBuffer(path, MAX_PATH, u"%s\\%s", m_szTexturesFolder, name);
        ChangeFileExtension(path, m_axAlternativeExtensions[i].data());
        found = FileExists(path) || FindFileCached(path, m_szTexturesFolder);
    }
    if (!found) return 0;
    const size_t folderLength = WideLength(m_szTexturesFolder);
    const WCHAR* relative = path;
    // The file is reported relative to the textures folder if it lies under it, as SKY\A.DDS for
    // one in its SKY subfolder; otherwise the whole path is returned.
    if (WideLength(path) > folderLength && path[folderLength] == u'\\') {
        WCHAR prefix[MAX_PATH];
        WideCopy(prefix, folderLength + 1, path);
        if (WideCompareNoCase(prefix, m_szTexturesFolder) == 0) relative = path + folderLength + 1;
    }
    WideCopy(out, MAX_PATH, relative);
    return 1;
}

void VZ_TextureManager::GetBrowseMasks(std::vector<std::u16string>& list)
{
    // Appends to the list; what it held before stays.
    for (const char16_t* mask :
         {u"*.BMP", u"*.DDS", u"*.DIB", u"*.HDR", u"*.JPG", u"*.PFM", u"*.PNG", u"*.PPM", u"*.TGA"})
        list.emplace_back(mask);
}

// --- Getting textures ------------------------------------------------------------------------

VZ_Texture* VZ_TextureManager::Get(const WCHAR* path, DWORD flags)
{
    if (path == nullptr) return nullptr;
    VZ_Texture* entry = FindByPath(path);
    if (entry == nullptr) entry = Load(path, flags);
    // Reached when the file is missing or is no readable picture. A texture with the same file
    // name, perhaps from another folder, is then used instead.
    if (entry == nullptr) entry = FindByFileName(path);
    // Load and the look-ups leave the count alone, so this is the one reference the caller owes
    // back through ReleaseTextureRef.
    if (entry != nullptr) ++entry->m_iReferences;
    return entry;
}

void VZ_TextureManager::JoinInFolder(WCHAR* path, const WCHAR* name, const WCHAR* folder, const WCHAR* texturesFolder)
{
    WCHAR joined[MAX_PATH];
    // A null folder means the textures folder. If the folder ends in a backslash the format
    // doubles it, which the collapse below undoes, so the path has one spelling and one key.
    FormatWideBuffer(joined, MAX_PATH, u"%s\\%s", folder != nullptr ? folder : texturesFolder,
                     name != nullptr ? name : u"");
    CollapseBackslashes(path, joined);
}

VZ_Texture* VZ_TextureManager::GetInFolder(const WCHAR* name, const WCHAR* folder, DWORD flags)
{
    WCHAR path[MAX_PATH];
    JoinInFolder(path, name, folder, m_szTexturesFolder);
    return Get(path, flags);
}

namespace {
// One gate for the workers of all loads; s_bHeld is read and written under the lock.
std::mutex s_xHoldLock;
std::condition_variable s_xHoldChanged;
bool s_bHeld = false;
}  // namespace

// While held, workers stop before decoding. FinishLoad and the destructor of a load wait for their
// worker, so the hold has to be lifted before either runs on the same thread.
void VZ_TextureManager::HoldLoadsForTests(bool hold)
{
    {
        const std::lock_guard<std::mutex> guard(s_xHoldLock);
        s_bHeld = hold;
    }
    // Sent after the lock is released, so a woken worker does not run straight into it.
    s_xHoldChanged.notify_all();
}

VZ_TextureLoad::~VZ_TextureLoad()
{
    // The worker writes into this object through a plain pointer, so it must end before the
    // members go. Destroying a joinable std::thread would also terminate the program.
    if (m_xWorker.joinable()) m_xWorker.join();
}

std::unique_ptr<VZ_TextureLoad> VZ_TextureManager::StartLoadInFolder(const WCHAR* name, const WCHAR* folder,
                                                                     DWORD flags)
{
    auto load = std::make_unique<VZ_TextureLoad>();
    JoinInFolder(load->m_szPath, name, folder, m_szTexturesFolder);
    load->m_dwFlags = flags;
    // Marked done from the start, so a load that returns early without a worker does not look
    // pending. FinishLoad then takes the ordinary route through Get.
    load->m_bDone = true;
    // The size, levels and format settled here as Load and the texture's creation settle them.
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    D3DXIMAGE_INFO info{};
    // Cases with nothing to prepare: no device, already loaded, not at this path or unreadable.
    // DDS files are left to the ordinary load as well.
    if (device == nullptr || FindByPath(load->m_szPath) != nullptr || !FileExists(load->m_szPath) ||
        FAILED(D3DXGetImageInfoFromFileW(load->m_szPath, &info)) || info.ImageFileFormat == D3DXIFF_DDS)
        return load;
    D3DFORMAT format = info.Format;
    VZ_Rendering::FitTextureFormat(format);
    const Fit fit = FitSizeAndFormat(info.Width, info.Height, flags);
    // Copies, because D3DXCheckTextureRequirements corrects its arguments in place. The worker
    // decodes to the corrected size, while the entry records the fitted size as it does after
    // Load.
    UINT width = fit.width, height = fit.height, levels = fit.levels;
    if (FAILED(D3DXCheckTextureRequirements(device, &width, &height, &levels, 0, &format, fit.pool))) return load;
    load->m_uWidth = fit.width;
    load->m_uHeight = fit.height;
    load->m_uLevels = fit.levels;
    load->m_eFormat = format;
    load->m_ePool = fit.pool;
    // Has to be cleared before the thread starts, or it could overwrite the worker's own true.
    load->m_bDone = false;
    // The unique_ptr moves to the caller, but the object it points to stays where it is.
    VZ_TextureLoad* pending = load.get();
    load->m_xWorker = std::thread([pending, width, height, levels] {
        {
            std::unique_lock<std::mutex> guard(s_xHoldLock);
            s_xHoldChanged.wait(guard, [] { return !s_bHeld; });
        }
        pending->m_bPrepared =
            Platform::PrepareTextureLevels(pending->m_szPath, width, height, levels, pending->m_xPrepared);
        // Written last: whoever reads true from the atomic also sees the prepared levels and
        // m_bPrepared.
        pending->m_bDone = true;
    });
    return load;
}

VZ_Texture* VZ_TextureManager::FinishLoad(VZ_TextureLoad& load)
{
    // May be called before IsDone is true; it then blocks until the worker has finished.
    if (load.m_xWorker.joinable()) load.m_xWorker.join();
    IDirect3DTexture9* texture = nullptr;
    // The path is looked up again because another request may have loaded it in the meantime. Get
    // then returns that entry, counted, and no duplicate is made; it also serves as the fallback
    // if preparing or creating failed.
    if (!load.m_bPrepared || FindByPath(load.m_szPath) != nullptr ||
        FAILED(Platform::CreatePreparedTexture(VZ_Rendering::GetDevice(), load.m_xPrepared, load.m_eFormat,
                                               load.m_ePool, &texture)))
        return Get(load.m_szPath, load.m_dwFlags);
    // Frees the decoded pixels and makes a second call go through Get, which does not use them.
    load.m_bPrepared = false;
    load.m_xPrepared.levels.clear();
    const Fit fit{load.m_uWidth, load.m_uHeight, load.m_uLevels, load.m_ePool};
    VZ_Texture* entry = AddEntry(texture, load.m_szPath, fit, static_cast<INT>(load.m_dwFlags), load.m_dwFlags);
    ++entry->m_iReferences;
    return entry;
}

VZ_Texture* VZ_TextureManager::GetFromArchive(const WCHAR* archivePath, const WCHAR* name, DWORD flags)
{
    if (archivePath == nullptr || name == nullptr) return nullptr;
    // A texture already known by that name is returned without opening the archive.
    if (VZ_Texture* entry = FindByPath(name)) {
        ++entry->m_iReferences;
        return entry;
    }
    VZ_PellweaveFile archive;
    if (!archive.Open(archivePath) || !archive.LoadDirectory()) {
        archive.Close();
        return nullptr;
    }
    BYTE* data = nullptr;
    DWORD size = 0;
    archive.ReadEntryByName(ToUtf8(name).c_str(), &data, &size);
    VZ_Texture* entry = nullptr;
    // The result of the read is judged by the buffer and size, which both start empty. The buffer
    // belongs to this function and is deleted below, after the texture has been made from it.
    if (data != nullptr && size > 0) entry = CreateFromMemory(name, data, size, flags);
    delete[] data;
    archive.Close();
    return entry;
}

VZ_Texture* VZ_TextureManager::CreateFromMemory(const WCHAR* name, const void* data, UINT size, DWORD flags)
{
    D3DXIMAGE_INFO info{};
    // Data that is no picture makes no entry. If the picture is readable but the texture cannot be
    // created, an entry with a null texture is still added and returned.
    if (data == nullptr || FAILED(D3DXGetImageInfoFromFileInMemory(data, size, &info))) return nullptr;
    const Fit fit = FitSizeAndFormat(info.Width, info.Height, flags);
    IDirect3DTexture9* texture =
        CreateTextureFromMemoryChecked(data, size, fit.width, fit.height, fit.levels, 0, info.Format, fit.pool);
    VZ_Texture* entry = AddEntry(texture, name != nullptr ? name : u"", fit, 0, flags);
    ++entry->m_iReferences;
    return entry;
}

VZ_Texture* VZ_TextureManager::AddExisting(IDirect3DTexture9* texture)
{
    auto entry = std::make_unique<VZ_Texture>();
    entry->m_pxTexture.Reset(texture);
    entry->m_iKind = 8;
    D3DSURFACE_DESC desc{};
    if (texture != nullptr && SUCCEEDED(texture->GetLevelDesc(0, &desc))) {
        entry->m_uWidth = desc.Width;
        entry->m_uHeight = desc.Height;
    }
    entry->m_dwPathKey = KeyOf(entry->m_szPath);
    entry->m_dwFileNameKey = entry->m_dwPathKey;
    // The caller starts with the one reference, as after Get.
    entry->m_iReferences = 1;
    m_apxEntries.push_back(std::move(entry));
    return m_apxEntries.back().get();
}

// Finds a moved file: its name in the search folders' trees, then under each alternative
// extension. path is replaced by the path found.
bool VZ_TextureManager::SearchFolders(WCHAR* path) const
{
    // The search works on a copy, so path is unchanged on failure and each extension is tried on
    // the name as requested.
    WCHAR attempt[MAX_PATH];
    WideCopy(attempt, MAX_PATH, path);
    if (FindFileInFolders(attempt, m_axSearchFolders)) {
        WideCopy(path, MAX_PATH, attempt);
        return true;
    }
    for (const auto& extension : m_axAlternativeExtensions) {
        WideCopy(attempt, MAX_PATH, path);
        ChangeFileExtension(attempt, extension.data());
        if (FindFileInFolders(attempt, m_axSearchFolders)) {
            WideCopy(path, MAX_PATH, attempt);
            return true;
        }
    }
    return false;
}

VZ_Texture* VZ_TextureManager::Load(const WCHAR* requested, DWORD flags)
{
    WCHAR lower[MAX_PATH];
    WideCopy(lower, MAX_PATH, requested);
    WideLowerInPlace(lower);
    // The lower-case copy serves this test alone. A marked name that nobody has registered goes on
    // to the file load.
    if (WideFind(lower, u"__sys__") != nullptr) {
        // Built-in textures are registered by their makers; no file is read for them.
        if (VZ_Texture* builtIn = FindByFileName(requested)) return builtIn;
    }
    WCHAR path[MAX_PATH];
    WideCopy(path, MAX_PATH, requested);
    if (!FileExists(path)) {
        if (!SearchFolders(path)) {
            LogMissingFile(requested);
            return nullptr;
        }
        // The search may have led to a file that was loaded under its real path; without this
        // second look-up it would get another entry.
        if (VZ_Texture* loaded = FindByPath(path)) return loaded;
    }
    D3DXIMAGE_INFO info{};
    // Gets the picture's own size and format, which the fit starts from. An unreadable file ends
    // here without an entry.
    if (FAILED(D3DXGetImageInfoFromFileW(path, &info))) return nullptr;
    D3DFORMAT format = info.Format;
    VZ_Rendering::FitTextureFormat(format);
    const Fit fit = FitSizeAndFormat(info.Width, info.Height, flags);
    IDirect3DTexture9* texture =
        CreateTextureFromFileChecked(path, fit.width, fit.height, fit.levels, 0, format, fit.pool);
    return AddEntry(texture, path, fit, static_cast<INT>(flags), flags);
}

VZ_TextureManager::Fit VZ_TextureManager::FitSizeAndFormat(UINT width, UINT height, DWORD flags) const
{
    Fit fit{};
    fit.levels = (flags & kOneLevel) ? 1 : D3DX_DEFAULT;
    UINT limit = m_uMaxSize;
    // Takes precedence over kFourTimesLimit if both are set. The smaller of the two device limits
    // is used since either side may be the longer one.
    if (flags & kDeviceLimit) {
        const D3DCAPS9& caps = VZ_Rendering::GetCaps();
        limit = caps.MaxTextureWidth < caps.MaxTextureHeight ? caps.MaxTextureWidth : caps.MaxTextureHeight;
    } else if (flags & kFourTimesLimit) {
        limit = m_uMaxSize * 4;
    }
    // A picture larger than the limit shrinks as a whole, so its shape is kept (the panorama,
    // the splash screens and the texture previews draw from these sizes).
    fit.width = width;
    fit.height = height;
    const UINT longer = width > height ? width : height;
    // With a limit of 512, 1024 x 300 becomes 512 x 150. A limit of 0 switches the shrinking off.
    if (limit > 0 && longer > limit) {
        const double scale = static_cast<double>(limit) / static_cast<double>(longer);
        // At least 1, since a thin picture could round to nothing: 2048 x 1 at a scale of 0.25
        // would have height 0.
        fit.width = std::max(1u, static_cast<UINT>(width * scale + 0.5));
        fit.height = std::max(1u, static_cast<UINT>(height * scale + 0.5));
    }
    fit.pool = (flags & kSystemMemory) ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED;
    // Done after the shrinking and for each side alone, so 512 x 150 becomes 512 x 256 and the
    // shape changes.
    if (flags & kPowerOfTwo) {
        fit.width = TextureNextPowerOfTwo(fit.width);
        fit.height = TextureNextPowerOfTwo(fit.height);
    }
    return fit;
}

void VZ_TextureManager::StorePath(VZ_Texture& entry, const WCHAR* path) const
{
    UpperPath(entry.m_szPath, path, m_bFileNameMode);
    entry.m_dwPathKey = KeyOf(entry.m_szPath);
    // Taken from the full path in both modes, so FindByFileName works the same in either.
    entry.m_dwFileNameKey = FileNameKey(path);
}

VZ_Texture* VZ_TextureManager::AddEntry(IDirect3DTexture9* texture, const WCHAR* path, const Fit& fit, INT kind,
                                        DWORD flags)
{
    auto entry = std::make_unique<VZ_Texture>();
    entry->m_pxTexture.Reset(texture);
    StorePath(*entry, path);
    // A failed creation is kept as an entry of size 0, so later requests find it by its path and
    // do not try the file again.
    entry->m_uWidth = texture != nullptr ? fit.width : 0;
    entry->m_uHeight = texture != nullptr ? fit.height : 0;
    entry->m_iKind = kind;
    // Needs the texture set above. With kNoAverageColour the level is not locked and the colour
    // stays 0.
    if ((flags & kNoAverageColour) == 0) entry->m_dwAverageColour = entry->ComputeAverageColour();
    m_apxEntries.push_back(std::move(entry));
    // The list holds owning pointers, so this address stays valid when the list grows or other
    // entries are erased.
    return m_apxEntries.back().get();
}

// --- Freeing ---------------------------------------------------------------------------------

void VZ_TextureManager::PurgeUnreferenced()
{
    for (size_t i = 0; i < m_apxEntries.size();) {
        if (m_apxEntries[i]->m_iReferences != 0) {
            ++i;
            continue;
        }
        m_apxEntries[i]->ReleaseTexture();
        // i stays, because the next entry has moved into this place.
        m_apxEntries.erase(m_apxEntries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void VZ_TextureManager::ReleaseAll()
{
    PurgeUnreferenced();
    // What is left still has references; it is freed regardless of its count, newest first.
    while (!m_apxEntries.empty()) {
        m_apxEntries.back()->ReleaseTexture();
        m_apxEntries.pop_back();
    }
}

// --- Creation with logging -------------------------------------------------------------------

IDirect3DTexture9* CreateTextureFromFileChecked(const WCHAR* path, UINT width, UINT height, UINT levels, DWORD usage,
                                                D3DFORMAT format, D3DPOOL pool)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr) return nullptr;
    // Tries again at half the size while memory is short. 512 x 4 is tried, then 256 x 2, and 128
    // x 1 ends the loop with null because a side fell below 2.
    for (;;) {
        IDirect3DTexture9* texture = nullptr;
        const HRESULT result = D3DXCreateTextureFromFileExW(device, path, width, height, levels, usage, format, pool,
                                                            D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
        if (SUCCEEDED(result)) return texture;
        bool retry = false;
        switch (result) {
        case E_OUTOFMEMORY:
            LogMessage(u"D3DXCreateTextureFromFileEx Failed :: E_OUTOFMEMORY\n");
            retry = true;
            break;
        case D3DERR_OUTOFVIDEOMEMORY:
            LogMessage(u"D3DXCreateTextureFromFileEx Failed :: D3DERR_OUTOFVIDEOMEMORY\n");
            retry = true;
            break;
        // From here on the cause is not a lack of memory, so retry stays false and a smaller size
        // is not attempted.
        case D3DERR_NOTAVAILABLE:
            LogMessage(u"D3DXCreateTextureFromFileEx Failed :: D3DERR_NOTAVAILABLE\n");
            break;
        case D3DERR_INVALIDCALL:
            LogMessage(u"D3DXCreateTextureFromFileEx Failed :: D3DERR_INVALIDCALL\n");
            break;
        case D3DXERR_INVALIDDATA:
            LogMessage(u"D3DXCreateTextureFromFileEx Failed :: D3DXERR_INVALIDDATA\n");
            break;
        default:
            LogMessage(u"D3DXCreateTextureFromFileEx Failed :: Unknown reason\n");
            break;
        }
        if (!retry) return nullptr;
        width /= 2;
        height /= 2;
        if (width < 2 || height < 2) return nullptr;
    }
}

IDirect3DTexture9* CreateTextureFromMemoryChecked(const void* data, UINT size, UINT width, UINT height, UINT levels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    if (device == nullptr) return nullptr;
    IDirect3DTexture9* texture = nullptr;
    // One attempt at the given size, without the halving used for files.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, data, size, width, height, levels, usage, format, pool,
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture))) {
        LogMessage(u"D3DXCreateTextureFromFileInMemoryEx Failed\n");
        return nullptr;
    }
    return texture;
}

}  // namespace VZR
