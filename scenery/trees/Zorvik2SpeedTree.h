// Zorvik2SpeedTree: the tree model the game's engine makes; tree descriptions are authored in
// feet, the game works in metres.
#pragma once

#include "scenery/trees/SpeedTreeObject.h"

namespace VZR {

class Zorvik2SpeedTree : public SpeedTreeObject {
public:
    void SizeHook(float& fSize, float& fVariance) override
    {
        fSize *= 0.3048f;
        fVariance *= 0.3048f;
    }
};

}  // namespace VZR
