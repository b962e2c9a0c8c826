// VZ_TextureManager: the one global owner of the program's textures (TGlobal). A user asks for
// a texture by path (a file on disk, a file in the textures folder, or a member of a packed
// archive) and receives a shared, counted VZ_Texture; a second request for the same path (in
// any letter case) gets the same entry. Files that moved are found by searching the search
// folders' trees and by trying the alternative extensions; every image is fitted to a size
// limit and a usable format, and its average colour is computed unless asked not to.
//
// Textures live in the MANAGED pool (SYSTEMMEM on request), so device loss and reset do not
// touch the manager. Entries are freed only by PurgeUnreferenced (those with count 0) and
// ReleaseAll. Look-ups compare CRC-32 keys over a vector in creation order.
//
// Load flags: 0x01 one mip level; 0x02 limit = the device's largest texture (otherwise the
// manager's maximum size); 0x10 no average colour; 0x20 SYSTEMMEM; 0x40 round the size up to
// powers of two; 0x80 four times the maximum size.
//
// Main thread only; the worker of StartLoadInFolder reads and decodes its file and touches
// nothing of the manager.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TGlobal.h"
#include "foundation/VZ_FileUtils.h"
#include "render/VZ_Texture.h"

namespace VZR {

class VZ_TextureLoad;

class VZ_TextureManager : public TGlobal<VZ_TextureManager> {
public:
    enum LoadFlags : DWORD {
        kOneLevel = 0x01,
        kDeviceLimit = 0x02,
        kNoAverageColour = 0x10,
        kSystemMemory = 0x20,
        kPowerOfTwo = 0x40,
        kFourTimesLimit = 0x80,
    };

    VZ_TextureManager();
    ~VZ_TextureManager();

    // The textures folder of the application's folders becomes the first search folder (value
    // 1); maximum size 512; file-name mode off.
    void Initialise(const WCHAR* texturesFolder);
    void AddSearchFolder(const WCHAR* path, DWORD value);
    void AddAlternativeExtension(const WCHAR* extension);
    void SetFileNameMode(bool on) { m_bFileNameMode = on; }
    void SetMaxSize(UINT size) { m_uMaxSize = size; }
    UINT GetMaxSize() const { return m_uMaxSize; }
    const WCHAR* GetTexturesFolder() const { return m_szTexturesFolder; }

    // Each adds one reference to the entry it returns; null when there is none.
    VZ_Texture* Get(const WCHAR* path, DWORD flags);
    // Get of "folder\name" with doubled backslashes collapsed; a null folder is the textures
    // folder.
    VZ_Texture* GetInFolder(const WCHAR* name, const WCHAR* folder, DWORD flags);
    // A member of a packed archive (the archive is opened on every call that misses).
    VZ_Texture* GetFromArchive(const WCHAR* archivePath, const WCHAR* name, DWORD flags);
    // GetInFolder with the file's reading, decoding and scaling on a worker thread. An entry
    // already loaded, a missing file or one the worker does not prepare (DDS) is taken at
    // FinishLoad as GetInFolder takes it.
    std::unique_ptr<VZ_TextureLoad> StartLoadInFolder(const WCHAR* name, const WCHAR* folder, DWORD flags);
    // The entry, one reference added, waiting for the worker when it has not finished; the same
    // texture GetInFolder would have made. Null when there is none.
    VZ_Texture* FinishLoad(VZ_TextureLoad& load);
    // Tests: the workers started wait while held.
    static void HoldLoadsForTests(bool hold);
    VZ_Texture* CreateFromMemory(const WCHAR* name, const void* data, UINT size, DWORD flags);
    // An entry wrapping a texture made elsewhere (kind 8); the entry takes over the caller's
    // reference to it.
    VZ_Texture* AddExisting(IDirect3DTexture9* texture);

    // Without loading and without a reference.
    VZ_Texture* FindByPath(const WCHAR* path) const;
    VZ_Texture* FindByFileName(const WCHAR* path) const;
    // 1 when a texture file of that name exists in the textures folder's tree (or under an
    // alternative extension), with its path relative to the textures folder in out.
    int FindFile(WCHAR* out, const WCHAR* name) const;
    // The file masks of the texture requesters.
    static void GetBrowseMasks(std::vector<std::u16string>& list);

    void PurgeUnreferenced();
    void ReleaseAll();

    size_t GetEntryCount() const { return m_apxEntries.size(); }
    VZ_Texture* GetEntry(size_t index) const { return m_apxEntries[index].get(); }

private:
    struct Fit {
        UINT width;
        UINT height;
        UINT levels;
        D3DPOOL pool;
    };

    VZ_Texture* Load(const WCHAR* path, DWORD flags);
    static void JoinInFolder(WCHAR* path, const WCHAR* name, const WCHAR* folder, const WCHAR* texturesFolder);
    VZ_Texture* FindKey(DWORD key) const;
    Fit FitSizeAndFormat(UINT width, UINT height, DWORD flags) const;
    VZ_Texture* AddEntry(IDirect3DTexture9* texture, const WCHAR* path, const Fit& fit, INT kind, DWORD flags);
    void StorePath(VZ_Texture& entry, const WCHAR* path) const;
    bool SearchFolders(WCHAR* path) const;

    UINT m_uMaxSize = 512;
    bool m_bFileNameMode = false;
    WCHAR m_szTexturesFolder[MAX_PATH] = {};
    std::vector<std::unique_ptr<VZ_Texture>> m_apxEntries;
    std::vector<VZ_SearchFolder> m_axSearchFolders;
    std::vector<std::array<WCHAR, 256>> m_axAlternativeExtensions;
};

// D3DXCreateTextureFromFileExW with its failure logged; out of memory halves the size and
// tries again while both sides stay at least 2. Null on failure.
IDirect3DTexture9* CreateTextureFromFileChecked(const WCHAR* path, UINT width, UINT height, UINT levels, DWORD usage,
                                                D3DFORMAT format, D3DPOOL pool);
// D3DXCreateTextureFromFileInMemoryEx; "D3DXCreateTextureFromFileInMemoryEx Failed\n" and null
// on failure.
IDirect3DTexture9* CreateTextureFromMemoryChecked(const void* data, UINT size, UINT width, UINT height, UINT levels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool);

}  // namespace VZR
