// MyEffectIncludeHandler: resolves the include directives of effects read from the packed
// effects archive. Every include names a member of the effects archive directly (the include
// type and the including file are ignored), so nested includes resolve the same way. The
// archive is opened and closed for every include. No state: one on the stack per creation.
// Main thread.
#pragma once

#include "platform/d3dxeffect/ID3DXInclude.h"

namespace VZR {

class MyEffectIncludeHandler final : public ID3DXInclude {
public:
    // S_OK with the member's bytes (freed by Close) when it exists and is not empty; a failure
    // result otherwise.
    HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData, LPCVOID* ppData,
                 UINT* pBytes) override;
    HRESULT Close(LPCVOID pData) override;
};

// "%s\Effects.QXV" under the data root: the archive every effect and include is read from.
void GetEffectsArchivePath(WCHAR (&path)[MAX_PATH]);

}  // namespace VZR
