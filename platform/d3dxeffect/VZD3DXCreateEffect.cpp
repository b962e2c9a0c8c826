// D3DXCreateEffect and D3DXCreateEffectFromFileW: preprocess, parse, compile.
#include <string>
#include <vector>

#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXBuffer.h"
#include "platform/d3dxeffect/ID3DXEffect.h"
#include "platform/d3dxeffect/VZD3DXEffect.h"
#include "platform/d3dxeffect/VZEffectFileInclude.h"
#include "platform/d3dxeffect/VZEffectParser.h"
#include "platform/d3dxeffect/VZEffectPreprocessor.h"

using namespace VZR::Platform;

namespace {

void HandOutErrors(const std::string& errors, ID3DXBuffer** out)
{
    // A caller that passes null for the messages gets none, and the return code is then its only
    // sign of failure.
    if (out == nullptr) return;
    *out = nullptr;
    // With nothing to report the out pointer stays null, so a buffer handed out holds at least one
    // character of text.
    if (errors.empty()) return;
    std::vector<BYTE> bytes(errors.begin(), errors.end());
    // The terminator counts towards the buffer's size: a message of 10 characters gives 11 bytes.
    bytes.push_back(0);
    *out = VZD3DXBuffer::Create(std::move(bytes));
}

// Shared body of both creators. Preprocessing fills description.source, ParseEffect works on that
// same description and VZD3DXEffect::Create takes it over; a step that fails hands out its
// messages and ends the creation.
HRESULT CreateFromText(IDirect3DDevice9* device, const char* data, size_t size, const std::string& name,
                       const D3DXMACRO* defines, ID3DXInclude* include, ID3DXEffectPool* pool, ID3DXEffect** effect,
                       ID3DXBuffer** errorsOut)
{
    // Cleared before the argument check, so a refused call leaves no stale pointer for the caller
    // to release.
    if (errorsOut != nullptr) *errorsOut = nullptr;
    if (device == nullptr || effect == nullptr || (data == nullptr && size > 0)) return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::string errors;
    if (pool != nullptr) {
        HandOutErrors("effect pools are not offered\n", errorsOut);
        return E_NOTIMPL;
    }
    VZEffectPreprocessor preprocessor(include);
    // The array ends at the first null Name, not at a count. {"A", "1"}, {"B", null}, {null, null}
    // defines A as 1 and B as empty text.
    for (const D3DXMACRO* macro = defines; macro != nullptr && macro->Name != nullptr; ++macro)
        preprocessor.Define(macro->Name, macro->Definition != nullptr ? macro->Definition : "");
    VZEffectDescription description;
    if (!preprocessor.Run(data, size, name, description.source)) {
        HandOutErrors(preprocessor.Errors(), errorsOut);
        return E_FAIL;
    }
    if (!ParseEffect(description, errors)) {
        HandOutErrors(errors, errorsOut);
        return E_FAIL;
    }
    const HRESULT result = VZD3DXEffect::Create(device, std::move(description), effect, errors);
    // Handed out whatever the result is, so text collected during the build reaches the caller
    // along with a success code too.
    HandOutErrors(errors, errorsOut);
    return result;
}

}  // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                         ID3DXInclude* pInclude, DWORD, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                         ID3DXBuffer** ppCompilationErrors)
{
    // A local is enough, because the preprocessor that uses the handler lives only inside
    // CreateFromText.
    VZEffectFileInclude files(u"");
    return CreateFromText(pDevice, static_cast<const char*>(pSrcData), SrcDataLen, "memory", pDefines,
                          pInclude != nullptr ? pInclude : &files, pPool, ppEffect, ppCompilationErrors);
}

HRESULT D3DXCreateEffectFromFileW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                                  ID3DXBuffer** ppCompilationErrors)
{
    // Needed here as well: a null path returns before CreateFromText could clear it.
    if (ppCompilationErrors != nullptr) *ppCompilationErrors = nullptr;
    if (pSrcFile == nullptr) return D3DERR_INVALIDCALL;
    const std::u16string path = pSrcFile;
    std::vector<char> bytes;
    if (!ReadEffectFile(path, bytes)) {
        HandOutErrors("cannot read " + ToUtf8(path) + "\n", ppCompilationErrors);
        return D3DERR_NOTFOUND;
    }
    // Either slash separates. fx\water.fx gives the folder fx and the name water.fx; a bare
    // water.fx gives no folder and is itself the name.
    const size_t separator = path.find_last_of(u"\\/");
    VZEffectFileInclude files(separator == std::u16string::npos ? std::u16string() : path.substr(0, separator));
    const std::string name = ToUtf8(separator == std::u16string::npos ? path : path.substr(separator + 1));
    return CreateFromText(pDevice, bytes.data(), bytes.size(), name, pDefines, pInclude != nullptr ? pInclude : &files,
                          pPool, ppEffect, ppCompilationErrors);
}
