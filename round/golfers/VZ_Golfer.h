// VZ_Golfer: one player's record of a round. It joins the player's stored profile (embedded)
// with what exists only during the round: the bag and the selected club, stroke counts, the
// scores of every scoring type, the card of finished holes, mulligan and gimmie bookkeeping,
// the start state of the last shot (for mulligans and replays) and the computer golfer's
// working state. It is saved in the round's XML as one "Player" element.
//
// Owner: the round set-up (VZ_BaseGameModeData::Players). Thread: main thread.
// Units: metres; club ids 0 driver, 1..4 woods, 5..13 irons 1 to 9, 14 pitching wedge,
// 15 sand wedge, 16 putter, 17 lob wedge, 18 gap wedge, 19 an empty slot or no club.
//
// What the rules need of the course and the ball (the hole's par, whether the ball lies on
// the green) comes in as plain inputs, so the record keeps score without a loaded course.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"
#include "golfphysics/VZ_Clubs.h"
#include "round/golfers/VZ_HoleScore.h"
#include "round/golfers/VZ_PlayerProfile.h"
#include "round/golfers/VZ_ShotHistoryRecord.h"

class TiXmlNode;
class TiXmlElement;

namespace VZR {

class IVZ_GolferRound;
class VZ_EntityRegistry;
class VZ_GolfBall;
class VZ_GolferCharacter;
class VZ_Hole;
class VZ_Line;

// A computer shot that went out of bounds or into water.
struct VZ_FailedShot {
    VZ_Vector3 Target;   // the AITarget of the shot
    VZ_Vector3 BallPos;  // where the ball ended
};

// What CountStroke needs of the hole being played.
struct VZ_StrokeLie {
    int Par = 0;               // the hole's par
    bool BallOnGreen = false;  // the golfer's ball lies on the green
};

class VZ_Golfer {
public:
    static constexpr int kTypeHuman = 0;
    static constexpr int kTypeComputer = 1;
    static constexpr int kTypeNetwork = 2;

    static constexpr int kClubDriver = 0;
    static constexpr int kClubPitchingWedge = 14;
    static constexpr int kClubSandWedge = 15;
    static constexpr int kClubPutter = 16;
    static constexpr int kClubLobWedge = 17;
    static constexpr int kClubGapWedge = 18;
    static constexpr int kNoClub = 19;
    static constexpr int kBagSlots = 14;
    // The most strokes a hole's card holds (a 16-bit count), over the most holes a round plays:
    // a saved count beyond them is damage, and the HUD and the scores would add to it.
    static constexpr int kMaxHoleStrokes = 32767;
    static constexpr int kMaxRoundHoles = 27;
    static constexpr int kClubOrderCount = 19;
    // The order in which NextClub and PreviousClub step through the bag: the gap wedge
    // between pitching and sand wedge, the putter last.
    static constexpr int ClubOrder[kClubOrderCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                                       10, 11, 12, 13, 14, 18, 15, 17, 16};

    // A human golfer whose profile is the file of that name in the players folder.
    explicit VZ_Golfer(const WCHAR* profileName);
    // A golfer with a default profile of the given type (1 for a computer golfer).
    explicit VZ_Golfer(int type);
    ~VZ_Golfer();
    VZ_Golfer(const VZ_Golfer&) = delete;
    VZ_Golfer& operator=(const VZ_Golfer&) = delete;

    int GetType() const { return Profile.Personal.Type; }
    const WCHAR* GetName() const { return Profile.Personal.Name; }
    // At most 15 characters are kept.
    void SetName(const WCHAR* name);

