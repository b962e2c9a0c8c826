// The golfer's animation table and the rules that choose from it.
//
// Every golfer character plays clips from one program-wide table (s_axGolferAnimations): row n
// holds animation number n, read from the file of that row in the "Characters\Anims" folder of
// the data root. Rows 0 to 49 are in use; the row after them has the identifier -1 and ends the
// table (animation controllers copy the rows up to it). Row 26, the bunker swing's end loop,
// names the same file as row 18 and loads its own copy.
//
// The table is loaded once at start-up, after the device exists, and released at shutdown
// (LoadGolferAnimations / ReleaseGolferAnimations); characters built before loading play
// nothing. A file that cannot be read still gives its row a clip, one without frames.
//
// The choice rules return row numbers. What they need of the round (the lie, the HUD's shot
// type, the hole, the score) comes in as plain inputs, so they run in a test without a round.
// Main thread only. Times are seconds.
#pragma once

#include "VZTypes.h"
#include "render/VZ_AnimationController.h"

namespace VZR {

class VZ_Animation;

// The rows of the table: the animation numbers.
enum VZ_GolferAnimationId : int {
    GOLFER_ANIM_STAND = 0,
    GOLFER_ANIM_WALK = 1,
    GOLFER_ANIM_DRIVER_ADDRESS = 2,
    GOLFER_ANIM_DRIVER_ADDRESS_LOOP = 3,
    GOLFER_ANIM_DRIVER_WAGGLE = 4,
    GOLFER_ANIM_DRIVER_PRACTICE = 5,
    GOLFER_ANIM_DRIVER_DISTRACTION = 6,
    GOLFER_ANIM_DRIVER_SWING_EDIT = 7,
    GOLFER_ANIM_DRIVER_SWING_END_LOOP = 8,
    GOLFER_ANIM_DRIVER_REACTION_NORMAL = 9,
    GOLFER_ANIM_DRIVER_REACTION_BAD = 10,
    GOLFER_ANIM_DRIVER_SWING_PART1 = 11,
    GOLFER_ANIM_DRIVER_SWING_PART2 = 12,
    GOLFER_ANIM_IRON_ADDRESS = 13,
    GOLFER_ANIM_IRON_ADDRESS_LOOP = 14,
    GOLFER_ANIM_IRON_WAGGLE = 15,
    GOLFER_ANIM_IRON_PRACTICE = 16,
    GOLFER_ANIM_IRON_SWING_EDIT = 17,
    GOLFER_ANIM_IRON_SWING_END_LOOP = 18,
    GOLFER_ANIM_IRON_REACTION_NORMAL = 19,
    GOLFER_ANIM_IRON_SWING_PART1 = 20,
    GOLFER_ANIM_IRON_SWING_PART2 = 21,
    GOLFER_ANIM_BUNKER_ADDRESS = 22,
    GOLFER_ANIM_BUNKER_ADDRESS_LOOP = 23,
    GOLFER_ANIM_BUNKER_LOOK_UP = 24,
    GOLFER_ANIM_BUNKER_SWING_EDIT = 25,
    GOLFER_ANIM_BUNKER_SWING_END_LOOP = 26,
    GOLFER_ANIM_BUNKER_REACTION_BAD = 27,
    GOLFER_ANIM_BUNKER_SWING_PART1 = 28,
    GOLFER_ANIM_BUNKER_SWING_PART2 = 29,
    GOLFER_ANIM_CHIP_SWING_EDIT = 30,
    GOLFER_ANIM_CHIP_SWING_END_LOOP = 31,
    GOLFER_ANIM_CHIP_REACTION_NORMAL = 32,
    GOLFER_ANIM_CHIP_REACTION_NEAR_MISS = 33,
    GOLFER_ANIM_CHIP_REACTION_BAD = 34,
    GOLFER_ANIM_CHIP_REACTION_CELEBRATE = 35,
    GOLFER_ANIM_CHIP_SWING_PART1 = 36,
    GOLFER_ANIM_CHIP_SWING_PART2 = 37,
    GOLFER_ANIM_PUTTER_ADDRESS = 38,
    GOLFER_ANIM_PUTTER_ADDRESS_LOOP = 39,
    GOLFER_ANIM_PUTTER_LOOK_UP = 40,
    GOLFER_ANIM_PUTTER_LINE_UP = 41,
    GOLFER_ANIM_PUTTER_SWING_EDIT = 42,
    GOLFER_ANIM_PUTTER_SWING_END_LOOP = 43,
    GOLFER_ANIM_PUTTER_REACTION_NORMAL = 44,
    GOLFER_ANIM_PUTTER_REACTION_CELEBRATE = 45,
    GOLFER_ANIM_PUTTER_REACTION_BAD = 46,
    GOLFER_ANIM_PUTTER_REACTION_NEAR_MISS = 47,
    GOLFER_ANIM_PUTTER_SWING_PART1 = 48,
    GOLFER_ANIM_PUTTER_SWING_PART2 = 49,
    GOLFER_ANIM_COUNT = 50,  // rows in use; the end row follows them
};

// The swing events of a clip's event words: impact, backswing start, top of the swing.
enum : DWORD {
    GOLFER_EVENT_IMPACT = 0x1,
    GOLFER_EVENT_BACKSWING = 0x2,
    GOLFER_EVENT_TOP = 0x4,
};

// The rows, the end row (identifier -1, no name) last. Animation controllers are built on it.
const VZ_AnimationTableEntry* GetGolferAnimationTable();
// Row n's clip (null when not loaded or n out of range).
VZ_Animation* GetGolferAnimation(int n);
// Row n's file name ("[VZR] STAND.VZA"), "" out of range.
const WCHAR* GetGolferAnimationFile(int n);

// Reads every row without a clip from the data root's "Characters\Anims"; loading again reads
// nothing. Returns 1.
int LoadGolferAnimations();
// The same from another folder (tests and tools).
int LoadGolferAnimationsFrom(const WCHAR* folder);
// Deletes every loaded clip; the rows are empty again.
void ReleaseGolferAnimations();

// The first and third event times (backswing start, impact) of row n; 0 when not loaded.
float GetAnimationEventTime1(int n);
float GetAnimationEventTime3(int n);
// A clip that can drive a swing: it has frames, and its backswing start, top and impact
// events are all present and come in that order. A swing without them offers no swing path.
bool HasSwingEvents(const VZ_Animation* animation);

// Club kinds of the choice rules: 0 wood (ids 0 to 4, and any id outside 0 to 18, such as 19
// for no club), 1 iron (5 to 15, 17, 18), 2 putter (16).
int GolferClubKind(int club);

// What the idle choice reads of the round.
struct VZ_GolferIdleInputs {
    bool bInBunker = false;        // the ball lies on sand
    bool bUnnumberedHole = false;  // the current hole's number is negative
    // All of: a current hole, the ball on its green more than 2 m from the pin, and the round
    // set-up's flag 0x1.
    bool bPuttLineUp = false;
};

// What the reaction choice reads of the shot.
struct VZ_GolferReactionInputs {
    bool bGood = false;
    bool bHoled = false;
    bool bNearMiss = false;
    int iScoreNameIndex = 3;  // 0 hole in one, 1 eagle, 2 birdie, more for par and worse
    bool bPractice = false;   // the front end's current state is practice play
};

int GetAddressAnimation(int club, bool inBunker);
int GetAddressLoopAnimation(int club, bool inBunker);
// r is a fresh draw of RandomNext.
int GetIdleAnimation(int club, const VZ_GolferIdleInputs& inputs, int r);
int GetIdleAnimation(int club, const VZ_GolferIdleInputs& inputs);
// power: the shot's power in 0..1; shotType: the HUD's shot type (1 Chip, 4 Chip & Run).
int GetSwingEditAnimation(int club, float power, bool inBunker, int shotType);
int GetSwingEndAnimation(int swingEdit);
int GetSwingPart1Animation(int club, float power, bool inBunker, int shotType);
int GetSwingPart2Animation(int swingPart1);
int GetReactionAnimation(int swing, const VZ_GolferReactionInputs& inputs);

}  // namespace VZR
