/*
 * Reads and writes the online service's values and the default account under one key of the
 * current user's registry. Load starts from the defaults and replaces only what it can read and
 * accept, so a missing key or a bad number is no error to its caller. Texts are UTF-16 in the
 * registry, while host and fingerprint are UTF-8 in the settings.
 */
#include "net/online/VZ_OnlineSettings.h"

#include <cctype>

#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"

namespace VZR {

using namespace Platform;

namespace {

constexpr DWORD kTextChars = 512;

// Leaves out untouched when the value cannot be read.
bool ReadText(const RegistryKey& key, const WCHAR* name, std::u16string& out)
{
    WCHAR buffer[kTextChars] = {};
    if (key.GetString(name, buffer, kTextChars) != RegistryResult::Ok) return false;
    out = buffer;
    // The buffer may have held the password. Writes through volatile are kept even though the
    // buffer is about to go out of scope.
    volatile WCHAR* wipe = buffer;
    for (DWORD i = 0; i < kTextChars; ++i) wipe[i] = 0;
    return true;
}

bool IsFingerprint(const std::string& text)
{
    if (text.size() != 64) return false;
    // isxdigit also accepts A to F, hence the second test. The casts matter because a negative
    // char is undefined for these functions.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// clear() alone would only reset the length and leave the characters in memory.
void WipeSecret(std::u16string& secret)
{
    volatile WCHAR* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
}

VZ_OnlineSettings VZ_OnlineSettings::Load()
{
    VZ_OnlineSettings settings;
    RegistryKey key;
    if (!key.Open(RegistryRoot::CurrentUser, kKeyPath)) return settings;
    std::u16string text;
    if (ReadText(key, u"Host", text)) settings.sHost = ToUtf8(text);
    DWORD value = 0;
    // The range is checked before the cast, since 0x10000 would become port 0.
    if (key.GetDword(u"Port", value) == RegistryResult::Ok && value > 0 && value <= 0xFFFF)
        settings.uPort = WORD(value);
    if (ReadText(key, u"KeyFingerprint", text)) {
        std::string fingerprint = ToUtf8(text);
        // Lowercased first, so a pin typed in capitals still equals the lowercase digits
        // KeyFingerprint makes.
        for (char& c : fingerprint) c = char(std::tolower(static_cast<unsigned char>(c)));
        // A malformed pin trusts nothing rather than anything.
        settings.sFingerprint = IsFingerprint(fingerprint) ? fingerprint : std::string("-");
    }
    if (key.GetDword(u"ReplyTimeoutMs", value) == RegistryResult::Ok && value > 0) settings.uReplyTimeoutMs = value;
    return settings;
}

bool VZ_OnlineSettings::Save() const
{
    RegistryKey key;
    // Stops at the first failure; values written before it stay.
    return key.Create(RegistryRoot::CurrentUser, kKeyPath) &&
           key.SetString(u"Host", ToUtf16(sHost).c_str()) == RegistryResult::Ok &&
           key.SetDword(u"Port", uPort) == RegistryResult::Ok &&
           key.SetString(u"KeyFingerprint", ToUtf16(sFingerprint).c_str()) == RegistryResult::Ok &&
           key.SetDword(u"ReplyTimeoutMs", uReplyTimeoutMs) == RegistryResult::Ok;
}

bool VZ_OnlineSettings::LoadAccount(std::u16string& account, std::u16string& password)
{
    account.clear();
    WipeSecret(password);
    RegistryKey key;
    if (!key.Open(RegistryRoot::CurrentUser, kKeyPath)) return false;
    if (ReadText(key, u"Account", account) && !account.empty() && ReadText(key, u"Password", password)) return true;
    WipeSecret(password);
    return false;
}

bool VZ_OnlineSettings::SaveAccount(const std::u16string& account, const std::u16string& password)
{
    RegistryKey key;
    return key.Create(RegistryRoot::CurrentUser, kKeyPath) &&
           key.SetString(u"Account", account.c_str()) == RegistryResult::Ok &&
           key.SetString(u"Password", password.c_str()) == RegistryResult::Ok;
}

}  // namespace VZR
