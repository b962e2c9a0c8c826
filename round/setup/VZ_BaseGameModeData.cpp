/*
 * Keeps the setup and running state of a round: the course's holes, the golfers, the turn order
 * and the scores. CreatePlayers turns queued profile paths and computer entries into golfers,
 * shuffles their turns and hands out clubs. During play ChooseNextGolfer picks who hits and
 * ScoreHole books a finished hole; EndRound then passes the results to the profiles' statistics.
 * Players owns the golfers, while OrderOfPlay and CurrentGolfer only point to them, so those
 * pointers must be dealt with before a golfer is destroyed.
 */
#include "round/setup/VZ_BaseGameModeData.h"

#include <algorithm>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "physics/VZ_Environment.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_Leaderboard.h"

namespace VZR {

namespace {

// Wind speed ranges in metres per second by wind class.
constexpr float kLightWindMin = 0.447f;
// Each maximum is also the next class's minimum in MakeRandomWind, so the ranges join without a
// gap.
constexpr float kLightWindMax = 3.3525f;
constexpr float kMediumWindMax = 8.2695f;
constexpr float kStrongWindMax = 10.728f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kTextTee = 1000948;

float RandomUnit()
{
    // A draw of 32767 gives exactly 1.0, so callers must allow for the top of the range.
    return static_cast<float>(RandomNext()) / 32767.0f;
}

// An index into n items; 0.99 rather than 1.0 keeps it below n.
size_t ModeRandomIndex(size_t n)
{
    const float r = RandomUnit();
    // With n = 4 and r = 1.0 this is 3.99, cut to 3; with n = 1 it is at most 0.99, cut to 0.
    return static_cast<size_t>(r * (static_cast<float>(n) - 1.0f + 0.99f));
}

// The golfer loads its profile by its name under "Sys\Players": the text after that folder.
std::u16string NameUnderPlayersFolder(const std::u16string& path)
{
    // In upper case because the upper-cased copy is searched, which makes the match ignore case.
    // The position found also fits the original: in "D:\Sys\Players\P1" the folder starts at 3,
    // its 12 characters end at 15, and "P1" is returned with its case kept.
    static const std::u16string folder = u"SYS\\PLAYERS\\";
    std::u16string upper = path;
    Platform::WideUpperInPlace(upper.data());
    const size_t at = upper.find(folder);
    return at == std::u16string::npos ? path : path.substr(at + folder.size());
}

}  // namespace

// Here d is strokes minus par, as ScoreHole passes it. A par 4 played in 3 is d = -1, worth 3
// points in Stableford and 2 in the modified form, which also takes points away over par. Other
// scorings give 0, so ScoreHole can add the result without checking which one is in force.
int GetStablefordPoints(int scoring, int d)
{
    if (scoring == VZ_BaseGameModeData::kScoringStableford) {
        switch (d) {
        case 0:
            return 2;
        case 1:
            return 1;
        case -1:
            return 3;
        case -2:
            return 4;
        case -3:
            return 5;
        case -4:
            return 6;
        default:
            return 0;
        }
    }
    if (scoring == VZ_BaseGameModeData::kScoringModifiedStableford) {
        if (d < -2) return 8;
        if (d == -2) return 5;
        if (d == -1) return 2;
        if (d == 0) return 0;
        if (d == 1) return -1;
        return -3;
    }
    return 0;
}

VZ_BaseGameModeData::VZ_BaseGameModeData()
{
    CourseID.Generate();
    // Flags needs a defined start, because SetGenre later changes only some of its bits.
    Flags = SetGenreFlags(0, kGenreGolf);
    ResetBase();
}

VZ_BaseGameModeData::~VZ_BaseGameModeData()
{
    ResetBase();
}

void VZ_BaseGameModeData::Reset()
{
    ResetBase();
}

// Clears the course, the golfers and the round's outcome but leaves the choices made for it, such
// as SelectedHoles, ProfilePaths, Scoring and Genre.
void VZ_BaseGameModeData::ResetBase()
{
    CourseName[0] = 0;
    CourseAuthor[0] = 0;
    CourseDescription[0] = 0;
    CoursePath[0] = 0;
    CourseHoles.clear();
    // Named with its class so that exactly this version runs, even if a derived class has its own.
    VZ_BaseGameModeData::ClearPlayers();
    TeeList.clear();
    RoundOver = 0;
    SkinsUnresolved = 0;
    HoleSkinValue = 1;
}

// The plain pointers go first, since clearing Players destroys the golfers they point to.
void VZ_BaseGameModeData::ClearPlayers()
{
    CurrentGolfer = nullptr;
    OrderOfPlay.clear();
    Players.clear();
}

bool VZ_BaseGameModeData::AcceptsPracticeOnlyCourses() const
{
    return true;
}

bool VZ_BaseGameModeData::CanSaveGame() const
{
    return false;
}

bool VZ_BaseGameModeData::IsGenreSupported(int) const
{
    return true;
}

// Compares counts, not hole numbers: a course with 18 holes and 3 practice areas matches a
// selection of 18. This relies on SelectedHoles holding real holes of this course, each once.
bool VZ_BaseGameModeData::AllHolesSelected() const
{
    const auto realHoles = std::count_if(CourseHoles.begin(), CourseHoles.end(), [](int n) { return n > 0; });
    return static_cast<size_t>(realHoles) == SelectedHoles.size();
}

void VZ_BaseGameModeData::MakeRandomWind()
{
    // The medium range is the starting point and stays for Wind 2 or a value outside 0 to 3.
    float low = kLightWindMax;
    float high = kMediumWindMax;
    if (Wind == 0) {
        low = high = 0.0f;
    } else if (Wind == 1) {
        low = kLightWindMin;
        high = kLightWindMax;
    } else if (Wind == 3) {
        low = kMediumWindMax;
        high = kStrongWindMax;
    }
    // Light wind with a draw of 0.5 gives 0.447 + 2.9055 * 0.5, about 1.9 metres per second. Calm
    // air skips this draw, though a direction is still drawn below.
    WindSpeed = (Wind == 0) ? 0.0f : low + (high - low) * RandomUnit();
    WindAngle = kTwoPi * RandomUnit();
    VZ_Environment& environment = VZ_Environment::Get();
    environment.SetWindSpeed(WindSpeed);
    environment.SetWindAngle(WindAngle);
}

// --- Genre -------------------------------------------------------------------------------------

uint32_t VZ_BaseGameModeData::SetGenreFlags(uint32_t flags, int genre)
{
    if (genre == kGenreMiniGolf || genre == kGenreCrazyGolf) {
        if (genre == kGenreMiniGolf) {
            flags &= ~0x1u;
            flags |= 0x2u;
            flags &= ~0x1Cu;
        } else {
            flags &= ~0x1Fu;
        }
        flags |= 0xFE0u;
        flags &= ~0x1000u;
        flags |= 0x14000u;
        flags &= ~0x8000u;
        flags |= 0x62000u;
    } else {
        flags |= 0x1Fu;
        flags &= ~0x1FE0u;
        flags |= 0x2000u;
        flags &= ~0x14000u;
        flags |= 0x8000u;
    }
    return flags;
}

void VZ_BaseGameModeData::SetGenre(int genre)
{
    Genre = genre;
    Flags = SetGenreFlags(Flags, genre);
    // These genres bring fixed rules, which overwrite the player's choices. The old values are not
    // kept, so going back to golf changes only Genre and Flags.
    if (genre == kGenreMiniGolf || genre == kGenreCrazyGolf) {
        Pin = 1;
        Scoring = kScoringStroke;
        CourseSetup = 1;
        Mulligans = 0;
        Gimmies = 0;
    }
}

// --- Holes -------------------------------------------------------------------------------------

uint64_t VZ_BaseGameModeData::GetHoleMask() const
{
    // Hole n becomes bit n - 1: holes 1, 3 and 18 give 0x20005. The playing order is lost in the
    // mask.
    uint64_t mask = 0;
    for (int hole : SelectedHoles) {
        // Clamped before the subtraction: a hole number read from a file may be INT_MIN.
        const int bit = std::clamp(hole, 1, 64) - 1;
        // The 1 is widened first, because shifting a 32-bit value by up to 63 places would be
        // undefined.
        mask |= uint64_t(1) << bit;
    }
    return mask;
}

bool VZ_BaseGameModeData::HasCourseHole(int number) const
{
    return std::find(CourseHoles.begin(), CourseHoles.end(), number) != CourseHoles.end();
}

// True only when none of holes 1 to 27 exists and at least one practice area does, so a course
// without holes gives false.
bool VZ_BaseGameModeData::IsPracticeAreaOnly() const
{
    for (int n = 1; n <= 27; ++n) {
        if (HasCourseHole(n)) {
            return false;
        }
    }
    return HasCourseHole(-1) || HasCourseHole(-2) || HasCourseHole(-3);
}

int VZ_BaseGameModeData::CountRealHoles() const
{
    return static_cast<int>(std::count_if(CourseHoles.begin(), CourseHoles.end(), [](int n) { return n >= 0; }));
}

// Counts places in playing order, not hole numbers: with 10, 11, 1, 2 selected and hole 11
// current, 2 remain. A hole outside the selection gives 0, just like the last one.
int VZ_BaseGameModeData::HolesRemaining(int currentHole) const
{
    const auto it = std::find(SelectedHoles.begin(), SelectedHoles.end(), currentHole);
    if (it == SelectedHoles.end()) {
        return 0;
    }
    return static_cast<int>(SelectedHoles.end() - it) - 1;
}

// A result of 0 means that the last hole has been reached, while a hole outside the selection
// returns itself. With 10, 1, 2 selected, 10 leads to 1 and 2 leads to 0.
int VZ_BaseGameModeData::NextSelectedHole(int currentHole) const
{
    const auto it = std::find(SelectedHoles.begin(), SelectedHoles.end(), currentHole);
    if (it == SelectedHoles.end()) {
        return currentHole;
    }
    return (it + 1 == SelectedHoles.end()) ? 0 : *(it + 1);
}

void VZ_BaseGameModeData::GetTeeName(WCHAR* text, size_t capacity) const
{
    if (!text || capacity == 0) {
        return;
    }
    const auto tee =
        std::find_if(TeeList.begin(), TeeList.end(), [this](const VZ_TeeRecord& t) { return t.Number == Tee; });
    // A tee that is not in the list, or has a blank name, falls through to the general text with
    // its number.
    if (tee != TeeList.end() && tee->Name[0] != 0) {
        Platform::WideCopy(text, capacity, tee->Name);
        return;
    }
    Platform::FormatWideBuffer(text, capacity, u"%s %d", GetUIString(kTextTee), Tee);
}

// A stored par of -1 means none is set, and only then does the length decide. The limits are
// exclusive: a length of exactly kPar3Below is no longer a par 3.
int VZ_BaseGameModeData::ResolvePar(int storedPar, float length)
{
    if (storedPar != -1) {
        return storedPar;
    }
    if (length < kPar3Below) return 3;
    if (length < kPar4Below) return 4;
    return 5;
}

// --- Golfers -----------------------------------------------------------------------------------

VZ_Golfer* VZ_BaseGameModeData::FindGolfer(int netPlayerId) const
{
    // The pointer handed back is still owned by Players and ends with RemoveGolfer or
    // ClearPlayers.
    for (const auto& golfer : Players) {
        if (golfer->NetPlayerID == netPlayerId) {
            return golfer.get();
        }
    }
    return nullptr;
}

VZ_Golfer* VZ_BaseGameModeData::FindGolferByLocalId(int localId) const
{
    for (const auto& golfer : Players) {
        if (golfer->LocalID == localId) {
            return golfer.get();
        }
    }
    return nullptr;
}

void VZ_BaseGameModeData::AddGolfer(std::unique_ptr<VZ_Golfer> golfer)
{
    if (!golfer) {
        return;
    }
    // Taken before the move, which leaves the parameter empty.
    VZ_Golfer* added = golfer.get();
    Players.push_back(std::move(golfer));
    const int type = added->GetType();
    // A golfer of another type is kept in Players but gets no turn.
    if (type == VZ_Golfer::kTypeHuman || type == VZ_Golfer::kTypeComputer || type == VZ_Golfer::kTypeNetwork) {
        OrderOfPlay.push_back(added);
    }
}

void VZ_BaseGameModeData::RemoveFromOrderOfPlay(const VZ_Golfer* golfer)
{
    std::erase(OrderOfPlay, golfer);
}

// Takes the golfer out of the turn order without destroying it: it stays in Players with its
// scores, and CurrentGolfer may still point to it.
void VZ_BaseGameModeData::DeactivateGolfer(VZ_Golfer* golfer)
{
    if (!golfer) {
        return;
    }
    RemoveFromOrderOfPlay(golfer);
    golfer->Active = 0;
}

void VZ_BaseGameModeData::RemoveGolfer(VZ_Golfer* golfer)
{
    const auto owned =
        std::find_if(Players.begin(), Players.end(), [golfer](const auto& p) { return p.get() == golfer; });
    // Ownership is checked by address, so null or a golfer that is not in Players is ignored.
    if (!golfer || owned == Players.end()) {
        return;
    }
    RemoveFromOrderOfPlay(golfer);
    // Points into the golfer itself, so it must be used while the golfer still exists. Its entry
    // is dropped so that a later CreatePlayers does not bring the golfer back; a blank path
    // matches nothing.
    const WCHAR* path = golfer->Profile.FilePath;
    std::erase_if(ProfilePaths, [path](const std::u16string& p) {
        return path[0] != 0 && Platform::WideCompareNoCase(p.c_str(), path) == 0;
    });
    // Destroyed only after it has left every list, so nothing is left pointing at it.
    std::unique_ptr<VZ_Golfer> doomed = std::move(*owned);
    Players.erase(owned);
    // The golfer still exists here, as doomed holds it until the function returns. The first in
    // Players takes over, who need not be next in turn.
    if (CurrentGolfer == golfer) {
        CurrentGolfer = Players.empty() ? nullptr : Players.front().get();
    }
}

void VZ_BaseGameModeData::SetCurrentGolfer(VZ_Golfer* golfer)
{
    CurrentGolfer = golfer;
}

// Only queues the path; CreatePlayers builds the golfer from it later. A name whose file does not
// exist is passed over silently.
void VZ_BaseGameModeData::LoadDefaultPlayer(const WCHAR* defaultPlayerName)
{
    if (!defaultPlayerName || defaultPlayerName[0] == 0) {
        return;
    }
    const std::u16string path = Platform::FormatWide(u"%s\\%s", VZ_Golfer::PlayersFolder().c_str(), defaultPlayerName);
    if (FileExists(path.c_str())) {
        ProfilePaths.push_back(path);
    }
}

// Goes on after a failed save, so one bad file does not cost the other golfers their rounds.
// Golfers without a player file are skipped and do not count as failures.
bool VZ_BaseGameModeData::SaveProfiles()
{
    bool allSaved = true;
    for (const auto& golfer : Players) {
        // A profile read from a player file counts even when the file holds no picture:
        // no default picture is made here, and its round must still reach its file.
        const VZ_PlayerProfile& profile = golfer->Profile;
        // Every profile holds at least the default picture: a picture counts only for a human
        // golfer's, so a computer or network golfer never gets a player file.
        const bool fromPlayerFile =
            profile.Loaded != 0 || (profile.Image.PictureSize != 0 && golfer->GetType() == VZ_Golfer::kTypeHuman);
        if (fromPlayerFile && !golfer->SaveProfile()) {
            allSaved = false;
        }
    }
    ProfilesUnsaved = !allSaved;
    return allSaved;
}

// Call it once, after the last hole is scored: a second call would hand the same round to the
// statistics again. The winner is looked up only for a network round; otherwise won is false for
// everyone.
void VZ_BaseGameModeData::EndRound(bool networkRound)
{
    RoundOver = 1;
    const bool allHoles = AllHolesSelected();
    for (const auto& golfer : Players) {
        const bool won = networkRound && IsRoundWinner(golfer.get());
        golfer->Profile.Stats.RoundStats(golfer.get(), allHoles, networkRound, won);
    }
}

bool VZ_BaseGameModeData::IsRoundWinner(const VZ_Golfer* golfer) const
{
    return IsWinner(*this, golfer);
}

// Adds to Players without emptying it, so call ClearPlayers first for a fresh list. Local ids run
// on from humans to computer golfers: two profiles and one computer entry get 1, 2 and 3.
void VZ_BaseGameModeData::CreatePlayers()
{
    LogMessage(u"\n=======\nPlayers\n=======\n\n");
    int localId = 1;
    for (const std::u16string& path : ProfilePaths) {
        auto golfer = std::make_unique<VZ_Golfer>(NameUnderPlayersFolder(path).c_str());
        golfer->Team = 2;
        const VZ_PlayerDataPersonal& personal = golfer->Profile.Personal;
        LogMessage(u"Player %d = Human\n", localId);
        LogMessage(u"Swing Type = %d\n", personal.SwingType);
        LogMessage(u"Hand = %d\n", personal.Hand);
        LogMessage(u"Pwr vs Acc = %f\n", static_cast<double>(personal.PwrAcc));
        golfer->LocalID = localId++;
        AddGolfer(std::move(golfer));
    }
    // Computer golfers need the switch, at least one entry and a genre whose flags allow them.
    if (ComputerPlayersEnabled && !ComputerPlayers.empty() && (Flags & kFlagComputerPlayers)) {
        for (const VZ_ComputerPlayer& entry : ComputerPlayers) {
            auto golfer = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
            golfer->Team = 2;
            golfer->SetName(entry.Name);
            golfer->NormalShotCam = 6;
            golfer->PuttShotCam = 6;
            // Gives a value from 0.5 to 1.0, so a computer golfer stays in the upper half of that
            // scale.
            golfer->Profile.Personal.PwrAcc = 0.5f + 0.5f * RandomUnit();
            golfer->RandomiseLook();
            golfer->RandomiseHand();
            LogMessage(u"Player %d = AI\n", localId);
            LogMessage(u"Pwr vs Acc = %f\n", static_cast<double>(golfer->Profile.Personal.PwrAcc));
            golfer->LocalID = localId++;
            AddGolfer(std::move(golfer));
        }
    }
    // Both steps work on the finished lists, so they come last. Without the shuffle, humans would
    // tee off before the computer golfers, in the order they were added.
    ShuffleOrderOfPlay();
    ApplyGenreClubs();
}

// --- Rules -------------------------------------------------------------------------------------

VZ_Golfer* VZ_BaseGameModeData::ChooseNextGolfer(const VZ_Golfer* excluded,
                                                 const std::function<float(const VZ_Golfer&)>& distanceToPin) const
{
    // Golfers who have not yet hit on this hole come first, in turn order, whatever the distances
    // of the others.
    for (VZ_Golfer* golfer : OrderOfPlay) {
        if (golfer->Active && golfer->ShotsTaken == 0 && golfer != excluded) {
            return golfer;
        }
    }
    VZ_Golfer* farthest = nullptr;
    float farthestDistance = 0.0f;
    for (VZ_Golfer* golfer : OrderOfPlay) {
        if (!golfer->Active || golfer->HoleFinished || golfer == excluded) {
            continue;
        }
        const float distance = distanceToPin(*golfer);
        // The strict comparison lets the earlier golfer keep the turn on a tie: distances of 120,
        // 150 and 150 pick the second. A distance of 0 or less is never chosen.
        if (distance > 0.0f && distance > farthestDistance) {
            farthest = golfer;
            farthestDistance = distance;
        }
    }
    if (farthest) {
        return farthest;
    }
    // Reached when nobody qualified. The first in turn order is returned without the tests above,
    // so it may be the excluded golfer or one who has finished; null comes back only for an empty
    // order.
    return OrderOfPlay.empty() ? nullptr : OrderOfPlay.front();
}

void VZ_BaseGameModeData::ScoreHole(int holeNumber, int par)
{
    // The next hole is played best score first; ties keep their turn order.
    std::stable_sort(OrderOfPlay.begin(), OrderOfPlay.end(),
                     [](const VZ_Golfer* a, const VZ_Golfer* b) { return a->ShotsTaken < b->ShotsTaken; });

    // Finds the lowest stroke count among active golfers and how many share it. Counts of 4, 3 and
    // 3 end with best 3 and bestCount 2, so nobody wins the hole; 4, 3 and 5 give a single winner.
    int best = 0;
    int bestCount = 0;
    VZ_Golfer* bestGolfer = nullptr;
    for (const auto& golfer : Players) {
        if (!golfer->Active) {
            continue;
        }
        if (bestCount == 0 || golfer->ShotsTaken < best) {
            best = golfer->ShotsTaken;
            bestCount = 1;
            bestGolfer = golfer.get();
        } else if (golfer->ShotsTaken == best) {
            ++bestCount;
        }
    }
    VZ_Golfer* winner = (bestCount == 1) ? bestGolfer : nullptr;
    if (winner) {
        winner->MatchPlayScore += 1;
    }

    for (const auto& golfer : Players) {
        // Negative under par: 3 strokes on a par 4 give -1, and the stroke play total drops by
        // one.
        const int parRel = golfer->ShotsTaken - par;
        golfer->StrokePlayScore += parRel;
        golfer->StablefordScore += GetStablefordPoints(Scoring, parRel);
        int skinsWon = 0;
        if (golfer.get() == winner) {
            // The value is paid out and noted for the hole's entry before it goes back to 1. If
            // two holes are tied and the third is won, it grows from 1 to 3 and the winner gets 3
            // skins.
            golfer->SkinsScore += HoleSkinValue;
            skinsWon = HoleSkinValue;
            HoleSkinValue = 1;
        }
        golfer->ParRelativeScore += parRel;

        VZ_HoleScore entry;
        entry.HoleNum = holeNumber;
        entry.TeeNum = Tee;
        entry.NumShots = golfer->ShotsTaken;
        entry.ParRel = parRel;
        if (bestCount == 1) {
            entry.MatchPlayPts = (golfer.get() == winner) ? 1 : -1;
        } else {
            // In a match of two golfers, a tied hole is halved and gives both 0.
            entry.MatchPlayPts = (bestCount == 2) ? 0 : -1;
        }
        entry.SkinsPts = skinsWon;
        golfer->HoleScores.push_back(entry);
        golfer->ForgetFailedShots();
    }

    // A tied hole carries its skin over only if another hole follows. On the last one there is
    // nowhere to carry it, so SkinsUnresolved is set instead.
    if (winner) {
        SkinsUnresolved = 0;
    } else if (HolesRemaining(holeNumber) > 0) {
        HoleSkinValue += 1;
    } else {
        SkinsUnresolved = 1;
    }
}

// Compares the first and last golfer in Players, so it is meant for a match of two. Ask after
// ScoreHole has booked currentHole, which HolesRemaining no longer counts: a lead of 3 with 2 to
// play decides the match, a lead of 2 does not.
bool VZ_BaseGameModeData::IsMatchDecided(int currentHole) const
{
    if (Scoring != kScoringMatch || Players.empty()) {
        return false;
    }
    const int a = Players.front()->MatchPlayScore;
    const int b = Players.back()->MatchPlayScore;
    const int lead = a > b ? a - b : b - a;
    return a != b && lead > HolesRemaining(currentHole);
}

// Moves golfers one by one from a copy into the emptied order, each picked at random from those
// left, so everyone appears exactly once.
void VZ_BaseGameModeData::ShuffleOrderOfPlay()
{
    std::vector<VZ_Golfer*> remaining = OrderOfPlay;
    OrderOfPlay.clear();
    while (!remaining.empty()) {
        const size_t i = ModeRandomIndex(remaining.size());
        OrderOfPlay.push_back(remaining[i]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Must run after the golfers are added, since it changes the bags of those in Players. The
// putter-only flag wins if both are set, and with neither flag the bags stay as they are. Clearing
// first leaves only the listed clubs.
void VZ_BaseGameModeData::ApplyGenreClubs()
{
    for (const auto& golfer : Players) {
        if (Flags & kFlagPutterOnly) {
            golfer->ClearBag();
            golfer->PutInFirstEmptySlot(VZ_Golfer::kClubPutter);
        } else if (Flags & kFlagShortGameBag) {
            golfer->ClearBag();
            golfer->PutInFirstEmptySlot(VZ_Golfer::kClubPitchingWedge);
            golfer->PutInFirstEmptySlot(VZ_Golfer::kClubSandWedge);
            golfer->PutInFirstEmptySlot(VZ_Golfer::kClubPutter);
        }
    }
}

}  // namespace VZR
