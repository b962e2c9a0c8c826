/*
 * Sets effect parameters through a record that pairs an effect with a handle. Setters test for an
 * empty record first and return false, so code can set a parameter its effect lacks without
 * asking. True means D3DX accepted the value.
 */
#include "render/RenderEffectParameter.h"

#include "render/VZ_Texture.h"

namespace VZR {

void RenderEffectParameter::Clear()
{
    pxEffect = nullptr;
    hParameter = nullptr;
}

bool RenderEffectParameter::SetFloat(float f)
{
    return !IsEmpty() && SUCCEEDED(pxEffect->SetFloat(hParameter, f));
}

bool RenderEffectParameter::SetFloat2(float x, float y)
{
    // Gathered into an array because D3DX has no setter for two separate floats.
    const float values[2] = {x, y};
    return !IsEmpty() && SUCCEEDED(pxEffect->SetFloatArray(hParameter, values, 2));
}

bool RenderEffectParameter::SetFloat3(float x, float y, float z)
{
    const float values[3] = {x, y, z};
    return !IsEmpty() && SUCCEEDED(pxEffect->SetFloatArray(hParameter, values, 3));
}

bool RenderEffectParameter::SetFloat4(const float* values)
{
    return !IsEmpty() && values != nullptr && SUCCEEDED(pxEffect->SetFloatArray(hParameter, values, 4));
}

bool RenderEffectParameter::SetFloatArray(const float* values, UINT count)
{
    // The count is in floats, and values must hold at least that many.
    return !IsEmpty() && values != nullptr && SUCCEEDED(pxEffect->SetFloatArray(hParameter, values, count));
}

bool RenderEffectParameter::SetVector(float x, float y, float z, float w)
{
    const D3DXVECTOR4 vector(x, y, z, w);
    return !IsEmpty() && SUCCEEDED(pxEffect->SetVector(hParameter, &vector));
}

bool RenderEffectParameter::SetMatrix(const D3DMATRIX* matrix)
{
    return !IsEmpty() && matrix != nullptr && SUCCEEDED(pxEffect->SetMatrix(hParameter, matrix));
}

bool RenderEffectParameter::SetMatrixArray(const D3DMATRIX* matrices, UINT count)
{
    return !IsEmpty() && matrices != nullptr && SUCCEEDED(pxEffect->SetMatrixArray(hParameter, matrices, count));
}

bool RenderEffectParameter::SetInt(INT value)
{
    return !IsEmpty() && SUCCEEDED(pxEffect->SetInt(hParameter, value));
}

bool RenderEffectParameter::SetTexture(IDirect3DBaseTexture9* texture)
{
    // A null texture is passed on to D3DX, which then leaves the parameter with no texture.
    return !IsEmpty() && SUCCEEDED(pxEffect->SetTexture(hParameter, texture));
}

bool RenderEffectParameter::SetTextureOf(const VZ_Texture* texture)
{
    // Unlike SetTexture, a null here returns false and leaves the parameter's present texture in
    // place.
    return texture != nullptr && SetTexture(texture->GetTexture());
}

bool SetEffectVector3(RenderEffectParameter& parameter, const float* values)
{
    // Reads exactly three floats; the emptiness test must come first because the call goes through
    // pxEffect.
    return !parameter.IsEmpty() && values != nullptr &&
           SUCCEEDED(parameter.pxEffect->SetFloatArray(parameter.hParameter, values, 3));
}

}  // namespace VZR
