// The game protocol of network play: ports, message identifiers of the game channel (TCP
// 60020) and the data channel (TCP 60021), the players' stages, the small fixed payloads, and
// the exact payload size the server expects of each message a client sends.
//
// Records of their own files: VZ_NetServerInfo (752 bytes), VZ_NetPlayerInfo (1832),
// VZ_NetBallState (104), VZ_NetBallPlacement (84), VZ_NetBallResult (100).
// All payloads are little-endian with no padding; text is UTF-16, zero-terminated.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "net/game/VZ_WireCursor.h"
#include "net/transport/VZ_NetMessage.h"

namespace VZR {

inline constexpr WORD kGamePort = 60020;
inline constexpr WORD kDataPort = 60021;
inline constexpr DWORD kProtocolVersion = 2;
inline constexpr DWORD kUploadLimit = 10485760;  // 0xA00000 bytes of picture

// Game channel.
inline constexpr WORD MSGID_SERVER_INFO = 1;
inline constexpr WORD MSGID_UPDN_UID = 2;  // also the data channel's acceptance
inline constexpr WORD MSGID_SERVER_FULL = 3;
inline constexpr WORD MSGID_CONNECT_OK = 4;
inline constexpr WORD MSGID_CHAT = 10;
inline constexpr WORD MSGID_PLAYER_INFO = 20;
inline constexpr WORD MSGID_CLIENT_INFO = 21;
inline constexpr WORD MSGID_PLAYER_LEFT = 22;
inline constexpr WORD MSGID_GAME_STARTING = 30;
inline constexpr WORD MSGID_COURSE_READY = 31;
inline constexpr WORD MSGID_START_HOLE = 32;
inline constexpr WORD MSGID_HOLE_READY = 33;
inline constexpr WORD MSGID_PLAYER_AT_BALL = 34;
inline constexpr WORD MSGID_CLUB_CHANGE = 35;
inline constexpr WORD MSGID_BALL_STATE = 36;
inline constexpr WORD MSGID_BALL_AT_REST = 37;
inline constexpr WORD MSGID_BALL_RESULT = 38;
inline constexpr WORD MSGID_ADDRESSING = 39;
inline constexpr WORD MSGID_ROUND_OVER = 40;
inline constexpr WORD MSGID_PLAYER_SELECTED = 41;
inline constexpr WORD MSGID_BALL_RELIEF = 42;
inline constexpr WORD MSGID_AIM = 43;
inline constexpr WORD MSGID_REPLAY_STROKE = 44;
inline constexpr WORD MSGID_TARGET = 45;
inline constexpr WORD MSGID_MULLIGAN = 46;

// Data channel.
inline constexpr WORD MSGID_UPDN_UPLOAD = 0;
inline constexpr WORD MSGID_UPDN_DOWNLOAD = 1;

// A connected player's stage of the hole, as the server tracks it.
enum VZ_PlayerStage : INT {
    VZ_STAGE_NONE = 0,
    VZ_STAGE_COURSE_READY = 1,
    VZ_STAGE_HOLE_READY = 2,
    VZ_STAGE_ADDRESSING = 3,
    VZ_STAGE_BALL_AT_REST = 4,
    VZ_STAGE_PLAYER_SELECTED = 5,
};

// The next player id of the process: 1, 2, ... and never 0 (a wrap restarts at 1). Any thread.
DWORD NextPlayerID();

// Payload size a client's message must have on the game channel: the exact size for fixed
// payloads, kVariablePayload for chat, kUnknownMessage for ids a client never sends.
inline constexpr int kVariablePayload = -1;
inline constexpr int kUnknownMessage = -2;
int GetClientPayloadSize(WORD id);

// MSGID_AIM: the current player's aim angle.
//   0 u32 player id | 4 f32 aim angle (radians)
struct VZ_NetAim {
    static constexpr size_t kWireSize = 8;
    DWORD m_uPlayerID = 0;
    float m_fAngle = 0.0f;
    void Serialise(VZ_WireCursor& io);
};

// MSGID_TARGET: the current player's target point.
//   0 u32 player id | 4 f32[3] point
struct VZ_NetTarget {
    static constexpr size_t kWireSize = 16;
    DWORD m_uPlayerID = 0;
    float m_Point[3] = {0.0f, 0.0f, 0.0f};
    void Serialise(VZ_WireCursor& io);
};

// MSGID_BALL_RELIEF: the decision about a lost ball.
//   0 f32[3] point where the ball was last hit | 12 u32 choice (0 drop, 1 mulligan, 2 place)
struct VZ_NetBallRelief {
    static constexpr size_t kWireSize = 16;
    float m_Point[3] = {0.0f, 0.0f, 0.0f};
    DWORD m_uChoice = 0;
    void Serialise(VZ_WireCursor& io);
};

// MSGID_REPLAY_STROKE: the ball goes back to where it was hit.
//   0 f32[3] point
struct VZ_NetReplayStroke {
    static constexpr size_t kWireSize = 12;
    float m_Point[3] = {0.0f, 0.0f, 0.0f};
    void Serialise(VZ_WireCursor& io);
};

// One 32-bit value: the club id of MSGID_CLUB_CHANGE, the player id of MSGID_PLAYER_LEFT and of
// the data channel's MSGID_UPDN_DOWNLOAD request, sizes and counts of the data channel.
//   0 u32 value
struct VZ_NetValue {
    static constexpr size_t kWireSize = 4;
    DWORD m_uValue = 0;
    void Serialise(VZ_WireCursor& io);
};

// A message whose payload is one VZ_NetValue.
void BuildValueMessage(VZ_NetMessage& message, WORD id, DWORD value);

// MSGID_CHAT: a chat line.
//   0 u32 sender's player id | 4 UTF-16 text including its terminator (at most 2044 units)
// The message builds only when the whole text with its terminator fits; parsing requires an
// even payload of at least one character ending in a terminator.
bool BuildChatMessage(VZ_NetMessage& message, DWORD playerID, const WCHAR* text);
bool ParseChatMessage(const VZ_NetMessage& message, DWORD* playerID, WCHAR* text, size_t capacity);

// A fixed-size record as a whole message, and back (exact payload size required).
template <class R> void BuildRecordMessage(VZ_NetMessage& message, WORD id, const R& record)
{
    message.Reset(id);
    BYTE bytes[R::kWireSize];
    EncodeRecord(record, bytes);
    message.Append(bytes, R::kWireSize);
}

template <class R> bool ParseRecordMessage(const VZ_NetMessage& message, R& record)
{
    return DecodeRecord(record, message.GetPayload(), message.GetLength());
}

}  // namespace VZR