    // --- Profile and appearance ---
    // Loads the profile file (a missing or damaged file keeps the defaults) and takes its
    // shot cameras. Always succeeds.
    bool LoadProfile(const WCHAR* path);
    bool LoadProfileByName(const WCHAR* name);
    bool SaveProfile();
    // The model file becomes the profile's, and the character's, only when it is a bare file
    // name (MakeBareFileName leaves it as it is) that exists in the "Characters" folder.
    void SetCharacterModel(const WCHAR* file);
    // The texture folder (a bare name under "Characters\Textures", else none) and the model;
    // the character is dressed from the folder.
    void SetCharacterLook(const WCHAR* folder, const WCHAR* file);
    // Hands the character the three textures of the profile's model from the profile's texture
    // folder ("<folder>\<model>.PNG", "... Normal.PNG", "... Spec.PNG"); nothing without a
    // character or a folder.
    void ApplyCharacterTextures();
    // Left-handed with probability 0.1, applied to the character at once.
    void RandomiseHand();
    // The character (and its club) is mirrored exactly when the profile's hand is 1.
    void ApplyHand();
    // The golfer's figure on screen, owned from now on (null: none); the hand is applied.
    void SetCharacter(std::unique_ptr<VZ_GolferCharacter> character);
    VZ_GolferCharacter* GetCharacter() const { return Character.get(); }
    // A random model of the profile's sex from "Characters" and, when one dresses it, a
    // random texture folder from "Characters\Textures".
    void RandomiseLook();
    static std::u16string PlayersFolder();

    // --- Clubs ---
    int GetSelectedClubType() const;
    bool SelectClub(int club, bool force);
    void SetClubIndex(int index);
    void NextClub();
    void PreviousClub();
    void GetBag(int bag[kBagSlots]) const;
    void ClearBag();
    void CopyProfileBag();
    // Puts the club in the first empty slot; false when the bag is full.
    bool PutInFirstEmptySlot(int club);
    int ShotCameraForClub() const;
    // The bag club with the largest expected full distance for the golfer's strength, leaving
    // out the putter, empty slots and the driver after the first stroke of the hole; the
    // putter when none qualifies. Used by the shot planner.
    int LongestClub() const;
    // The computer golfer's club for a shot of `distance` metres: the putter on the green within
    // 75 ft of the pin; the longest club (no driver off the ground) when even it falls short;
    // else the shortest club that reaches. The choice is selected (first bag slot holding it)
    // and returned; 16 when nothing reaches. lie: OnGreen, DistanceToPin and OnTeePeg are read.
    int ClubForDistance(float distance, const VZ_ClubLie& lie);
    // What the club table needs of this golfer: bag, selected slot, loft adjustments, swing
    // type and strength.
    VZ_ClubGolfer ClubInputs() const;
    // What a player profile gives the club table (lofts, swing type, power versus accuracy); its
    // bag empty.
    static VZ_ClubGolfer ClubInputsOf(const VZ_PlayerProfile& profile);

    // --- Ball and tee ---
    // A new ball in the course world's registry (256-texel texture, all levels), its first
    // entity flag set and painted from the profile's ball record; replaces any earlier one.
    // between is called inside the ball's own painting (after the draws that make the device's
    // programs for it) and between the two paintings of its texture (the ball's own, then the
    // profile's), outside any scene, so that a loading screen can show a frame there.
    VZ_GolfBall* CreateBall(VZ_EntityRegistry* registry, const std::function<void()>& between = {});
    VZ_GolfBall* GetBall() const { return Ball.get(); }
    // The ball leaves the course (the round's end, before the physics world goes).
    void DeleteBall();
    // The tee box this golfer plays the hole from: none without tees, the only one when there
    // is one, else the golfer's own tee number when set or the round's tee (roundTee), the
    // hole's first tee when no tee has that number.
    VZ_Line* GetTee(const VZ_Hole* hole, int roundTee) const;

