// Where the online service is and whom to trust there: values of the user's private settings
// store (the current user's registry key "Software\Tarvenn Games\Zorvik 2010\Online", a file
// only the user can read). All empty by default: with no host nothing uses the network.
//
//   Host            text   the service's host name or dotted address
//   Port            number TCP port (60003 when absent or 0)
//   KeyFingerprint  text   SHA-256 of the service's public key blob, 64 hex digits; credentials
//                          and records go only to a key that matches it
//   ReplyTimeoutMs  number how long one reply may take (10000 when absent or 0)
//   Account, Password text the default account when no launcher hands one over
//
// The password is held only as long as a message needs it and never logged.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR {

struct VZ_OnlineSettings {
    static constexpr const WCHAR* kKeyPath = u"Software\\Tarvenn Games\\Zorvik 2010\\Online";
    static constexpr DWORD kDefaultReplyTimeoutMs = 10000;

    std::string sHost;  // UTF-8
    WORD uPort = 60003;
    std::string sFingerprint;  // lowercase hex
    DWORD uReplyTimeoutMs = kDefaultReplyTimeoutMs;

    bool HasService() const { return !sHost.empty(); }

    // The settings of the store (the defaults where a value is absent or malformed).
    static VZ_OnlineSettings Load();
    // Writes the service's values (not the account); used by set-up tools and tests.
    bool Save() const;

    // The default account of the store; false, and both emptied, when either text is absent.
    static bool LoadAccount(std::u16string& account, std::u16string& password);
    static bool SaveAccount(const std::u16string& account, const std::u16string& password);
};

// Overwrites a secret's characters before it is released.
void WipeSecret(std::u16string& secret);

}  // namespace VZR
