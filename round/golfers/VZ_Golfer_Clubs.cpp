// The golfer's club choices that read the club table's expected distances.
#include "round/golfers/VZ_Golfer.h"

namespace VZR {

namespace {

float Expected(int club, float strength)
{
    return VZ_Clubs::ExpectedDistance(club, 0.0f, 0.0f, strength);
}

}  // namespace

// One pass over the bag keeps the largest distance so far. The putter is the starting answer, so
// an empty bag returns it, and the strict comparison lets the earlier slot win a tie.
int VZ_Golfer::LongestClub() const
{
    int best = kClubPutter;
    float bestDistance = -1.0f;
    for (int club : Bag) {
        // ShotsTaken includes penalties, so the driver also drops out after a penalty stroke.
        if (club == kNoClub || club == kClubPutter || (club == kClubDriver && ShotsTaken != 0)) continue;
        if (VZ_Clubs::Get(club) == nullptr) continue;
        const float d = Expected(club, Profile.Personal.PwrAcc);
        if (d > bestDistance) {
            best = club;
            bestDistance = d;
        }
    }
    return best;
}

// Two passes over the bag: the first finds the longest club, the second runs only when that club
// carries beyond the distance. With clubs of 200, 150 and 120 m, a 210 m shot takes the 200 m club
// and a 130 m shot the 150 m one.
int VZ_Golfer::ClubForDistance(float distance, const VZ_ClubLie& lie)
{
    if (lie.OnGreen && lie.DistanceToPin < 22.859999f) {
        SelectClub(kClubPutter, false);
        return kClubPutter;
    }
    const float strength = Profile.Personal.PwrAcc;
    int longest = kNoClub;
    float longestDistance = -1.0f;
    for (int club : Bag) {
        // Here the lie decides about the driver, not the stroke count as in LongestClub.
        if (VZ_Clubs::Get(club) == nullptr || club == kClubPutter || (club == kClubDriver && !lie.OnTeePeg)) continue;
        const float d = Expected(club, strength);
        if (d > longestDistance) {
            longest = club;
            longestDistance = d;
        }
    }
    int choice;
    if (longest != kNoClub && longestDistance <= distance) {
        choice = longest;
    } else {
        // The shortest club that still reaches; the driver counts here, the earlier slot wins.
        choice = kClubPutter;
        float chosenDistance = 0.0f;
        for (int club : Bag) {
            if (VZ_Clubs::Get(club) == nullptr || club == kClubPutter) continue;
            const float d = Expected(club, strength);
            // The putter doubles as the mark for nothing found yet, which works because the loop
            // skips it; the first club that reaches is therefore taken whatever chosenDistance
            // holds.
            if (d >= distance && (choice == kClubPutter || d < chosenDistance)) {
                choice = club;
                chosenDistance = d;
            }
        }
    }
    SelectClub(choice, false);
    return choice;
}

VZ_ClubGolfer VZ_Golfer::ClubInputsOf(const VZ_PlayerProfile& profile)
{
    VZ_ClubGolfer inputs;
    for (int i = 0; i < VZ_ClubGolfer::kLoftSlots; ++i) inputs.LoftAdjust[i] = profile.Clubs.LoftAdjust[i];
    inputs.SwingType = profile.Personal.SwingType;
    inputs.Strength = profile.Personal.PwrAcc;
    return inputs;
}

VZ_ClubGolfer VZ_Golfer::ClubInputs() const
{
    // Lofts, swing type and strength come from the profile, but bag and slot from the round's own
    // state, which can differ from the profile's bag.
    VZ_ClubGolfer inputs = ClubInputsOf(Profile);
    for (int i = 0; i < kBagSlots; ++i) inputs.Bag[i] = Bag[i];
    inputs.CurrClubIndex = CurrClubIndex;
    return inputs;
}

}  // namespace VZR
