/*
 * Keeps the golfer's animation clips in one static table and decides which clip suits each moment
 * of a shot. Loading fills the table's pointers and releasing deletes them, and the lookups by
 * number give null for a clip that is not loaded. The choosing functions return only row numbers
 * and never touch the clips, so they work before anything is loaded. A swing runs through them as
 * a chain: club, power, lie and shot type pick a swing row, and that row in turn picks the second
 * part, the end loop and the reaction.
 */
#include "play/golfer/VZ_GolferAnimations.h"

#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_Clubs.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Animation.h"

namespace VZR {

namespace {

// One row more than the clips, for the -1 row that ends the table.
constexpr int kRows = GOLFER_ANIM_COUNT + 1;

// Each row's identifier equals its index, which the lookups rely on when they index by number; a
// row inserted in the middle would shift every later clip, and the literal rows in
// GetReactionAnimation with them. Row 26 names the same file as row 18 but is a clip of its own,
// so a bunker swing's end can be told from an iron's by its number.
VZ_AnimationTableEntry s_axGolferAnimations[kRows] = {
    {0, u"[VZR] STAND.VZA", nullptr},
    {1, u"[VZR] WALK.VZA", nullptr},
    {2, u"[VZR] DRIVER ADDRESS.VZA", nullptr},
    {3, u"[VZR] DRIVER ADDRESS LOOP.VZA", nullptr},
    {4, u"[VZR] DRIVER WAGGLE.VZA", nullptr},
    {5, u"[VZR] DRIVER PRACTICE.VZA", nullptr},
    {6, u"[VZR] DRIVER DISTRACTION.VZA", nullptr},
    {7, u"[VZR] DRIVER SWING EDIT.VZA", nullptr},
    {8, u"[VZR] DRIVER SWING END LOOP.VZA", nullptr},
    {9, u"[VZR] DRIVER REACTION NORMAL.VZA", nullptr},
    {10, u"[VZR] DRIVER REACTION BAD.VZA", nullptr},
    {11, u"[VZR] DRIVER SWING PART 1.VZA", nullptr},
    {12, u"[VZR] DRIVER SWING PART 2.VZA", nullptr},
    {13, u"[VZR] IRON ADDRESS.VZA", nullptr},
    {14, u"[VZR] IRON ADDRESS LOOP.VZA", nullptr},
    {15, u"[VZR] IRON WAGGLE.VZA", nullptr},
    {16, u"[VZR] IRON PRACTICE.VZA", nullptr},
    {17, u"[VZR] IRON SWING EDIT.VZA", nullptr},
    {18, u"[VZR] IRON SWING END LOOP.VZA", nullptr},
    {19, u"[VZR] IRON REACTION NORMAL.VZA", nullptr},
    {20, u"[VZR] IRON SWING PART 1.VZA", nullptr},
    {21, u"[VZR] IRON SWING PART 2.VZA", nullptr},
    {22, u"[VZR] BUNKER IRON ADDRESS BALL.VZA", nullptr},
    {23, u"[VZR] BUNKER IRON ADDRESS BALL LOOP.VZA", nullptr},
    {24, u"[VZR] BUNKER IRON LOOK UP.VZA", nullptr},
    {25, u"[VZR] BUNKER IRON SWING EDIT.VZA", nullptr},
    {26, u"[VZR] IRON SWING END LOOP.VZA", nullptr},
    {27, u"[VZR] BUNKER REACTION BAD.VZA", nullptr},
    {28, u"[VZR] BUNKER SWING PART 1.VZA", nullptr},
    {29, u"[VZR] BUNKER SWING PART 2.VZA", nullptr},
    {30, u"[VZR] CHIP SWING EDIT.VZA", nullptr},
    {31, u"[VZR] CHIP SWING END LOOP.VZA", nullptr},
    {32, u"[VZR] CHIP SWING REACTION NORMAL.VZA", nullptr},
    {33, u"[VZR] CHIP SWING REACTION NEAR MISS.VZA", nullptr},
    {34, u"[VZR] CHIP SWING REACTION BAD.VZA", nullptr},
    {35, u"[VZR] CHIP SWING REACTION CELEBRATE.VZA", nullptr},
    {36, u"[VZR] CHIP SWING PART 1.VZA", nullptr},
    {37, u"[VZR] CHIP SWING PART 2.VZA", nullptr},
    {38, u"[VZR] PUTTER ADDRESS.VZA", nullptr},
    {39, u"[VZR] PUTTER ADDRESS LOOP.VZA", nullptr},
    {40, u"[VZR] PUTTER LOOK UP.VZA", nullptr},
    {41, u"[VZR] PUTTER LINE UP.VZA", nullptr},
    {42, u"[VZR] PUTTER SWING EDIT.VZA", nullptr},
    {43, u"[VZR] PUTTER SWING END LOOP.VZA", nullptr},
    {44, u"[VZR] PUTTER REACTION NORMAL.VZA", nullptr},
    {45, u"[VZR] PUTTER REACTION CELEBRATE.VZA", nullptr},
    {46, u"[VZR] PUTTER REACTION BAD.VZA", nullptr},
    {47, u"[VZR] PUTTER REACTION NEAR MISS.VZA", nullptr},
    {48, u"[VZR] PUTTER SWING PART 1.VZA", nullptr},
    {49, u"[VZR] PUTTER SWING PART 2.VZA", nullptr},
    {-1, u"", nullptr},
};

// Leaves out the terminating row: n equal to GOLFER_ANIM_COUNT is already outside.
bool InTable(int n)
{
    return n >= 0 && n < GOLFER_ANIM_COUNT;
}

// Whether any frame of the clip carries the event bit.
bool HasEvent(const VZ_Animation& animation, DWORD bit)
{
    for (int f = 0; f < animation.GetFrameCount(); ++f)
        if ((animation.GetFrameEvents(f, false) & bit) != 0) return true;
    return false;
}

// The event times are those of the last frame carrying each bit (VZ_Animation::GetEventTime).
float EventTime(const VZ_Animation& animation, DWORD bit)
{
    // The indices do not follow the order of the swing: impact is 0, although it comes last in
    // time, after backswing (1) and top (2). Any other bit gives 0.
    switch (bit) {
    case GOLFER_EVENT_IMPACT:
        return animation.GetEventTime(0);
    case GOLFER_EVENT_BACKSWING:
        return animation.GetEventTime(1);
    case GOLFER_EVENT_TOP:
        return animation.GetEventTime(2);
    default:
        return 0.0f;
    }
}

bool IsIron(int club)
{
    return GolferClubKind(club) == CLUB_CATEGORY_IRON;
}

}  // namespace

const VZ_AnimationTableEntry* GetGolferAnimationTable()
{
    return s_axGolferAnimations;
}

// Null means either a number outside the table or a row with no clip loaded. The table keeps
// ownership, so a pointer taken here is dead after ReleaseGolferAnimations.
VZ_Animation* GetGolferAnimation(int n)
{
    return InTable(n) ? s_axGolferAnimations[n].pxAnimation : nullptr;
}

// Outside the table the result is an empty string, not null, so it can be used as text without a
// check.
const WCHAR* GetGolferAnimationFile(int n)
{
    return InTable(n) ? s_axGolferAnimations[n].szName : u"";
}

int LoadGolferAnimations()
{
    const std::u16string folder = MakeDataPath(u"Characters\\Anims");
    return LoadGolferAnimationsFrom(folder.c_str());
}

int LoadGolferAnimationsFrom(const WCHAR* folder)
{
    for (VZ_AnimationTableEntry* row = s_axGolferAnimations; row->iIdentifier != -1; ++row) {
        // A loaded row is kept, so a repeated call neither leaks nor reloads. To take the clips
        // from another folder, ReleaseGolferAnimations has to run first.
        if (row->pxAnimation != nullptr) continue;
        const std::u16string path = Platform::FormatWide(u"%s\\%s", folder, row->szName);
        row->pxAnimation = new VZ_Animation(path.c_str(), static_cast<DWORD>(row->iIdentifier));
    }
    return 1;
}

void ReleaseGolferAnimations()
{
    for (VZ_AnimationTableEntry* row = s_axGolferAnimations; row->iIdentifier != -1; ++row) {
        delete row->pxAnimation;
        // Cleared so that a later load fills the row again and a second release deletes nothing
        // twice.
        row->pxAnimation = nullptr;
    }
}

// The backswing event's time; 0 also stands for a clip that is not loaded.
float GetAnimationEventTime1(int n)
{
    const VZ_Animation* animation = GetGolferAnimation(n);
    return animation != nullptr ? EventTime(*animation, GOLFER_EVENT_BACKSWING) : 0.0f;
}

float GetAnimationEventTime3(int n)
{
    const VZ_Animation* animation = GetGolferAnimation(n);
    return animation != nullptr ? EventTime(*animation, GOLFER_EVENT_IMPACT) : 0.0f;
}

bool HasSwingEvents(const VZ_Animation* animation)
{
    if (animation == nullptr || animation->GetFrameCount() == 0) return false;
    for (DWORD bit : {GOLFER_EVENT_BACKSWING, GOLFER_EVENT_TOP, GOLFER_EVENT_IMPACT})
        if (!HasEvent(*animation, bit)) return false;
    const float t1 = EventTime(*animation, GOLFER_EVENT_BACKSWING);
    const float t2 = EventTime(*animation, GOLFER_EVENT_TOP);
    const float t3 = EventTime(*animation, GOLFER_EVENT_IMPACT);
    return t1 < t2 && t2 < t3;
}

int GolferClubKind(int club)
{
    return VZ_Clubs::Category(club);
}

// The bunker matters only to irons; every category other than putter and iron addresses the ball
// like a driver.
int GetAddressAnimation(int club, bool inBunker)
{
    switch (GolferClubKind(club)) {
    case CLUB_CATEGORY_PUTTER:
        return GOLFER_ANIM_PUTTER_ADDRESS;
    case CLUB_CATEGORY_IRON:
        return inBunker ? GOLFER_ANIM_BUNKER_ADDRESS : GOLFER_ANIM_IRON_ADDRESS;
    default:
        return GOLFER_ANIM_DRIVER_ADDRESS;
    }
}

int GetAddressLoopAnimation(int club, bool inBunker)
{
    switch (GolferClubKind(club)) {
    case CLUB_CATEGORY_PUTTER:
        return GOLFER_ANIM_PUTTER_ADDRESS_LOOP;
    case CLUB_CATEGORY_IRON:
        return inBunker ? GOLFER_ANIM_BUNKER_ADDRESS_LOOP : GOLFER_ANIM_IRON_ADDRESS_LOOP;
    default:
        return GOLFER_ANIM_DRIVER_ADDRESS_LOOP;
    }
}

// The caller supplies r, so the same inputs give the same clip; the overload below draws it at
// random.
int GetIdleAnimation(int club, const VZ_GolferIdleInputs& inputs, int r)
{
    switch (GolferClubKind(club)) {
    case CLUB_CATEGORY_IRON:
        if (inputs.bInBunker) return GOLFER_ANIM_BUNKER_LOOK_UP;
        return r % 2 == 0 ? GOLFER_ANIM_IRON_WAGGLE : GOLFER_ANIM_IRON_PRACTICE;
    case CLUB_CATEGORY_PUTTER:
        if (!inputs.bPuttLineUp) return GOLFER_ANIM_PUTTER_LOOK_UP;
        return r % 2 == 0 ? GOLFER_ANIM_PUTTER_LOOK_UP : GOLFER_ANIM_PUTTER_LINE_UP;
    default: {
        // Of the ten remainders, 1 to 3 give the practice swing, 4 to 9 the waggle and 0 the
        // distraction, which an unnumbered hole replaces with the waggle. So r = 23 practises, r =
        // 27 waggles and r = 20 is distracted.
        const int d = r % 10;
        if (d >= 1 && d <= 3) return GOLFER_ANIM_DRIVER_PRACTICE;
        if (d >= 4) return GOLFER_ANIM_DRIVER_WAGGLE;
        return inputs.bUnnumberedHole ? GOLFER_ANIM_DRIVER_WAGGLE : GOLFER_ANIM_DRIVER_DISTRACTION;
    }
    }
}

int GetIdleAnimation(int club, const VZ_GolferIdleInputs& inputs)
{
    return GetIdleAnimation(club, inputs, RandomNext());
}

int GetSwingEditAnimation(int club, float power, bool inBunker, int shotType)
{
    // The putter is recognised by its club number here, not its category, and before the iron
    // test, which would otherwise send it to the driver's swing.
    if (club == 16) return GOLFER_ANIM_PUTTER_SWING_EDIT;
    // Clubs numbered above 18 take the driver's swing even when their category is iron.
    if (!IsIron(club) || club > 18) return GOLFER_ANIM_DRIVER_SWING_EDIT;
    // Tested before the chip, so a short shot from a bunker still plays the bunker swing.
    if (inBunker) return GOLFER_ANIM_BUNKER_SWING_EDIT;
    // Shot types 1 and 4 chip at any power; other types only strictly between 0 and 0.15. A power
    // of 0.1 chips, while 0.15 and exactly 0 give the full iron swing.
    const bool chip = shotType == 1 || shotType == 4 || (power > 0.0f && power < 0.15f);
    return chip ? GOLFER_ANIM_CHIP_SWING_EDIT : GOLFER_ANIM_IRON_SWING_EDIT;
}

int GetSwingEndAnimation(int swingEdit)
{
    switch (swingEdit) {
    case GOLFER_ANIM_IRON_SWING_EDIT:
        return GOLFER_ANIM_IRON_SWING_END_LOOP;
    case GOLFER_ANIM_BUNKER_SWING_EDIT:
        return GOLFER_ANIM_BUNKER_SWING_END_LOOP;
    case GOLFER_ANIM_CHIP_SWING_EDIT:
        return GOLFER_ANIM_CHIP_SWING_END_LOOP;
    case GOLFER_ANIM_PUTTER_SWING_EDIT:
        return GOLFER_ANIM_PUTTER_SWING_END_LOOP;
    default:
        return GOLFER_ANIM_DRIVER_SWING_END_LOOP;
    }
}

// Goes through GetSwingEditAnimation so that both forms of the swing follow the same rules. That
// function returns only the five rows handled here, so the default is just a pass-through.
int GetSwingPart1Animation(int club, float power, bool inBunker, int shotType)
{
    const int edit = GetSwingEditAnimation(club, power, inBunker, shotType);
    switch (edit) {
    case GOLFER_ANIM_DRIVER_SWING_EDIT:
        return GOLFER_ANIM_DRIVER_SWING_PART1;
    case GOLFER_ANIM_IRON_SWING_EDIT:
        return GOLFER_ANIM_IRON_SWING_PART1;
    case GOLFER_ANIM_BUNKER_SWING_EDIT:
        return GOLFER_ANIM_BUNKER_SWING_PART1;
    case GOLFER_ANIM_CHIP_SWING_EDIT:
        return GOLFER_ANIM_CHIP_SWING_PART1;
    case GOLFER_ANIM_PUTTER_SWING_EDIT:
        return GOLFER_ANIM_PUTTER_SWING_PART1;
    default:
        return edit;
    }
}

// Keyed by the first part alone, so the second always belongs to the same swing, without judging
// power or lie again.
int GetSwingPart2Animation(int swingPart1)
{
    switch (swingPart1) {
    case GOLFER_ANIM_IRON_SWING_PART1:
        return GOLFER_ANIM_IRON_SWING_PART2;
    case GOLFER_ANIM_BUNKER_SWING_PART1:
        return GOLFER_ANIM_BUNKER_SWING_PART2;
    case GOLFER_ANIM_CHIP_SWING_PART1:
        return GOLFER_ANIM_CHIP_SWING_PART2;
    case GOLFER_ANIM_PUTTER_SWING_PART1:
        return GOLFER_ANIM_PUTTER_SWING_PART2;
    default:
        return GOLFER_ANIM_DRIVER_SWING_PART2;
    }
}

// The case numbers are table rows: each group holds a swing's edit clip, end loop and two parts,
// so the reaction is the same whichever of them is playing. Only chips and putts look at holed and
// near miss, holed first, then near miss, then good or bad.
int GetReactionAnimation(int swing, const VZ_GolferReactionInputs& in)
{
    switch (swing) {
    case 7:
    case 8:
    case 11:
    case 12:
        return in.bGood ? GOLFER_ANIM_DRIVER_REACTION_NORMAL : GOLFER_ANIM_DRIVER_REACTION_BAD;
    case 17:
    case 18:
    case 20:
    case 21:
        // The iron has no bad reaction of its own.
        return in.bGood ? GOLFER_ANIM_IRON_REACTION_NORMAL : GOLFER_ANIM_DRIVER_REACTION_BAD;
    case 25:
    case 26:
    case 28:
    case 29:
        // A good bunker shot borrows the iron's normal reaction; only the bad one has a bunker
        // clip.
        return in.bGood ? GOLFER_ANIM_IRON_REACTION_NORMAL : GOLFER_ANIM_BUNKER_REACTION_BAD;
    case 30:
    case 31:
    case 36:
    case 37:
        if (in.bHoled) return GOLFER_ANIM_CHIP_REACTION_CELEBRATE;
        if (in.bNearMiss) return GOLFER_ANIM_CHIP_REACTION_NEAR_MISS;
        return in.bGood ? GOLFER_ANIM_CHIP_REACTION_NORMAL : GOLFER_ANIM_CHIP_REACTION_BAD;
    case 42:
    case 43:
    case 48:
    case 49:
        if (in.bHoled) {
            // Score name indices 0 to 2 celebrate a holed putt outside practice; 3, or a negative
            // index, gets the normal reaction.
            const bool underPar = in.iScoreNameIndex >= 0 && in.iScoreNameIndex <= 2;
            return underPar && !in.bPractice ? GOLFER_ANIM_PUTTER_REACTION_CELEBRATE
                                             : GOLFER_ANIM_PUTTER_REACTION_NORMAL;
        }
        if (in.bNearMiss) return GOLFER_ANIM_PUTTER_REACTION_NEAR_MISS;
        return in.bGood ? GOLFER_ANIM_PUTTER_REACTION_NORMAL : GOLFER_ANIM_PUTTER_REACTION_BAD;
    default:
        return GOLFER_ANIM_DRIVER_REACTION_NORMAL;
    }
}

}  // namespace VZR
