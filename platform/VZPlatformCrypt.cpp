/*
 * Provides a subset of the Windows CryptoAPI on top of OpenSSL: RSA exchange keys, RC4 session
 * keys, MD5 hashes and the key blobs that carry keys between programs. Callers hold number handles
 * to objects kept in three tables under one mutex; the public calls that use a handle take the
 * lock, check their arguments and pass on to helpers that expect it to be held. A provider comes
 * first, since keys and hashes are made through it, and its exchange key pair is kept in one
 * checksummed file per container. Those calls answer true or false, with the reason in a
 * per-thread error code.
 */
#include "platform/VZPlatformCrypt.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// The exchange key: RSA with the usual public exponent. The blob layout holds any length, so
// the key is as strong as the platform's own keys are today.
constexpr int kExchangeKeyBits = 2048;
// Both limits apply to imported public keys only; keys generated here have the fixed size above.
constexpr int kMinImportBits = 512;
constexpr int kMaxImportBits = 16384;
constexpr DWORD kDefaultRc4Bytes = 5;  // the base provider's 40-bit key...
constexpr DWORD kSaltedRc4Bytes = 16;  // ...followed by 11 zero bytes of salt
constexpr DWORD kMaxRc4Bytes = 16;
constexpr DWORD kBlobHeaderSize = 8;
constexpr DWORD kRsa1Magic = 0x31415352;  // "RSA1"

// Key-store file:
//   0 "VZKS" | 4 u32 version (1) | 8 u32 length n of the exchange key (0 = none)
//  12 n bytes: the exchange key pair, DER | 12 + n u32 CRC-32 of everything before it
constexpr char kStoreMagic[4] = {'V', 'Z', 'K', 'S'};
constexpr DWORD kStoreVersion = 1;
constexpr DWORD kStoreHeaderSize = 12;
// Checked when writing as well as when reading, so a store is not written with a key that
// ReadStore would refuse for its length.
constexpr DWORD kMaxStoredKey = 16384;

// One per thread, so a failure on one thread does not replace the code another thread is about to
// read.
thread_local DWORD t_LastError = 0;

// Returns false so that a check can record its reason and leave in a single return statement.
bool Fail(DWORD error)
{
    t_LastError = error;
    return false;
}

// Clears the code of an earlier failure, so after a successful call CryptGetLastError gives 0.
bool Succeed()
{
    t_LastError = 0;
    return true;
}

// Writes the lowest byte first whatever the host's byte order: 0x31415352 becomes 52 53 41 31,
// which reads "RSA1" in the blob.
void PutU32(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

DWORD GetU32(const BYTE* p)
{
    // Each byte is widened to DWORD before its shift; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The library context of this layer: the default provider for RSA and the legacy provider,
// loaded explicitly, for RC4 and MD5. The process-wide default context stays untouched.
struct CryptLibrary {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* rc4 = nullptr;
    EVP_MD* md5 = nullptr;

    CryptLibrary()
    {
        context = OSSL_LIB_CTX_new();
        // The pointers then stay null. CryptAcquireContextW tests the context and hands out no
        // provider without it.
        if (!context) return;
        // Loading any provider explicitly turns off OpenSSL's automatic loading of the default
        // one, so both must be named here.
        OSSL_PROVIDER_load(context, "default");
        OSSL_PROVIDER_load(context, "legacy");
        // Null when the legacy provider could not be loaded; RunRc4 then reports a bad algorithm
        // instead of running.
        rc4 = EVP_CIPHER_fetch(context, "RC4", nullptr);
        md5 = EVP_MD_fetch(context, "MD5", nullptr);
    }
};

CryptLibrary& Library()
{
    static CryptLibrary library;  // lives as long as the process: providers stay loaded
    return library;
}

// The key held here mirrors the store file: CryptGenKey replaces it only after the new one has
// been written.
struct Provider {
    std::string storePath;
    PkeyPtr exchangeKey;  // the container's key pair, or none
};

// One type for both kinds of key; the algorithm tells which members are in use. RSA keys leave the
// RC4 vectors empty, and RC4 keys leave the RSA pointer null.
struct Key {
    ALG_ID algorithm = 0;
    DWORD flags = 0;
    PkeyPtr rsa;  // CALG_RSA_KEYX
    bool hasPrivate = false;
    // Exports send these bytes; the importing side adds the salt again by its own flags.
    std::vector<BYTE> rc4Key;          // the key bytes without the salt
    std::vector<BYTE> rc4Effective;    // what the cipher runs with
    EVP_CIPHER_CTX* stream = nullptr;  // the running key stream; null = restart
    ~Key() { EVP_CIPHER_CTX_free(stream); }
};

struct Hash {
    EVP_MD_CTX* context = nullptr;
    // Set once a key has been derived, after which the digest context can take no more data.
    bool finished = false;
    ~Hash() { EVP_MD_CTX_free(context); }
};

// Guards the handle counter, the tables and the objects in them. It is not recursive, so a
// function that holds it must not call another that locks it.
std::mutex s_Mutex;
// Shared by all three tables and starting at 1, so 0 can stand for "no handle" and a key's number
// is not also given to a hash.
UINT_PTR s_NextHandle = 1;
std::map<UINT_PTR, std::unique_ptr<Provider>> s_Providers;
std::map<UINT_PTR, std::unique_ptr<Key>> s_Keys;
std::map<UINT_PTR, std::unique_ptr<Hash>> s_Hashes;

// Gives null for an unknown handle. The table keeps ownership, so the pointer is good only while
// the lock is held.
template <class T> T* Find(std::map<UINT_PTR, std::unique_ptr<T>>& table, UINT_PTR handle)
{
    auto it = table.find(handle);
    return it == table.end() ? nullptr : it->second.get();
}

template <class T> UINT_PTR Add(std::map<UINT_PTR, std::unique_ptr<T>>& table, std::unique_ptr<T> object)
{
    const UINT_PTR handle = s_NextHandle++;
    table[handle] = std::move(object);
    return handle;
}

std::string KeyFolder()
{
    return GetRegistryFolder() + "/Keys";
}

// A container name becomes one file name: no separators, no leading dot.
bool ContainerFileName(const WCHAR* container, std::string& name)
{
    // A null or empty name selects "Default.key"; a container called "Player" gives "Player.key".
    name = container && container[0] ? ToUtf8(container) : std::string("Default");
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == 0) return false;
    }
    // Added after the length check, so the longest file name is 200 + 4 = 204 bytes.
    name += ".key";
    return true;
}

