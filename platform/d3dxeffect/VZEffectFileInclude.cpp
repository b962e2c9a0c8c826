/*
 * Reads whole effect files into memory and serves them as includes from one folder, where Open
 * keeps each block in m_open under its own address until Close is given that address.
 */
#include "platform/d3dxeffect/VZEffectFileInclude.h"

#include <cstdio>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// 64 MiB; this also keeps the length within the UINT that Open reports.
constexpr long kMaxEffectFile = 64L << 20;

}  // namespace

bool ReadEffectFile(const std::u16string& path, std::vector<char>& bytes)
{
    std::FILE* file = OpenFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxEffectFile && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // An empty file succeeds without a read, as data() may then be null.
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

HRESULT VZEffectFileInclude::Open(D3DXINCLUDE_TYPE, LPCSTR pFileName, LPCVOID, LPCVOID* ppData, UINT* pBytes)
{
    if (pFileName == nullptr || ppData == nullptr || pBytes == nullptr) return E_INVALIDARG;
    std::u16string path = m_folder;
    if (!path.empty()) path += u'\\';
    path += ToUtf16(pFileName);
    std::vector<char> bytes;
    if (!ReadEffectFile(path, bytes)) return E_FAIL;
    bytes.push_back('\0');  // never empty, so every block has its own address
    // Taken before the move, which hands over the vector's buffer without relocating it, so the
    // address stays valid.
    const void* address = bytes.data();
    *pBytes = static_cast<UINT>(bytes.size() - 1);
    m_open[address] = std::move(bytes);
    *ppData = address;
    return S_OK;
}

HRESULT VZEffectFileInclude::Close(LPCVOID pData)
{
    m_open.erase(pData);
    return S_OK;
}

}  // namespace VZR::Platform
