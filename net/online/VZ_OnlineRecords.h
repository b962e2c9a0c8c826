// The online service's request identifiers, its records and the readers of its replies.
//
// Every reply is outside bytes: each reader checks the counts a reply states against the frame
// it came in, and a reply that does not add up is refused whole (nothing is appended). Texts
// taken from a reply are terminated inside their fields.
//
// Records (little-endian, texts UTF-16):
//   VZ_GameListing, 74 bytes: 0 u32 address (network order) | 4 u32 game port (low 16 bits)
//                             | 8 u16 version 1025 | 10 server name (32 characters)
//   chat line, 648 bytes:     the line, zero-terminated from its first byte
//   user entry, 132 bytes:    0 u32 state | 4 name (64 characters)
//   VZ_UploadHeader, 3080:    0 u16 1025 | 2 recipient (256) | 514 sender (256)
//                             | 1026 message (1024) | 3074 u16 0 | 3076 u32 file size
//   tournament result, 800 bytes (built by its caller)
//   VZ_TournamentCreateRecord, 840: 0 u16 1025 | 2 account (64) | 130 tournament name (32)
//                             | 194 course file name (256) | 706 u16 0 | 708 i32 start
//                             | 712 i32 duration | 716 i32 weather | 720 i32 wind class
//                             | 724 f32 wind speed | 728 f32 wind angle | 732 f32 time of day
//                             | 736 u64 hole mask | 744 i32 tee | 748 tee name (32)
//                             | 812 i32 pin | 816 i32 pin random | 820 i32 scoring
//                             | 824 i32 course set-up | 828 i32 mulligans | 832 i32 gimmies
//                             | 836 u32 0
//
// Replies:
//   29: u8 count, count listings (a count of 0 ends the list)
//   38: u8 last, u8 count, count chat lines, and after the lines of the last reply a u32
//       revision
//   50: u8 last, u8 count, count user entries
//   1:  a PUBLICKEYBLOB: 8-byte header {6, 2, 0, CALG_RSA_KEYX}, "RSA1", u32 bit length,
//       u32 exponent, bit length / 8 modulus bytes, nothing after
//
// Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "VZTypes.h"

namespace VZR {

enum VZ_OnlineMessageId : WORD {
    MSGID_GET_PUBLIC_KEY = 1,
    MSGID_REGISTER_GAME = 27,
    MSGID_UNREGISTER_GAME = 28,
    MSGID_LIST_GAMES = 29,
    MSGID_GET_USER_COUNT = 32,
    MSGID_LOGIN = 35,
    MSGID_LOBBY_CHAT = 36,
    MSGID_GET_CHAT_REVISION = 37,
    MSGID_GET_CHAT_LINES = 38,
    MSGID_UPLOAD_FILE = 39,
    MSGID_UPLOAD_DATA = 40,
    MSGID_GET_VERSION = 42,
    MSGID_TOURNAMENT_RESULT = 46,
    MSGID_PRESENCE = 49,
    MSGID_GET_USERS = 50,
    MSGID_CREATE_TOURNAMENT = 51,
};

namespace Online {
constexpr WORD kServicePort = 60003;
// Identifies the game's version to the service.
constexpr WORD kProtocolVersion = 1025;
constexpr size_t kListingSize = 74;
constexpr size_t kChatLineSize = 648;
constexpr size_t kChatLineChars = kChatLineSize / 2;
constexpr size_t kUserEntrySize = 132;
constexpr size_t kUserNameChars = 64;
constexpr size_t kUploadHeaderSize = 3080;
constexpr size_t kTournamentResultSize = 800;
constexpr size_t kTournamentSetupSize = 840;
// SHA-256, as 64 lowercase hexadecimal digits.
constexpr size_t kFingerprintChars = 64;
// What one list request keeps at most: far more than a lobby shows, little memory.
constexpr size_t kMaxListRecords = 4096;
// Frames one list reply may take before it counts as endless.
constexpr size_t kMaxListFrames = 8192;
}  // namespace Online

struct VZ_GameListing {
    static constexpr size_t kNameChars = 32;
    DWORD uAddress = 0;  // network order; a host registers 0
    DWORD uPort = 0;     // low 16 bits
    WORD uVersion = Online::kProtocolVersion;
    WCHAR szName[kNameChars] = {};  // terminated inside the field when read

