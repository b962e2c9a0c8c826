// D3DX effects: a compiled effect with its parameters and techniques, and the functions that
// create one from source text in memory or from a file.
//
// The source is the project's own effect format (see VZEffectParser.h): GLSL with technique
// and pass blocks, the render states each pass sets and samplers bound to texture
// parameters. Creation preprocesses it with the caller's definitions and include handler,
// compiles every pass into a GL program of the device and answers the compiler's messages as
// text. Parameters and techniques are found by name; a handle is valid for the life of the
// effect.
//
// Begin (flags 0) remembers every device state the technique's passes change (render states,
// the textures and sampler states of the stages they use) and End puts them back, so code
// that keeps its own picture of the device state can rely on it. Parameter values reach a pass
// at BeginPass and at CommitChanges, as in D3DX.
//
// Owned through its reference count; main thread, with the device that created it.
#pragma once

#include "VZTypes.h"
#include "platform/d3d9/IDirect3DDevice9.h"
#include "platform/d3d9/IVZUnknown.h"
#include "platform/d3dx/ID3DXBuffer.h"
#include "platform/d3dx/VZD3DXMathTypes.h"
#include "platform/d3dxeffect/ID3DXInclude.h"

// Names a parameter, a technique or a pass of one effect; null names nothing.
typedef const char* D3DXHANDLE;

// One preprocessor definition; an array of them ends with a pair of nulls.
struct D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
};

// Begin flags.
#define D3DXFX_DONOTSAVESTATE (1 << 0)

class ID3DXEffect : public IVZUnknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;

    // --- Lookup --------------------------------------------------------------------------
    // A top-level parameter by name (hParent must be null: structures are not offered).
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, LPCSTR pName) = 0;
    virtual D3DXHANDLE GetTechniqueByName(LPCSTR pName) = 0;
    // S_OK when every pass of the technique can run on the device.
    virtual HRESULT ValidateTechnique(D3DXHANDLE hTechnique) = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;

    // --- Values --------------------------------------------------------------------------
    virtual HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE hParameter, FLOAT* pf, UINT Count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) = 0;
    // A Direct3D matrix (row vectors): shaders transform with M * v.
    virtual HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DMATRIX* pMatrix, UINT Count) = 0;
    virtual HRESULT SetInt(D3DXHANDLE hParameter, INT n) = 0;
    virtual HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;

    // --- Drawing -------------------------------------------------------------------------
    virtual HRESULT Begin(UINT* pPasses, DWORD Flags) = 0;
    virtual HRESULT BeginPass(UINT Pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    // Ends the pass begun, if any (a technique begun without a pass may still end it).
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    // --- Device --------------------------------------------------------------------------
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXEffect() = default;
};

// Shared parameters between effects are not offered; every caller passes a null pool.
class ID3DXEffectPool;

// Creates an effect from source text. pDefines may be null; pInclude resolves #include
// directives (null: includes name files, relative to the process's folder). On failure
// *ppCompilationErrors (when asked for) receives the messages as zero-terminated text.
HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                         ID3DXInclude* pInclude, DWORD Flags, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                         ID3DXBuffer** ppCompilationErrors);

// The same from a source file (a game path); includes without a handler are files relative
// to the source file's folder.
HRESULT D3DXCreateEffectFromFileW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD Flags, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                                  ID3DXBuffer** ppCompilationErrors);
