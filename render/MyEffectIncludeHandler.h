// MyEffectIncludeHandler: resolves the include directives of effects read from the packed
// effects archive. Every include names a member of the effects archive directly (the include
// type and the including file are ignored), so nested includes resolve the same way. The
// archive is opened and closed for every include. One on the stack per creation; it may note
// every member it hands out (name and bytes), so a reload can tell whether its sources changed.
// Main thread.
#pragma once

#include <string>

#include "platform/d3dxeffect/ID3DXInclude.h"

namespace VZR {

class MyEffectIncludeHandler final : public ID3DXInclude {
public:
    explicit MyEffectIncludeHandler(std::string* opened = nullptr) : m_pstrOpened(opened) {}

    // S_OK with the member's bytes (freed by Close) when it exists and is not empty; a failure
    // result otherwise.
    HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData, LPCVOID* ppData,
                 UINT* pBytes) override;
    HRESULT Close(LPCVOID pData) override;

private:
    std::string* m_pstrOpened;  // when set, each handed-out member's name, a zero, its
                                // size (a DWORD's bytes) and its bytes
};

// "%s\Effects.QXV" under the data root: the archive every effect and include is read from.
void GetEffectsArchivePath(WCHAR (&path)[MAX_PATH]);

}  // namespace VZR
