// IVZ_CharacterRound: what a golfer character reads of the round each frame. The round as
// played implements it (the round controller, with the HUD and the shot meter behind it) and
// gives it to every golfer's character while its round runs (VZ_Character::SetRound); a
// character without one stands still, as before the round has begun. Main thread.
#pragma once

#include "play/golfer/VZ_GolferAnimations.h"

namespace VZR {

class IVZ_CharacterRound {
public:
    virtual ~IVZ_CharacterRound() = default;

    // The round controller has begun its round.
    virtual bool VHasRoundBegun() const = 0;
    // The current golfer's bag entry at the current club index; 19 (no club) past slot 13.
    virtual int VGetClubInHand() const = 0;
    // The lie and hole as the idle choice reads them (bunker, unnumbered hole, putt line-up).
    virtual VZ_GolferIdleInputs VGetIdleInputs() const = 0;
    // The shot meter is busy: its click swing is not idle, or a mouse swing runs. A busy meter
    // cancels a pending idle animation at address.
    virtual bool VIsShotMeterBusy() const = 0;
    // The HUD's aim moved this frame (an idle never starts in that frame).
    virtual bool VWasAimMovedThisFrame() const = 0;
    // The swing stops at its impact event: always for a computer golfer; for others unless
    // their swing type is 2 or 3 (mouse swings, which the shot meter drives), except while a
    // shot replay plays.
    virtual bool VFreezesAtImpact() const = 0;
    // The round is in its line-up phase with the see-through-character toggle on.
    virtual bool VIsGolferSeeThrough() const = 0;
};

}  // namespace VZR
