// Work budget shared by one public boolean operation on exact rings and everything it calls
// (VZ_SimpleLine::Intersect, Clip, ProcessHoles). Internal to the ring operations; main thread.
#pragma once

#include <cstdint>

#include "VZTypes.h"

namespace VZR {
// Work that a drawing crossing itself can multiply without end: a loop split off a ring is
// intersected on its own, a hole meeting an outline in several parts has each part cut out of
// the pieces made so far, such parts become holes of their own when holes are handed down, and
// every cut can make many pieces. One public operation shares one budget: extra steps spend
// units, and every cut and intersection spends about the segment pairs it tests. When it is
// spent, loops are dropped from intersections, further parts are left uncut and areas are kept
// whole with their remaining holes, and the operation reports that it gave up (GaveUp), so that
// its caller never takes a partial result for the answer. The operation's own first step is
// always paid for; on top of it about 16 million segment pairs are allowed, which an outline of
// three thousand points with a hundred holes does not reach, and which bounds a pathological
// drawing to a fraction of a second.
struct VZ_CutBudget {
    // The operation's own first step is always paid for: uFirstStep is added to the budget.
    explicit VZ_CutBudget(uint64_t uFirstStep) : uPairWork((uint64_t(1) << 24) + uFirstStep) {}

    static uint64_t Cost(uint64_t uCountA, uint64_t uCountB) { return (uCountA + 1) * (uCountB + 1) + 256; }

    UINT uExtraSteps = 256;
    uint64_t uPairWork;
    bool bGaveUp = false;  // some work was refused: the result is not the whole answer

    bool Spent() const { return uPairWork == 0; }
    bool GaveUp() const { return bGaveUp; }
    // Work that could not be done for another reason: the result is not the whole answer either.
    void GiveUp() { bGaveUp = true; }
    // Charges a cut or intersection of two rings; false when the budget cannot pay for it.
    bool Charge(UINT uCountA, UINT uCountB)
    {
        const uint64_t uCost = Cost(uCountA, uCountB);
        if (uCost > uPairWork) {
            uPairWork = 0;
            bGaveUp = true;
            return false;
        }
        uPairWork -= uCost;
        return true;
    }
    bool TakeExtraStep()
    {
        if (uExtraSteps == 0 || Spent()) {
            bGaveUp = true;
            return false;
        }
        --uExtraSteps;
        return true;
    }
};
}  // namespace VZR
