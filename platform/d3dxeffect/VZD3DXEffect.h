// Platform-internal: ID3DXEffect over the parsed description and one GL program per pass.
//
// Parameter values live here (32-bit words; floats as their bits) and reach a pass's program
// as the values committed at BeginPass or CommitChanges. While a pass is on, the effect is the
// device's program override (VZGLEffectHooks.h): the device draws with the pass's program and
// calls BeforeDraw, where the committed values and the few values the compiler adds (pixel
// offset, alpha test, the fixed transform of a pass without vertex shader) are uploaded.
//
// Render states, textures and sampler states go to the device through its ordinary setters,
// so its state stays the one picture of what is set; Begin remembers what the technique will
// change and End puts it back.
//
// Texture parameters hold a reference on their texture. OnLostDevice lets go of those in the
// DEFAULT pool (the device cannot be reset while they are held); their owners set them again
// after the reset, as they recreate them.
//
// Created by D3DXCreateEffect; owned through its reference count; main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d9/VZGLEffectHooks.h"
#include "platform/d3dxeffect/ID3DXEffect.h"
#include "platform/d3dxeffect/VZEffectDescription.h"
#include "platform/d3dxeffect/VZEffectProgram.h"

namespace VZR::Platform {

class VZD3DXEffect final : public ID3DXEffect, public VZGLProgramOverride {
public:
    // Compiles every pass of the description; on failure the messages are appended to errors
    // and the result is a failure code.
    static HRESULT Create(IDirect3DDevice9* device, VZEffectDescription&& description, ID3DXEffect** effect,
                          std::string& errors);

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;

    D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, LPCSTR pName) override;
    D3DXHANDLE GetTechniqueByName(LPCSTR pName) override;
    HRESULT ValidateTechnique(D3DXHANDLE hTechnique) override;
    HRESULT SetTechnique(D3DXHANDLE hTechnique) override;
    D3DXHANDLE GetCurrentTechnique() override;

    HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) override;
    HRESULT SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) override;
    HRESULT GetFloatArray(D3DXHANDLE hParameter, FLOAT* pf, UINT Count) override;
    HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) override;
    HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DMATRIX* pMatrix) override;
    HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DMATRIX* pMatrix, UINT Count) override;
    HRESULT SetInt(D3DXHANDLE hParameter, INT n) override;
    HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) override;
    HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) override;

    HRESULT Begin(UINT* pPasses, DWORD Flags) override;
    HRESULT BeginPass(UINT Pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;

    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;

    GLuint Program() const override;
    void BeforeDraw(IDirect3DDevice9* device) override;
    UINT SampledUnits() const override;

private:
    struct SavedState {
        enum Kind { Render, Sampler } kind;
        DWORD stage;
        DWORD type;
        DWORD value;
    };

    VZD3DXEffect(IDirect3DDevice9* device, VZEffectDescription&& description);
    ~VZD3DXEffect();

    int ParameterIndex(D3DXHANDLE handle) const;
    int TechniqueIndex(D3DXHANDLE handle) const;
    // Writes count 32-bit values into a parameter (floats converted for int and bool ones).
    HRESULT WriteFloats(D3DXHANDLE handle, const float* values, UINT count);
    HRESULT WriteInteger(D3DXHANDLE handle, INT value);

    void SaveState(int technique);
    void RestoreState();
    void ApplyPassStates(const VZEffectPassDesc& pass);
    void BindSamplers(const VZEffectPassProgram& program, bool withStates);
    void UploadParameters(const VZEffectPassProgram& program);
    void ReleaseTextures(bool defaultPoolOnly);

    ULONG m_refs = 1;
    IDirect3DDevice9* m_device;
    VZEffectDescription m_description;
    std::vector<std::vector<VZEffectPassProgram>> m_programs;  // [technique][pass]
    std::vector<size_t> m_offsets;                             // first value of each parameter
    std::vector<DWORD> m_values;
    std::vector<DWORD> m_committed;                  // the values the pass draws with
    std::vector<IDirect3DBaseTexture9*> m_textures;  // per parameter (held)
    int m_technique = -1;
    bool m_begun = false;
    bool m_saving = false;
    int m_pass = -1;
    bool m_uploadNeeded = false;
    std::vector<SavedState> m_saved;
    IDirect3DBaseTexture9* m_savedTextures[kMaxEffectSamplerUnits] = {};
    bool m_savedTextureUsed[kMaxEffectSamplerUnits] = {};
};

}  // namespace VZR::Platform
