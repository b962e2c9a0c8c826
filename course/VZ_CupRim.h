// VZ_CupRim: the walls of a cup as an entity of their own (type 1002), so that the golf ball can
// tell a touch of the walls (a lip-out) from the bottom of the cup: only a ball at rest on the
// bottom body, whose owner is the cup, is holed. It has no model and draws nothing; the cup owns
// it and the wall body.
//
// Owner: its VZ_Cup. Thread: main.
#pragma once

#include "foundation/VZ_Entity.h"

namespace VZR {
class VZ_CupRim : public VZ_Entity {
public:
    static constexpr INT kType = 1002;

    // At the origin, scale 1, type 1002, filed in the registry.
    explicit VZ_CupRim(VZ_EntityRegistry* pxRegistry);
    ~VZ_CupRim() override;

    // Sound row 3 ("GOLFBALL\[VZR] CUP3.WAV").
    VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3& vPoint) override;
    static constexpr int kSoundRow = 3;
};
}  // namespace VZR