// Missing and Damaged are kept apart because CryptAcquireContextW reports them with different
// codes: no such keyset, or one that exists but cannot be used.
enum class StoreRead { Ok, Missing, Damaged };

StoreRead ReadStore(const std::string& path, PkeyPtr& key)
{
    // Opened without blocking and taken only when it is a regular file: a FIFO, device or socket
    // put in its place would otherwise hold the caller for ever or feed it without end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Only a path that does not exist counts as missing. Other failures, such as denied access,
    // must not look like a keyset that was never made.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? StoreRead::Missing : StoreRead::Damaged;
    struct stat status {};
    // The largest valid store is 12 + 16384 + 4 = 16400 bytes.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        std::uintmax_t(status.st_size) > kStoreHeaderSize + kMaxStoredKey + 4) {
        ::close(fd);
        return StoreRead::Damaged;
    }
    std::vector<BYTE> bytes;
    BYTE chunk[4096];
    ssize_t got;
    // The size is limited again while reading, since the file can grow after fstat looked at it.
    while ((got = ::read(fd, chunk, sizeof(chunk))) > 0 && bytes.size() <= kMaxStoredKey + 64)
        bytes.insert(bytes.end(), chunk, chunk + got);
    ::close(fd);
    // The smallest valid store has no key: 12 header bytes and 4 of checksum. Testing the size
    // first keeps the header reads inside the buffer.
    if (bytes.size() < kStoreHeaderSize + 4 || std::memcmp(bytes.data(), kStoreMagic, 4) != 0 ||
        GetU32(&bytes[4]) != kStoreVersion)
        return StoreRead::Damaged;
    const DWORD keyLength = GetU32(&bytes[8]);
    // The cap comes before the sum, so the sum cannot wrap round. The sizes must match exactly, so
    // bytes after the checksum are refused too.
    if (keyLength > kMaxStoredKey || bytes.size() != kStoreHeaderSize + keyLength + 4) return StoreRead::Damaged;
    // Covers header and key but not itself, and is compared before the key bytes go to the parser.
    const DWORD crc = DWORD(crc32(0, bytes.data(), uInt(kStoreHeaderSize + keyLength)));
    if (crc != GetU32(&bytes[kStoreHeaderSize + keyLength])) return StoreRead::Damaged;
    key.reset();
    // A length of zero is a valid keyset whose key has not been generated yet; the caller gets Ok
    // and an empty pointer.
    if (keyLength == 0) return StoreRead::Ok;
    const unsigned char* p = &bytes[kStoreHeaderSize];
    EVP_PKEY* parsed = d2i_PrivateKey_ex(EVP_PKEY_RSA, nullptr, &p, long(keyLength), Library().context, nullptr);
    // The buffer holds the private key in plain form, so it is wiped whether or not the parse
    // succeeded.
    OPENSSL_cleanse(&bytes[kStoreHeaderSize], keyLength);
    // The parser moves p past what it consumed. If p is not at the end of the key bytes, something
    // followed the key and the store is refused.
    if (!parsed || p != &bytes[kStoreHeaderSize] + keyLength) {
        EVP_PKEY_free(parsed);
        return StoreRead::Damaged;
    }
    key.reset(parsed);
    return StoreRead::Ok;
}

