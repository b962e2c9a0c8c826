// VZ_Particle: one particle of a particle system, 19 floats (76 bytes): where it is and how it
// moves (metres, metres per second), how big (metres) and heavy it is, its colour and alpha
// (0..1), its age and life (seconds), and the values it was born with that its ageing blends
// between. Records live in their system's live and spare lists. Main thread.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {

struct VZ_Particle {
    VZ_Vector3 vPosition;
    VZ_Vector3 vVelocity;
    float fSize;
    float fMass;
    float fRed, fGreen, fBlue, fAlpha;
    float fAge;
    float fBirthAlpha;
    float fDeathAlpha;
    float fFadeStart;  // age at which the alpha starts moving from birth to death alpha
    float fLife;
    float fBirthSize;
    float fDeathSize;
};
static_assert(sizeof(VZ_Particle) == 76, "19 floats");

}  // namespace VZR
