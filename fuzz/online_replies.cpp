// Fuzzes the online service client's reply readers (game lists, chat lines, user lists, key
// blobs) with bytes as a hostile service would send them.
//
// Input: byte 0 chooses the reader; the rest is one reply's payload.
#include <cstddef>
#include <cstdint>

#include "net/online/VZ_OnlineRecords.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const BYTE* payload = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 4) {
    case 0: {
        std::vector<VZ_GameListing> out;
        size_t count = 0;
        if (ParseGameListReply(payload, length, out, count) && (out.size() != count || length != 1 + count * 74))
            __builtin_trap();
        for (const VZ_GameListing& listing : out)
            if (std::char_traits<WCHAR>::length(listing.szName) >= VZ_GameListing::kNameChars)
                __builtin_trap();
        break;
    }
    case 1: {
        std::vector<VZ_ChatLine> out;
        bool last = false;
        DWORD revision = 0;
        if (ParseChatReply(payload, length, out, last, revision))
            for (const VZ_ChatLine& line : out)
                if (line.sText.size() > Online::kChatLineChars)
                    __builtin_trap();
        break;
    }
    case 2: {
        std::vector<VZ_UserEntry> out;
        bool last = false;
        if (ParseUserReply(payload, length, out, last))
            for (const VZ_UserEntry& user : out)
                if (user.sName.size() > Online::kUserNameChars)
                    __builtin_trap();
        break;
    }
    default:
        if (CheckPublicKeyBlob(payload, length) && length < 20 + 64)
            __builtin_trap();
        break;
    }
    return 0;
}