// Writes the whole store anew. A null key gives the 16-byte store of an empty keyset, as
// CRYPT_NEWKEYSET needs.
bool WriteStore(const std::string& path, EVP_PKEY* key)
{
    if (!CreatePrivateFoldersNative(KeyFolder())) return false;
    std::vector<BYTE> bytes(kStoreHeaderSize);
    std::memcpy(bytes.data(), kStoreMagic, 4);
    PutU32(&bytes[4], kStoreVersion);
    if (key) {
        unsigned char* der = nullptr;
        // With a null pointer passed in, OpenSSL allocates the buffer itself; it then holds the
        // private key and has to be wiped as well as freed.
        const int length = i2d_PrivateKey(key, &der);
        if (length <= 0 || DWORD(length) > kMaxStoredKey) {
            OPENSSL_free(der);
            return false;
        }
        bytes.insert(bytes.end(), der, der + length);
        OPENSSL_clear_free(der, size_t(length));
    }
    // Filled in only now that the key is appended: with 1200 key bytes the buffer is 1212 long,
    // and 1212 - 12 = 1200. It must precede the checksum, which covers it.
    PutU32(&bytes[8], DWORD(bytes.size() - kStoreHeaderSize));
    BYTE crc[4];
    PutU32(crc, DWORD(crc32(0, bytes.data(), uInt(bytes.size()))));
    bytes.insert(bytes.end(), crc, crc + 4);
    PendingFile pending;
    bool ok = BeginReplaceFileNative(path, pending);
    if (ok) {
        // Read and write for the owner alone, because the file holds an unencrypted private key.
        pending.targetMode = 0600;
        ok = std::fwrite(bytes.data(), 1, bytes.size(), pending.file) == bytes.size();
        // Commits only after every byte was written; a short write abandons the pending file.
        ok = ok ? CommitReplaceFile(pending) : (AbandonReplaceFile(pending), false);
    }
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return ok;
}

// Asks for the private exponent, which a key made from a public blob does not have. The copy is
// wiped when freed.
bool HasPrivateHalf(EVP_PKEY* key)
{
    BIGNUM* d = nullptr;
    const bool has = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_D, &d) == 1 && d != nullptr;
    BN_clear_free(d);
    return has;
}

std::unique_ptr<Key> MakeRsaKey(EVP_PKEY* key)
{
    // Takes a reference of its own, so the handle and the provider share one key and each frees
    // its share. A key handle therefore still works after its provider is released.
    EVP_PKEY_up_ref(key);
    auto made = std::make_unique<Key>();
    made->algorithm = CALG_RSA_KEYX;
    made->rsa.reset(key);
    made->hasPrivate = HasPrivateHalf(key);
    return made;
}

std::unique_ptr<Key> MakeRc4Key(const BYTE* bytes, DWORD count, DWORD flags)
{
    auto made = std::make_unique<Key>();
    made->algorithm = CALG_RC4;
    made->flags = flags;
    made->rc4Key.assign(bytes, bytes + count);
    made->rc4Effective = made->rc4Key;
    // A 5-byte key runs as 16 bytes, the 5 followed by 11 zeros. The zeros matter: RC4 repeats the
    // key over its whole setup table, so a different length gives a different stream. Longer keys
    // and CRYPT_NO_SALT keys run as they are.
    if (count == kDefaultRc4Bytes && !(flags & CRYPT_NO_SALT))
        made->rc4Effective.resize(kSaltedRc4Bytes, 0);  // the zero salt
    return made;
}

int RsaBytes(EVP_PKEY* key)
{
    // Rounds up to whole bytes: 2048 bits give 256, and so would 2047.
    return (EVP_PKEY_get_bits(key) + 7) / 8;
}

void Reverse(BYTE* bytes, size_t count)
{
    // j is one past the byte to swap, so counts of 0 and 1 do nothing and the unsigned indexes do
    // not go below zero.
    for (size_t i = 0, j = count; i + 1 < j; ++i, --j) std::swap(bytes[i], bytes[j - 1]);
}

// Fills the 8 bytes that open each blob: type, version, two reserved zeros, then the algorithm.
// CryptImportKey refuses blobs whose reserved bytes are not zero.
void PutBlobHeader(BYTE* p, BYTE type, ALG_ID algorithm)
{
    p[0] = type;
    p[1] = CUR_BLOB_VERSION;
    p[2] = p[3] = 0;
    PutU32(p + 4, algorithm);
}

// The blob size of the call or ERROR_MORE_DATA; true when the caller's buffer takes it.
bool CheckOutputSize(BYTE* data, DWORD* length, DWORD needed, bool* sizeOnly)
{
    *sizeOnly = data == nullptr;
    // The same variable brings the buffer size in and takes the needed size out, so it is read
    // before it is overwritten. The needed size is thus reported even when the buffer is too
    // small.
    const DWORD capacity = *length;
    *length = needed;
    if (!data) return true;
    if (capacity < needed) return Fail(ERROR_MORE_DATA);
    return true;
}

