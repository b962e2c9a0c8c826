// Base of the program's periodic worker threads (music control, input recording, presence,
// update check).
//
// A subclass implements VStep (one step of work; it paces itself by sleeping inside the step
// and returns 0 to end the thread), and optionally VOnStart (runs on the new thread before the
// first step) and VOnStop (runs exactly once per run, on whichever side set the stop flag:
// the owner's Stop or the thread ending by itself).
//
// Owner: the object that holds the thread object. Start and Stop are called from the owner's
// thread, never from the worker itself. Stop waits for the current step to finish, then at
// most ten times 100 ms for the thread to leave its routine. The thread is never killed: after
// that wait the owner joins it, so no step can still be running on this object once Stop has
// returned. A step that ignores the stop flag therefore delays Stop until the step ends.
//
// Subclasses must call Stop() in their own destructor: the base destructor stops the thread
// too, but by then the subclass's members are already gone and its VOnStop is no longer
// reachable.
#pragma once

#include <atomic>
#include <thread>

#include "VZTypes.h"
#include "foundation/VZ_CriticalSection.h"

namespace VZR {

class VZ_ThreadBase {
public:
    VZ_ThreadBase();
    virtual ~VZ_ThreadBase();
    VZ_ThreadBase(const VZ_ThreadBase&) = delete;
    VZ_ThreadBase& operator=(const VZ_ThreadBase&) = delete;

    // Creates the thread when none exists (a thread that ended by itself no longer counts).
    // A second call while the thread runs does nothing. False when the thread could not be
    // created.
    bool Start();
    void Stop();

    bool IsRunning() const { return m_bRunning.load(); }
    bool IsStopRequested() const { return m_bStop.load(); }
    bool IsFinished() const { return m_bFinished.load(); }
    bool HasThread() const;

protected:
    virtual void VOnStart() {}
    // One step of work; returning 0 ends the thread.
    virtual int VStep() { return 0; }
    virtual void VOnStop() {}

private:
    void ThreadRoutine();
    void FinishRoutine();
    bool OnWorkerThread() const;

    std::thread m_xThread;                 // joinable while a thread exists (the handle)
    std::atomic<bool> m_bRunning{false};   // set by the thread while its routine runs
    std::atomic<bool> m_bStop{false};      // stop requested, or the thread ended by itself
    std::atomic<bool> m_bFinished{false};  // the handle was closed by Stop
    VZ_CriticalSection m_xLock;
    std::atomic<bool> m_bInStep{false};       // the thread is inside VStep
    std::atomic<bool> m_bRoutineDone{false};  // the routine has ended; the thread only returns
};

}  // namespace VZR
