// The shot cameras a player chooses by id (0 to 13) and the state each selects, as the Shot
// phase uses them: id 6 draws another id at random until it is neither 5 (fixed) nor 6; an id
// above 13 (or without a state) selects the ball camera. Captions are language texts.
// Main thread only.
#pragma once

#include "VZTypes.h"

namespace VZR {

class VZCameraStateBase;

namespace VZ_ShotCameras {
constexpr int kCount = 14;
constexpr int kFixed = 5;
constexpr int kRandom = 6;

// The id to use for a chosen id: id 6 draws with RandomNext (whole part of r / 32767 x 13.99)
// until the draw is neither 5 nor 6; other ids as given.
int ResolveId(int iChosen);
// The state of an id (the ball camera for 6, ids above 13 and negative ids).
VZCameraStateBase* StateForId(int iId);
// The caption's language text id (1000536 .. 1000545, 1000721, 1001309 .. 1001311); 0 outside.
DWORD CaptionTextId(int iId);
}  // namespace VZ_ShotCameras

}  // namespace VZR
