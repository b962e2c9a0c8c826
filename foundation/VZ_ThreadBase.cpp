#include "foundation/VZ_ThreadBase.h"

#include <cassert>
#include <system_error>

#include "platform/VZPlatformThread.h"

namespace VZR {

namespace {
constexpr int kStopWaitSteps = 10;       // Stop waits this many times...
constexpr DWORD kStopWaitStepMs = 100;   // ...this long for the routine to end
constexpr DWORD kSelfEndPauseMs = 1000;  // pause of a thread that ended by itself
constexpr int kSelfEndMaxPauses = 60;
}  // namespace

VZ_ThreadBase::VZ_ThreadBase()
{
    m_xLock.Initialise();
}

VZ_ThreadBase::~VZ_ThreadBase()
{
    Stop();
    m_xLock.Delete();
}

bool VZ_ThreadBase::HasThread() const
{
    return m_xThread.joinable() && !m_bRoutineDone.load();
}

bool VZ_ThreadBase::OnWorkerThread() const
{
    return m_xThread.joinable() && m_xThread.get_id() == std::this_thread::get_id();
}

bool VZ_ThreadBase::Start()
{
    std::thread previous;
    bool started = true;
    m_xLock.Enter();
    if (m_xThread.joinable() && !m_bRoutineDone.load()) {
        m_xLock.Leave();
        return true;
    }
    // A thread that ended by itself has left its routine's end under this lock and only
    // returns now: joining it below is immediate.
    previous = std::move(m_xThread);
    m_bStop = false;
    m_bFinished = false;
    m_bRoutineDone = false;
    try {
        m_xThread = std::thread(&VZ_ThreadBase::ThreadRoutine, this);
    } catch (const std::system_error&) {
        m_bStop = true;
        started = false;
    }
    m_xLock.Leave();
    if (previous.joinable()) previous.join();
    return started;
}

void VZ_ThreadBase::Stop()
{
    assert(!OnWorkerThread() && "VZ_ThreadBase::Stop called from its own thread");
    std::thread finished;
    m_xLock.Enter();
    if (!m_bStop.load()) {
        m_bStop = true;
        // The current step always finishes before the stop hook runs.
        while (m_bInStep.load() && !OnWorkerThread()) Platform::SleepMilliseconds(1);
        VOnStop();
    }
    if (m_xThread.joinable()) {
        for (int i = 0; i < kStopWaitSteps && m_bRunning.load(); ++i) Platform::SleepMilliseconds(kStopWaitStepMs);
        // "Close the handle": the thread is not killed. It is joined below, outside the lock
        // its routine's end needs, so nothing it may still touch is freed under it.
        if (!OnWorkerThread()) finished = std::move(m_xThread);
        m_bRunning = false;
        m_bFinished = true;
    }
    m_xLock.Leave();
    if (finished.joinable()) finished.join();
}

void VZ_ThreadBase::ThreadRoutine()
{
    m_bRunning = true;
    VOnStart();
    while (!m_bStop.load()) {
        m_bInStep = true;
        const int more = VStep();
        m_bInStep = false;
        if (more == 0) break;
    }
    m_bRunning = false;
    FinishRoutine();
}

void VZ_ThreadBase::FinishRoutine()
{
    m_xLock.Enter();
    if (!m_bStop.load()) {
        // Ended by itself: the stop hook runs here, once, after a pause.
        m_bStop = true;
        Platform::SleepMilliseconds(kSelfEndPauseMs);
        for (int i = 1; i < kSelfEndMaxPauses && m_bInStep.load(); ++i) Platform::SleepMilliseconds(kSelfEndPauseMs);
        VOnStop();
    }
    // The handle stays with the owner, who joins it; from here the thread only returns.
    m_bRoutineDone = true;
    m_xLock.Leave();
}

}  // namespace VZR
