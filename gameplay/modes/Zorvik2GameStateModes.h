// The play states of the other ways to play:
//
//   Zorvik2GameStatePracticePlay   VZ_PracticePlayData (own)        Zorvik2GameModePracticePlay
//   Zorvik2GameStateNearestPin     the challenges' VZ_ChallengeData  Zorvik2GameModeNearestPin
//   Zorvik2GameStateLongestDrive   the challenges' VZ_ChallengeData  Zorvik2GameModeLongestDrive
//   Zorvik2GameStateCreateTest     a VZ_BaseGameModeData (own)      Zorvik2GameModeCreateTest
//   Zorvik2GameStateCreatePlay     a kept golfer and set-up         Zorvik2GameModeCreatePlay
//   Zorvik2GameStateTournamentPlay VZ_TournamentPlayData (own)      Zorvik2GameModeTournamentPlay
//
// Practice starts on the course's first hole (a practice area when the course lists one
// first); nearest the pin on its first par-3 hole, longest drive on its first hole of par 4 or
// more, both falling back to hole 1. A challenge state owns its result list and marker and
// empties both when left. The editor's states play the course open in the editor and keep it
// when left. Main thread.
#pragma once

#include <memory>

#include "gameplay/Zorvik2GameStateBasePlay.h"
#include "gameplay/modes/VZ_ChallengeResults.h"
#include "gameplay/modes/Zorvik2GameModeChallenge.h"
#include "gameplay/modes/Zorvik2GameModeCreate.h"
#include "gameplay/modes/Zorvik2GameModePracticePlay.h"
#include "gameplay/modes/Zorvik2GameModeTournamentPlay.h"

namespace VZR {

class Zorvik2GameStatePracticePlay : public Zorvik2GameStateBasePlay {
public:
    using Zorvik2GameStateBasePlay::Zorvik2GameStateBasePlay;
    void VEnter() override { StartRound(m_xData, m_xMode); }
    VZ_PracticePlayData& GetData() { return m_xData; }
    Zorvik2GameModePracticePlay& GetMode() { return m_xMode; }

protected:
    int VChooseFirstHole(const VZ_BaseGameModeData& xData) override;

private:
    VZ_PracticePlayData m_xData;
    Zorvik2GameModePracticePlay m_xMode;
};

// What both challenge states share: the result list, the marker, the borrowed set-up.
class Zorvik2GameStateChallenge : public Zorvik2GameStateBasePlay {
public:
    Zorvik2GameStateChallenge(IVZ_PlayHost& xHost, VZ_ChallengeData& xData, Zorvik2GameModeChallenge& xMode, int iKind)
        : Zorvik2GameStateBasePlay(xHost), m_xData(xData), m_xMode(xMode), m_iKind(iKind)
    {
    }
    void VEnter() override;
    // The list and the marker emptied, then the full exit.
    void VExit() override;
    const VZ_ChallengeResultList& GetResults() const { return m_xResults; }
    VZ_ChallengeMarker* GetMarker() const { return m_pxMarker.get(); }

protected:
    int VChooseFirstHole(const VZ_BaseGameModeData& xData) override;
    void VBeforeBegin() override;

private:
    VZ_ChallengeData& m_xData;
    Zorvik2GameModeChallenge& m_xMode;
    int m_iKind;
    VZ_ChallengeResultList m_xResults;
    std::unique_ptr<VZ_ChallengeMarker> m_pxMarker;
};

class Zorvik2GameStateNearestPin : public Zorvik2GameStateChallenge {
public:
    Zorvik2GameStateNearestPin(IVZ_PlayHost& xHost, VZ_ChallengeData& xData)
        : Zorvik2GameStateChallenge(xHost, xData, m_xNearestPin, 0)
    {
    }

private:
    Zorvik2GameModeNearestPin m_xNearestPin;
};

class Zorvik2GameStateLongestDrive : public Zorvik2GameStateChallenge {
public:
    Zorvik2GameStateLongestDrive(IVZ_PlayHost& xHost, VZ_ChallengeData& xData)
        : Zorvik2GameStateChallenge(xHost, xData, m_xLongestDrive, 1)
    {
    }

private:
    Zorvik2GameModeLongestDrive m_xLongestDrive;
};

// The editor's rounds: a default golfer on the editor's course; leaving shuts the round down
// and keeps the course.
class Zorvik2GameStateCreateTest : public Zorvik2GameStateBasePlay {
public:
    using Zorvik2GameStateBasePlay::Zorvik2GameStateBasePlay;
    void VEnter() override;
    void VExit() override;
    VZ_BaseGameModeData& GetData() { return m_xData; }

private:
    VZ_BaseGameModeData m_xData;
    Zorvik2GameModeCreateTest m_xMode;
};

class Zorvik2GameStateCreatePlay : public Zorvik2GameStateBasePlay {
public:
    using Zorvik2GameStateBasePlay::Zorvik2GameStateBasePlay;
    void VEnter() override;
    void VExit() override;
    VZ_BaseGameModeData& GetData() { return m_xData; }
    // The golfer made on the first entry and played on every later one.
    const VZ_Golfer* GetKeptGolfer() const { return m_pxKept.get(); }
    // The golfer of the next entries (the player whose file the editor's Play found), in place
    // of the kept one; nothing while a round is lent it.
    void SetGolfer(std::unique_ptr<VZ_Golfer> pxGolfer);

private:
    VZ_BaseGameModeData m_xData;
    Zorvik2GameModeCreatePlay m_xMode;
    std::unique_ptr<VZ_Golfer> m_pxKept;  // between rounds; lent to the set-up during one
    VZ_Golfer* m_pxLent = nullptr;
};

// A tournament from the portal's set-up file ("-tour PATH" on the command line) for the
// default player. Without the portal the player is told and the program quits; every set-up
// failure shows its message and quits too. The round's end offers the result upload.
class Zorvik2GameStateTournamentPlay : public Zorvik2GameStateBasePlay {
public:
    static constexpr int kPortalPort = 60003;
    static constexpr int kNeedPortalText = 1001169;
    static constexpr int kNeedDefaultPlayerText = 1001087;
    static constexpr int kCourseNotFoundText = 1001271;
    static constexpr int kTournamentTitle = 1001167;
    static constexpr int kAskUploadText = 1001168;
    static constexpr int kUploadingText = 1000741;
    static constexpr int kSendFailedText = 1000670;

    explicit Zorvik2GameStateTournamentPlay(IVZ_PlayHost& xHost);
    void VEnter() override;
    VZ_TournamentPlayData& GetData() { return m_xData; }

    // True when the default player's file exists; otherwise the player is sent to the player
    // list, which returns here.
    bool RequireDefaultPlayer();
    // Asks, checks the portal, builds the record and sends it.
    void UploadTournamentResult();

protected:
    // The message, then the program quits.
    void ErrorExit() override;

private:
    bool PortalStarted();
    void Fail(int iTextId);

    VZ_TournamentPlayData m_xData;
    Zorvik2GameModeTournamentPlay m_xMode;
};

}  // namespace VZR
