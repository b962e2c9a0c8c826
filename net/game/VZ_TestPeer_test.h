// A loopback peer for the server tests: a game-channel or data-channel connection driven
// step by step from the test, with bounded waits.
#pragma once

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "net/game/VZ_GameProtocol.h"
#include "net/game/VZ_NetPlayerInfo.h"
#include "net/game/VZ_NetServerInfo.h"
#include "net/transport/VZ_SocketWrapper.h"

namespace VZR::Testing {

inline const DWORD kLoopback = ResolveHostAddress("127.0.0.1");

// The default bound of a wait that must end in success: generous, because it returns as soon
// as the condition holds and only a broken server runs it out, however loaded the machine.
// Waits that must see nothing pass their own short bound.
constexpr int kGenerousMs = 30000;

template <class F> bool WaitUntil(F done, int milliseconds = kGenerousMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

class TestPeer {
public:
    bool Connect(WORD port)
    {
        return m_Socket.ConnectTo(kLoopback, port) && WaitUntil([&] { return m_Socket.PollConnected(); });
    }

    bool Send(const VZ_NetMessage& message) { return m_Socket.QueueMessage(message); }

    bool Receive(VZ_NetMessage& message, int milliseconds = kGenerousMs)
    {
        return WaitUntil([&] { return m_Socket.ReceiveMessage(message); }, milliseconds);
    }

    // As Receive, but asleep in the system's wait on the socket instead of between looks: the
    // thread wakes the moment a frame arrives.
    bool ReceiveOnArrival(VZ_NetMessage& message, int milliseconds = kGenerousMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!m_Socket.ReceiveMessage(message)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0 || m_Socket.GetState() != VZ_SOCKET_CONNECTED) return false;
            Platform::SocketPollEntry entry;
            entry.socket = m_Socket.GetHandle();
            Platform::SocketPollMany(&entry, 1, int(left));
        }
        return true;
    }

    // The next message must have this id; returns it.
    bool Expect(WORD id, VZ_NetMessage& message, int milliseconds = kGenerousMs)
    {
        return Receive(message, milliseconds) && message.GetID() == id;
    }

    bool ReceivesNothingFor(int milliseconds)
    {
        VZ_NetMessage message;
        return !Receive(message, milliseconds);
    }

    bool WaitClosed(int milliseconds = kGenerousMs)
    {
        VZ_NetMessage message;
        return WaitUntil(
            [&] {
                while (m_Socket.ReceiveMessage(message)) {}
                return m_Socket.GetState() == VZ_SOCKET_IDLE;
            },
            milliseconds);
    }

    // Connects, sends the player record and reads the welcome up to the own record.
    // Returns the player id the server gave, 0 on failure.
    DWORD Join(WORD port, const char16_t* name)
    {
        VZ_NetMessage message;
        if (!Connect(port) || !Expect(MSGID_CONNECT_OK, message)) return 0;
        VZ_NetPlayerInfo record;
        for (size_t i = 0; name[i] && i + 1 < VZ_NetPlayerInfo::kNameChars; ++i) record.m_szName[i] = name[i];
        BuildRecordMessage(message, MSGID_CLIENT_INFO, record);
        Send(message);
        if (!Expect(MSGID_SERVER_INFO, message) || !Expect(MSGID_UPDN_UID, message)) return 0;
        std::memcpy(m_DataChannelID, message.GetPayload(), sizeof(m_DataChannelID));
        while (Expect(MSGID_PLAYER_INFO, message)) {
            VZ_NetPlayerInfo player;
            if (ParseRecordMessage(message, player) && player.m_uOwnRecord == 1) return player.m_uPlayerID;
        }
        return 0;
    }

    VZ_SocketWrapper& Socket() { return m_Socket; }
    const BYTE* DataChannelID() const { return m_DataChannelID; }

private:
    VZ_SocketWrapper m_Socket;
    BYTE m_DataChannelID[28] = {};
};

inline VZ_NetMessage ValueMessage(WORD id, DWORD value)
{
    VZ_NetValue record;
    record.m_uValue = value;
    VZ_NetMessage message;
    BuildRecordMessage(message, id, record);
    return message;
}

inline DWORD PayloadU32(const VZ_NetMessage& message, size_t offset)
{
    const BYTE* p = message.GetPayload() + offset;
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

}  // namespace VZR::Testing
