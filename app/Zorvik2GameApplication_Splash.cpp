// The start-up splash: frames run inside start-up while the front-end machine fades the splash
// in (and, for the developer splash, out and in again).
#include "app/Zorvik2GameApplication.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"

namespace VZR {

namespace {

// Frames a splash may take at most; a fade is wall-clock timed and ends long before (0.5 s),
// this only keeps a machine that never settles from holding start-up.
constexpr int kMaxSplashFrames = 100000;

// Runs frames until the machine holds no request and runs no fade; the first frame applies the
// request the caller made. The fade is timed by the clock, so work done between its frames
// (one piece a frame) costs start-up nothing while the fade lasts longer than the work.
void RunUntilSettled(Zorvik2GameApplication& app, Zorvik2GameStateMachine& machine,
                     bool (Zorvik2GameApplication::*betweenFrames)() = nullptr)
{
    for (int frame = 0; frame < kMaxSplashFrames; ++frame) {
        if (!app.RunFrame()) return;
        if (!machine.IsFading() && machine.GetPendingState() == nullptr) return;
        if (betweenFrames != nullptr && !(app.*betweenFrames)()) betweenFrames = nullptr;
    }
}

}  // namespace

void Zorvik2GameApplication::ShowFirstSplash()
{
    LogMessage(u"   Showing first splash screen\n");
    RunUntilSettled(*this, m_xStateMachine, &Zorvik2GameApplication::SetUpDuringFade);
}

void Zorvik2GameApplication::ShowDeveloperSplash()
{
    m_xStateMachine.SetPendingState(&g_xDeveloperSplashState);
    RunUntilSettled(*this, m_xStateMachine);
    m_iSplashStart = VZ_GameClock::GetCounter();
}

}  // namespace VZR