// Layout: header at 0, magic at 8, bit length at 12, exponent at 16, modulus from 20, both numbers
// little-endian. A 2048-bit key takes 20 + 256 = 276 bytes.
bool ExportPublic(Key& key, BYTE* data, DWORD* length)
{
    const int modulusBytes = RsaBytes(key.rsa.get());
    bool sizeOnly = false;
    if (!CheckOutputSize(data, length, DWORD(20 + modulusBytes), &sizeOnly)) return false;
    if (sizeOnly) return Succeed();
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    // The blob has four bytes for the exponent, so a key with a larger one cannot be exported.
    bool ok = EVP_PKEY_get_bn_param(key.rsa.get(), OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
              EVP_PKEY_get_bn_param(key.rsa.get(), OSSL_PKEY_PARAM_RSA_E, &e) == 1 && BN_num_bytes(e) <= 4;
    if (ok) {
        PutBlobHeader(data, PUBLICKEYBLOB, CALG_RSA_KEYX);
        PutU32(data + 8, kRsa1Magic);
        PutU32(data + 12, DWORD(modulusBytes * 8));
        BYTE exponent[4] = {};
        BN_bn2lebinpad(e, exponent, 4);
        std::memcpy(data + 16, exponent, 4);
        // Pads with zeros to the full width, so the modulus fills the field that the size
        // calculation reserved.
        ok = BN_bn2lebinpad(n, data + 20, modulusBytes) == modulusBytes;
    }
    BN_free(n);
    BN_free(e);
    return ok ? Succeed() : Fail(NTE_FAIL);
}

// Wraps an RC4 key with the public half of the exchange key, so only the holder of the private
// half can unwrap it. With a 2048-bit exchange key the blob is 12 + 256 = 268 bytes, however short
// the wrapped key is.
bool ExportSimple(Key& key, Key* exchange, BYTE* data, DWORD* length)
{
    if (!exchange || exchange->algorithm != CALG_RSA_KEYX) return Fail(NTE_BAD_PUBLIC_KEY);
    if (key.algorithm != CALG_RC4) return Fail(NTE_BAD_KEY);
    // The flag is fixed when the key is generated, derived or imported; without it the key's bytes
    // do not leave through either export.
    if (!(key.flags & CRYPT_EXPORTABLE)) return Fail(NTE_BAD_KEY_STATE);
    const int modulusBytes = RsaBytes(exchange->rsa.get());
    bool sizeOnly = false;
    if (!CheckOutputSize(data, length, DWORD(12 + modulusBytes), &sizeOnly)) return false;
    if (sizeOnly) return Succeed();
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_pkey(Library().context, exchange->rsa.get(), nullptr);
    // Goes in as the room available and comes back as the bytes written, which must fill the
    // modulus width exactly.
    size_t out = size_t(modulusBytes);
    const bool ok = context && EVP_PKEY_encrypt_init(context) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_encrypt(context, data + 12, &out, key.rc4Key.data(), key.rc4Key.size()) == 1 &&
                    out == size_t(modulusBytes);
    EVP_PKEY_CTX_free(context);
    if (!ok) return Fail(NTE_FAIL);
    PutBlobHeader(data, SIMPLEBLOB, CALG_RC4);
    PutU32(data + 8, CALG_RSA_KEYX);
    Reverse(data + 12, out);  // the platform stores big numbers little-endian
    return Succeed();
}

// The key bytes go out unencrypted behind their length: a 5-byte key gives 12 + 5 = 17 bytes,
// without the salt.
bool ExportPlain(Key& key, BYTE* data, DWORD* length)
{
    if (key.algorithm != CALG_RC4) return Fail(NTE_BAD_KEY);
    if (!(key.flags & CRYPT_EXPORTABLE)) return Fail(NTE_BAD_KEY_STATE);
    bool sizeOnly = false;
    if (!CheckOutputSize(data, length, DWORD(12 + key.rc4Key.size()), &sizeOnly)) return false;
    if (sizeOnly) return Succeed();
    PutBlobHeader(data, PLAINTEXTKEYBLOB, CALG_RC4);
    PutU32(data + 8, DWORD(key.rc4Key.size()));
    std::memcpy(data + 12, key.rc4Key.data(), key.rc4Key.size());
    return Succeed();
}

bool ImportPublic(const BYTE* data, DWORD length, HCRYPTKEY* key)
{
    // The length test stands first so that the field reads after it stay inside the blob.
    if (length < 20 || GetU32(data + 4) != CALG_RSA_KEYX || GetU32(data + 8) != kRsa1Magic) return Fail(NTE_BAD_DATA);
    const DWORD bits = GetU32(data + 12);
    const DWORD exponent = GetU32(data + 16);
    // The bit length is bounded before the total size is worked out from it: 2048 bits require
    // exactly 276 bytes. RSA needs an odd exponent, and 1 would leave data unchanged.
    if (bits % 8 != 0 || bits < DWORD(kMinImportBits) || bits > DWORD(kMaxImportBits) || length != 20 + bits / 8 ||
        exponent < 3 || (exponent & 1) == 0)
        return Fail(NTE_BAD_DATA);
    BIGNUM* n = BN_lebin2bn(data + 20, int(bits / 8), nullptr);
    BIGNUM* e = BN_new();
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* context = nullptr;
    EVP_PKEY* made = nullptr;
    // Each step runs only if the ones before it succeeded. The pointers not yet reached stay null,
    // which the free calls below accept, so one cleanup serves all outcomes. The modulus must have
    // its top bit set, or its real size would be less than the blob states.
    bool ok = n && e && build && BN_set_word(e, exponent) == 1 && BN_num_bits(n) == int(bits) &&
              OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
              OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
              (params = OSSL_PARAM_BLD_to_param(build)) != nullptr &&
              (context = EVP_PKEY_CTX_new_from_name(Library().context, "RSA", nullptr)) != nullptr &&
              EVP_PKEY_fromdata_init(context) == 1 &&
              EVP_PKEY_fromdata(context, &made, EVP_PKEY_PUBLIC_KEY, params) == 1;
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_free(n);
    BN_free(e);
    if (!ok) {
        EVP_PKEY_free(made);
        return Fail(NTE_BAD_DATA);
    }
    // Drops the creating reference on return; the handle keeps the one MakeRsaKey took.
    PkeyPtr owned(made);
    *key = Add(s_Keys, MakeRsaKey(owned.get()));
    return Succeed();
}

// Reverses ExportSimple: turns the number back to big-endian, decrypts it with the private key and
// registers the result as a new RC4 key.
bool ImportSimple(const BYTE* data, DWORD length, Key* exchange, DWORD flags, HCRYPTKEY* key)
{
    if (!exchange || exchange->algorithm != CALG_RSA_KEYX || !exchange->hasPrivate) return Fail(NTE_BAD_KEY);
    const int modulusBytes = RsaBytes(exchange->rsa.get());
    if (length != DWORD(12 + modulusBytes) || GetU32(data + 4) != CALG_RC4 || GetU32(data + 8) != CALG_RSA_KEYX)
        return Fail(NTE_BAD_DATA);
    std::vector<BYTE> encrypted(data + 12, data + length);
    Reverse(encrypted.data(), encrypted.size());
    // Decryption wants room for a full modulus even though at most 16 bytes are accepted; out then
    // drops to the real length.
    std::vector<BYTE> plain(static_cast<size_t>(modulusBytes));
    size_t out = plain.size();
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_pkey(Library().context, exchange->rsa.get(), nullptr);
    const bool ok = context && EVP_PKEY_decrypt_init(context) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_decrypt(context, plain.data(), &out, encrypted.data(), encrypted.size()) == 1;
    EVP_PKEY_CTX_free(context);
    if (!ok || out < kDefaultRc4Bytes || out > kMaxRc4Bytes) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return Fail(NTE_BAD_DATA);
    }
    *key = Add(s_Keys, MakeRc4Key(plain.data(), DWORD(out), flags));
    OPENSSL_cleanse(plain.data(), plain.size());
    return Succeed();
}

