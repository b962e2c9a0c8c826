// VZ_ParticleEmitterDesc: what a particle system is made from: where it emits, the entity it
// may follow, the box it may emit in and the template that says how. Handed to the particle
// system manager's Spawn by placed particle systems, the ball's impact effects and the editor's
// preview. The template and the entity are borrowed; the system copies the template. Units:
// metres. Main thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_ParticleSystemTemplate;

struct VZ_ParticleEmitterDesc {
    VZ_Vector3 vPosition{0.0f, 0.0f, 0.0f};
    // Origin type 1 starts particles here; null falls back to the position.
    VZ_Entity* pxOrigin = nullptr;
    // Origin type 2 starts particles at a random point of this box; an empty box (minimum
    // above maximum) is what placed systems pass.
    VZ_Vector3 vBoxMin{1e30f, 1e30f, 1e30f};
    VZ_Vector3 vBoxMax{-1e30f, -1e30f, -1e30f};
    VZ_ParticleSystemTemplate* pxTemplate = nullptr;
};

}  // namespace VZR
