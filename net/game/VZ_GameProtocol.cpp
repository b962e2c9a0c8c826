/*
 * Builds and reads the payloads of the game protocol and hands out player ids. Each record has one
 * Serialise method that names its fields by byte offset, and the cursor passed in decides whether
 * they are written or read, so the two directions can't drift apart. Chat has no fixed size and is
 * packed and checked by hand. The id counter is the one piece of shared state, and it is atomic.
 */
#include "net/game/VZ_GameProtocol.h"

#include <atomic>

#include "net/game/VZ_NetBallState.h"
#include "net/game/VZ_NetPlayerInfo.h"

namespace VZR {

namespace {

std::atomic<DWORD> s_LastPlayerID{0};

}  // namespace

DWORD NextPlayerID()
{
    // Two threads can't get the same id from one counter value: when another thread moves the
    // counter first, the exchange fails, reloads previous, and next is worked out again. The weak
    // form may also fail for no reason, which the loop absorbs.
    DWORD previous = s_LastPlayerID.load();
    DWORD next;
    do {
        next = previous + 1;
        if (next == 0) next = 1;  // 0 is never a player id
    } while (!s_LastPlayerID.compare_exchange_weak(previous, next));
    return next;
}

int GetClientPayloadSize(WORD id)
{
    switch (id) {
    case MSGID_SERVER_INFO:
    case MSGID_COURSE_READY:
    case MSGID_HOLE_READY:
    case MSGID_BALL_AT_REST:
    case MSGID_ADDRESSING:
    case MSGID_PLAYER_SELECTED:
    case MSGID_MULLIGAN:
        return 0;
    case MSGID_CHAT:
        return kVariablePayload;
    case MSGID_CLIENT_INFO:
        return int(VZ_NetPlayerInfo::kWireSize);
    case MSGID_CLUB_CHANGE:
        return int(VZ_NetValue::kWireSize);
    case MSGID_BALL_STATE:
        return int(VZ_NetBallState::kWireSize);
    case MSGID_BALL_RELIEF:
        return int(VZ_NetBallRelief::kWireSize);
    case MSGID_AIM:
        return int(VZ_NetAim::kWireSize);
    case MSGID_REPLAY_STROKE:
        return int(VZ_NetReplayStroke::kWireSize);
    case MSGID_TARGET:
        return int(VZ_NetTarget::kWireSize);
    default:
        return kUnknownMessage;
    }
}

void VZ_NetAim::Serialise(VZ_WireCursor& io)
{
    io.U32(0, m_uPlayerID);
    io.F32(4, m_fAngle);
}

void VZ_NetTarget::Serialise(VZ_WireCursor& io)
{
    io.U32(0, m_uPlayerID);
    io.F32Array(4, m_Point, 3);
}

void VZ_NetBallRelief::Serialise(VZ_WireCursor& io)
{
    io.F32Array(0, m_Point, 3);
    io.U32(12, m_uChoice);
}

void VZ_NetReplayStroke::Serialise(VZ_WireCursor& io)
{
    io.F32Array(0, m_Point, 3);
}

void VZ_NetValue::Serialise(VZ_WireCursor& io)
{
    io.U32(0, m_uValue);
}

void BuildValueMessage(VZ_NetMessage& message, WORD id, DWORD value)
{
    VZ_NetValue record;
    record.m_uValue = value;
    BuildRecordMessage(message, id, record);
}

bool BuildChatMessage(VZ_NetMessage& message, DWORD playerID, const WCHAR* text)
{
    size_t units = 0;
    while (text[units] != 0) ++units;
    const size_t textBytes = 2 * (units + 1);
    // For 2043 characters this is 4 + 2 * 2044 = 4092 bytes, the most that fits. One more gives
    // 4094 and is refused before Reset, so the message keeps what it held.
    if (4 + textBytes > VZ_NetMessage::kMaxPayload) return false;
    message.Reset(MSGID_CHAT);
    BYTE bytes[VZ_NetMessage::kMaxPayload];
    VZ_WireCursor io(bytes, 4);
    io.U32(0, playerID);
    // Runs up to and including units, so the terminator is sent too, low byte first.
    for (size_t i = 0; i <= units; ++i) {
        bytes[4 + 2 * i] = BYTE(text[i]);
        bytes[4 + 2 * i + 1] = BYTE(text[i] >> 8);
    }
    return message.Append(bytes, 4 + textBytes);
}

bool ParseChatMessage(const VZ_NetMessage& message, DWORD* playerID, WCHAR* text, size_t capacity)
{
    const size_t length = message.GetLength();
    // Six bytes are the least possible: the id and a bare terminator.
    if (message.GetID() != MSGID_CHAT || length < 6 || (length & 1) != 0) return false;
    const BYTE* p = message.GetPayload();
    const size_t units = (length - 4) / 2;
    if (p[length - 2] != 0 || p[length - 1] != 0)
        return false;  // the text must end with its terminator inside the payload
    DWORD id = 0;
    VZ_WireCursor io(p, 4);
    io.U32(0, id);
    if (playerID) *playerID = id;
    if (text && capacity > 0) {
        size_t i = 0;
        // Keeps one place for the terminator: "hi all" into a capacity of 3 gives "hi". A
        // shortened text still counts as parsed, and a zero inside the text ends it early.
        for (; i < units && i + 1 < capacity; ++i) {
            text[i] = WCHAR(p[4 + 2 * i] | (p[4 + 2 * i + 1] << 8));
            if (text[i] == 0) break;
        }
        text[i < capacity ? i : capacity - 1] = 0;
    }
    return true;
}

}  // namespace VZR
