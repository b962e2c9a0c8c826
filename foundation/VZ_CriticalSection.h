// The lock used for every structure shared between threads.
//
// Recursive within one thread: a thread that holds it may enter it again (state callbacks
// push or pop states while their machine's lock is held). Not self-managing by contract: the
// owner calls Initialise when it is built and Delete when it is destroyed. The mutex itself is
// a value member, so a lock entered outside that window still locks correctly; the
// Initialise/Delete pairing is checked in debug builds only.
//
// Any thread. Enter and Leave must pair on the same thread.
#pragma once

#include <atomic>
#include <mutex>

namespace VZR {

class VZ_CriticalSection {
public:
    VZ_CriticalSection() = default;
    ~VZ_CriticalSection() = default;
    VZ_CriticalSection(const VZ_CriticalSection&) = delete;
    VZ_CriticalSection& operator=(const VZ_CriticalSection&) = delete;

    void Initialise();
    void Delete();
    void Enter();
    void Leave();
    bool IsInitialised() const { return m_bInitialised.load(std::memory_order_relaxed); }

    // Holds the lock for one scope.
    class Scoped {
    public:
        explicit Scoped(VZ_CriticalSection& lock) : m_rLock(lock) { m_rLock.Enter(); }
        ~Scoped() { m_rLock.Leave(); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        VZ_CriticalSection& m_rLock;
    };

private:
    std::recursive_mutex m_xMutex;
    std::atomic<bool> m_bInitialised{false};
};

}  // namespace VZR