bool ImportPlain(const BYTE* data, DWORD length, DWORD flags, HCRYPTKEY* key)
{
    if (length < 12 || GetU32(data + 4) != CALG_RC4) return Fail(NTE_BAD_DATA);
    const DWORD count = GetU32(data + 8);
    // The count is held to 5 to 16 before it is added to 12, so a huge value in the blob cannot
    // wrap the sum.
    if (count < kDefaultRc4Bytes || count > kMaxRc4Bytes || length != 12 + count) return Fail(NTE_BAD_DATA);
    *key = Add(s_Keys, MakeRc4Key(data + 12, count, flags));
    return Succeed();
}

// The stream lives on between calls, so 60 bytes and then 40 come out the same as 100 at once. A
// final call ends it, and the next call starts again from the beginning of the key stream.
bool RunRc4(Key& key, BYTE* data, DWORD length, bool final)
{
    CryptLibrary& library = Library();
    if (!library.rc4) return Fail(NTE_BAD_ALGID);  // the legacy provider is not installed
    if (!key.stream) {
        key.stream = EVP_CIPHER_CTX_new();
        // The order matters: the cipher is chosen first, then the key length, then the key,
        // because the key is read at the length set at that moment.
        if (!key.stream || EVP_EncryptInit_ex2(key.stream, library.rc4, nullptr, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_set_key_length(key.stream, int(key.rc4Effective.size())) != 1 ||
            EVP_EncryptInit_ex2(key.stream, nullptr, key.rc4Effective.data(), nullptr, nullptr) != 1) {
            EVP_CIPHER_CTX_free(key.stream);
            key.stream = nullptr;
            return Fail(NTE_FAIL);
        }
    }
    // RC4 is its own inverse: encrypting and decrypting run the same key stream.
    int out = 0;
    // Works in place. A zero length skips the cipher, so an empty final call just resets the
    // stream.
    const bool ok = length == 0 || EVP_EncryptUpdate(key.stream, data, &out, data, int(length)) == 1;
    // A failure drops the stream as well, so the next call does not carry on from an unknown
    // position.
    if (final || !ok) {
        EVP_CIPHER_CTX_free(key.stream);
        key.stream = nullptr;
    }
    return ok ? Succeed() : Fail(NTE_FAIL);
}

bool Crypt(HCRYPTKEY keyHandle, HCRYPTHASH hash, BOOL final, BYTE* data, const DWORD* length)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Key* key = Find(s_Keys, keyHandle);
    if (!key) return Fail(NTE_BAD_KEY);
    // Hashing the data along with encrypting it is not supported, so the hash handle must be 0.
    if (hash != 0) return Fail(NTE_BAD_HASH);
    // OpenSSL takes the length as a signed int, so larger values are refused before RunRc4
    // converts them.
    if (!length || (*length > 0 && !data) || *length > 0x7fffffffu) return Fail(NTE_BAD_LEN);
    if (key->algorithm != CALG_RC4) return Fail(NTE_BAD_ALGID);
    return RunRc4(*key, data, *length, final != 0);
}

}  // namespace

