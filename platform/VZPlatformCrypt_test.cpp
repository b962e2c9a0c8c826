/*
 * Exercises the key, blob, hash, cipher and key-store calls against published values, against
 * OpenSSL used directly, and against key-store files damaged on purpose. The fixture creates
 * containers and remembers handles, so that TearDown can release them even after a fatal assertion
 * has left a test early. A typical test creates a container, makes or imports a key in it, and
 * then looks at the key from outside: KeyStream shows the bytes the cipher produces, ExportBlob
 * the bytes a peer would receive. A session key can travel as a SIMPLEBLOB only after the
 * receiver's public key has been imported on the sending side.
 */
#include "platform/VZPlatformCrypt.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VZConfigFolderTest.h"

using namespace VZR::Platform;

namespace {

constexpr const WCHAR* kContainer = u"Test Container";

using Bytes = std::vector<BYTE>;

// Turns pairs of hex digits into bytes. Spaces may stand between whole bytes, and a single digit
// left at the end is dropped silently, so a literal needs an even number of digits.
Bytes Hex(const char* text)
{
    Bytes bytes;
    for (size_t i = 0; text[i] && text[i + 1]; i += 2) {
        if (text[i] == ' ') {
            // Together with the loop's step of 2 this moves on by one character, past the space
            // alone. At index 0 the unsigned value wraps around and the step brings it back to 1.
            --i;
            continue;
        }
        bytes.push_back(BYTE(std::stoi(std::string(text + i, 2), nullptr, 16)));
    }
    return bytes;
}

// Reads the little-endian order of the blob fields whatever the host's byte order: 52 53 41 31
// gives 0x31415352.
DWORD U32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

class CryptTest : public VZR::Testing::ConfigFolderTest {
protected:
    void TearDown() override
    {
        // Return values are ignored because a recorded handle may be 0 when the call that should
        // have made it failed. Keys go before the providers they were made through, and the base
        // class comes last.
        for (HCRYPTKEY key : m_Keys) CryptDestroyKey(key);
        for (HCRYPTPROV provider : m_Providers) CryptReleaseContext(provider, 0);
        ConfigFolderTest::TearDown();
    }

