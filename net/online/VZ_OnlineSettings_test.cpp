/*
 * Writes the user's registry file as text and checks what VZ_OnlineSettings makes of it: no
 * values, good values and values out of range. Each test must write the store before it calls Load
 * or LoadAccount.
 */
#include "net/online/VZ_OnlineSettings.h"

#include <fstream>

#include "platform/VZConfigFolderTest.h"
#include "platform/VZPlatformRegistry.h"

namespace VZR {
namespace {

class OnlineSettingsTest : public Testing::ConfigFolderTest {
protected:
    // The user's store as a person would write it by hand.
    void WriteStore(const std::string& values)
    {
        ASSERT_TRUE(Platform::CanWriteRegistryFolder());
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // the values are on disk before the test loads them.
        std::ofstream(Platform::GetRegistryFolder() + "/user.reg") << "[Software\\Tarvenn Games\\Zorvik 2010\\Online]\n"
                                                                   << values;
    }
};

TEST_F(OnlineSettingsTest, NothingIsSetUntilTheUserSetsIt)
{
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    EXPECT_FALSE(settings.HasService());
    EXPECT_EQ(settings.uPort, 60003);
    EXPECT_EQ(settings.sFingerprint, "");
    EXPECT_EQ(settings.uReplyTimeoutMs, 10000u);
    // The password starts with text to show that a failed load also clears what the caller already
    // held.
    std::u16string account, password = u"left over";
    EXPECT_FALSE(VZ_OnlineSettings::LoadAccount(account, password));
    EXPECT_TRUE(password.empty());
}

TEST_F(OnlineSettingsTest, AHandWrittenStoreIsRead)
{
    const std::string pin(64, 'b');
    // The dwords are hexadecimal: ea64 is 60004 and 1f4 is 500, both different from the defaults.
    // The pin is stored in capitals and expected in lowercase.
    WriteStore("\"Host\"=sz:\"127.0.0.1\"\n\"Port\"=dword:0000ea64\n\"KeyFingerprint\"=sz:\"" + std::string(64, 'B') +
               "\"\n\"ReplyTimeoutMs\"=dword:000001f4\n\"Account\"=sz:\"walker\"\n\"Password\"=sz:\"pass word\"\n");
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    EXPECT_EQ(settings.sHost, "127.0.0.1");
    EXPECT_EQ(settings.uPort, 60004);
    EXPECT_EQ(settings.sFingerprint, pin) << "hex digits in either case";
    EXPECT_EQ(settings.uReplyTimeoutMs, 500u);
    std::u16string account, password;
    EXPECT_TRUE(VZ_OnlineSettings::LoadAccount(account, password));
    EXPECT_EQ(account, u"walker");
    EXPECT_EQ(password, u"pass word");
}

TEST_F(OnlineSettingsTest, AMalformedPinTrustsNoKeyAndBadNumbersKeepTheDefaults)
{
    // 0x10000 is 65536, one above the highest port.
    WriteStore("\"Host\"=sz:\"service.example\"\n\"Port\"=dword:00010000\n\"KeyFingerprint\"=sz:\"abc\"\n"
               "\"ReplyTimeoutMs\"=dword:00000000\n");
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    EXPECT_EQ(settings.uPort, 60003);
    EXPECT_EQ(settings.uReplyTimeoutMs, 10000u);
    // Not empty, so it differs from a pin that was never set; not 64 characters, so no SHA-256
    // fingerprint can equal it.
    EXPECT_FALSE(settings.sFingerprint.empty());
    EXPECT_NE(settings.sFingerprint.size(), 64u);
}

}  // namespace
}  // namespace VZR
