#include "render/RenderEffectTechnique.h"

namespace VZR {

void RenderEffectTechnique::Clear()
{
    pxEffect = nullptr;
    hTechnique = nullptr;
}

bool RenderEffectTechnique::Begin(UINT pass)
{
    if (IsEmpty() || FAILED(pxEffect->SetTechnique(hTechnique))) return false;
    UINT passes = 0;
    // No flags: the effect saves the device state itself and puts it back at End.
    if (FAILED(pxEffect->Begin(&passes, 0))) return false;
    if (pass < passes && FAILED(pxEffect->BeginPass(pass))) {
        // A technique left begun would refuse every later Begin; end it before failing.
        pxEffect->End();
        return false;
    }
    return true;
}

bool RenderEffectTechnique::End()
{
    if (IsEmpty()) return false;
    if (FAILED(pxEffect->EndPass())) return false;
    return SUCCEEDED(pxEffect->End());
}

}  // namespace VZR