    // Works once per name within a test, since CRYPT_NEWKEYSET refuses a container that exists.
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value; after
    // a failure the caller goes on with whatever handle was left, initially 0.
    HCRYPTPROV NewContainer(const WCHAR* name)
    {
        HCRYPTPROV provider = 0;
        EXPECT_TRUE(CryptAcquireContextW(&provider, name, nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
        m_Providers.push_back(provider);
        return provider;
    }

    // Hands the key to TearDown for destruction and returns it, so it can wrap a return value. A
    // handle kept here must not be destroyed by the test as well.
    HCRYPTKEY Keep(HCRYPTKEY key)
    {
        m_Keys.push_back(key);
        return key;
    }

    // Builds the PLAINTEXTKEYBLOB by hand: CALG_RC4 is 0x6801, hence the bytes 01 68 00 00. The
    // key length fills only the lowest byte of its field, so keys must stay under 256 bytes. The
    // key is always exportable; flags decides about the salt.
    HCRYPTKEY ImportPlain(HCRYPTPROV provider, const Bytes& key, DWORD flags)
    {
        Bytes blob = {PLAINTEXTKEYBLOB, 2, 0, 0, 0x01, 0x68, 0, 0, BYTE(key.size()), 0, 0, 0};
        blob.insert(blob.end(), key.begin(), key.end());
        HCRYPTKEY handle = 0;
        EXPECT_TRUE(CryptImportKey(provider, blob.data(), DWORD(blob.size()), 0, flags | CRYPT_EXPORTABLE, &handle));
        return Keep(handle);
    }

    // Follows the two-step protocol: a null buffer asks for the size, the second call fills the
    // buffer. The final resize trims the blob to the length the second call reports, should that
    // be smaller than the first answer.
    static Bytes ExportBlob(HCRYPTKEY key, HCRYPTKEY exchange, DWORD type)
    {
        DWORD length = 0;
        EXPECT_TRUE(CryptExportKey(key, exchange, type, 0, nullptr, &length));
        Bytes blob(length);
        EXPECT_TRUE(CryptExportKey(key, exchange, type, 0, blob.data(), &length));
        blob.resize(length);
        return blob;
    }

    // RC4 XORs its key stream with the data, so encrypting zeros yields the stream itself. With
    // the default final = TRUE the next call starts at offset 0 again; FALSE leaves the key
    // positioned after count bytes.
    static Bytes KeyStream(HCRYPTKEY key, size_t count, BOOL final = TRUE)
    {
        Bytes bytes(count, 0);
        DWORD length = DWORD(count);
        EXPECT_TRUE(CryptEncrypt(key, 0, final, 0, bytes.data(), &length, length));
        EXPECT_EQ(length, count);
        return bytes;
    }

    std::vector<HCRYPTPROV> m_Providers;
    std::vector<HCRYPTKEY> m_Keys;
};

// RFC 6229 key streams at offsets 0 and 16 for a 40-bit and a 128-bit key.
TEST_F(CryptTest, Rc4MatchesTheReferenceKeyStreams)
{
    struct Case {
        const char* key;
        const char* stream;
    } const cases[] = {
        {"0102030405", "b2396305f03dc027ccc3524a0a1118a8 6982944f18fc82d589c403a47a0d0919"},
        {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97 5248c4959014126a6e8a84f11d1a9e1c"},
    };
    const HCRYPTPROV provider = NewContainer(kContainer);
    for (const Case& c : cases) {
        // The reference streams belong to the key bytes alone. Without CRYPT_NO_SALT the 5-byte
        // key would be extended with zero salt to 16 bytes and give another stream.
        const HCRYPTKEY key = ImportPlain(provider, Hex(c.key), CRYPT_NO_SALT);
        EXPECT_EQ(KeyStream(key, 32), Hex(c.stream)) << c.key;
    }
}

TEST_F(CryptTest, DerivedKeyIsTheDigestsFirstFiveBytesWithZeroSalt)
{
    const HCRYPTPROV provider = NewContainer(kContainer);
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("abc"), 3, 0));
    HCRYPTKEY key = 0;
    // CRYPT_EXPORTABLE is needed for the PLAINTEXTKEYBLOB export below, which is refused for other
    // keys.
    ASSERT_TRUE(CryptDeriveKey(provider, CALG_RC4, hash, CRYPT_EXPORTABLE, &key));
    Keep(key);
    EXPECT_FALSE(CryptHashData(hash, reinterpret_cast<const BYTE*>("x"), 1, 0));  // finished
    CryptDestroyHash(hash);

    // MD5("abc") = 900150983c..., so RC4 runs with 900150983c and 11 zero bytes.
    const Bytes plain = ExportBlob(key, 0, PLAINTEXTKEYBLOB);
    // Offset 8 skips the BLOBHEADER, leaving the length 05 00 00 00 and the 5 key bytes. The salt
    // is not part of the blob, so its effect has to be checked through the key stream.
    EXPECT_EQ(Bytes(plain.begin() + 8, plain.end()), Hex("05000000900150983c"));
    EXPECT_EQ(KeyStream(key, 32), Hex("7cd2e8eb6b58c5d62ae773a0e28b5855 4867876c5df779de74908446e8498ffb"));
    // Without the salt it is another cipher.
    const HCRYPTKEY unsalted = ImportPlain(provider, Hex("900150983c"), CRYPT_NO_SALT);
    EXPECT_NE(KeyStream(unsalted, 32), Hex("7cd2e8eb6b58c5d62ae773a0e28b5855 4867876c5df779de74908446e8498ffb"));
}

TEST_F(CryptTest, TheFinalFlagRestartsTheKeyStream)
{
    const HCRYPTPROV provider = NewContainer(kContainer);
    const HCRYPTKEY key = ImportPlain(provider, Hex("0102030405"), CRYPT_NO_SALT);
    const Bytes whole = KeyStream(key, 32);
    // Without final the stream runs on across calls; final makes the next call start again.
    Bytes first = KeyStream(key, 16, FALSE);
    // Picks up at offset 16, where the call without final stopped, and then rewinds the key. That
    // rewind is what lets the 32-byte check below match again.
    const Bytes second = KeyStream(key, 16, TRUE);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, whole);
    EXPECT_EQ(KeyStream(key, 32), whole);

    // Encrypt then decrypt gives the bytes back.
    Bytes text(100);
    for (size_t i = 0; i < text.size(); ++i) text[i] = BYTE(i * 7);
    Bytes data = text;
    DWORD length = DWORD(data.size());
    // Final is set so that the decryption starts at offset 0 too. Otherwise it would use the
    // stream from offset 100 on and not undo the encryption.
    ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, data.data(), &length, length));
    EXPECT_NE(data, text);
    ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, data.data(), &length));
    EXPECT_EQ(data, text);
}

