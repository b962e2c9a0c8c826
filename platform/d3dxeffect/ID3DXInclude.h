// The include handler of effect creation: hands the preprocessor the text an #include
// directive names. Open gives a block the handler owns until the matching Close. Called on the
// creating thread during D3DXCreateEffect only.
#pragma once

#include "VZTypes.h"

enum D3DXINCLUDE_TYPE : DWORD {
    D3DXINC_LOCAL = 0,   // #include "name"
    D3DXINC_SYSTEM = 1,  // #include <name>
};

class ID3DXInclude {
public:
    virtual HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData, LPCVOID* ppData,
                         UINT* pBytes) = 0;
    virtual HRESULT Close(LPCVOID pData) = 0;

protected:
    ~ID3DXInclude() = default;
};
