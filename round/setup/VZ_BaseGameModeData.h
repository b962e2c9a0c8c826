// The set-up and running bookkeeping of one golf round: the course and the holes played, who
// plays and in which order, the rules (scoring, tee and pin choice, mulligans, gimmies, stroke
// limit), the conditions (time, weather, wind) and the skins pot, with the hole-end scoring
// that decides who wins.
//
// Owner: one object per play or menu state (a subclass per kind of play), alive for the whole
// run, so a set-up survives between rounds until it is reset. It owns its golfers (Players);
// OrderOfPlay and CurrentGolfer borrow from Players and never hold a golfer that is not there.
// Thread: main thread only.
// Units: Time in hours, WindSpeed in metres per second, WindAngle in radians (0..2 pi).
//
// The rules take what they need of the course as plain inputs (the hole being played, its par,
// the balls' distances to the pin), so scoring runs without a loaded course or a device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_UniqueID.h"
#include "round/golfers/IVZ_GolferRound.h"

namespace VZR {

class VZ_Golfer;

// An extra computer golfer requested in the set-up.
struct VZ_ComputerPlayer {
    WCHAR Name[16] = {};
};

// A named tee of the course, as the course information lists it (76 bytes on disk).
struct VZ_TeeRecord {
    int Size = 76;
    int Number = 0;       // 1..5
    float Length = 0.0f;  // metres over the course's real holes from this tee
    WCHAR Name[32] = {};
};

// Stableford points for one hole by strokes - par; 0 for the scoring types without points.
int GetStablefordPoints(int scoring, int strokesMinusPar);

// The scoring kinds (kScoring...) are the golfers' view of the round's (IVZ_GolferRound).
class VZ_BaseGameModeData : public IVZ_GolferRound {
public:
    // Genres.
    static constexpr int kGenreGolf = 0;
    static constexpr int kGenrePar3 = 1;
    static constexpr int kGenreMiniGolf = 2;
    static constexpr int kGenreCrazyGolf = 3;

    // Flags bits with a known meaning (the rest are set and cleared only by the genre rule).
    static constexpr uint32_t kFlagAimAlongRoute = 0x2;
    static constexpr uint32_t kFlagTeePeg = 0x10;
    static constexpr uint32_t kFlagPutterOnly = 0x20;
    static constexpr uint32_t kFlagHideWind = 0x40;
    static constexpr uint32_t kFlagHideLie = 0x80;
    static constexpr uint32_t kFlagHideShotType = 0x100;
    static constexpr uint32_t kFlagHideStance = 0x200;
    static constexpr uint32_t kFlagHideClubs = 0x400;
    static constexpr uint32_t kFlagHideHoleInfo = 0x800;
    static constexpr uint32_t kFlagShortGameBag = 0x1000;
    static constexpr uint32_t kFlagRehitHazard = 0x4000;
    static constexpr uint32_t kFlagComputerPlayers = 0x8000;
    static constexpr uint32_t kDefaultFlags = 0xA01F;

    // Automatic par (a hole whose par is -1): by length in metres.
    static constexpr float kPar3Below = 229.05719f;
    static constexpr float kPar4Below = 430.2252f;

    VZ_BaseGameModeData();
    virtual ~VZ_BaseGameModeData();
    VZ_BaseGameModeData(const VZ_BaseGameModeData&) = delete;
    VZ_BaseGameModeData& operator=(const VZ_BaseGameModeData&) = delete;

    // --- Virtual operations, in slot order ---
    // Clears the course texts and holes, the players and the tee list, the round-over and
    // skins-unresolved marks, and sets HoleSkinValue to 1. Rules and conditions stay.
    virtual void Reset();
    // Deletes every golfer and empties the order of play and the current golfer.
    virtual void ClearPlayers();
    virtual bool AcceptsPracticeOnlyCourses() const;
    // Builds the golfers of the round from the profile paths and the computer-player list,
    // shuffles the order of play and applies the genre's bag.
    virtual void CreatePlayers();
    // The number of selected holes equals the number of course holes above 0.
    virtual bool AllHolesSelected() const;
    // Draws WindSpeed and WindAngle for the wind class and hands both to the physics
    // environment's wind (VZ_Environment), which the ball's flight and the trees read.
    virtual void MakeRandomWind();
    virtual bool CanSaveGame() const;
    virtual bool IsGenreSupported(int genre) const;

    // --- Genre ---
    void SetGenre(int genre);
    // The genre rule applied to a flags word.
    static uint32_t SetGenreFlags(uint32_t flags, int genre);

