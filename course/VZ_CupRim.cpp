/*
 * Builds a bare entity whose type and one fixed sound row set it apart from its cup, which picks
 * sounds at random.
 */
#include "course/VZ_CupRim.h"

#include "foundation/VZ_SoundEffectTable.h"

namespace VZR {
VZ_CupRim::VZ_CupRim(VZ_EntityRegistry* pxRegistry)
    : VZ_Entity(pxRegistry, VZ_Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f)
{
    SetType(kType);
}

VZ_CupRim::~VZ_CupRim() = default;

VZ_SoundWrapper* VZ_CupRim::GetSurfaceSound(const VZ_Vector3&)
{
    return VZ_SoundEffectTable::GetSound(kSoundRow);
}
}  // namespace VZR
