// RenderEffectParameter: the handle record through which every draw sets an effect's
// parameters (RenderEffectTechnique.h is its partner for techniques). A record is filled by
// RenderEffect::GetParameterHandle or RenderEffect::GetTechnique; an empty record (a missing
// parameter or technique, or an effect that failed to compile) makes every setter and Begin
// do nothing and return false, so drawing code degrades to drawing nothing.
//
// Records belong to the effect that filled them (they are members of the effect classes): the
// effect empties them when its effect object goes away (a failed reload, a release), so no
// record ever names a released effect. Plain values; main thread.
#pragma once

#include "platform/VZDirectX.h"
#include "platform/d3dxeffect/ID3DXEffect.h"

namespace VZR {

class VZ_Texture;

class RenderEffectParameter {
public:
    ID3DXEffect* pxEffect = nullptr;
    D3DXHANDLE hParameter = nullptr;

    bool IsEmpty() const { return pxEffect == nullptr || hParameter == nullptr; }
    void Clear();

    bool SetFloat(float f);
    bool SetFloat2(float x, float y);
    bool SetFloat3(float x, float y, float z);
    bool SetFloat4(const float* values);
    bool SetFloatArray(const float* values, UINT count);
    bool SetVector(float x, float y, float z, float w);
    bool SetMatrix(const D3DMATRIX* matrix);
    bool SetMatrixArray(const D3DMATRIX* matrices, UINT count);
    bool SetInt(INT value);
    bool SetTexture(IDirect3DBaseTexture9* texture);
    // The holder's Direct3D texture; false for a null holder.
    bool SetTextureOf(const VZ_Texture* texture);
};

// Three floats from a pointer.
bool SetEffectVector3(RenderEffectParameter& parameter, const float* values);

}  // namespace VZR
