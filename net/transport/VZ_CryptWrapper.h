// Session encryption over the platform's cryptography: one provider on the game's named key
// container, the public half of the user's RSA key-exchange key, and one RC4 session key at
// a time.
//
// Legacy ciphers: the RC4 session keys (40 bits with the provider's zero salt) and the MD5
// derivation exist only because the online service and the game's encrypted files demand
// them; they are weak and must not be used for anything new.
//
// Construction repairs the container: an absent one is created; a damaged one is deleted and
// created anew. The state and the three recorded errors tell why a wrapper is not usable.
// Neither this class nor its callers log key material.
//
// Owner: the online-service client (one for its whole life) and the encrypted file stream.
// Thread: one thread at a time; no lock.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "platform/VZPlatformCrypt.h"

namespace VZR {

class VZ_CryptWrapper {
public:
    static constexpr const WCHAR* kContainerName = u"FPK Gcz Mhsemcwzv";
    static constexpr const WCHAR* kProviderName = u"Microsoft Base Cryptographic Provider v1.0";

    // Initialisation states.
    enum : INT {
        kStateNotRepaired = 1,   // the first acquisition failed and could not be repaired
        kStateDeleteFailed = 2,  // deleting a damaged key set failed
        kStateCreateFailed = 3,  // creating a new key set failed
        kStateReady = 4,
    };

    // Encrypt and Decrypt results.
    enum : INT { kCryptOk = 0, kCryptNothingDone = 1, kCryptRefused = 3 };

    VZ_CryptWrapper();
    ~VZ_CryptWrapper();
    VZ_CryptWrapper(const VZ_CryptWrapper&) = delete;
    VZ_CryptWrapper& operator=(const VZ_CryptWrapper&) = delete;

    // The user's key-exchange public key as a PUBLICKEYBLOB (made when the container has
    // none). False, and blob empty, when not usable or the export fails.
    bool ExportPublicKey(std::vector<BYTE>& blob);
    // A new RC4 session key, exported as a SIMPLEBLOB under the given RSA public key; it
    // replaces the previous session key.
    bool CreateSessionKey(Platform::HCRYPTKEY exchangeKey, std::vector<BYTE>& blob);
    // A new RC4 session key from the MD5 digest of the bytes; replaces the previous one.
    bool DeriveKey(const BYTE* bytes, DWORD length);

    // In place with the session key: kCryptOk, kCryptNothingDone (not usable or no session
    // key; the buffer is unchanged) or kCryptRefused. final restarts the key stream after.
    INT Encrypt(BYTE* buffer, DWORD length, bool final);
    INT Decrypt(BYTE* buffer, DWORD length, bool final);
    INT Crypt(Platform::HCRYPTKEY key, bool encrypt, BYTE* buffer, DWORD length, bool final);

    // Frees the blob, destroys the session key and releases the provider (once).
    void Release();

    bool IsUsable() const { return m_bUsable; }
    INT GetInitState() const { return m_iInitState; }
    DWORD GetFirstError() const { return m_uFirstError; }
    DWORD GetRepairError1() const { return m_uRepairError1; }
    DWORD GetRepairError2() const { return m_uRepairError2; }
    // The provider, for importing the online service's public key.
    Platform::HCRYPTPROV GetProvider() const { return m_hProvider; }
    const std::vector<BYTE>& GetPublicKeyBlob() const { return m_PublicKeyBlob; }
    bool HasSessionKey() const { return m_hSessionKey != 0; }

private:
    void DestroySessionKey();

    bool m_bUsable = true;
    Platform::HCRYPTPROV m_hProvider = 0;
    Platform::HCRYPTKEY m_hSessionKey = 0;
    DWORD m_uFirstError = 0;
    DWORD m_uRepairError1 = 0;
    DWORD m_uRepairError2 = 0;
    std::vector<BYTE> m_PublicKeyBlob;
    INT m_iInitState = 0;
    bool m_bReleased = false;
};

}  // namespace VZR