// A public key made outside this layer goes in as a PUBLICKEYBLOB; the SIMPLEBLOB that comes
// out opens with the matching private key to the session key's 5 bytes.
TEST_F(CryptTest, SimpleBlobOpensWithThePeersPrivateKey)
{
    EVP_PKEY* peer = EVP_RSA_gen(1024);
    ASSERT_NE(peer, nullptr);
    BIGNUM* n = nullptr;
    ASSERT_EQ(EVP_PKEY_get_bn_param(peer, OSSL_PKEY_PARAM_RSA_N, &n), 1);
    // Header, magic, bit length 0x0400 = 1024 and exponent 0x00010001 = 65537, all little-endian.
    // 65537 is the exponent EVP_RSA_gen uses, so the blob describes the peer's key completely once
    // the modulus is added.
    Bytes blob = {PUBLICKEYBLOB, 2, 0, 0, 0x00, 0xA4, 0, 0, 'R', 'S', 'A', '1', 0x00, 0x04, 0, 0, 0x01, 0x00, 0x01, 0};
    blob.resize(20 + 128);
    // Writes the modulus in the blob's little-endian order, padded to exactly 1024 / 8 = 128
    // bytes.
    ASSERT_EQ(BN_bn2lebinpad(n, blob.data() + 20, 128), 128);
    BN_free(n);

    const HCRYPTPROV provider = NewContainer(kContainer);
    HCRYPTKEY exchange = 0;
    ASSERT_TRUE(CryptImportKey(provider, blob.data(), DWORD(blob.size()), 0, 0, &exchange));
    Keep(exchange);
    EXPECT_EQ(ExportBlob(exchange, 0, PUBLICKEYBLOB), blob);

    HCRYPTKEY session = 0;
    ASSERT_TRUE(CryptGenKey(provider, CALG_RC4, CRYPT_EXPORTABLE, &session));
    Keep(session);
    const Bytes simple = ExportBlob(session, exchange, SIMPLEBLOB);
    ASSERT_EQ(simple.size(), 12u + 128u);
    // The two literals join into 24 digits, 12 bytes: type 1, version 2, reserved 0, then CALG_RC4
    // as 01 68 00 00 and CALG_RSA_KEYX as 00 a4 00 00.
    EXPECT_EQ(Bytes(simple.begin(), simple.begin() + 12), Hex("01020000016800000"
                                                              "0a40000"));

    // The reversed range ends at the blob's front, so rend() - 12 leaves out the 12 header bytes
    // and keeps the 128 encrypted ones.
    Bytes encrypted(simple.rbegin(), simple.rend() - 12);  // big-endian for OpenSSL
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(peer, nullptr);
    Bytes opened(128);
    // Goes in as the buffer's capacity and comes out as the length without padding, which the
    // resize below applies.
    size_t openedLength = opened.size();
    ASSERT_EQ(EVP_PKEY_decrypt_init(context), 1);
    ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING), 1);
    ASSERT_EQ(EVP_PKEY_decrypt(context, opened.data(), &openedLength, encrypted.data(), encrypted.size()), 1);
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(peer);
    opened.resize(openedLength);

    const Bytes plain = ExportBlob(session, 0, PLAINTEXTKEYBLOB);
    ASSERT_EQ(plain.size(), 12u + 5u);
    EXPECT_EQ(opened, Bytes(plain.begin() + 12, plain.end()));
}

