// What the environment tells the tree engine when the wind changes: its direction and a
// strength for the swaying trees.
//
// The tree engine (scenery) implements it and registers itself with the environment while it
// exists (VZ_Environment::SetTreeWindSink); the environment only calls it. Main thread only.
#pragma once

#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_TreeWindSink {
public:
    virtual ~VZ_TreeWindSink() = default;
    // Direction: the wind's unit vector in the horizontal plane; strength 0..1.
    virtual void SetWind(const VZ_Vector3& vDirection, float fStrength) = 0;
};
}  // namespace VZR
