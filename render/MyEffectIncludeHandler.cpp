/*
 * Serves effect includes out of the packed archive as heap blocks that the caller gives back
 * through Close. When a log string was supplied, Open also appends a record of each block, which
 * RenderEffect later replays to detect changed sources.
 */
#include "render/MyEffectIncludeHandler.h"

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"

namespace VZR {

void GetEffectsArchivePath(WCHAR (&path)[MAX_PATH])
{
    Platform::FormatWideBuffer(path, MAX_PATH, u"%s\\Effects.QXV", GetDataRootFolder());
}

HRESULT MyEffectIncludeHandler::Open(D3DXINCLUDE_TYPE, LPCSTR pFileName, LPCVOID, LPCVOID* ppData, UINT* pBytes)
{
    if (pFileName == nullptr || ppData == nullptr || pBytes == nullptr) return E_INVALIDARG;
    WCHAR archivePath[MAX_PATH];
    GetEffectsArchivePath(archivePath);
    VZ_PellweaveFile archive;
    if (!archive.Open(archivePath) || !archive.LoadDirectory()) {
        archive.Close();
        return E_FAIL;
    }
    // Preset, so that a read that delivers nothing is recognised below.
    BYTE* data = nullptr;
    DWORD size = 0;
    archive.ReadEntryByName(pFileName, &data, &size);
    archive.Close();
    if (data == nullptr || size == 0) {
        delete[] data;
        return E_FAIL;
    }
    if (m_pstrOpened != nullptr) {
        // The zero and the size let a reader step from record to record: "a.fxh" with 40 bytes
        // takes 5 + 1 + 4 + 40 = 50.
        m_pstrOpened->append(pFileName).push_back('\0');
        m_pstrOpened->append(reinterpret_cast<const char*>(&size), sizeof size);
        m_pstrOpened->append(reinterpret_cast<const char*>(data), size);
    }
    *ppData = data;
    *pBytes = size;
    return S_OK;
}

HRESULT MyEffectIncludeHandler::Close(LPCVOID pData)
{
    delete[] static_cast<const BYTE*>(pData);
    return S_OK;
}

}  // namespace VZR