    std::array<BYTE, Online::kListingSize> Encode() const;
    // From 74 bytes; the name is terminated within its 32 characters.
    static VZ_GameListing Decode(const BYTE* bytes);
};

struct VZ_ChatLine {
    std::u16string sText;  // terminated inside the 648-byte field
};

struct VZ_UserEntry {
    DWORD uState = 0;  // 2 is shown highlighted
    std::u16string sName;
};

struct VZ_UploadHeader {
    std::u16string sRecipient;  // at most 255 characters are sent
    std::u16string sSender;
    std::u16string sMessage;  // at most 1023
    DWORD uFileSize = 0;

    std::vector<BYTE> Encode() const;
};

struct VZ_TournamentCreateRecord {
    std::u16string sAccount;  // at most 63 characters are sent
    std::u16string sName;     // 31
    std::u16string sCourse;   // the course's file name without folder or extension, 255
    std::u16string sTeeName;  // 31
    INT iStart = 0;           // 0 at once, 1..4 in that many weeks
    INT iDuration = 3;        // 0..7: one to eight weeks
    INT iWeather = 0;
    INT iWind = 0;
    float fWindSpeed = 0.0f;
    float fWindAngle = 0.0f;
    float fTime = 12.0f;
    uint64_t uHoleMask = 0;  // hole n sets bit n - 1
    INT iTee = 1;
    INT iPin = 1;
    INT iPinRandom = 0;
    INT iScoring = 0;
    INT iCourseSetup = 1;
    INT iMulligans = 0;
    INT iGimmies = 0;

    std::vector<BYTE> Encode() const;
};

// Reply readers: false, and the outputs unchanged, when the reply is malformed.
bool ParseGameListReply(const BYTE* payload, size_t length, std::vector<VZ_GameListing>& out, size_t& count);
bool ParseChatReply(const BYTE* payload, size_t length, std::vector<VZ_ChatLine>& out, bool& last, DWORD& revision);
bool ParseUserReply(const BYTE* payload, size_t length, std::vector<VZ_UserEntry>& out, bool& last);
// A list reply of several frames (29 games, 38 chat lines, 50 users), read frame by frame as the
// client reads it. It keeps at most Online::kMaxListRecords records (the first games and users,
// the newest chat lines) and takes at most Online::kMaxListFrames frames: a service that never
// ends its list fails the request instead of filling memory.
class VZ_ListReply {
public:
    enum Step : int { kMore = 0, kEnd = 1, kBad = 2 };
    explicit VZ_ListReply(WORD id) : m_uId(id) {}
    // One frame's payload; kBad for a malformed frame, one past the frame bound, or a request
    // id that has no list.
    Step Take(const BYTE* payload, size_t length);

    std::vector<VZ_GameListing> games;  // only the listings of the last frame taken (appended by the caller)
    std::vector<VZ_ChatLine> lines;
    std::vector<VZ_UserEntry> users;
    DWORD uRevision = 0;    // of a finished chat reply
    size_t uGamesKept = 0;  // listings taken so far, those dropped at the bound not counted

private:
    WORD m_uId;
    size_t m_uFrames = 0;
};

// A whole PUBLICKEYBLOB whose bit length matches its payload (512 to 4096 bits).
bool CheckPublicKeyBlob(const BYTE* blob, size_t length);
// SHA-256 of the bytes as lowercase hexadecimal; empty when it could not be made.
std::string KeyFingerprint(const BYTE* blob, size_t length);

// A UTF-16 text of at most maxChars characters into a field of fieldChars characters
// (zero-filled, so always terminated when maxChars < fieldChars).
void PutWideField(BYTE* field, size_t fieldChars, const std::u16string& text);
// The text of a field of fieldChars characters, up to its first zero or the field's end.
std::u16string GetWideField(const BYTE* field, size_t fieldChars);

}  // namespace VZR
