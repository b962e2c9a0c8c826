/*
 * Drives the socket wrapper through real loopback sockets, with both ends held by one test thread.
 * The stream tests start from a StreamPair and then write at one end and read at the other; the
 * datagram test binds two wrappers to ports of their own. Since an operation may not have taken
 * effect when its call returns, expectations about arrival, connection or closing are repeated
 * through WaitFor. Malformed input goes out through SendRaw and SendToRaw, which take plain bytes
 * instead of a VZ_NetMessage.
 */
#include "net/transport/VZ_SocketWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace VZR {
namespace {

const DWORD kLoopback = ResolveHostAddress("127.0.0.1");

// Polls until the predicate holds or two seconds pass.
template <class F> bool WaitFor(F done)
{
    // The steady clock keeps the limit independent of changes to the system time. The predicate
    // runs before the first deadline check, so it is called at least once, and callers rely on its
    // side effects.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A listener on a free loopback port, a client connected to it and the accepted side.
struct StreamPair {
    VZ_SocketWrapper listener;
    VZ_SocketWrapper client;
    std::unique_ptr<VZ_SocketWrapper> server;

    bool Open()
    {
        // Port 0 lets the system pick a free port; GetPort yields the real one only after
        // StartListening, so the order of these calls matters.
        listener.SetPort(0);
        if (!listener.StartListening(8) || !client.ConnectTo(kLoopback, listener.GetPort())) return false;
        // The system completes the loopback handshake without an Accept, so the client can be
        // polled first. Accept is then retried until it hands over a wrapper, which the predicate
        // stores in server.
        return WaitFor([&] { return client.PollConnected(); }) &&
               WaitFor([&] { return (server = listener.Accept()) != nullptr; });
    }
};

TEST(VZ_SocketWrapper, RandomFramesInArbitrarySplitsArriveIntact)
{
    StreamPair pair;
    ASSERT_TRUE(pair.Open());
    EXPECT_EQ(pair.server->GetState(), VZ_SOCKET_CONNECTED);

    // A fixed seed gives the same lengths, IDs, payloads and split sizes on every run with the
    // same library.
    std::mt19937 random(1234);
    constexpr int kFrames = 10000;
    std::vector<VZ_NetMessage> sent(kFrames);
    std::vector<BYTE> stream;
    std::vector<BYTE> payload(VZ_NetMessage::kMaxPayload);
    for (int i = 0; i < kFrames; ++i) {
        // The first two frames pin the limits, an empty and a full payload; the others draw a
        // length from 0 to 4092.
        const size_t length = i == 0 ? 0 : i == 1 ? VZ_NetMessage::kMaxPayload : random() % 4093;
        for (size_t b = 0; b < length; ++b) payload[b] = BYTE(random());
        sent[i].Reset(WORD(random()));
        ASSERT_TRUE(sent[i].Append(payload.data(), length));
        stream.insert(stream.end(), sent[i].GetFrame(), sent[i].GetFrame() + sent[i].GetFrameSize());
    }

    size_t position = 0;
    int received = 0;
    VZ_NetMessage message;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received < kFrames && std::chrono::steady_clock::now() < end) {
        if (position < stream.size()) {
            // Splits from one byte to more than two frames.
            const int chunk = int(std::min<size_t>(1 + random() % 9000, stream.size() - position));
            // The system may take fewer bytes than offered, or none. Advancing only by the
            // accepted count neither skips nor repeats a byte of the stream.
            const int n = pair.client.SendRaw(stream.data() + position, chunk);
            if (n > 0) position += size_t(n);
        }
        // Reading between the sends is essential: the same thread serves both ends, and unread
        // data would fill the buffers and stall the sender.
        while (pair.server->ReceiveMessage(message)) {
            // Guards the index below against more frames arriving than were sent.
            ASSERT_LT(received, kFrames);
            const VZ_NetMessage& expected = sent[received++];
            ASSERT_EQ(message.GetID(), expected.GetID());
            ASSERT_EQ(message.GetLength(), expected.GetLength());
            ASSERT_EQ(0, std::memcmp(message.GetPayload(), expected.GetPayload(), expected.GetLength()));
        }
    }
    EXPECT_EQ(received, kFrames);
    EXPECT_EQ(pair.server->GetState(), VZ_SOCKET_CONNECTED);
}

TEST(VZ_SocketWrapper, OversizedFrameClosesTheConnection)
{
    StreamPair pair;
    ASSERT_TRUE(pair.Open());
    VZ_NetMessage good(7);
    // A valid frame goes ahead of the bad one, to show that it is still delivered although the
    // stream breaks right behind it.
    ASSERT_TRUE(pair.client.QueueMessage(good));
    const BYTE bad[] = {0xfd, 0x0f, 1, 0, 0, 0, 0, 0};  // length 4093
    ASSERT_EQ(pair.client.SendRaw(bad, sizeof(bad)), int(sizeof(bad)));

    VZ_NetMessage message;
    ASSERT_TRUE(WaitFor([&] { return pair.server->ReceiveMessage(message); }));
    EXPECT_EQ(message.GetID(), 7);
    // The bad bytes may arrive after the first attempt, so reading is repeated until the state
    // falls to idle; none of these reads may yield a message.
    EXPECT_TRUE(WaitFor([&] {
        EXPECT_FALSE(pair.server->ReceiveMessage(message));
        return pair.server->GetState() == VZ_SOCKET_IDLE;
    }));
    // The peer sees the end of the stream.
    EXPECT_TRUE(WaitFor([&] {
        // The call is made for its effect on the state: the client learns of the closing by
        // reading, so the result is ignored.
        pair.client.ReceiveMessage(message);
        return pair.client.GetState() == VZ_SOCKET_IDLE;
    }));
}

TEST(VZ_SocketWrapper, FramesSentBeforeThePeerClosesAreStillDelivered)
{
    StreamPair pair;
    ASSERT_TRUE(pair.Open());
    for (WORD id = 1; id <= 3; ++id) ASSERT_TRUE(pair.server->QueueMessage(VZ_NetMessage(id)));
    pair.server->Close();
    EXPECT_EQ(pair.server->GetState(), VZ_SOCKET_IDLE);

    std::vector<WORD> ids;
    VZ_NetMessage message;
    // The inner loop empties the receiver before the state is checked, so frames that arrive
    // together with the end of the stream are collected before the wait ends.
    EXPECT_TRUE(WaitFor([&] {
        while (pair.client.ReceiveMessage(message)) ids.push_back(message.GetID());
        return pair.client.GetState() == VZ_SOCKET_IDLE;
    }));
    EXPECT_EQ(ids, (std::vector<WORD>{1, 2, 3}));
}

TEST(VZ_SocketWrapper, OnePieceOfAFrameIsNotAMessage)
{
    StreamPair pair;
    ASSERT_TRUE(pair.Open());
    // Length 2, ID 9, both low byte first, then two payload bytes. The first send carries just
    // half of the length field.
    const BYTE frame[] = {2, 0, 9, 0, 0xaa, 0xbb};
    VZ_NetMessage message;
    ASSERT_EQ(pair.client.SendRaw(frame, 1), 1);
    // Gives the single byte time to arrive; otherwise the refusal below could simply mean that
    // nothing had been received.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(pair.server->ReceiveMessage(message));
    ASSERT_EQ(pair.client.SendRaw(frame + 1, 5), 5);
    ASSERT_TRUE(WaitFor([&] { return pair.server->ReceiveMessage(message); }));
    EXPECT_EQ(message.GetID(), 9);
    EXPECT_EQ(message.GetPayload()[1], 0xbb);
}

TEST(VZ_SocketWrapper, FullSendRingRefusesAFrameWithoutWritingIt)
{
    // Must precede Open, because the sizes are applied when a socket listens or connects. Small
    // system buffers make the ring start filling after fewer frames.
    VZ_SocketWrapper::SetBufferSizes(4096, 4096);
    StreamPair pair;
    ASSERT_TRUE(pair.Open());
    VZ_NetMessage big(1);
    std::vector<BYTE> bytes(VZ_NetMessage::kMaxPayload, 3);
    big.Append(bytes.data(), bytes.size());
    int queued = 0;
    while (pair.client.QueueMessage(big) && queued < 100000)
        ++queued;  // the peer never reads: kernel buffers, then the ring fill up
    ASSERT_LT(queued, 100000);
    const DWORD before = pair.client.GetSendQueued();
    // A refusal is justified only when the ring is nearly full. With a 4096-byte frame the bound
    // is 131072 - 4096 - 1 = 126975, so at most 4096 bytes may still be free.
    EXPECT_GT(before, VZ_SocketWrapper::kRingSize - big.GetFrameSize() - 1);
    EXPECT_FALSE(pair.client.QueueMessage(big));
    // An unchanged count shows that no part of the refused frame was stored; a partial frame would
    // put the peer's reader out of step.
    EXPECT_EQ(pair.client.GetSendQueued(), before);
    EXPECT_EQ(pair.client.GetState(), VZ_SOCKET_CONNECTED);
    // The sizes are process-wide, so later tests would inherit the small ones.
    VZ_SocketWrapper::SetBufferSizes(0, 0);
}

TEST(VZ_SocketWrapper, ConnectToAClosedPortEndsIdle)
{
    WORD port = 0;
    {
        // The probe finds a port that was free a moment ago; leaving the scope destroys it, so
        // nothing listens there when the client connects.
        VZ_SocketWrapper probe;
        probe.SetPort(0);
        ASSERT_TRUE(probe.StartListening(1));
        port = probe.GetPort();
    }
    VZ_SocketWrapper client;
    // The refusal may show at once or only while polling; both ways must end idle.
    if (client.ConnectTo(kLoopback, port)) {
        EXPECT_TRUE(WaitFor([&] {
            EXPECT_FALSE(client.PollConnected());
            return client.GetState() == VZ_SOCKET_IDLE;
        }));
    }
    EXPECT_EQ(client.GetState(), VZ_SOCKET_IDLE);
    client.Close();  // closing an idle wrapper only keeps it idle
    EXPECT_EQ(client.GetState(), VZ_SOCKET_IDLE);
}

TEST(VZ_SocketWrapper, DatagramsCarryExactlyOneFrameAndBadOnesAreDropped)
{
    VZ_SocketWrapper a;
    VZ_SocketWrapper b;
    ASSERT_TRUE(a.BindUDP(0, kLoopback));
    ASSERT_TRUE(b.BindUDP(0, kLoopback));
    EXPECT_EQ(a.GetState(), VZ_SOCKET_CONNECTED);
    EXPECT_EQ(a.GetType(), Platform::SocketKind::Datagram);

    const BYTE tooLong[] = {0xfd, 0x0f, 1, 0};        // length above 4092
    const BYTE shortOfItsLength[] = {8, 0, 1, 0, 1};  // claims 8, carries 1
    const BYTE trailing[] = {0, 0, 1, 0, 9};          // one byte past its frame
    a.SendToRaw(tooLong, sizeof(tooLong), kLoopback, b.GetPort());
    a.SendToRaw(shortOfItsLength, sizeof(shortOfItsLength), kLoopback, b.GetPort());
    a.SendToRaw(trailing, sizeof(trailing), kLoopback, b.GetPort());
    // Sent last, so that the bad datagrams are already queued ahead of it at the receiver.
    VZ_NetMessage good(1001);
    const BYTE payload[] = {5, 6};
    good.Append(payload, 2);
    ASSERT_TRUE(a.SendTo(good, kLoopback, b.GetPort()));

    VZ_NetMessage message;
    DWORD from = 0;
    WORD fromPort = 0;
    int dropped = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (b.ReceiveFrom(message, &from, &fromPort)) return true;
        // A false result means either a dropped datagram or nothing waiting, so the count can
        // exceed the three bad ones; hence the check for at least 3.
        ++dropped;
        return false;
    }));
    EXPECT_EQ(message.GetID(), 1001);
    EXPECT_EQ(message.GetLength(), 2);
    EXPECT_EQ(from, kLoopback);
    EXPECT_EQ(fromPort, a.GetPort());
    EXPECT_GE(dropped, 3);
}

TEST(VZ_SocketWrapper, ResolvesDottedTextAndLocalhost)
{
    // Network order stores the bytes 7f 00 00 01, which a little-endian machine reads as
    // 0x0100007f.
    EXPECT_EQ(ResolveHostAddress("127.0.0.1"), DWORD(0x0100007f));
    EXPECT_EQ(ResolveHostAddress("localhost"), DWORD(0x0100007f));
    EXPECT_EQ(ResolveHostAddress(""), Platform::INADDR_NONE_ADDRESS);
    char text[16];
    VZ_SocketWrapper idle;
    idle.GetPeerAddressText(text, sizeof(text));
    EXPECT_STREQ(text, "0.0.0.0");
}

}  // namespace
}  // namespace VZR