// Must be asked on the thread that made the failing call, and before that thread's next call
// replaces the code.
DWORD CryptGetLastError()
{
    return t_LastError;
}

std::u16string CryptErrorText(DWORD code)
{
    static const struct {
        DWORD code;
        const WCHAR* text;
    } kTexts[] = {
        {0, u"The operation completed successfully."},
        {ERROR_MORE_DATA, u"More data is available."},
        {NTE_BAD_UID, u"Bad UID."},
        {NTE_BAD_HASH, u"Bad Hash."},
        {NTE_BAD_KEY, u"Bad Key."},
        {NTE_BAD_LEN, u"Bad Length."},
        {NTE_BAD_DATA, u"Bad Data."},
        {NTE_BAD_ALGID, u"Invalid algorithm specified."},
        {NTE_BAD_FLAGS, u"Invalid flags specified."},
        {NTE_BAD_TYPE, u"Invalid type specified."},
        {NTE_BAD_KEY_STATE, u"Key not valid for use in specified state."},
        {NTE_NO_KEY, u"Key does not exist."},
        {NTE_EXISTS, u"Object already exists."},
        {NTE_PERM, u"Access denied."},
        {NTE_BAD_PROV_TYPE, u"Invalid provider type specified."},
        {NTE_BAD_PUBLIC_KEY, u"Provider's public key is invalid."},
        {NTE_BAD_KEYSET, u"Keyset does not exist"},
        {NTE_KEYSET_NOT_DEF, u"The keyset is not defined."},
        {NTE_FAIL, u"An internal error occurred."},
    };
    for (const auto& entry : kTexts)
        if (entry.code == code) return entry.text;
    // Unlisted codes are shown as eight hex digits: 5 gives "Unknown error 0x00000005". The text
    // is plain ASCII, so each char can be widened on its own.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X", unsigned(code));
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

// Gives an empty string for a name that cannot be a file name, which CryptAcquireContextW reports
// as a bad keyset.
std::string CryptKeyStorePath(const WCHAR* container)
{
    std::string name;
    return ContainerFileName(container, name) ? KeyFolder() + "/" + name : std::string();
}

bool CryptAcquireContextW(HCRYPTPROV* provider, const WCHAR* container, const WCHAR* providerName, DWORD providerType,
                          DWORD flags)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Cleared before any check, so a failed call leaves 0 and not an old handle.
    if (provider) *provider = 0;
    if (providerType != PROV_RSA_FULL) return Fail(NTE_BAD_PROV_TYPE);
    if (flags & ~(CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET)) return Fail(NTE_BAD_FLAGS);
    if (!Library().context) return Fail(NTE_KEYSET_NOT_DEF);
    const std::string path = CryptKeyStorePath(container);
    if (path.empty()) return Fail(NTE_BAD_KEYSET);
    // Deleting makes no handle, so it comes before the test for a place to put one. Providers
    // already open keep their key in memory.
    if (flags & CRYPT_DELETEKEYSET) {
        if (::unlink(path.c_str()) == 0) return Succeed();
        return Fail(errno == ENOENT ? NTE_BAD_KEYSET : NTE_PERM);
    }
    if (!provider) return Fail(NTE_BAD_UID);
    auto made = std::make_unique<Provider>();
    made->storePath = path;
    if (flags & CRYPT_NEWKEYSET) {
        // An existing keyset is not overwritten; the caller has to delete it first.
        if (::access(path.c_str(), F_OK) == 0) return Fail(NTE_EXISTS);
        // The new store is empty: CryptGetUserKey answers NTE_NO_KEY until CryptGenKey has made
        // the exchange key.
        if (!WriteStore(path, nullptr)) return Fail(NTE_PERM);
    } else {
        switch (ReadStore(path, made->exchangeKey)) {
        case StoreRead::Missing:
            return Fail(NTE_BAD_KEYSET);
        case StoreRead::Damaged:
            return Fail(NTE_BAD_KEY_STATE);
        case StoreRead::Ok:
            break;
        }
    }
    *provider = Add(s_Providers, std::move(made));
    return Succeed();
}

