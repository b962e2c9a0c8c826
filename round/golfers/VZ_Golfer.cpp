/*
 * Keeps one golfer's state in a round: the profile and its look, the clubs in play, the stroke
 * counters and the scores. Loading a profile checks its file names, then passes model, hand and
 * textures to the character, if one is attached. The club methods work on Bag, a copy of the
 * profile's bag, with CurrClubIndex as the selected slot. Strokes and mulligans move the counters,
 * while score values and the dormie test read the scoring kind, challenge and opponents through
 * IVZ_GolferRound.
 */
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/IVZ_GolferRound.h"
#include "round/golfers/VZ_GolferCharacter.h"

#include <algorithm>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformFiles.h"
#include "golfphysics/VZ_GolfBall.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_MulliganOption.h"

namespace VZR {

namespace {

constexpr float kLeftHandedChance = 0.1f;

// A random index into n items (n > 0); 0.99 rather than 1.0 keeps it below n.
size_t RandomIndex(size_t n)
{
    const float r = static_cast<float>(RandomNext()) / 32767.0f;
    // For n = 5 the factor is 4.99, so r = 0.5 gives 2 and r = 1 gives 4.
    return static_cast<size_t>(r * (static_cast<float>(n) - 1.0f + 0.99f));
}

// The file name without folder and extension.
std::u16string BaseName(const WCHAR* file)
{
    WCHAR name[MAX_PATH] = {};
    GetFileNameFromPath(name, file);
    ChangeFileExtension(name, u"");
    return name;
}

// A name that stays as it is under one folder: no separators, no "..", nothing dropped.
bool IsBareName(const WCHAR* name)
{
    if (!name || name[0] == 0) {
        return false;
    }
    WCHAR bare[MAX_PATH];
    // A name that MakeBareFileName had to alter is refused, not repaired, so a caller never ends
    // up using a different file from the one named.
    return MakeBareFileName(bare, name, MAX_PATH) && Platform::WideCompare(bare, name) == 0;
}

// The first golfer of the round's players other than self, or null: the match-play opponent.
const VZ_Golfer* FirstOpponent(const IVZ_GolferRound& round, const VZ_Golfer* self)
{
    // The search follows creation order, so with more than two players only the first other golfer
    // counts. The round keeps ownership of the result.
    for (const auto& golfer : round.GetPlayers()) {
        if (golfer.get() != self) {
            return golfer.get();
        }
    }
    return nullptr;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

VZ_Golfer::VZ_Golfer(const WCHAR* profileName)
{
    // Reset must come first, because it puts the default clubs into the profile and would
    // overwrite loaded ones. The bag is copied last so that play starts with the clubs from the
    // file.
    Reset();
    LoadProfileByName(profileName);
    CopyProfileBag();
}

VZ_Golfer::VZ_Golfer(int type)
{
    // The profile is reset before the golfer, since Reset takes the shot cameras from it. Reset
    // fills only the profile's bag, so the copy into Bag has to follow.
    Profile.Reset();
    Profile.Personal.Type = type;
    Reset();
    CopyProfileBag();
}

VZ_Golfer::~VZ_Golfer()
{
    Profile.ReleasePicture();
}

// Also replaces the profile's clubs and loft adjustments with defaults, so a profile loaded
// earlier loses its bag here. Bag itself, HoleScores and FailedShots are left as they are.
void VZ_Golfer::Reset()
{
    PlayerTeeValid = 0;
    Team = 2;
    StrokePlayScore = 0;
    MatchPlayScore = 0;
    StablefordScore = 0;
    SkinsScore = 0;
    ShotsTaken = 0;
    Putts = 0;
    GreenShots = 0;
    TotalShotsTaken = 0;
    ParRelativeScore = 0;
    MulligansHole = 0;
    MulligansCourse = 0;
    HoleFinished = 0;
    BallDrop = 0;
    GreenInReg = 0;
    EndedOnGimmie = 0;
    TakenMulligan = 0;
    AIState = 0;
    ProbPrevShot = 0;
    Profile.Clubs.SetDefaultBag();
    Profile.Clubs.ClearLoftAdjustments();
    CurrClubIndex = 0;
    VisitsLineUp = 0;
    NormalShotCam = Profile.Personal.NormalShotCam;
    PuttShotCam = Profile.Personal.PuttShotCam;
    Active = 1;
    Wins = 0;
}

void VZ_Golfer::SetName(const WCHAR* name)
{
    WCHAR* target = Profile.Personal.Name;
    // Clearing all 16 characters first leaves no tail of a longer old name; a null name gives an
    // empty one.
    std::fill(target, target + 16, WCHAR(0));
    if (name) {
        Platform::WideCopy(target, 16, name);
    }
}

// --- Profile and appearance --------------------------------------------------------------------

std::u16string VZ_Golfer::PlayersFolder()
{
    return VZ_PlayerProfile::PlayersFolder();
}

// Returns true even when the file could not be read. Bag is not refreshed, so a caller that wants
// the loaded clubs in play must call CopyProfileBag afterwards, as the constructor does.
bool VZ_Golfer::LoadProfile(const WCHAR* path)
{
    // A file that cannot be read leaves the defaults (or what was read before the damage).
    Profile.Load(path, true);
    // Must run before the character gets its model and textures, because those names come straight
    // from the file.
    KeepBareLookNames();
    CurrClubIndex = 0;
    if (Character) {
        Character->SetModel(Profile.CharacterData.ModelFile);
    }
    ApplyHand();
    ApplyCharacterTextures();
    NormalShotCam = Profile.Personal.NormalShotCam;
    PuttShotCam = Profile.Personal.PuttShotCam;
    VisitsLineUp = 0;
    return true;
}

bool VZ_Golfer::LoadProfileByName(const WCHAR* name)
{
    const std::u16string path = Platform::FormatWide(u"%s\\%s", PlayersFolder().c_str(), name ? name : u"");
    return LoadProfile(path.c_str());
}

bool VZ_Golfer::SaveProfile()
{
    return Profile.Save();
}

// When the name is refused or the file does not exist, the old model stays in both profile and
// character. Without a character the choice is still stored in the profile.
void VZ_Golfer::SetCharacterModel(const WCHAR* file)
{
    // Only a bare name under "Characters": a name from a profile, a saved game or a peer never
    // reaches another folder.
    if (!IsBareName(file)) {
        return;
    }
    const std::u16string path = Platform::FormatWide(u"%s\\%s", MakeDataPath(u"Characters"), file);
    if (!FileExists(path.c_str())) {
        return;
    }
    Platform::WideCopy(Profile.CharacterData.ModelFile, MAX_PATH, file);
    if (Character) {
        Character->SetModel(file);
    }
    ApplyHand();
}

void VZ_Golfer::SetCharacterLook(const WCHAR* folder, const WCHAR* file)
{
    // The folder is stored first and the textures applied last, since their names are built from
    // the model that SetCharacterModel may just have changed. A folder that is not a bare name
    // becomes empty, and then no textures are applied.
    Platform::WideCopy(Profile.CharacterData.TextureFolder, MAX_PATH, IsBareName(folder) ? folder : u"");
    SetCharacterModel(file);
    ApplyCharacterTextures();
}

void VZ_Golfer::ApplyCharacterTextures()
{
    const WCHAR* folder = Profile.CharacterData.TextureFolder;
    if (!Character || folder[0] == 0) {
        return;
    }
    // The texture names follow the model: folder "Blue" with model "MALE1.VQ2" gives
    // "Blue\MALE1.PNG", "Blue\MALE1 Normal.PNG" and "Blue\MALE1 Spec.PNG". RandomiseLook tests for
    // the same three names.
    const std::u16string name = BaseName(Profile.CharacterData.ModelFile);
    const std::u16string diffuse = Platform::FormatWide(u"%s\\%s.%s", folder, name.c_str(), u"PNG");
    const std::u16string normal = Platform::FormatWide(u"%s\\%s Normal.%s", folder, name.c_str(), u"PNG");
    const std::u16string specular = Platform::FormatWide(u"%s\\%s Spec.%s", folder, name.c_str(), u"PNG");
    Character->SetTextures(diffuse.c_str(), normal.c_str(), specular.c_str());
}

void VZ_Golfer::KeepBareLookNames()
{
    VZ_PlayerDataCharacterFields& look = Profile.CharacterData;
    // A bad model name falls back to the default model, while a bad texture folder is emptied,
    // which ApplyCharacterTextures takes as nothing to apply. Whether the files exist is not
    // checked here.
    if (!IsBareName(look.ModelFile)) {
        VZ_PlayerDataCharacter defaults;
        Platform::WideCopy(look.ModelFile, MAX_PATH, defaults.ModelFile);
    }
    if (look.TextureFolder[0] != 0 && !IsBareName(look.TextureFolder)) {
        look.TextureFolder[0] = 0;
    }
}

void VZ_Golfer::RandomiseHand()
{
    // Hand 1 is left-handed, drawn by mirroring the character; about one golfer in ten gets it.
    Profile.Personal.Hand = RandomChance(kLeftHandedChance) ? 1 : 0;
    ApplyHand();
}

void VZ_Golfer::ApplyHand()
{
    if (Character) {
        Character->SetMirrored(Profile.Personal.Hand == 1);
    }
}

void VZ_Golfer::SetCharacter(std::unique_ptr<VZ_GolferCharacter> character)
{
    // Takes ownership and destroys the character held before. Only the hand is passed on, so the
    // new character must already have its model and textures or be given them afterwards.
    Character = std::move(character);
    ApplyHand();
}

// Picks a model that fits the golfer's sex, then a texture folder that is complete for that model.
// Without a matching model the look stays unchanged.
void VZ_Golfer::RandomiseLook()
{
    const std::u16string characters = MakeDataPath(u"Characters");
    const std::u16string prefix = Profile.Personal.Sex == 1 ? u"FEMALE" : u"MALE";
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(Platform::FormatWide(u"%s\\*.VQ2", characters.c_str()).c_str(), entries);
    std::vector<std::u16string> models;
    for (const Platform::FolderEntry& entry : entries) {
        std::u16string upper = entry.name;
        // The prefixes are upper case, so the comparison uses an upper-case copy while the list
        // keeps the name as it is on disk. Testing the start of the name keeps "FEMALE" files out
        // of the "MALE" list.
        Platform::WideUpperInPlace(upper.data());
        if (!entry.isFolder && upper.starts_with(prefix)) {
            models.push_back(entry.name);
        }
    }
    if (models.empty()) {
        return;
    }
    const std::u16string& model = models[RandomIndex(models.size())];

    // Texture folders that hold all three textures of the picked model.
    const std::u16string textures = characters + u"\\Textures";
    const std::u16string name = BaseName(model.c_str());
    std::vector<Platform::FolderEntry> folders;
    Platform::ListFolder(Platform::FormatWide(u"%s\\*", textures.c_str()).c_str(), folders);
    std::vector<std::u16string> dressed;
    for (const Platform::FolderEntry& folder : folders) {
        // The dot test drops the "." and ".." entries along with folders whose names begin with a
        // dot.
        if (!folder.isFolder || folder.name.starts_with(u".")) {
            continue;
        }
        const std::u16string base = textures + u"\\" + folder.name + u"\\" + name;
        if (FileExists((base + u".PNG").c_str()) && FileExists((base + u" Normal.PNG").c_str()) &&
            FileExists((base + u" Spec.PNG").c_str())) {
            dressed.push_back(folder.name);
        }
    }
    if (!dressed.empty()) {
        const int pick = RandomInt(0, static_cast<int>(dressed.size()) - 1);
        Platform::WideCopy(Profile.CharacterData.TextureFolder, MAX_PATH, dressed[static_cast<size_t>(pick)].c_str());
        SetCharacterModel(model.c_str());
        ApplyCharacterTextures();
        return;
    }
    SetCharacterModel(model.c_str());
}

// --- Clubs -------------------------------------------------------------------------------------

int VZ_Golfer::GetSelectedClubType() const
{
    // SetClubIndex stores any value, so the range is checked here before Bag is read. An empty
    // slot also gives kNoClub.
    if (CurrClubIndex < 0 || CurrClubIndex >= kBagSlots) {
        return kNoClub;
    }
    return Bag[CurrClubIndex];
}

int VZ_Golfer::FindInBag(int club) const
{
    // The lowest matching slot wins. Asking for kNoClub finds the first empty slot, which is how
    // PutInFirstEmptySlot works.
    for (int slot = 0; slot < kBagSlots; ++slot) {
        if (Bag[slot] == club) {
            return slot;
        }
    }
    return -1;
}

bool VZ_Golfer::SelectClub(int club, bool force)
{
    const int slot = FindInBag(club);
    if (slot >= 0) {
        SetClubIndex(slot);
        return true;
    }
    if (!force) {
        return false;
    }
    // Forcing overwrites slot 0 whatever it held, so that club is gone from the bag in play; the
    // profile's bag keeps it.
    Bag[0] = club;
    SetClubIndex(0);
    return true;
}

void VZ_Golfer::SetClubIndex(int index)
{
    CurrClubIndex = index;
}

int VZ_Golfer::ClubOrderPosition(int club) const
{
    for (int i = 0; i < kClubOrderCount; ++i) {
        if (ClubOrder[i] == club) {
            return i;
        }
    }
    return -1;
}

void VZ_Golfer::StepClub(int direction)
{
    int position = ClubOrderPosition(GetSelectedClubType());
    if (position < 0) {
        // No club selected: stepping starts from the driver's position (next) or the lob
        // wedge's (previous).
        position = direction > 0 ? 0 : 17;
    }
    // One full turn at most: with a single club in the bag the search comes back to it, and with
    // none the selection stays as it was.
    for (int step = 0; step < kClubOrderCount; ++step) {
        // Adding the count before the remainder keeps the index from going negative: from position
        // 0 a step of -1 gives the last position, where -1 % count would stay -1.
        position = (position + direction + kClubOrderCount) % kClubOrderCount;
        const int slot = FindInBag(ClubOrder[position]);
        if (slot >= 0) {
            CurrClubIndex = slot;
            break;
        }
    }
}

void VZ_Golfer::NextClub()
{
    StepClub(+1);
}

void VZ_Golfer::PreviousClub()
{
    StepClub(-1);
}

void VZ_Golfer::GetBag(int bag[kBagSlots]) const
{
    std::copy(Bag, Bag + kBagSlots, bag);
}

void VZ_Golfer::ClearBag()
{
    std::fill(Bag, Bag + kBagSlots, kNoClub);
}

void VZ_Golfer::CopyProfileBag()
{
    // From here on the two bags are separate: SelectClub, ClearBag and PutInFirstEmptySlot change
    // Bag alone, so SaveProfile does not store those changes.
    std::copy(Profile.Clubs.Bag, Profile.Clubs.Bag + kBagSlots, Bag);
}

bool VZ_Golfer::PutInFirstEmptySlot(int club)
{
    const int slot = FindInBag(kNoClub);
    if (slot < 0) {
        return false;
    }
    Bag[slot] = club;
    return true;
}

int VZ_Golfer::ShotCameraForClub() const
{
    return GetSelectedClubType() == kClubPutter ? PuttShotCam : NormalShotCam;
}

// --- Strokes and scores ------------------------------------------------------------------------

void VZ_Golfer::CountStroke()
{
    ++ShotsTaken;
    ++TotalShotsTaken;
    // A new stroke makes a mulligan possible again; until then CanTakeMulligan refuses a golfer
    // whose flag is set.
    TakenMulligan = 0;
}

void VZ_Golfer::CountStroke(const VZ_StrokeLie& lie)
{
    // Counting first means ShotsTaken includes this stroke. On a par 4, when the third stroke is
    // played from the green, ShotsTaken is 3 and the test below gets 2.
    CountStroke();
    // The ball lies on the green before this stroke: it got there with the strokes before it,
    // and golf's rule (on the green in par - 2 of them) is applied to those, not to the count
    // that includes this stroke, which would leave out every green reached in par - 2.
    if (GreenInReg == 0 && lie.BallOnGreen && InRegulation(ShotsTaken - 1, lie.Par)) {
        GreenInReg = 1;
    }
    if (lie.BallOnGreen) {
        // Each stroke from the green counts here, but only one with the putter is also a putt.
        ++GreenShots;
        if (CurrClubIndex < kBagSlots && GetSelectedClubType() == kClubPutter) {
            ++Putts;
        }
    }
}

bool VZ_Golfer::CanTakeMulligan(int mulliganRow, const VZ_Golfer* current) const
{
    // The taken flag is read from the golfer passed as current, which may be null, while the
    // counts are this golfer's own. The unlimited case is settled before counts are compared; with
    // a limit of 2 per round, the third request is refused.
    const VZ_MulliganOption& option = GetMulliganOption(mulliganRow);
    if (option.Count == 0 || ShotsTaken == 0 || (current && current->TakenMulligan)) {
        return false;
    }
    if (option.Count >= kMulliganUnlimited) {
        return true;
    }
    const int taken = option.PerRound ? MulligansCourse : MulligansHole;
    return taken < option.Count;
}

void VZ_Golfer::TakeMulligan()
{
    // Nothing is checked here, so CanTakeMulligan should be asked first: it refuses at zero
    // strokes, which keeps ShotsTaken from going negative.
    ++MulligansHole;
    ++MulligansCourse;
    --ShotsTaken;
    --TotalShotsTaken;
    TakenMulligan = 1;
    if (Putts > 0) {
        --Putts;
    }
}

void VZ_Golfer::EndHoleOnGimmie(const VZ_StrokeLie& lie, const VZ_StatsHole& hole)
{
    // The conceded putt counts as a stroke, and both flags are set, before the statistics receive
    // this golfer, so they see the finished hole.
    CountStroke(lie);
    EndedOnGimmie = 1;
    HoleFinished = 1;
    Profile.Stats.HoleResult(this, hole);
}

int VZ_Golfer::GetScoreValue(int scoring) const
{
    // The numbers are the scoring kinds of IVZ_GolferRound and must stay in step with them. Both
    // Stableford kinds share one score.
    switch (scoring) {
    case 0:
        return StrokePlayScore;
    case 1:
    case 2:
        return StablefordScore;
    case 3:
        return MatchPlayScore;
    case 4:
        return SkinsScore;
    default:
        return 0;
    }
}

int VZ_Golfer::GetScoreValue(const IVZ_GolferRound& round) const
{
    const int challenge = round.GetChallenge();
    if (challenge == IVZ_GolferRound::kChallengeNone) {
        return GetScoreValue(round.GetScoring());
    }
    if (!Ball) {
        return 0;
    }
    if (challenge == IVZ_GolferRound::kChallengeNearestPin) {
        // Multiplying by 1000 keeps three decimals in a whole number: 12.3456 becomes 12345. Here
        // a smaller value is better, while for the longest drive a larger one is.
        return static_cast<int>(Ball->DistanceToPin() * 1000.0f);
    }
    // A drive that is on neither the fairway nor the green scores nothing, however long it is.
    if (!Ball->IsOnFairway() && !Ball->IsOnGreen()) {
        return 0;
    }
    return static_cast<int>(Ball->DistanceFromLastHit() * 1000.0f);
}

bool VZ_Golfer::IsDormie(const IVZ_GolferRound& round, int currentHole) const
{
    if (round.GetScoring() != IVZ_GolferRound::kScoringMatch) {
        return false;
    }
    const VZ_Golfer* opponent = FirstOpponent(round, this);
    if (!opponent) {
        return false;
    }
    const int lead = MatchPlayScore - opponent->MatchPlayScore;
    // HolesRemaining leaves out the current hole, hence the + 1. On hole 16 of 18 two holes
    // follow, so a lead of 3 is dormie; on hole 15 the same lead is not.
    return lead > 0 && lead >= round.HolesRemaining(currentHole) + 1;
}

const VZ_HoleScore* VZ_Golfer::FindHoleScore(int hole) const
{
    const VZ_HoleScore* found = nullptr;
    for (const VZ_HoleScore& entry : HoleScores) {
        // Stopping early relies on HoleScores being in rising hole order. If a hole appears twice
        // the later entry wins. The result points into HoleScores, so it should not be kept while
        // entries are added or removed.
        if (entry.HoleNum > hole) {
            break;
        }
        if (entry.HoleNum == hole) {
            found = &entry;
        }
    }
    return found;
}

void VZ_Golfer::ForgetFailedShots()
{
    ProbPrevShot = 0;
    FailedShots.clear();
}

}  // namespace VZR
