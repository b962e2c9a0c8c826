/*
 * Runs the wrapper against key stores on disk: a first run, a reuse, a damaged store and two
 * repairs that cannot succeed. The remaining tests cover the session key, once exchanged with a
 * second provider acting as the peer and once derived from bytes. Inner scopes destroy a wrapper
 * before the store is inspected, changed or opened again, so the next wrapper has to start from
 * what is on disk.
 */
#include "net/transport/VZ_CryptWrapper.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VZConfigFolderTest.h"

namespace VZR {
namespace {

using namespace Platform;
using Bytes = std::vector<BYTE>;

class CryptWrapperTest : public Testing::ConfigFolderTest {
protected:
    // The path is built from the wrapper's own container name, so the tests touch the same store
    // that the constructor opens.
    static std::string StorePath() { return CryptKeyStorePath(VZ_CryptWrapper::kContainerName); }
};

TEST_F(CryptWrapperTest, FirstRunCreatesTheContainerAndLaterRunsReuseIt)
{
    Bytes first;
    {
        VZ_CryptWrapper wrapper;
        EXPECT_EQ(wrapper.GetInitState(), VZ_CryptWrapper::kStateReady);
        // The first error keeps the reason for the repair even though the repair succeeded; a
        // repair error of 0 shows that creating the container went through.
        EXPECT_EQ(wrapper.GetFirstError(), NTE_BAD_KEYSET);
        EXPECT_EQ(wrapper.GetRepairError1(), 0u);
        EXPECT_TRUE(wrapper.IsUsable());
        first = wrapper.GetPublicKeyBlob();
        ASSERT_FALSE(first.empty());
        // A key blob begins with its type byte.
        EXPECT_EQ(first[0], PUBLICKEYBLOB);
    }
    // The store holds a private key, so its file must be readable and writable by the owner alone.
    EXPECT_EQ(std::filesystem::status(StorePath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    VZ_CryptWrapper again;
    EXPECT_EQ(again.GetInitState(), VZ_CryptWrapper::kStateReady);
    // No first error means that the container opened at once, and the equal blob below shows that
    // the key pair was loaded rather than made anew.
    EXPECT_EQ(again.GetFirstError(), 0u);
    EXPECT_EQ(again.GetPublicKeyBlob(), first);
}

TEST_F(CryptWrapperTest, DamagedContainerIsReplaced)
{
    Bytes first;
    {
        VZ_CryptWrapper wrapper;
        first = wrapper.GetPublicKeyBlob();
    }
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << "not a key store";
    VZ_CryptWrapper wrapper;
    EXPECT_EQ(wrapper.GetInitState(), VZ_CryptWrapper::kStateReady);
    EXPECT_EQ(wrapper.GetFirstError(), NTE_BAD_KEY_STATE);
    EXPECT_EQ(wrapper.GetRepairError1(), 0u);
    EXPECT_EQ(wrapper.GetRepairError2(), 0u);
    ASSERT_FALSE(wrapper.GetPublicKeyBlob().empty());
    // A replaced container gets a new key pair, so a public key handed out before the damage no
    // longer matches.
    EXPECT_NE(wrapper.GetPublicKeyBlob(), first);
}

TEST_F(CryptWrapperTest, RepairsThatFailLeaveAWrapperThatDoesNothing)
{
    // A store that cannot be deleted: state 2.
    std::filesystem::create_directories(StorePath());
    {
        // A folder stands where the store file belongs: it counts as damaged, and the constructor
        // stops at the failed delete without trying to create.
        VZ_CryptWrapper wrapper;
        EXPECT_EQ(wrapper.GetInitState(), VZ_CryptWrapper::kStateDeleteFailed);
        EXPECT_EQ(wrapper.GetFirstError(), NTE_BAD_KEY_STATE);
        EXPECT_NE(wrapper.GetRepairError1(), 0u);
        EXPECT_FALSE(wrapper.IsUsable());
        EXPECT_TRUE(wrapper.GetPublicKeyBlob().empty());
        Bytes text = {1, 2, 3};
        EXPECT_EQ(wrapper.Encrypt(text.data(), 3, true), VZ_CryptWrapper::kCryptNothingDone);
        // kCryptNothingDone promises an untouched buffer, so the caller still holds its plain
        // bytes.
        EXPECT_EQ(text, (Bytes{1, 2, 3}));
        EXPECT_FALSE(wrapper.DeriveKey(text.data(), 3));
    }
    // A store that cannot be created: state 3.
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    std::ofstream(m_Folder + "/Keys") << "a file where the key folder belongs";
    VZ_CryptWrapper wrapper;
    EXPECT_EQ(wrapper.GetInitState(), VZ_CryptWrapper::kStateCreateFailed);
    EXPECT_EQ(wrapper.GetFirstError(), NTE_BAD_KEYSET);
    EXPECT_FALSE(wrapper.IsUsable());
}

TEST_F(CryptWrapperTest, SessionKeyOpensAtThePeer)
{
    VZ_CryptWrapper wrapper;
    Bytes text(64, 0);
    // The wrapper is usable here, but it has no session key yet, which gives the same result as an
    // unusable one.
    EXPECT_EQ(wrapper.Encrypt(text.data(), DWORD(text.size()), true), VZ_CryptWrapper::kCryptNothingDone);

    // The peer: its own container and key pair; the client imports its public key.
    HCRYPTPROV peer = 0;
    ASSERT_TRUE(CryptAcquireContextW(&peer, u"Peer", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
    HCRYPTKEY peerKey = 0;
    ASSERT_TRUE(CryptGenKey(peer, AT_KEYEXCHANGE, 0, &peerKey));
    DWORD length = 0;
    ASSERT_TRUE(CryptExportKey(peerKey, 0, PUBLICKEYBLOB, 0, nullptr, &length));
    Bytes peerPublic(length);
    ASSERT_TRUE(CryptExportKey(peerKey, 0, PUBLICKEYBLOB, 0, peerPublic.data(), &length));
    HCRYPTKEY imported = 0;
    // The import goes into the wrapper's own provider, because CreateSessionKey exports under a
    // key handle of that provider.
    ASSERT_TRUE(CryptImportKey(wrapper.GetProvider(), peerPublic.data(), length, 0, 0, &imported));

    Bytes blob;
    ASSERT_TRUE(wrapper.CreateSessionKey(imported, blob));
    Bytes second;
    ASSERT_TRUE(wrapper.CreateSessionKey(imported, second));  // replaces the first
    EXPECT_NE(blob, second);

    HCRYPTKEY opened = 0;
    ASSERT_TRUE(CryptImportKey(peer, second.data(), DWORD(second.size()), peerKey, CRYPT_EXPORTABLE, &opened));
    ASSERT_TRUE(CryptExportKey(opened, 0, PLAINTEXTKEYBLOB, 0, nullptr, &length));
    // The plain blob is an 8-byte header, a 4-byte key size and the key: 5 bytes make 40 bits, 17
    // bytes in all.
    EXPECT_EQ(length, 12u + 5u);  // the 40-bit key

    for (size_t i = 0; i < text.size(); ++i) text[i] = BYTE(i * 13 + 1);
    const Bytes original = text;
    ASSERT_EQ(wrapper.Encrypt(text.data(), DWORD(text.size()), true), VZ_CryptWrapper::kCryptOk);
    EXPECT_NE(text, original);
    DWORD count = DWORD(text.size());
    // The peer opened the second blob, so a correct decryption shows that Encrypt uses the
    // replacement key and not the first one.
    ASSERT_TRUE(CryptDecrypt(opened, 0, TRUE, 0, text.data(), &count));
    EXPECT_EQ(text, original);

    CryptDestroyKey(opened);
    CryptDestroyKey(imported);
    CryptDestroyKey(peerKey);
    CryptReleaseContext(peer, 0);
}

TEST_F(CryptWrapperTest, DerivedKeyRoundTripsAndRestartsOnFinal)
{
    VZ_CryptWrapper wrapper;
    const BYTE secret[] = {'s', 'e', 'c', 'r', 'e', 't'};
    ASSERT_TRUE(wrapper.DeriveKey(secret, sizeof(secret)));
    // Encrypting zeros yields the key stream itself, so comparing the two buffers compares the
    // streams directly.
    Bytes a(40, 0), b(40, 0);
    ASSERT_EQ(wrapper.Encrypt(a.data(), 20, false), VZ_CryptWrapper::kCryptOk);
    ASSERT_EQ(wrapper.Encrypt(a.data() + 20, 20, true), VZ_CryptWrapper::kCryptOk);
    ASSERT_EQ(wrapper.Encrypt(b.data(), 40, true), VZ_CryptWrapper::kCryptOk);
    EXPECT_EQ(a, b);  // one stream across the two calls, restarted by final
    // The decryption starts at the beginning of the stream because the encryption before it ended
    // with final set.
    ASSERT_EQ(wrapper.Decrypt(b.data(), 40, true), VZ_CryptWrapper::kCryptOk);
    EXPECT_EQ(b, Bytes(40, 0));
}

}  // namespace
}  // namespace VZR
