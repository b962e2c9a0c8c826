/*
 * Turns the online records into fixed byte layouts and back, and checks replies before their
 * contents are used. Encoders start from zeroed bytes and write each field at a fixed offset,
 * numbers low byte first. The parsers compare the length with the count in the payload, then
 * append records to the caller's vector. VZ_ListReply::Take feeds them one frame at a time, limits
 * what is kept, and tells whether more frames follow. The two key functions check a public key
 * blob's form and give its digest as text.
 */
#include "net/online/VZ_OnlineRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/VZPlatformCrypt.h"

namespace VZR {

namespace {

// Field offsets count two bytes for each character.
static_assert(sizeof(WCHAR) == 2);

// Builds the value byte by byte, so neither alignment nor the host's byte order matters. Each byte
// is widened to DWORD before the shift, as a set top bit would not fit a signed int.
DWORD ReadU32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

void WriteU32(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i) p[i] = BYTE(v >> (8 * i));
}

void WriteU16(BYTE* p, WORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

// count records of size bytes each after a header of head bytes, and tail bytes after them.
bool CountFits(size_t length, size_t head, size_t count, size_t size, size_t tail)
{
    // The length must match exactly, so short and overlong replies both fail: three games need 1 +
    // 3 * 74 = 223 bytes. The counts passed in come from one byte, so the product stays small.
    return length == head + count * size + tail;
}

}  // namespace

// Clears the field, then copies at most fieldChars - 1 characters, so a zero always ends the text:
// a field of 32 keeps 31. fieldChars must be at least 1, or the subtraction wraps.
void PutWideField(BYTE* field, size_t fieldChars, const std::u16string& text)
{
    std::memset(field, 0, fieldChars * 2);
    const size_t n = std::min(text.size(), fieldChars - 1);
    for (size_t i = 0; i < n; ++i) WriteU16(field + 2 * i, WORD(text[i]));
}

// Stops at the first zero or at the field's end, so a field without a terminator yields all
// fieldChars characters and nothing is read past it.
std::u16string GetWideField(const BYTE* field, size_t fieldChars)
{
    std::u16string text;
    for (size_t i = 0; i < fieldChars; ++i) {
        const WCHAR c = WCHAR(field[2 * i] | field[2 * i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

std::array<BYTE, Online::kListingSize> VZ_GameListing::Encode() const
{
    std::array<BYTE, Online::kListingSize> bytes{};
    std::memcpy(bytes.data(), &uAddress, 4);  // already in network order
    WriteU32(bytes.data() + 4, uPort);
    WriteU16(bytes.data() + 8, uVersion);
    // The scan is bounded by kNameChars, so a name without a terminator is not read past its
    // array.
    size_t n = 0;
    while (n < kNameChars && szName[n] != 0) ++n;
    PutWideField(bytes.data() + 10, kNameChars, std::u16string(szName, n));
    return bytes;
}

VZ_GameListing VZ_GameListing::Decode(const BYTE* bytes)
{
    VZ_GameListing listing;
    std::memcpy(&listing.uAddress, bytes, 4);
    listing.uPort = ReadU32(bytes + 4);
    listing.uVersion = WORD(bytes[8] | bytes[9] << 8);
    const std::u16string name = GetWideField(bytes + 10, kNameChars);
    // A received name may fill the whole field with no zero. Cutting it to kNameChars - 1 leaves
    // room for the terminator written below.
    const size_t n = std::min(name.size(), kNameChars - 1);
    std::copy_n(name.data(), n, listing.szName);
    listing.szName[n] = 0;
    return listing;
}

std::vector<BYTE> VZ_UploadHeader::Encode() const
{
    std::vector<BYTE> bytes(Online::kUploadHeaderSize, 0);
    WriteU16(bytes.data(), Online::kProtocolVersion);
    PutWideField(bytes.data() + 2, 256, sRecipient);
    PutWideField(bytes.data() + 514, 256, sSender);
    PutWideField(bytes.data() + 1026, 1024, sMessage);
    // The message ends at 1026 + 2 * 1024 = 3074; the two bytes before the size stay zero.
    WriteU32(bytes.data() + 3076, uFileSize);
    return bytes;
}

std::vector<BYTE> VZ_TournamentCreateRecord::Encode() const
{
    std::vector<BYTE> bytes(Online::kTournamentSetupSize, 0);
    BYTE* p = bytes.data();
    auto i32 = [p](size_t at, INT v) { WriteU32(p + at, static_cast<DWORD>(v)); };
    // Copies the float's bits unchanged instead of converting the value to an integer.
    auto f32 = [p](size_t at, float v) {
        DWORD bits = 0;
        std::memcpy(&bits, &v, 4);
        WriteU32(p + at, bits);
    };
    WriteU16(p, Online::kProtocolVersion);
    PutWideField(p + 2, 64, sAccount);
    PutWideField(p + 130, 32, sName);
    PutWideField(p + 194, 256, sCourse);
    // The course text ends at 194 + 512 = 706, so two zero bytes precede this field.
    i32(708, iStart);
    i32(712, iDuration);
    i32(716, iWeather);
    i32(720, iWind);
    f32(724, fWindSpeed);
    f32(728, fWindAngle);
    f32(732, fTime);
    // The 64-bit mask goes out low half first: bit 0 lands in byte 736 and bit 32 in byte 740.
    WriteU32(p + 736, static_cast<DWORD>(uHoleMask));
    WriteU32(p + 740, static_cast<DWORD>(uHoleMask >> 32));
    i32(744, iTee);
    PutWideField(p + 748, 32, sTeeName);
    i32(812, iPin);
    i32(816, iPinRandom);
    i32(820, iScoring);
    i32(824, iCourseSetup);
    i32(828, iMulligans);
    i32(832, iGimmies);
    return bytes;
}

// Appends to out, and leaves it alone when the length is wrong. The count is returned separately
// because zero marks the end of the list.
bool ParseGameListReply(const BYTE* payload, size_t length, std::vector<VZ_GameListing>& out, size_t& count)
{
    if (length < 1 || !CountFits(length, 1, payload[0], Online::kListingSize, 0)) return false;
    count = payload[0];
    for (size_t i = 0; i < count; ++i) out.push_back(VZ_GameListing::Decode(payload + 1 + i * Online::kListingSize));
    return true;
}

bool ParseChatReply(const BYTE* payload, size_t length, std::vector<VZ_ChatLine>& out, bool& last, DWORD& revision)
{
    if (length < 2 || payload[0] > 1) return false;
    const bool isLast = payload[0] == 1;
    const size_t count = payload[1];
    // Only the last reply carries the 4-byte revision after its lines, so a last reply with no
    // lines is 2 + 0 + 4 = 6 bytes long.
    if (!CountFits(length, 2, count, Online::kChatLineSize, isLast ? 4 : 0)) return false;
    for (size_t i = 0; i < count; ++i)
        out.push_back({GetWideField(payload + 2 + i * Online::kChatLineSize, Online::kChatLineChars)});
    last = isLast;
    if (isLast) revision = ReadU32(payload + 2 + count * Online::kChatLineSize);
    return true;
}

bool ParseUserReply(const BYTE* payload, size_t length, std::vector<VZ_UserEntry>& out, bool& last)
{
    if (length < 2 || payload[0] > 1 || !CountFits(length, 2, payload[1], Online::kUserEntrySize, 0)) return false;
    for (size_t i = 0; i < payload[1]; ++i) {
        const BYTE* entry = payload + 2 + i * Online::kUserEntrySize;
        out.push_back({ReadU32(entry), GetWideField(entry + 4, Online::kUserNameChars)});
    }
    last = payload[0] == 1;
    return true;
}

VZ_ListReply::Step VZ_ListReply::Take(const BYTE* payload, size_t length)
{
    // Counting frames before parsing ends a list that never finishes, even if its frames are well
    // formed.
    if (++m_uFrames > Online::kMaxListFrames) return kBad;
    bool last = false;
    switch (m_uId) {
    case MSGID_LIST_GAMES: {
        size_t count = 0;
        // games holds this frame's records only, while uGamesKept carries the total from frame to
        // frame.
        games.clear();
        if (!ParseGameListReply(payload, length, games, count)) return kBad;
        const size_t room = Online::kMaxListRecords - uGamesKept;
        if (games.size() > room) games.resize(room);
        uGamesKept += games.size();
        // Uses the count that was sent, not games.size(): at the cap games is cut to nothing, yet
        // the list goes on until an empty frame.
        return count == 0 ? kEnd : kMore;
    }
    case MSGID_GET_CHAT_LINES: {
        DWORD revision = 0;
        if (!ParseChatReply(payload, length, lines, last, revision)) return kBad;
        // Drops the oldest lines from the front, so the newest remain; the users below are cut at
        // the back instead.
        if (lines.size() > Online::kMaxListRecords)
            lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(lines.size() - Online::kMaxListRecords));
        if (last) uRevision = revision;
        return last ? kEnd : kMore;
    }
    case MSGID_GET_USERS:
        if (!ParseUserReply(payload, length, users, last)) return kBad;
        if (users.size() > Online::kMaxListRecords) users.resize(Online::kMaxListRecords);
        return last ? kEnd : kMore;
    default:
        return kBad;
    }
}

bool CheckPublicKeyBlob(const BYTE* blob, size_t length)
{
    if (length < 20) return false;
    static const BYTE kHeader[8] = {Platform::PUBLICKEYBLOB,       Platform::CUR_BLOB_VERSION,         0, 0,
                                    BYTE(Platform::CALG_RSA_KEYX), BYTE(Platform::CALG_RSA_KEYX >> 8), 0, 0};
    if (std::memcmp(blob, kHeader, 8) != 0 || std::memcmp(blob + 8, "RSA1", 4) != 0) return false;
    const DWORD bits = ReadU32(blob + 12);
    // The 20 bytes are an 8-byte header, the magic, the bit length and the exponent; the modulus
    // follows. A 2048-bit key must therefore be 20 + 256 = 276 bytes long.
    return bits >= 512 && bits <= 4096 && bits % 8 == 0 && length == 20 + bits / 8;
}

// Gives 64 lower-case hex digits, high half of each byte first, so 0x3F becomes "3f". If hashing
// fails the text is empty.
std::string KeyFingerprint(const BYTE* blob, size_t length)
{
    BYTE digest[32];
    if (!Platform::CryptSha256(blob, length, digest)) return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (BYTE b : digest) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

}  // namespace VZR
