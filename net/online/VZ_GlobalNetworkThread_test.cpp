/*
 * Checks the presence thread in two ways. The first test calls Step itself on a clock it controls,
 * waits for the client's answer after each step, and compares the text files the peer writes. The
 * second starts the real thread on the real clock and times Stop during the retry wait.
 */
#include "net/online/VZ_GlobalNetworkThread.h"

#include <chrono>
#include <thread>

#include "net/online/VZ_ServicePeer_test.h"

namespace VZR {
namespace {

using namespace std::chrono_literals;

// Time moves only when the thread sleeps or the test says so.
struct StepClock : VZ_GlobalNetworkThread::Clock {
    // Public so that a test can jump ahead; otherwise a Step while connected moves it by 10 ms.
    DWORD uNow = 1000;
    DWORD NowMs() override { return uNow; }
    void SleepMs(DWORD ms) override { uNow += ms; }
};

class PresenceTest : public Testing::ServicePeerTest {
protected:
    static bool Account(std::u16string& name, std::u16string& password)
    {
        name = u"walker";
        password = u"pass word";
        return true;
    }

    // One step, then the client's request (if one went out) answered.
    void Step(VZ_GlobalNetworkThread& thread)
    {
        ASSERT_EQ(thread.Step(), 1);
        // Waiting here keeps the peer's files level with the thread, so they can be compared right
        // after the step. The client may be null when a step has just dropped it.
        if (thread.GetClient()) {
            ASSERT_NE(thread.GetClient()->AwaitResult(5000), VZ_ClientSock::kPending);
        }
    }
};

TEST_F(PresenceTest, SendsChangesAndRepeatsEveryThirtySeconds)
{
    StartPeer();
    WritePeerFile("accounts.txt", "walker\tpass word\n");
    StepClock clock;
    VZ_GlobalNetwork presence;
    presence.SetPresenceState(VZ_GlobalNetwork::kPresenceInMenus);
    VZ_GlobalNetworkThread thread(m_xSettings, presence, &PresenceTest::Account, &clock);
    for (int i = 0; i < 100 && thread.GetConnectionState() != 2; ++i) Step(thread);
    ASSERT_EQ(thread.GetConnectionState(), 2);
    for (int i = 0; i < 5; ++i) Step(thread);
    EXPECT_EQ(PeerText("presences.txt") + PeerText("logins.txt"), "") << "3 at start sends nothing";

    presence.SetPresenceState(VZ_GlobalNetwork::kPresenceNetworkPlay);
    Step(thread);
    EXPECT_EQ(PeerText("presences.txt"), "walker\t2\tverified\n");
    // Twenty steps add only 200 ms, far below the 30000 ms after which a value is repeated.
    for (int i = 0; i < 20; ++i) Step(thread);
    EXPECT_EQ(PeerText("presences.txt"), "walker\t2\tverified\n") << "nothing new within 30 s";
    clock.uNow += VZ_GlobalNetworkThread::kResendMs;
    Step(thread);
    EXPECT_EQ(PeerText("presences.txt"), "walker\t2\tverified\nwalker\t2\tverified\n");

    presence.SetPresenceState(1);
    Step(thread);
    EXPECT_EQ(PeerText("presences.txt"), "walker\t2\tverified\nwalker\t2\tverified\nwalker\t1\tverified\n");

    presence.SetPresenceState(VZ_GlobalNetwork::kPresenceInMenus);
    // Several steps, since a login that was wrongly repeated would need a later step to show.
    for (int i = 0; i < 5; ++i) Step(thread);
    EXPECT_EQ(PeerText("logins.txt"), "walker\tverified\n") << "back in the menus: one login";
}

TEST_F(PresenceTest, AStopDuringTheRetryWaitEndsTheThreadAtOnce)
{
    StartPeer("refuse");
    VZ_GlobalNetwork presence;
    VZ_GlobalNetworkThread thread(m_xSettings, presence, &PresenceTest::Account);
    ASSERT_TRUE(thread.Start());
    // The retry wait begins only after the client's connects have failed, so the test polls for it
    // before it stops the thread.
    for (int i = 0; i < 5000 && !thread.IsWaitingToRetry(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(thread.IsWaitingToRetry());
    const auto start = std::chrono::steady_clock::now();
    thread.Stop();
    // The retry wait is 30 s; the stop must not sit it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(thread.IsRunning());
}

}  // namespace
}  // namespace VZR
