// VZ_ParticleHooks: how the layers below the scenery start and stop particle systems. The
// particle-system manager lives in the scenery; when it starts it fills these hooks, and
// placed particle systems (and the ball's impact effects) call through them. While a hook is
// null the caller gets no system. Main thread.
#pragma once

namespace VZR {
struct VZ_ParticleEmitterDesc;

struct VZ_ParticleHooks {
    // A new live system from the description; a one-shot system is deleted by the manager once
    // its last particle has died. Returns an opaque handle, null when nothing was made.
    void* (*pfnSpawn)(const VZ_ParticleEmitterDesc& xDesc, bool bOneShot) = nullptr;
    // Removes and deletes the system a handle names.
    void (*pfnRemove)(void* pxSystem) = nullptr;
};

VZ_ParticleHooks& ParticleHooks();

}  // namespace VZR
