// VZ_ClothConstraint: one distance constraint of a cloth: two particles, their inverse masses
// and the length the constraint keeps between them. Plain value.
#pragma once

namespace VZR {

struct VZ_ClothConstraint {
    int iA;
    float fInvMassA;
    int iB;
    float fInvMassB;
    float fRestLength;
};

}  // namespace VZR
