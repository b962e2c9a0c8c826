// The CryptoAPI stand-in: the few calls of Windows' cryptography that the game makes, with
// the numeric values and key-blob byte layouts of the platform, because the online service
// at the other end reads and writes those bytes.
//
// What exists: one provider kind (RSA full, the base provider's algorithms), named key
// containers in a per-user key store, the user's RSA key-exchange key, RC4 session keys
// (generated, derived from an MD5 digest, or imported), MD5 hashes, and the PUBLICKEYBLOB,
// SIMPLEBLOB and PLAINTEXTKEYBLOB layouts:
//
//   BLOBHEADER       0 u8 type | 1 u8 version (2) | 2 u16 reserved (0) | 4 u32 key algorithm
//   PUBLICKEYBLOB    BLOBHEADER {6, 2, 0, CALG_RSA_KEYX} | 8 u32 magic "RSA1" | 12 u32 bit
//                    length | 16 u32 public exponent | 20 modulus, little-endian, bits / 8
//   SIMPLEBLOB       BLOBHEADER {1, 2, 0, CALG_RC4} | 8 u32 CALG_RSA_KEYX | 12 the RC4 key
//                    bytes RSA-encrypted with PKCS #1 v1.5 padding, little-endian, as long as
//                    the exchange key's modulus
//   PLAINTEXTKEYBLOB BLOBHEADER {8, 2, 0, CALG_RC4} | 8 u32 key length n | 12 n key bytes
//
// Legacy algorithms: RC4 and MD5 are broken and serve only where a peer or a stored file
// demands them (the online service's credential messages, the game's encrypted file stream).
// They run through OpenSSL's legacy provider, loaded explicitly into a library context of
// this layer alone. An RC4 key of the default length is 40 bits followed by 11 zero bytes of
// salt (the base provider's rule), so the cipher runs with a 16-byte key; CRYPT_NO_SALT on
// import keeps the key bytes alone. A call with final set restarts the key stream afterwards.
//
// The key store: one file per container, "<container>.key" in the "Keys" folder of the
// game's configuration folder (see GetRegistryFolder), private to the user (mode 0600, folder
// 0700) and replaced atomically. A missing file is an absent container (NTE_BAD_KEYSET); a
// file that fails its checks is a damaged one (NTE_BAD_KEY_STATE). Private keys never leave
// the store except into memory; nothing here logs key material.
//
// Failure: every call returns false and sets the thread's last error (CryptGetLastError) to
// the platform's code. Handles are table entries, never pointers: a stale or wrong handle
// fails with NTE_BAD_UID, NTE_BAD_KEY or NTE_BAD_HASH. Thread-safe (one lock for all calls);
// a key's stream state is shared by everyone holding its handle.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

typedef DWORD ALG_ID;
typedef UINT_PTR HCRYPTPROV;
typedef UINT_PTR HCRYPTKEY;
typedef UINT_PTR HCRYPTHASH;

constexpr DWORD PROV_RSA_FULL = 1;

// CryptAcquireContext flags.
constexpr DWORD CRYPT_NEWKEYSET = 0x8;
constexpr DWORD CRYPT_DELETEKEYSET = 0x10;

// Key specs, key flags.
constexpr DWORD AT_KEYEXCHANGE = 1;
constexpr DWORD CRYPT_EXPORTABLE = 0x1;
constexpr DWORD CRYPT_NO_SALT = 0x10;

// Algorithms.
constexpr ALG_ID CALG_RC4 = 0x6801;
constexpr ALG_ID CALG_MD5 = 0x8003;
constexpr ALG_ID CALG_RSA_KEYX = 0xA400;

// Blob types and version.
constexpr BYTE SIMPLEBLOB = 0x1;
constexpr BYTE PUBLICKEYBLOB = 0x6;
constexpr BYTE PLAINTEXTKEYBLOB = 0x8;
constexpr BYTE CUR_BLOB_VERSION = 2;

