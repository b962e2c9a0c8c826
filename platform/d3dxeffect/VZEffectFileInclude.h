// Platform-internal: the include handler effects get when their creator gives none. An
// include names a file in the folder of the source file (or of the including file's folder
// for nested includes from files; the process's folder for sources from memory). Used during
// one creation; main thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/d3dxeffect/ID3DXInclude.h"

namespace VZR::Platform {

class VZEffectFileInclude final : public ID3DXInclude {
public:
    // folder: a game path without the trailing separator; empty for the process's folder.
    explicit VZEffectFileInclude(std::u16string folder) : m_folder(std::move(folder)) {}

    HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData, LPCVOID* ppData,
                 UINT* pBytes) override;
    HRESULT Close(LPCVOID pData) override;

private:
    std::u16string m_folder;
    std::map<const void*, std::vector<char>> m_open;  // blocks handed out, by address
};

// Reads a whole file (a game path); false when it cannot be read or is larger than 64 MB.
bool ReadEffectFile(const std::u16string& path, std::vector<char>& bytes);

}  // namespace VZR::Platform