    // --- Holes ---
    uint64_t GetHoleMask() const;
    bool HasCourseHole(int number) const;
    bool IsPracticeAreaOnly() const;
    int CountRealHoles() const;
    // Selected holes after currentHole (0 when currentHole is not selected).
    int HolesRemaining(int currentHole) const override;
    // The selected hole after currentHole; 0 after the last; currentHole itself when it is
    // not selected.
    int NextSelectedHole(int currentHole) const;
    // The par a hole plays to: storedPar, or by length when storedPar is -1 (automatic).
    static int ResolvePar(int storedPar, float length);
    // The name of the round's tee, or "Tee %d" when the course has no name for it.
    void GetTeeName(WCHAR* text, size_t capacity) const;

    // --- Golfers ---
    VZ_Golfer* FindGolfer(int netPlayerId) const;
    VZ_Golfer* FindGolferByLocalId(int localId) const;
    // Takes ownership; human, computer and network golfers also join the order of play.
    void AddGolfer(std::unique_ptr<VZ_Golfer> golfer);
    void RemoveFromOrderOfPlay(const VZ_Golfer* golfer);
    void DeactivateGolfer(VZ_Golfer* golfer);
    // Removes the golfer from the round and its profile path from the set-up, then destroys
    // it. When it was current, the first remaining player becomes current (none when none
    // remains); the caller moves the phase machine back to player selection.
    void RemoveGolfer(VZ_Golfer* golfer);
    void SetCurrentGolfer(VZ_Golfer* golfer);
    // Appends "Sys\Players\<name>" under the data folder to the profile paths when that file
    // exists; nothing when name is empty.
    void LoadDefaultPlayer(const WCHAR* defaultPlayerName);
    // Saves the player file of every golfer whose profile was loaded from a player file or
    // holds a picture (never a computer or network golfer's). False when any save failed
    // (the others are still saved); ProfilesUnsaved tells the play state so afterwards.
    bool SaveProfiles();
    bool ProfilesUnsaved = false;
    // Marks the round over and folds it into every golfer's statistics.
    void EndRound(bool networkRound);
    bool IsRoundWinner(const VZ_Golfer* golfer) const;
    // What the golfers read of the round (IVZ_GolferRound).
    int GetScoring() const override { return Scoring; }
    const std::vector<std::unique_ptr<VZ_Golfer>>& GetPlayers() const override { return Players; }
    bool IsRoundOver() const override { return RoundOver != 0; }

    // --- Rules ---
    // Who plays next on the hole: the first active golfer in turn order who has not struck
    // yet; else the active unfinished golfer farthest from the pin (distances above 0 only,
    // earlier in turn order on a tie); else the first of the order of play, which must not
    // be empty. distanceToPin gives a golfer's ball distance to the pin in metres.
    VZ_Golfer* ChooseNextGolfer(const VZ_Golfer* excluded,
                                const std::function<float(const VZ_Golfer&)>& distanceToPin) const;
    // Scores the finished hole for every player (strokes, Stableford, match play, skins, the
    // card) and moves the skins pot. par is the hole's resolved par.
    void ScoreHole(int holeNumber, int par);
    // Match play only: the leader cannot be caught in the holes after currentHole.
    bool IsMatchDecided(int currentHole) const;
    void ShuffleOrderOfPlay();
    void ApplyGenreClubs();

    // --- Set-up, in declaration order ---
    WCHAR CoursePath[MAX_PATH] = {};
    WCHAR CourseName[MAX_PATH] = {};  // 128 characters filled
    WCHAR CourseAuthor[128] = {};
    WCHAR CourseDescription[256] = {};
    VZ_UniqueID CourseID;                      // a saved game loads only onto the same course
    std::vector<int> CourseHoles;              // negative numbers are practice areas
    std::vector<int> SelectedHoles;            // in playing order
    std::vector<std::u16string> ProfilePaths;  // human players' files, full paths
    std::vector<VZ_ComputerPlayer> ComputerPlayers;
    int ComputerPlayersEnabled = 0;
    std::vector<std::unique_ptr<VZ_Golfer>> Players;  // owned, in creation order
    std::vector<VZ_Golfer*> OrderOfPlay;              // borrowed from Players, turn order
    VZ_Golfer* CurrentGolfer = nullptr;
    int Tee = 1;
    int Pin = 1;
    int PinRand = 0;
    int Scoring = kScoringStroke;
    int CourseSetup = 1;
    int MaxStrokes = 1;  // carried with the set-up; no rule tests it
    int Mulligans = 0;   // row of the mulligan options
    int Gimmies = 0;     // 0..5: off, 3, 6, 9, 12, 18 inches
    float Time = 12.0f;
    int Weather = 0;
    int Wind = 0;
    int LeaderboardOffered = 1;
    int WindChoiceOffered = 1;
    float WindSpeed = 0.0f;
    float WindAngle = 0.0f;
    std::vector<VZ_TeeRecord> TeeList;
    int RoundOver = 0;
    int HoleSkinValue = 1;
    int SkinsUnresolved = 0;
    int Genre = kGenreGolf;
    uint32_t Flags = 0;
    int GameMode = 0;

private:
    void ResetBase();
};

}  // namespace VZR
