// RenderEffectTechnique: the handle record through which every draw begins one technique of an
// effect. Filled by RenderEffect::GetTechnique only when the device validates the technique; an
// empty record's Begin does nothing and returns false. Like the parameter records it belongs to
// the effect that filled it, which empties it when its effect object goes away. Plain value;
// main thread.
#pragma once

#include "platform/VZDirectX.h"
#include "platform/d3dxeffect/ID3DXEffect.h"

namespace VZR {

class RenderEffectTechnique {
public:
    virtual ~RenderEffectTechnique() = default;
    virtual void Prepare() {}  // the record's one virtual operation; nothing to prepare

    ID3DXEffect* pxEffect = nullptr;
    D3DXHANDLE hTechnique = nullptr;

    bool IsEmpty() const { return pxEffect == nullptr || hTechnique == nullptr; }
    void Clear();

    // Makes the technique current and begins it; begins the pass when the pass number is below
    // the technique's pass count. True when the technique has begun.
    bool Begin(UINT pass);
    // Ends the pass and the technique.
    bool End();
};

}  // namespace VZR
