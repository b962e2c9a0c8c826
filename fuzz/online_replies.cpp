// Fuzzes the online service client's reply readers (game lists, chat lines, user lists, key
// blobs) with bytes as a hostile service would send them.
//
// Input: byte 0 chooses the reader. For the first four the rest is one reply's payload; for
// the list replies as the client reads them (games, chat lines, users) the rest is a run of
// frames, each a 16-bit length and that many payload bytes, taken until the list ends.
#include <cstddef>
#include <cstdint>
#include <algorithm>

#include "net/online/VZ_OnlineRecords.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const BYTE* payload = data + 1;
    const size_t length = size - 1;
    if (data[0] % 7 >= 4) {
        static const WORD kIds[3] = {MSGID_LIST_GAMES, MSGID_GET_CHAT_LINES, MSGID_GET_USERS};
        VZ_ListReply list(kIds[data[0] % 7 - 4]);
        size_t frames = 0;
        for (size_t at = 0; at + 2 <= length;) {
            const size_t frame = std::min<size_t>(payload[at] | payload[at + 1] << 8, length - at - 2);
            const VZ_ListReply::Step step = list.Take(payload + at + 2, frame);
            if (++frames > Online::kMaxListFrames && step != VZ_ListReply::kBad) __builtin_trap();
            if (list.uGamesKept > Online::kMaxListRecords || list.lines.size() > Online::kMaxListRecords ||
                list.users.size() > Online::kMaxListRecords)
                __builtin_trap();
            if (step != VZ_ListReply::kMore) break;
            at += 2 + frame;
        }
        return 0;
    }
    switch (data[0] % 7) {
    case 0: {
        std::vector<VZ_GameListing> out;
        size_t count = 0;
        if (ParseGameListReply(payload, length, out, count) && (out.size() != count || length != 1 + count * 74))
            __builtin_trap();
        for (const VZ_GameListing& listing : out)
            if (std::char_traits<WCHAR>::length(listing.szName) >= VZ_GameListing::kNameChars) __builtin_trap();
        break;
    }
    case 1: {
        std::vector<VZ_ChatLine> out;
        bool last = false;
        DWORD revision = 0;
        if (ParseChatReply(payload, length, out, last, revision))
            for (const VZ_ChatLine& line : out)
                if (line.sText.size() > Online::kChatLineChars) __builtin_trap();
        break;
    }
    case 2: {
        std::vector<VZ_UserEntry> out;
        bool last = false;
        if (ParseUserReply(payload, length, out, last))
            for (const VZ_UserEntry& user : out)
                if (user.sName.size() > Online::kUserNameChars) __builtin_trap();
        break;
    }
    default:
        if (CheckPublicKeyBlob(payload, length) && length < 20 + 64) __builtin_trap();
        break;
    }
    return 0;
}
