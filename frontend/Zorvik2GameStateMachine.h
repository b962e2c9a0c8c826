// Zorvik2GameStateMachine: the application's top-level state machine. Every screen outside the
// editor's own sub-states (the start-up splash, the menus and wizards, the player screens, the
// lobby and the play states) runs as one state on it.
//
// It is a BaseGameStateMachine whose one change is how the top state is replaced: a pending
// state is not swapped in at once but staged over several frames,
//   requested -> fading out (old top still drawn under a darkening quad, not updated)
//             -> switched (old top exited and popped, new state pushed and entered)
//             -> fading in (new top drawn under a lightening quad, not updated) -> idle,
// each fade timed by the states involved (VGetFadeOutTime of the old top, VGetFadeInTime of the
// new state; a time of exactly 0 skips that fade). Push and pop are the base's and never fade.
// Only one request is held: a later SetPendingState replaces an earlier one, also during a
// fade-out, and the one held when the fade-out ends is the one applied.
//
// Fades run on the performance counter (wall-clock seconds), not on the elapsed time given to
// Update; a fade ends at the first advance after its time is up, so it lasts at least one frame
// longer than its duration.
//
// The machine is also where the front end's screens find each other and the program: the state
// objects of the layers above it (the menus, the wizards, the play states of the round) are
// registered under their ids by the program at start-up, so that a screen can make another
// pending without a link to its layer; a state that is not registered does not exist yet in
// this build, and the screens that would start it hide their way to it. The program's services
// (IVZ_FrontEndHost) are reached the same way.
//
// The constructor makes the start-up splash (g_xDeveloperSplashState) pending; nothing is
// entered before the first Update. States are borrowed, never owned.
//
// Thread: the main thread (the application's frame update and render). Update and Render take
// no lock of their own; stack changes take the base's lock.
#pragma once

#include "VZTypes.h"
#include "foundation/BaseGameStateMachine.h"
#include "render/VZ_ScreenFade.h"

namespace VZR {

class IVZ_FrontEndHost;

// The front end's state objects by role.
enum class VZ_FrontEndState : int {
    MainMenu,
    TarvennMenu,  // custom-play wizard
    PracticePlayMenu,
    ChallengesMenu,
    CreateTournamentMenu,
    HostGameMenu,
    JoinGameMenu,
    PlayMailMenu,
    LobbyMenu,
    ViewPlayers,  // the player list (pushed)
    Create,       // the course editor
    QuickPlay,    // resumes quick-play saved games (IVZ_SavedGameReceiver)
    Tarvenn,      // custom play; resumes custom-play saved games (IVZ_SavedGameReceiver)
    TournamentPlay,
    PracticePlay,      // practice (started by the practice wizard)
    NearestPin,        // the nearest-the-pin challenge
    LongestDrive,      // the longest-drive challenge
    CreateEditPlayer,  // the player editor (pushed over the screen that opens it)
    Count
};

class Zorvik2GameStateMachine : public BaseGameStateMachine {
public:
    // Where the fades read the time: a performance-counter stamp (the game clock's by default).
    using CounterSource = INT64 (*)();

    Zorvik2GameStateMachine();
    ~Zorvik2GameStateMachine() override;

    // One step of a staged replacement, or the top state's update (elapsed seconds of the frame).
    void Update(float elapsedSeconds) override;
    // The top state's render, then the running fade's quad over it.
    void Render() override;

    // At the application's shutdown: every state on the stack exited from the top (none resumed),
    // the pending request dropped and the fades stopped.
    void Shutdown();

    // The fades the application's start-up loops wait on.
    bool IsFadingOut() const { return m_pxFadingOutState != nullptr; }
    bool IsFadingIn() const { return m_pxFadingInState != nullptr; }
    bool IsFading() const { return IsFadingOut() || IsFadingIn(); }
    BaseGameState* GetFadingOutState() const { return m_pxFadingOutState; }
    BaseGameState* GetFadingInState() const { return m_pxFadingInState; }
    const VZ_ScreenFade& GetFadeOut() const { return m_xFadeOut; }
    const VZ_ScreenFade& GetFadeIn() const { return m_xFadeIn; }

    // Tests step the fades on a clock of their own.
    void SetCounterSource(CounterSource source);

    // The state object that plays a role (borrowed; null: none in this build).
    void SetState(VZ_FrontEndState role, BaseGameState* state);
    BaseGameState* GetState(VZ_FrontEndState role) const;
    bool HasState(VZ_FrontEndState role) const { return GetState(role) != nullptr; }
    // The program's services for the screens (borrowed; null before start-up set it).
    void SetHost(IVZ_FrontEndHost* host) { m_pxHost = host; }
    IVZ_FrontEndHost* GetHost() const { return m_pxHost; }

private:
    // Takes the pending state out of its slot, pushes it and enters it; true when its fade-in
    // started (the frame's work ends there).
    bool SwitchToPending();
    // Removes the state's topmost entry from the stack.
    void RemoveFromStack(BaseGameState* state);

    BaseGameState* m_pxFadingOutState = nullptr;  // the top being faded to black (borrowed)
    BaseGameState* m_pxFadingInState = nullptr;   // the new top being faded in (borrowed)
    VZ_ScreenFade m_xFadeOut;
    VZ_ScreenFade m_xFadeIn;
    CounterSource m_pfnCounter;
    BaseGameState* m_apxStates[static_cast<int>(VZ_FrontEndState::Count)] = {};
    IVZ_FrontEndHost* m_pxHost = nullptr;
};

}  // namespace VZR
