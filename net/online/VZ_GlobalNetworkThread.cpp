/*
 * Each Step makes a client if there is none, sleeps 10 ms, then polls the key request or, once
 * that has succeeded, lets StepConnected report the presence value. After a failed key request it
 * waits 30 seconds, then asks again on the same client, or drops a client whose worker has ended
 * so that the next step makes a new one. The destructor calls Stop first, while the members used
 * by the thread still exist.
 */
#include "net/online/VZ_GlobalNetworkThread.h"

#include <chrono>
#include <thread>

#include "foundation/VZ_PortalLink.h"

namespace VZR {

// The cut to DWORD wraps after about 49.7 days. StepConnected only subtracts two readings, and the
// unsigned difference stays right across the wrap.
DWORD VZ_GlobalNetworkThread::Clock::NowMs()
{
    return DWORD(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void VZ_GlobalNetworkThread::Clock::SleepMs(DWORD ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

VZ_GlobalNetworkThread::VZ_GlobalNetworkThread(const VZ_OnlineSettings& settings, const VZ_GlobalNetwork& presence,
                                               AccountSource account, Clock* clock)
    : m_xSettings(settings), m_xPresence(presence), m_xAccount(std::move(account)),
      m_pxClock(clock != nullptr ? clock : &m_xRealClock)
{
}

VZ_GlobalNetworkThread::~VZ_GlobalNetworkThread()
{
    Stop();
}

bool VZ_GlobalNetworkThread::ReadOnlineAccount(std::u16string& name, std::u16string& password)
{
    const VZ_PortalLink& link = GetPortalLink();
    if (link.IsConnected()) {
        WCHAR account[257] = {};
        WCHAR secret[257] = {};
        const bool ok = link.GetAccountName(account, 257) && link.GetAccountPassword(secret, 257) && account[0] != 0;
        if (ok) {
            name = account;
            password = secret;
        }
        // The volatile pointer keeps the compiler from dropping writes to an array that is not
        // read again. It runs before either return, so a failed read is wiped too.
        volatile WCHAR* wipe = secret;
        for (size_t i = 0; i < 257; ++i) wipe[i] = 0;
        if (ok) return true;
    }
    return VZ_OnlineSettings::LoadAccount(name, password);
}

bool VZ_GlobalNetworkThread::Wait(DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 10) {
        if (IsStopRequested()) return false;
        m_pxClock->SleepMs(10);
    }
    return !IsStopRequested();
}

int VZ_GlobalNetworkThread::Step()
{
    if (!m_pxClient) {
        m_iState.store(0);
        m_pxClient = std::make_unique<VZ_ClientSock>(m_xSettings);
        m_pxClient->RequestServerPublicKey();
        m_iState.store(1);
    }
    m_pxClock->SleepMs(10);
    if (IsStopRequested()) return 0;
    if (m_iState.load() == 1) {
        const int result = m_pxClient->GetResult();
        if (result == VZ_ClientSock::kSucceeded) {
            m_iState.store(2);
        } else if (result != VZ_ClientSock::kPending) {
            m_bRetryWait.store(true);
            const bool go = Wait(DWORD(kRetrySeconds) * 1000);
            m_bRetryWait.store(false);
            if (!go) return 0;
            if (m_pxClient->IsWorkerRunning()) m_pxClient->RequestServerPublicKey();
            else m_pxClient.reset();  // it gave up after ten failed connects: a new one next step
        }
        return 1;
    }
    StepConnected();
    if (!m_pxClient->IsWorkerRunning()) {
        m_pxClient.reset();
        m_iState.store(0);
    }
    return 1;
}

void VZ_GlobalNetworkThread::StepConnected()
{
    const int value = m_xPresence.GetPresenceState();
    if (value == VZ_GlobalNetwork::kPresenceNone) return;  // no screen has said where the user is yet
    const DWORD now = m_pxClock->NowMs();
    const bool login = value == VZ_GlobalNetwork::kPresenceInMenus;
    // The menus value goes out only on a change; others repeat once 30000 ms have passed, so one
    // sent at 1000 repeats from 31000.
    if (value == m_iLastSent && (login || now - m_uLastSentMs < kResendMs)) return;
    std::u16string name, password;
    // Without an account nothing is marked as sent, so the next step tries again.
    if (!m_xAccount || !m_xAccount(name, password)) return;
    if (login) m_pxClient->SendLogin(name, password);
    else m_pxClient->SendPresence(name, password, DWORD(value));
    WipeSecret(password);
    m_iLastSent = value;
    m_uLastSentMs = now;
}

}  // namespace VZR