TEST_F(CryptTest, SessionKeyTravelsBetweenTwoContainers)
{
    // Two containers play the two ends of the exchange; only blobs pass between them.
    const HCRYPTPROV sender = NewContainer(u"Sender");
    const HCRYPTPROV receiver = NewContainer(u"Receiver");
    HCRYPTKEY receiverKey = 0;
    ASSERT_FALSE(CryptGetUserKey(receiver, AT_KEYEXCHANGE, &receiverKey));
    EXPECT_EQ(CryptGetLastError(), NTE_NO_KEY);
    ASSERT_TRUE(CryptGenKey(receiver, AT_KEYEXCHANGE, 0, &receiverKey));
    Keep(receiverKey);

    const Bytes publicBlob = ExportBlob(receiverKey, 0, PUBLICKEYBLOB);
    // A generated exchange key has 2048 bits, so 256 modulus bytes follow the 20 bytes of fixed
    // fields.
    ASSERT_EQ(publicBlob.size(), 20u + 256u);
    EXPECT_EQ(U32(&publicBlob[8]), 0x31415352u);
    EXPECT_EQ(U32(&publicBlob[12]), 2048u);
    EXPECT_EQ(U32(&publicBlob[16]), 65537u);

    HCRYPTKEY imported = 0;
    ASSERT_TRUE(CryptImportKey(sender, publicBlob.data(), DWORD(publicBlob.size()), 0, 0, &imported));
    Keep(imported);
    HCRYPTKEY session = 0;
    ASSERT_TRUE(CryptGenKey(sender, CALG_RC4, CRYPT_EXPORTABLE, &session));
    Keep(session);
    const Bytes simple = ExportBlob(session, imported, SIMPLEBLOB);

    HCRYPTKEY opened = 0;
    ASSERT_TRUE(CryptImportKey(receiver, simple.data(), DWORD(simple.size()), receiverKey, CRYPT_EXPORTABLE, &opened));
    Keep(opened);
    EXPECT_EQ(ExportBlob(opened, 0, PLAINTEXTKEYBLOB), ExportBlob(session, 0, PLAINTEXTKEYBLOB));
    // Only the private half opens it.
    HCRYPTKEY refused = 0;
    // The sender's handle came from a PUBLICKEYBLOB and so lacks the private half, although it is
    // the very key the session key was encrypted for.
    EXPECT_FALSE(CryptImportKey(sender, simple.data(), DWORD(simple.size()), imported, 0, &refused));
    // A key that is not exportable stays inside.
    HCRYPTKEY internal = 0;
    ASSERT_TRUE(CryptGenKey(sender, CALG_RC4, 0, &internal));
    Keep(internal);
    DWORD length = 0;
    // Even the size query with a null buffer is refused, so the export permission is checked
    // before any length is given.
    EXPECT_FALSE(CryptExportKey(internal, imported, SIMPLEBLOB, 0, nullptr, &length));
    EXPECT_EQ(CryptGetLastError(), NTE_BAD_KEY_STATE);
}

