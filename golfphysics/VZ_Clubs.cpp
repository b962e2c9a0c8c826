/*
 * Holds the club table and turns a club, a power and a lie into the ball's launch velocity, and a
 * distance to the pin into a club. InitCarryTables has to run first, because GetInitialVelocity
 * scales the full-power carry stored in the table and then asks which swing power reaches that
 * distance. ChooseClub works from the separate table of expected yards, picked by the golfer's
 * strength, and so does not depend on the carries. The table, its ready flag and the shot meter
 * host are shared by all callers.
 */
#include "golfphysics/VZ_Clubs.h"

#include "course/VZ_GolfTemplate.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_ShotMeterHost.h"

namespace VZR {

namespace {

// The carries are filled by InitCarryTables.
VZ_ClubData s_axClubs[kClubCount] = {
    {0.21f, 8.5f, 1.1049f, 48.276f, 366.519f, 0.165806f, CLUB_CATEGORY_WOOD, 1000571, 0, {}},
    {0.21f, 9.5f, 1.0922f, 46.935f, 418.879f, 0.18326f, CLUB_CATEGORY_WOOD, 1000572, 0, {}},
    {0.21f, 10.5f, 1.0795f, 46.041f, 471.239f, 0.200713f, CLUB_CATEGORY_WOOD, 1000573, 0, {}},
    {0.21f, 11.5f, 1.0668f, 45.147f, 523.599f, 0.218166f, CLUB_CATEGORY_WOOD, 1000574, 0, {}},
    {0.21f, 12.5f, 1.0541f, 44.253f, 575.959f, 0.235619f, CLUB_CATEGORY_WOOD, 1000575, 0, {}},
    {0.23f, 16.0f, 1.0033f, 46.935f, 502.655f, 0.191986f, CLUB_CATEGORY_IRON, 1000576, 0, {}},
    {0.235f, 18.0f, 0.9906f, 45.594f, 544.543f, 0.20944f, CLUB_CATEGORY_IRON, 1000577, 0, {}},
    {0.242f, 21.0f, 0.9779f, 43.806f, 575.959f, 0.244346f, CLUB_CATEGORY_IRON, 1000578, 0, {}},
    {0.248f, 24.0f, 0.9652f, 42.465f, 617.847f, 0.279253f, CLUB_CATEGORY_IRON, 1000579, 0, {}},
    {0.254f, 27.0f, 0.9525f, 41.124f, 659.734f, 0.314159f, CLUB_CATEGORY_IRON, 1000580, 0, {}},
    {0.262f, 31.0f, 0.9398f, 39.336f, 680.678f, 0.366519f, CLUB_CATEGORY_IRON, 1000581, 0, {}},
    {0.269f, 35.0f, 0.9271f, 38.442f, 743.51f, 0.418879f, CLUB_CATEGORY_IRON, 1000582, 0, {}},
    {0.277f, 39.0f, 0.9144f, 36.654f, 764.454f, 0.471239f, CLUB_CATEGORY_IRON, 1000583, 0, {}},
    {0.286f, 43.0f, 0.9017f, 35.313f, 806.342f, 0.541052f, CLUB_CATEGORY_IRON, 1000584, 0, {}},
    {0.298f, 45.0f, 0.9017f, 33.078f, 869.174f, 0.575959f, CLUB_CATEGORY_IRON, 1000585, 0, {}},
    {0.302f, 55.0f, 0.89535f, 31.737f, 942.478f, 0.750492f, CLUB_CATEGORY_IRON, 1000586, 0, {}},
    {0.35f, 0.0f, 0.889f, 6.705f, 0.0f, 0.0f, CLUB_CATEGORY_PUTTER, 1000587, 0, {}},
    {0.306f, 60.0f, 0.89535f, 32.184f, 963.422f, 0.837758f, CLUB_CATEGORY_IRON, 1000588, 0, {}},
    {0.3f, 50.0f, 0.89535f, 32.184f, 900.59f, 0.663225f, CLUB_CATEGORY_IRON, 1001269, 0, {}},
};

// Indexed by club id like the other per-club tables here, so the order must follow ClubKind in all
// of them.
const char* const kNames[kClubCount] = {
    "Driver",         "2 Wood",     "3 Wood", "4 Wood",    "5 Wood",    "1 Iron", "2 Iron",
    "3 Iron",         "4 Iron",     "5 Iron", "6 Iron",    "7 Iron",    "8 Iron", "9 Iron",
    "Pitching Wedge", "Sand Wedge", "Putter", "Lob Wedge", "Gap Wedge",
};

const char* const kShortNames[kClubCount] = {
    "1W", "2W", "3W", "4W", "5W", "1I", "2I", "3I", "4I", "5I", "6I", "7I", "8I", "9I", "PW", "SW", "PT", "LW", "GW",
};

// Yards per power band 0..4.
const int kExpectedYards[kClubCount][5] = {
    {223, 243, 260, 284, 300}, {222, 238, 250, 269, 283}, {217, 229, 240, 256, 268}, {209, 220, 229, 244, 254},
    {200, 210, 219, 232, 242}, {185, 198, 209, 227, 240}, {178, 190, 200, 217, 229}, {170, 180, 190, 205, 217},
    {162, 172, 180, 195, 206}, {154, 163, 171, 184, 195}, {144, 153, 160, 173, 183}, {137, 144, 151, 162, 171},
    {127, 134, 140, 151, 159}, {118, 124, 130, 139, 147}, {108, 114, 120, 130, 137}, {92, 96, 100, 107, 111},
    {0, 0, 0, 0, 0},           {84, 87, 90, 94, 96},      {100, 105, 110, 119, 124},
};

// Both factor tables are indexed by shot type. For type 2 the power is also multiplied by
// BlastFactor: the driver gets 0.6 * 0.15 = 0.09, the sand wedge 0.6 * 1.0 = 0.6.
const float kPowerFactors[VZ_ShotSetup::kShotTypes] = {1.0f, 0.25f, 0.6f, 0.6f, 0.3f};
const float kLoftFactors[VZ_ShotSetup::kShotTypes] = {1.0f, 0.8f, 1.2f, 1.2f, 0.8f};

bool s_bCarryTablesReady = false;

bool ValidClub(int club)
{
    return club >= 0 && club < kClubCount;
}

// The blast shot's power by club: long clubs barely move the ball out of sand.
float BlastFactor(int club)
{
    switch (club) {
    case 0:
    case 1:
        return 0.15f;
    case 2:
        return 0.2f;
    case 3:
    case 4:
        return 0.25f;
    case 5:
    case 6:
        return 0.3f;
    case 7:
        return 0.35f;
    case 8:
        return 0.4f;
    case 9:
        return 0.45f;
    case 10:
    case 16:
        return 0.5f;
    case 11:
        return 0.55f;
    case 12:
        return 0.65f;
    case 13:
        return 0.75f;
    case 14:
        return 0.85f;
    case 17:
    case 18:
        return 0.8f;
    // Of the ids in the table only 15, the sand wedge, comes here and keeps its full blast power.
    default:
        return 1.0f;
    }
}

}  // namespace

VZ_ClubGolfer::VZ_ClubGolfer()
{
    // Id 0 is the driver, so an empty slot needs CLUB_NONE and cannot be marked by zero.
    for (int& club : Bag) club = CLUB_NONE;
}

int VZ_ClubGolfer::CurrentClub() const
{
    // CurrClubIndex is a bag slot, not a club id; a slot outside the bag reads as no club.
    if (CurrClubIndex < 0 || CurrClubIndex >= kBagSlots) return CLUB_NONE;
    return Bag[CurrClubIndex];
}

bool VZ_ClubGolfer::HasClub(int club) const
{
    for (int slot : Bag)
        if (slot == club) return true;
    return false;
}

const VZ_ClubData* VZ_Clubs::Get(int club)
{
    return ValidClub(club) ? &s_axClubs[club] : nullptr;
}

ClubCategory VZ_Clubs::Category(int club)
{
    // An invalid id counts as a wood, so callers for whom that matters must check the id first.
    return ValidClub(club) ? s_axClubs[club].Category : CLUB_CATEGORY_WOOD;
}

const char* VZ_Clubs::NameText(int club)
{
    return ValidClub(club) ? kNames[club] : "";
}

const char* VZ_Clubs::ShortNameText(int club)
{
    return ValidClub(club) ? kShortNames[club] : "";
}

float VZ_Clubs::FaceRestitution(int club)
{
    return Category(club) == CLUB_CATEGORY_WOOD ? 0.87f : 0.6f;
}

int VZ_Clubs::ExpectedYards(int club, int band)
{
    if (!ValidClub(club) || band < 0 || band > 4) return 0;
    return kExpectedYards[club][band];
}

void VZ_Clubs::InitCarryTables()
{
    for (int club = 0; club < kClubCount; ++club) {
        VZ_ClubData& data = s_axClubs[club];
        data.Carries[0] = 0.0f;
        for (int j = 1; j < kCarrySteps; ++j)
            data.Carries[j] =
                data.Category == CLUB_CATEGORY_PUTTER ? 0.0f : SimulateCarry(club, static_cast<float>(j) / 10.0f);
    }
    // Raised only after every row is filled. Until then the carries are 0, and a full shot would
    // be aimed at a carry of 0.
    s_bCarryTablesReady = true;
}

bool VZ_Clubs::CarryTablesReady()
{
    return s_bCarryTablesReady;
}

float VZ_Clubs::BallSpeed(int club, float power)
{
    const VZ_ClubData* data = Get(club);
    if (data == nullptr) return 0.0f;
    const float head = data->MaxHeadSpeed * power;
    // Speed of a resting ball struck by a moving head, from conservation of momentum and the
    // restitution e: head * (1 + e) / (ball mass / head mass + 1). It stays below 1.87 times the
    // head speed for woods and 1.6 times for the others.
    return head * (1.0f + FaceRestitution(club)) / (kBallMass / data->HeadMass + 1.0f);
}

float VZ_Clubs::ExpectedDistance(int club, float friction, float rolling, float strength)
{
    // The putter's row of expected yards is all zeros, so its distance comes from the green's
    // friction and rolling instead.
    if (club == CLUB_PUTTER) return PuttDistance(friction, rolling);
    // Each fifth of strength is one band: 0.5 gives 2.5, so band 2, which is 260 yards for the
    // driver. The range is tested before the cast because converting a NaN or a float too large
    // for an int is undefined.
    const float product = strength * 5.0f;
    // A negative or non-finite strength counts as the strongest band, as does anything above it.
    const int band = product >= 0.0f && product < 4.0f ? static_cast<int>(product) : 4;
    return static_cast<float>(ExpectedYards(club, band)) * kYard;
}

float VZ_Clubs::GetLaunchLoft(int club, const VZ_ClubGolfer* golfer)
{
    const VZ_ClubData* data = Get(club);
    const float loft = data != nullptr ? data->LaunchLoft : 0.0f;
    if (golfer == nullptr || !ValidClub(club)) return loft;
    // The adjustment is stored in degrees per club id; it is converted first because the limit is
    // compared in radians.
    float adjust = golfer->LoftAdjust[club] * (VZ_PI / 180.0f);
    // A NaN adjustment (from a damaged profile) counts as none.
    if (adjust != adjust) adjust = 0.0f;
    else if (adjust < -kMaxLoftAdjust) adjust = -kMaxLoftAdjust;
    else if (adjust > kMaxLoftAdjust) adjust = kMaxLoftAdjust;
    return loft + adjust;
}

float VZ_Clubs::GetShotPowerFactor(int shotType, int club, float powerScale)
{
    float factor = shotType >= 0 && shotType < VZ_ShotSetup::kShotTypes ? kPowerFactors[shotType] : 1.0f;
    if (shotType == 2) factor *= BlastFactor(club);
    return factor * powerScale;
}

float VZ_Clubs::LoftFactor(int shotType)
{
    return shotType >= 0 && shotType < VZ_ShotSetup::kShotTypes ? kLoftFactors[shotType] : 1.0f;
}

VZ_SwingInfo VZ_Clubs::GetInitialVelocity(int plain, VZ_Vector3* velocity, float power, float friction, float rolling,
                                          const VZ_ClubGolfer& golfer, const VZ_ShotSetup& shot, const VZ_ClubLie& lie,
                                          const std::function<int32_t()>& draw)
{
    // The order is loft, strike, swing power, then the lie. A non-zero plain skips the strike
    // offset, the surface's power range and the tee peg, but keeps the golfer's loft adjustment
    // and the shot type's loft factor.
    VZ_SwingInfo info;
    const int club = golfer.CurrentClub();
    if (!ValidClub(club)) {
        *velocity = VZ_Vector3(0.0f, 0.0f, 0.0f);
        return info;
    }
    float loft = GetLaunchLoft(club, &golfer) * LoftFactor(shot.ShotType);
    float strike = 1.0f;
    if (plain == 0) {
        const float y = shot.StrikeOffsetY;
        float f;
        // For shot type 0, an offset of 0.5 multiplies the loft by 1 + 0.5 * 0.5 = 1.25 and -0.5
        // multiplies it by 0.8. Either way the strike falls to 1 - 0.275 * 0.5 = 0.8625.
        if (shot.ShotType == 0) f = y >= 0.0f ? 0.5f : 0.4f;
        else f = y >= 0.0f ? 0.1f : 0.3f;
        loft = loft * (1.0f + y * f);
        strike = 1.0f - 0.275f * (y < 0.0f ? -y : y);
    }
    // A unit vector with no sideways part, so the speed computed below is the length of the
    // velocity.
    const VZ_Vector3 direction(0.0f, Sine(loft), Cosine(loft));

    float swing;
    if (club == CLUB_PUTTER) {
        const float target = power * strike * PuttDistance(friction, rolling);
        swing = target > 0.0f ? PowerForPutt(target, friction, rolling) : 0.0f;
    } else {
        // Power is a share of the distance, not of the head speed: 0.5 asks for half the full
        // carry, and PowerForCarry gives the swing for it.
        swing = PowerForCarry(club, power * strike * s_axClubs[club].Carries[kCarrySteps - 1]);
    }
    // Taken before the lie is applied, so a poor lie lowers the reported ball speed but not the
    // head speed.
    info.HeadSpeed = s_axClubs[club].MaxHeadSpeed * swing;
    float speed = BallSpeed(club, swing);

    if (plain == 0) {
        float a = lie.Surface.MinPower;
        a = a < 0.1f ? 0.1f : (a > 1.0f ? 1.0f : a);
        // Keeps 0.1 <= a <= b <= 1 even when the surface's limits are crossed: a minimum of 0.8
        // with a maximum of 0.6 gives 0.8 for both.
        float b = a > lie.Surface.MaxPower ? a : (lie.Surface.MaxPower > 1.0f ? 1.0f : lie.Surface.MaxPower);
        float factor = b;
        // Swing type 1 gets the top of the range without using up a random number. Others get a
        // value between a and b, from draw when the caller supplies it, so a repeated sequence of
        // draws repeats the shot.
        if (golfer.SwingType != 1)
            factor =
                draw ? a + (b - a) * static_cast<float>(draw()) / static_cast<float>(VZ_RANDOM_MAX) : RandomFloat(a, b);
        speed *= factor;
        if (lie.OnTeePeg) speed *= 1.02f;
    }
    VZ_Vector3::Scale(*velocity, direction, speed);
    info.BallSpeed = speed;
    return info;
}

namespace {
// Borrowed and not deleted here; while it is null, RefreshShotMeter does nothing.
VZ_ShotMeterHost* s_pxShotMeterHost = nullptr;
}  // namespace

void VZ_Clubs::SetShotMeterHost(VZ_ShotMeterHost* host)
{
    s_pxShotMeterHost = host;
}

VZ_ShotMeterHost* VZ_Clubs::GetShotMeterHost()
{
    return s_pxShotMeterHost;
}

void VZ_Clubs::RefreshShotMeter()
{
    if (s_pxShotMeterHost != nullptr) s_pxShotMeterHost->UpdateMeterSpeed();
}

int VZ_Clubs::ChooseClub(const VZ_ClubGolfer& golfer, const VZ_ClubLie& lie)
{
    // Without a surface under the ball the record keeps its defaults, friction 0.5, rolling 0.2.
    const float friction = lie.Surface.KineticFriction;
    const float rolling = lie.Surface.Rolling;
    const float distance = lie.DistanceToPin;
    auto expected = [&](int club) {
        return ValidClub(club) ? ExpectedDistance(club, friction, rolling, golfer.Strength) : 0.0f;
    };

    int choice;
    if (lie.OnGreen) {
        // 22.86 m is 25 yards. Only a golfer whose swing type is not 0 chips from farther away on
        // the green.
        choice = golfer.SwingType != 0 && distance > 22.86f ? CLUB_PITCHING_WEDGE : CLUB_PUTTER;
    } else if (lie.Feature == SurfaceFeatureBunker) {
        choice = CLUB_SAND_WEDGE;
    } else {
        const int start =
            lie.Feature == SurfaceFeatureFairway || lie.OnTeeBox || lie.OnTeePeg ? CLUB_DRIVER : CLUB_2_IRON;
        choice = start;
        // Expected yards never rise from one id to the next in this range, so the last club that
        // reaches is the shortest that does. At strength 0.5 and 150 yards the 7 iron (151) is
        // kept and the 8 iron (140) fails. If none reaches, the starting club stays.
        for (int club = start; club <= CLUB_PITCHING_WEDGE; ++club)
            if (expected(club) >= distance) choice = club;
    }
    if (golfer.HasClub(choice)) return choice;

    // A substitute: the bag club that still reaches the chosen club's distance most closely,
    // first within its category, then any; failing both, the bag's longest club.
    const float target = expected(choice);
    const ClubCategory category = Category(choice);
    for (int pass = 0; pass < 2; ++pass) {
        int best = -1;
        float bestDistance = 0.0f;
        for (int slot = 0; slot < VZ_ClubGolfer::kBagSlots; ++slot) {
            const int club = golfer.Bag[slot];
            // The validity test is needed because Category reports an empty slot as a wood.
            if (pass == 0 && (!ValidClub(club) || Category(club) != category)) continue;
            const float d = expected(club);
            // On equal distances the later slot wins.
            if (d >= target && (best < 0 || d <= bestDistance)) {
                best = club;
                bestDistance = d;
            }
        }
        if (best >= 0) return best;
    }
    int longest = CLUB_NONE;
    float longestDistance = -1.0f;
    for (int slot = 0; slot < VZ_ClubGolfer::kBagSlots; ++slot) {
        const float d = expected(golfer.Bag[slot]);
        // Starting from -1 lets a distance of 0 count, so a bag of empty slots returns CLUB_NONE.
        if (d >= longestDistance) {
            longest = golfer.Bag[slot];
            longestDistance = d;
        }
    }
    return longest;
}

}  // namespace VZR
