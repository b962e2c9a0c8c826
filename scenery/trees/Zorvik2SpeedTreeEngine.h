// Zorvik2SpeedTreeEngine: the game's one tree engine, reached through its global pointer (null
// before start-up and after shutdown; callers then do nothing). It makes Zorvik2SpeedTree
// models and takes the environment's wind.
#pragma once

#include "foundation/TGlobal.h"
#include "physics/VZ_TreeWindSink.h"
#include "scenery/trees/SpeedTreeEngine.h"
#include "scenery/trees/Zorvik2SpeedTree.h"

namespace VZR {

class Zorvik2SpeedTreeEngine : public TGlobal<Zorvik2SpeedTreeEngine>, public SpeedTreeEngine, public VZ_TreeWindSink {
public:
    SpeedTreeObject* CreateTreeObject() override { return new Zorvik2SpeedTree(); }
    using SpeedTreeEngineBase::SetWind;
    // The environment's wind: direction and a strength already clamped to 0..1.
    void SetWind(const VZ_Vector3& vDirection, float fStrength) override
    {
        const float d[3] = {vDirection.x, vDirection.y, vDirection.z};
        SpeedTreeEngineBase::SetWind(d, fStrength);
    }
};

}  // namespace VZR