bool CryptReleaseContext(HCRYPTPROV provider, DWORD flags)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    // Keys and hashes made through the provider stay in their own tables and are destroyed
    // separately.
    return s_Providers.erase(provider) ? Succeed() : Fail(NTE_BAD_UID);
}

// Each call adds a new handle to the same underlying key, and each handle needs its own
// CryptDestroyKey.
bool CryptGetUserKey(HCRYPTPROV providerHandle, DWORD keySpec, HCRYPTKEY* key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Provider* provider = Find(s_Providers, providerHandle);
    if (!provider || !key) return Fail(NTE_BAD_UID);
    if (keySpec != AT_KEYEXCHANGE) return Fail(NTE_BAD_KEY);
    if (!provider->exchangeKey) return Fail(NTE_NO_KEY);
    *key = Add(s_Keys, MakeRsaKey(provider->exchangeKey.get()));
    return Succeed();
}

bool CryptGenKey(HCRYPTPROV providerHandle, ALG_ID algorithm, DWORD flags, HCRYPTKEY* key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Provider* provider = Find(s_Providers, providerHandle);
    if (!provider || !key) return Fail(NTE_BAD_UID);
    if (algorithm == AT_KEYEXCHANGE || algorithm == CALG_RSA_KEYX) {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(Library().context, "RSA", nullptr);
        EVP_PKEY* made = nullptr;
        const bool ok = context && EVP_PKEY_keygen_init(context) == 1 &&
                        EVP_PKEY_CTX_set_rsa_keygen_bits(context, kExchangeKeyBits) == 1 &&
                        EVP_PKEY_generate(context, &made) == 1;
        EVP_PKEY_CTX_free(context);
        if (!ok) {
            EVP_PKEY_free(made);
            return Fail(NTE_FAIL);
        }
        PkeyPtr owned(made);
        // Written to disk before the provider takes it, so after a failed write the provider still
        // has its earlier key.
        if (!WriteStore(provider->storePath, owned.get()))
            return Fail(NTE_PERM);  // a key that cannot be kept is not handed out
        provider->exchangeKey = std::move(owned);
        *key = Add(s_Keys, MakeRsaKey(provider->exchangeKey.get()));
        return Succeed();
    }
    if (algorithm != CALG_RC4) return Fail(NTE_BAD_ALGID);
    // The upper 16 bits of the flags carry the key length in bits and the lower 16 the options.
    // Only 0, meaning the default, and 40 are accepted, and both give 5 bytes.
    const DWORD bits = flags >> 16;
    if (bits != 0 && bits != kDefaultRc4Bytes * 8) return Fail(NTE_BAD_FLAGS);
    BYTE bytes[kDefaultRc4Bytes];
    if (RAND_bytes_ex(Library().context, bytes, sizeof(bytes), 0) != 1) return Fail(NTE_FAIL);
    *key = Add(s_Keys, MakeRc4Key(bytes, kDefaultRc4Bytes, flags & 0xffff));
    OPENSSL_cleanse(bytes, sizeof(bytes));
    return Succeed();
}

bool CryptDestroyKey(HCRYPTKEY key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    auto it = s_Keys.find(key);
    if (it == s_Keys.end()) return Fail(NTE_BAD_KEY);
    // Wiped before the vectors return their memory; for an RSA key both are empty.
    OPENSSL_cleanse(it->second->rc4Key.data(), it->second->rc4Key.size());
    OPENSSL_cleanse(it->second->rc4Effective.data(), it->second->rc4Effective.size());
    s_Keys.erase(it);
    return Succeed();
}

// Usually called twice: with null data to learn the size, then with a buffer of that size. The
// exchange key matters for SIMPLEBLOB only.
bool CryptExportKey(HCRYPTKEY keyHandle, HCRYPTKEY exchangeKey, DWORD blobType, DWORD flags, BYTE* data, DWORD* length)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Key* key = Find(s_Keys, keyHandle);
    if (!key) return Fail(NTE_BAD_KEY);
    if (!length) return Fail(NTE_BAD_LEN);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    switch (blobType) {
    case PUBLICKEYBLOB:
        if (key->algorithm != CALG_RSA_KEYX) return Fail(NTE_BAD_KEY);
        return ExportPublic(*key, data, length);
    case SIMPLEBLOB:
        // An unknown or zero exchange handle arrives as null, and ExportSimple turns it into an
        // error.
        return ExportSimple(*key, Find(s_Keys, exchangeKey), data, length);
    case PLAINTEXTKEYBLOB:
        return ExportPlain(*key, data, length);
    default:
        return Fail(NTE_BAD_TYPE);
    }
}