// Error codes.
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD NTE_BAD_UID = 0x80090001;
constexpr DWORD NTE_BAD_HASH = 0x80090002;
constexpr DWORD NTE_BAD_KEY = 0x80090003;
constexpr DWORD NTE_BAD_LEN = 0x80090004;
constexpr DWORD NTE_BAD_DATA = 0x80090005;
constexpr DWORD NTE_BAD_ALGID = 0x80090008;
constexpr DWORD NTE_BAD_FLAGS = 0x80090009;
constexpr DWORD NTE_BAD_TYPE = 0x8009000A;
constexpr DWORD NTE_BAD_KEY_STATE = 0x8009000B;
constexpr DWORD NTE_NO_KEY = 0x8009000D;
constexpr DWORD NTE_EXISTS = 0x8009000F;
constexpr DWORD NTE_PERM = 0x80090010;
constexpr DWORD NTE_BAD_PROV_TYPE = 0x80090014;
constexpr DWORD NTE_BAD_PUBLIC_KEY = 0x80090015;
constexpr DWORD NTE_BAD_KEYSET = 0x80090016;
constexpr DWORD NTE_KEYSET_NOT_DEF = 0x80090019;
constexpr DWORD NTE_FAIL = 0x80090020;

// The error of the calling thread's last failed call (0 after a call that succeeded).
DWORD CryptGetLastError();
// The system's text for one of the codes above (what a message box shows), or
// "Unknown error 0x%08X" for another.
std::u16string CryptErrorText(DWORD code);

// Opens (flags 0), creates (CRYPT_NEWKEYSET; NTE_EXISTS when the file exists) or deletes
// (CRYPT_DELETEKEYSET; no handle results) the named container. provider names the provider
// (null for the default); only PROV_RSA_FULL exists.
bool CryptAcquireContextW(HCRYPTPROV* provider, const WCHAR* container, const WCHAR* providerName, DWORD providerType,
                          DWORD flags);
bool CryptReleaseContext(HCRYPTPROV provider, DWORD flags);

// The container's key of that kind (NTE_NO_KEY when it has none).
bool CryptGetUserKey(HCRYPTPROV provider, DWORD keySpec, HCRYPTKEY* key);
// AT_KEYEXCHANGE: a new RSA key pair, stored in the container. CALG_RC4: a new random session
// key of the default length (the upper 16 bits of flags may say 40, or 0 for the default).
bool CryptGenKey(HCRYPTPROV provider, ALG_ID algorithm, DWORD flags, HCRYPTKEY* key);
bool CryptDestroyKey(HCRYPTKEY key);
// A blob of the key; data null asks for the size; a too small *length fails with
// ERROR_MORE_DATA and the size needed. SIMPLEBLOB needs an exportable RC4 key and an RSA
// exchange key; PUBLICKEYBLOB an RSA key; PLAINTEXTKEYBLOB an exportable RC4 key.
bool CryptExportKey(HCRYPTKEY key, HCRYPTKEY exchangeKey, DWORD blobType, DWORD flags, BYTE* data, DWORD* length);
// PUBLICKEYBLOB (exchangeKey 0), SIMPLEBLOB (exchangeKey: an RSA key with its private half)
// or PLAINTEXTKEYBLOB (exchangeKey 0). Every field and length of the blob is checked.
bool CryptImportKey(HCRYPTPROV provider, const BYTE* data, DWORD length, HCRYPTKEY exchangeKey, DWORD flags,
                    HCRYPTKEY* key);

bool CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash);
bool CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags);
// An RC4 key from the hash's digest (its first 5 bytes, then the zero salt); the hash is
// finished by it.
bool CryptDeriveKey(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTHASH hash, DWORD flags, HCRYPTKEY* key);
bool CryptDestroyHash(HCRYPTHASH hash);

// RC4 in place over *length bytes (the length stays). hash must be 0. With final set the key
// stream starts again from the key for the next call.
bool CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD bufferLength);
bool CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length);

// The SHA-256 digest of the bytes into digest (32 bytes); false when it could not be made.
// Identifies a peer's public key by fingerprint; no key is derived from it.
bool CryptSha256(const BYTE* data, size_t length, BYTE* digest);

// The native path of a container's key-store file (tests damage it on purpose).
std::string CryptKeyStorePath(const WCHAR* container);

}  // namespace VZR::Platform
