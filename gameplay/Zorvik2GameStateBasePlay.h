// The play states: the application's states that start a round of one kind of play, drive the
// round controller while on top and end the round when left. Each owns the set-up of its kind
// and its game mode; the application, which owns the course, the controller and the screen,
// is reached through IVZ_PlayHost.
//
//   Zorvik2GameStateTarvenn     custom play, VZ_TarvennData, Zorvik2GameModeTarvenn
//   Zorvik2GameStateQuickPlay   quick play: a random course with more than 8 holes, 1..18
//
// Custom and quick play also resume saved rounds: the front end hands them the parsed saved
// game (IVZ_SavedGameReceiver) before it makes them pending, and the next entry resumes that
// round on its saved hole instead of starting a new one, then frees the document.
//
// Every failure on entry (course missing or unreadable, no qualifying course for quick play,
// a saved game whose set-up cannot be read, without its hole, with holes the course lacks or
// not among its selected holes, or without a golfer that can be made) ends in the error exit:
// "Error With File" titled "Error", then the main menu.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "VZTypes.h"
#include "foundation/BaseGameState.h"
#include "frontend/IVZ_SavedGameReceiver.h"
#include "gameplay/Zorvik2GameModeTarvenn.h"
#include "round/setup/VZ_GameModeDataVariants.h"

class TiXmlElement;

namespace VZR {
class IVZ_RoundView;
class IVZ_RoundWorld;
class VZ_Course2;
class VZ_Texture;
class VZ_UI_BaseLoadingDlg;
class Zorvik2GameModeController;

// What a play state needs of the application.
class IVZ_PlayHost {
public:
    virtual ~IVZ_PlayHost() = default;
    // The application's course load: a path inside the courses folder is taken as it stands,
    // any other name is reduced to a bare course file name in the courses folder first. False
    // when the course is missing or unreadable.
    virtual bool VLoadCourse(const WCHAR* pszName) = 0;
    virtual VZ_Course2* VGetCourse() = 0;
    // The course reset to an empty world (a round's end).
    virtual void VResetCourse() = 0;
    virtual Zorvik2GameModeController& VGetController() = 0;
    // The round's world on the loaded course and its presentation, made for one round.
    virtual std::unique_ptr<IVZ_RoundWorld> VMakeWorld(VZ_BaseGameModeData& xData) = 0;
    virtual IVZ_RoundView* VGetView() = 0;
    // The loading screen shown while a round starts; null when there is none.
    virtual VZ_UI_BaseLoadingDlg* VShowLoading() = 0;
    virtual void VHideLoading() = 0;
    virtual void VShowMessage(int iTextId, int iTitleId) = 0;
    // The application's state machine leaves for the front-end state.
    virtual void VLeaveFor(RoundExit eExit) = 0;
    // The folder of the program's data (quick play looks for courses there by default).
    virtual std::u16string VGetDataFolder() = 0;
    // The player file named in the settings as the default player (empty: none).
    virtual std::u16string VGetDefaultPlayer() = 0;
    // The shared challenge-marker picture with one more reference; null when there is none.
    virtual VZ_Texture* VGetChallengeMarkerTexture() { return nullptr; }

    // --- Tournaments, started by the portal ---
    // The portal link's status (7 linked; 9 also counts as started through the portal).
    virtual int VGetPortalStatus();
    // The portal account's name; false when it cannot be had. Never logged.
    virtual bool VGetPortalAccount(WCHAR* pszOut, int iCount);
    // The program's command line as it was started.
    virtual std::string VGetCommandLine() { return {}; }
    // A yes/no message box; true on "Yes".
    virtual bool VAskYesNo(int iTextId, int iTitleId)
    {
        (void)iTextId, (void)iTitleId;
        return false;
    }
    // Sends the tournament's result record to the portal server through the online service
    // client and waits (with its time-out) until the send finished; false when it failed.
    virtual bool VSendTournamentRecord(const BYTE* pRecord, size_t uSize)
    {
        (void)pRecord, (void)uSize;
        return false;
    }
    // The program ends after this frame.
    virtual void VQuit() {}
    // The round's leaderboard and then its scorecard, each modal (a network round's end).
    virtual void VShowRoundResults() {}
    // The mouse cursor shown and a captured mouse released (before a message box over play).
    virtual void VReleaseMouse() {}
};

class Zorvik2GameStateBasePlay : public BaseGameState {
public:
    static constexpr int kErrorWithFileText = 1000125;
    static constexpr int kPlayersUnsavedText = 1001200;
    static constexpr int kErrorTitle = 358;