bool CryptImportKey(HCRYPTPROV providerHandle, const BYTE* data, DWORD length, HCRYPTKEY exchangeKey, DWORD flags,
                    HCRYPTKEY* key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!Find(s_Providers, providerHandle) || !key) return Fail(NTE_BAD_UID);
    // Checks just the part common to all blobs; the helpers check the algorithm and the exact
    // length for their own type.
    if (!data || length < kBlobHeaderSize || data[1] != CUR_BLOB_VERSION || data[2] != 0 || data[3] != 0)
        return Fail(NTE_BAD_DATA);
    switch (data[0]) {
    case PUBLICKEYBLOB:
        return ImportPublic(data, length, key);
    case SIMPLEBLOB:
        return ImportSimple(data, length, Find(s_Keys, exchangeKey), flags, key);
    case PLAINTEXTKEYBLOB:
        return ImportPlain(data, length, flags, key);
    default:
        return Fail(NTE_BAD_TYPE);
    }
}

bool CryptCreateHash(HCRYPTPROV providerHandle, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!Find(s_Providers, providerHandle) || !hash) return Fail(NTE_BAD_UID);
    // A key handle would ask for a keyed hash, which is not offered.
    if (algorithm != CALG_MD5 || key != 0) return Fail(NTE_BAD_ALGID);
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    if (!Library().md5) return Fail(NTE_BAD_ALGID);
    auto made = std::make_unique<Hash>();
    made->context = EVP_MD_CTX_new();
    // On failure the Hash destructor frees the context as made goes out of scope.
    if (!made->context || EVP_DigestInit_ex2(made->context, Library().md5, nullptr) != 1) return Fail(NTE_FAIL);
    *hash = Add(s_Hashes, std::move(made));
    return Succeed();
}

bool CryptHashData(HCRYPTHASH hashHandle, const BYTE* data, DWORD length, DWORD flags)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    Hash* hash = Find(s_Hashes, hashHandle);
    if (!hash) return Fail(NTE_BAD_HASH);
    if (hash->finished) return Fail(NTE_BAD_HASH);  // a finished hash takes no more data, as on the platform
    if (length > 0 && !data) return Fail(NTE_BAD_LEN);
    // Zero bytes succeed without touching the digest, so null data is accepted with a length of 0.
    return length == 0 || EVP_DigestUpdate(hash->context, data, length) == 1 ? Succeed() : Fail(NTE_FAIL);
}

bool CryptDeriveKey(HCRYPTPROV providerHandle, ALG_ID algorithm, HCRYPTHASH hashHandle, DWORD flags, HCRYPTKEY* key)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!Find(s_Providers, providerHandle) || !key) return Fail(NTE_BAD_UID);
    Hash* hash = Find(s_Hashes, hashHandle);
    if (!hash || hash->finished) return Fail(NTE_BAD_HASH);
    if (algorithm != CALG_RC4) return Fail(NTE_BAD_ALGID);
    const DWORD bits = flags >> 16;
    // All arguments are checked before the digest is finished, so a call refused here leaves the
    // hash usable for another try.
    if (bits != 0 && bits != kDefaultRc4Bytes * 8) return Fail(NTE_BAD_FLAGS);
    BYTE digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(hash->context, digest, &digestLength) != 1 || digestLength < kDefaultRc4Bytes)
        return Fail(NTE_FAIL);
    // A hash yields one key: a second derivation, or more data, is answered with NTE_BAD_HASH. The
    // same data hashed again in a new hash gives the same key.
    hash->finished = true;
    // A key no longer than the digest is its leading bytes.
    *key = Add(s_Keys, MakeRc4Key(digest, kDefaultRc4Bytes, flags & 0xffff));
    OPENSSL_cleanse(digest, sizeof(digest));
    return Succeed();
}

bool CryptDestroyHash(HCRYPTHASH hash)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_Hashes.erase(hash) ? Succeed() : Fail(NTE_BAD_HASH);
}

bool CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD bufferLength)
{
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    // RC4 output is as long as its input, so the buffer needs no extra room and the length stays
    // unchanged.
    if (length && *length > bufferLength) return Fail(NTE_BAD_LEN);
    return Crypt(key, hash, final, data, length);
}

bool CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length)
{
    if (flags != 0) return Fail(NTE_BAD_FLAGS);
    return Crypt(key, hash, final, data, length);
}

// Works without handles, takes no lock and leaves the last error as it was. The caller's buffer
// must hold 32 bytes.
bool CryptSha256(const BYTE* data, size_t length, BYTE* digest)
{
    unsigned int size = 0;
    return EVP_Digest(data, length, digest, &size, EVP_sha256(), nullptr) == 1 && size == 32;
}

}  // namespace VZR::Platform
