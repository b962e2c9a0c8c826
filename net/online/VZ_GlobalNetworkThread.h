// The presence thread: keeps the online service told where the user is (the presence value of
// VZ_GlobalNetwork: 3 in the menus, 1 in the online lobby, 2 setting up a network game). It
// holds one client; once the service's pinned key is imported it sends a presence message when
// the value changes and at least every 30 seconds while it stays, and a login when the user
// comes back to the menus. The account is the launcher's when it is linked, else the default
// account of the settings; it is read for each message and wiped after.
//
// Owner: the application, which starts it at the end of start-up (only when a service host is
// set) and stops it first at shutdown. Runs on its own thread; reads the presence value (an
// atomic written by the main thread). A failed handshake is tried again after 30 seconds,
// a client whose worker gave up is replaced; the waits watch the stop flag every 10 ms.
//
// The clock can be replaced (tests step the thread on a clock of their own).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "VZTypes.h"
#include "foundation/VZ_GlobalNetwork.h"
#include "foundation/VZ_ThreadBase.h"
#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_OnlineSettings.h"

namespace VZR {

class VZ_GlobalNetworkThread : public VZ_ThreadBase {
public:
    static constexpr DWORD kResendMs = 30000;
    static constexpr int kRetrySeconds = 30;

    struct Clock {
        virtual ~Clock() = default;
        virtual DWORD NowMs();
        virtual void SleepMs(DWORD ms);
    };
    // Fills the account; false when there is none.
    using AccountSource = std::function<bool(std::u16string& name, std::u16string& password)>;

    // presence is borrowed; clock may be null (the real one) and is borrowed otherwise.
    VZ_GlobalNetworkThread(const VZ_OnlineSettings& settings, const VZ_GlobalNetwork& presence,
                           AccountSource account = ReadOnlineAccount, Clock* clock = nullptr);
    ~VZ_GlobalNetworkThread() override;

    // The launcher's account when it is linked, else the settings' default account.
    static bool ReadOnlineAccount(std::u16string& name, std::u16string& password);

    // One step of the thread (public so tests can step it on their clock): 0 ends the thread.
    int Step();

    // 0 no client, 1 connecting, 2 connected.
    int GetConnectionState() const { return m_iState.load(); }
    bool IsWaitingToRetry() const { return m_bRetryWait.load(); }
    // The current client, for tests that wait on its last request; may be null.
    const VZ_ClientSock* GetClient() const { return m_pxClient.get(); }

protected:
    int VStep() override { return Step(); }

private:
    // Sleeps ms in 10 ms slices; false when a stop came.
    bool Wait(DWORD ms);
    void StepConnected();

    VZ_OnlineSettings m_xSettings;
    const VZ_GlobalNetwork& m_xPresence;
    AccountSource m_xAccount;
    Clock m_xRealClock;
    Clock* m_pxClock;
    std::unique_ptr<VZ_ClientSock> m_pxClient;
    std::atomic<int> m_iState{0};
    std::atomic<bool> m_bRetryWait{false};
    DWORD m_uLastSentMs = 0;
    int m_iLastSent = VZ_GlobalNetwork::kPresenceInMenus;
};

}  // namespace VZR