TEST_F(CryptTest, KeyStoreStates)
{
    HCRYPTPROV provider = 0;
    EXPECT_FALSE(CryptAcquireContextW(&provider, kContainer, nullptr, PROV_RSA_FULL, 0));
    EXPECT_EQ(CryptGetLastError(), NTE_BAD_KEYSET);

    provider = NewContainer(kContainer);
    const std::string path = CryptKeyStorePath(kContainer);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    HCRYPTPROV again = 0;
    EXPECT_FALSE(CryptAcquireContextW(&again, kContainer, nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
    EXPECT_EQ(CryptGetLastError(), NTE_EXISTS);

    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptGenKey(provider, AT_KEYEXCHANGE, 0, &key));
    Keep(key);
    const Bytes publicBlob = ExportBlob(key, 0, PUBLICKEYBLOB);

    // The key is kept: a second acquisition finds the same one.
    ASSERT_TRUE(CryptAcquireContextW(&again, kContainer, nullptr, PROV_RSA_FULL, 0));
    // Recorded at once, because the variable is reused below for acquisitions that are expected to
    // fail.
    m_Providers.push_back(again);
    HCRYPTKEY same = 0;
    ASSERT_TRUE(CryptGetUserKey(again, AT_KEYEXCHANGE, &same));
    Keep(same);
    EXPECT_EQ(ExportBlob(same, 0, PUBLICKEYBLOB), publicBlob);

    // Every kind of damage reads as a damaged key set.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const Bytes good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    // In order: cut off after 20 bytes, one bit changed in the middle, empty, and one byte too
    // long with nothing but zeros.
    const Bytes damaged[] = {Bytes(good.begin(), good.begin() + 20), flipped, Bytes(), Bytes(good.size() + 1, 0)};
    for (const Bytes& bytes : damaged) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the acquisition below reads the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_FALSE(CryptAcquireContextW(&again, kContainer, nullptr, PROV_RSA_FULL, 0));
        EXPECT_EQ(CryptGetLastError(), NTE_BAD_KEY_STATE) << bytes.size();
    }

    // The file still holds the last damaged content here, so deleting must work without a readable
    // key set. That is the way out of a damaged container.
    ASSERT_TRUE(CryptAcquireContextW(&again, kContainer, nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(CryptAcquireContextW(&again, kContainer, nullptr, PROV_RSA_FULL, CRYPT_DELETEKEYSET));
    EXPECT_EQ(CryptGetLastError(), NTE_BAD_KEYSET);
}

TEST_F(CryptTest, KeyStoreThatIsNoRegularFileIsRefusedWithoutBlocking)
{
    NewContainer(kContainer);
    const std::string path = CryptKeyStorePath(kContainer);
    struct Case {
        const char* what;
        std::function<bool()> make;
    } const cases[] = {
        {"FIFO", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"folder", [&] { return std::filesystem::create_directory(path); }},
        {"endless device",
         [&] {
             // Reads from /dev/zero never reach an end, so a loader that read until end of file
             // would not return.
             std::error_code error;
             std::filesystem::create_symlink("/dev/zero", path, error);
             return !error;
         }},
    };
    for (const Case& c : cases) {
        // Clears the previous case's object, whichever kind it is. For the symlink this removes
        // the link and leaves the device alone.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(c.make()) << c.what;
        // Should the open block on the FIFO, a writer that opens and closes it ends the wait,
        // so the test fails rather than hangs.
        std::atomic<bool> done{false};
        std::atomic<bool> unblocked{false};
        std::thread watchdog([&] {
            // Waits at most 1000 times 10 ms, about 10 seconds, and stops early once the
            // acquisition has returned.
            for (int i = 0; i < 1000 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!done.load()) {
                unblocked = true;
                // O_NONBLOCK keeps the watchdog itself from hanging: opening a FIFO for writing
                // then fails at once when no reader is there.
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        });
        HCRYPTPROV again = 0;
        // The checks up to the join must stay EXPECT. A fatal ASSERT would return with the thread
        // still joinable, and its destructor would then end the whole program.
        EXPECT_FALSE(CryptAcquireContextW(&again, kContainer, nullptr, PROV_RSA_FULL, 0)) << c.what;
        EXPECT_EQ(CryptGetLastError(), NTE_BAD_KEY_STATE) << c.what;
        done = true;
        watchdog.join();
        EXPECT_FALSE(unblocked.load()) << c.what << " blocked the caller";
    }
    std::filesystem::remove_all(path);
}

TEST_F(CryptTest, BadBlobsAndHandlesAreRefused)
{
    const HCRYPTPROV provider = NewContainer(kContainer);
    // Bit length 0x0200 = 512, so 64 modulus bytes follow. Each edit below changes one byte of a
    // fresh copy, so each case tests a single field.
    Bytes publicBlob = {PUBLICKEYBLOB, 2, 0, 0, 0x00, 0xA4, 0, 0, 'R', 'S', 'A', '1', 0x00, 0x02, 0, 0, 1, 0, 1, 0};
    publicBlob.resize(20 + 64, 0xff);
    struct Case {
        size_t offset;
        // The edits give version 1, a reserved field that is not 0, algorithm 0xA401, a wrong
        // magic, bit lengths 513 and 0, and the even exponents 65538 and 65536.
        BYTE value;
    } const edits[] = {{1, 1}, {2, 1}, {4, 0x01}, {8, 'X'}, {12, 0x01}, {13, 0x00}, {16, 2}, {16, 0}};
    for (const Case& edit : edits) {
        Bytes blob = publicBlob;
        blob[edit.offset] = edit.value;
        HCRYPTKEY key = 0;
        EXPECT_FALSE(CryptImportKey(provider, blob.data(), DWORD(blob.size()), 0, 0, &key)) << edit.offset;
    }
    HCRYPTKEY key = 0;
    // One modulus byte is missing here; the 7 bytes of the next call do not even hold the 8-byte
    // BLOBHEADER.
    EXPECT_FALSE(CryptImportKey(provider, publicBlob.data(), DWORD(publicBlob.size() - 1), 0, 0, &key));
    EXPECT_FALSE(CryptImportKey(provider, publicBlob.data(), 7, 0, 0, &key));
    // The length field claims 200 key bytes but only 5 follow; trusting it would read past the end
    // of the blob.
    const Bytes plainTooLong = {PLAINTEXTKEYBLOB, 2, 0, 0, 0x01, 0x68, 0, 0, 200, 0, 0, 0, 1, 2, 3, 4, 5};
    EXPECT_FALSE(CryptImportKey(provider, plainTooLong.data(), DWORD(plainTooLong.size()), 0, 0, &key));

    BYTE data[4] = {};
    DWORD length = 4;
    EXPECT_FALSE(CryptEncrypt(12345, 0, TRUE, 0, data, &length, 4));
    EXPECT_EQ(CryptGetLastError(), NTE_BAD_KEY);
    EXPECT_FALSE(CryptReleaseContext(12345, 0));
    // The container name becomes part of a file name, so a name with a path separator could
    // otherwise reach outside the key folder.
    EXPECT_FALSE(CryptAcquireContextW(&key, u"../escape", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET));
}

}  // namespace