    explicit Zorvik2GameStateBasePlay(IVZ_PlayHost& xHost) : m_xHost(xHost) {}

    // The round's frame; a round that asks to be left is left.
    void VUpdate(float fDt) override;
    void VRender() override {}
    void VSuspend() override {}
    void VResume() override {}
    // The round shut down, the course emptied.
    void VExit() override;

    bool IsRoundRunning() const;

protected:
    // Loads the set-up's course, makes its first selected hole current (hole 1 when none),
    // builds the golfers and begins the round with the mode. False after the error exit.
    // pxShown: the loading screen the state already shows (null: it is shown here).
    bool StartRound(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode, VZ_UI_BaseLoadingDlg* pxShown = nullptr);
    // Resumes a saved round: the set-up read from the saved game's root (its course loaded by
    // bare name and checked by identity), the saved hole made current, the golfers, their
    // balls and the order of play rebuilt. False after the error exit.
    bool LoadRoundFromDocument(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode, const TiXmlElement* pxRoot);
    // The controller given the set-up, mode, world and view and begun (a new game without a
    // saved game's root); the loading screen hidden. False after the error exit.
    bool BeginRound(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode, VZ_UI_BaseLoadingDlg* pxLoading,
                    const TiXmlElement* pxSavedGame);
    // "Error With File", the loading screen removed, the main menu.
    virtual void ErrorExit();
    // The hole a new round starts on, the course loaded: the first selected hole, else 1.
    virtual int VChooseFirstHole(const VZ_BaseGameModeData& xData);
    // After the golfers are made, before the round begins.
    virtual void VBeforeBegin() {}

    IVZ_PlayHost& m_xHost;
    std::unique_ptr<IVZ_RoundWorld> m_pxWorld;
};

// A play state that resumes saved games of its kind.
class Zorvik2GameStateSavedPlay : public Zorvik2GameStateBasePlay, public IVZ_SavedGameReceiver {
public:
    explicit Zorvik2GameStateSavedPlay(IVZ_PlayHost& xHost);
    ~Zorvik2GameStateSavedPlay() override;
    void VSetSavedGame(std::unique_ptr<TiXmlDocument> document) override;
    bool HasSavedGame() const { return m_pxSavedGame != nullptr; }

protected:
    // Resumes the held saved game with the mode (LoadRoundFromDocument) and frees it; false
    // after the error exit.
    bool ResumeRound(VZ_BaseGameModeData& xData, Zorvik2GameMode& xMode);

private:
    std::unique_ptr<TiXmlDocument> m_pxSavedGame;
};

class Zorvik2GameStateTarvenn : public Zorvik2GameStateSavedPlay {
public:
    using Zorvik2GameStateSavedPlay::Zorvik2GameStateSavedPlay;
    void VEnter() override;
    VZ_TarvennData& GetData() { return m_xData; }

private:
    VZ_TarvennData m_xData;
    Zorvik2GameModeTarvenn m_xMode;
};

class Zorvik2GameStateQuickPlay : public Zorvik2GameStateSavedPlay {
public:
    static constexpr int kMinimumHoles = 9;  // holes numbered above 0 a quick-play course needs

    using Zorvik2GameStateSavedPlay::Zorvik2GameStateSavedPlay;
    void VEnter() override;
    VZ_QuickPlayData& GetData() { return m_xData; }

    // A random qualifying course of the folder, its holes 1..18, the default player and random
    // conditions. False when no course qualifies.
    bool SetUpQuickPlay();

private:
    bool PickRandomQuickPlayCourse();

    VZ_QuickPlayData m_xData;
    Zorvik2GameModeTarvenn m_xMode;
};

}  // namespace VZR