    // --- Strokes and scores ---
    // A stroke struck or added with no current hole.
    void CountStroke();
    // A stroke struck or added on the current hole. Marks GreenInReg when the ball lies on the
    // green in regulation before the stroke.
    void CountStroke(const VZ_StrokeLie& lie);
    // The one rule for a green in regulation: on the green (or holed) after par - 2 strokes or
    // fewer. Shared by the golfer's mark and the statistics.
    static bool InRegulation(int strokes, int par) { return strokes <= par - 2; }
    // mulliganRow: the round's Mulligans choice; current: the round's current golfer.
    bool CanTakeMulligan(int mulliganRow, const VZ_Golfer* current) const;
    void TakeMulligan();
    // Ends the hole on a conceded putt: the putt is counted, the golfer is marked finished on
    // a gimmie, and only then the hole enters the statistics, so they match the card.
    void EndHoleOnGimmie(const VZ_StrokeLie& lie, const VZ_StatsHole& hole);
    // The number the leaderboard ranks by, for the round's scoring type.
    int GetScoreValue(int scoring) const;
    // The number the leaderboard ranks by in that round: in a challenge the ball's distance in
    // millimetres (to the pin; or from its last hit when it lies on a fairway or the green, else
    // 0; 0 without a ball), otherwise the score of the round's scoring type.
    int GetScoreValue(const IVZ_GolferRound& round) const;
    // The score as shown ("+2", "E", "3 Up" ...; empty in a challenge), at most capacity
    // characters with the terminator. currentHole is the hole being played.
    void GetScoreText(WCHAR* out, size_t capacity, const IVZ_GolferRound& round, int currentHole) const;
    bool IsDormie(const IVZ_GolferRound& round, int currentHole) const;
    // The card entry of the hole: the last entry with that number before the first entry
    // with a larger number; null when none.
    const VZ_HoleScore* FindHoleScore(int hole) const;
    // The computer golfer's memory of failed shots lasts one hole.
    void ForgetFailedShots();

    // --- XML ---
    // Appends the "Player" element to parent.
    TiXmlElement* SaveXML(TiXmlNode* parent) const;
    // A new golfer from a "Player" element, or null when it names no usable player.
    static std::unique_ptr<VZ_Golfer> LoadXML(const TiXmlElement* element);

    // --- Fields, in order ---
    int BallDrop = 0;         // the ball lies where it was dropped after a penalty
    int StrokePlayScore = 0;  // sum of (strokes - par) over finished holes
    int MatchPlayScore = 0;   // holes won outright
    int StablefordScore = 0;
    int SkinsScore = 0;
    int ShotsTaken = 0;  // this hole, penalties included
    int Putts = 0;       // putter strokes from the green, this hole
    int GreenShots = 0;  // strokes from the green, this hole
    int TotalShotsTaken = 0;
    int ParRelativeScore = 0;
    int MulligansHole = 0;
    int MulligansCourse = 0;
    int GreenInReg = 0;
    int CurrClubIndex = 0;  // selected bag slot, 0..13
    int AIState = 0;        // computer turn step 0..4
    VZ_Vector3 AITarget{};
    int ProbPrevShot = 0;  // the previous computer shot went out of bounds or into water
    VZ_Vector3 AIVelocity{};
    float HookSlice = 0.0f;
    float AIPower = 0.0f;
    int VisitsLineUp = 0;
    int EndedOnGimmie = 0;
    VZ_PlayerProfile Profile;
    std::vector<VZ_HoleScore> HoleScores;  // in play order
    int NetPlayerID = 0;
    VZ_ShotHistoryRecord ShotHistory;
    int TakenMulligan = 0;  // the current stroke is a mulligan replay
    int NormalShotCam = 0;
    int PuttShotCam = 0;
    int Bag[kBagSlots] = {};  // club ids, 19 = empty
    std::vector<VZ_FailedShot> FailedShots;
    int LocalID = 0;  // 1, 2, ... in creation order
    int Active = 1;
    int Wins = 0;  // holes won in the challenge modes
    int PlayerTeeValid = 0;
    int PlayerTeeNumber = 0;
    int HoleFinished = 0;
    int Team = 2;

private:
    void Reset();
    int FindInBag(int club) const;
    int ClubOrderPosition(int club) const;
    void StepClub(int direction);
    void GetMatchText(WCHAR* out, size_t capacity, const IVZ_GolferRound& round, int currentHole) const;
    void ReadXmlFields(const TiXmlElement* element);
    // A profile's model or texture folder that is not a bare name gives way to the default
    // look (the default model, no texture folder).
    void KeepBareLookNames();

    std::unique_ptr<VZ_GolfBall> Ball;              // owned; null until the round creates it
    std::unique_ptr<VZ_GolferCharacter> Character;  // owned; null until one is given
};

}  // namespace VZR
