/*
 * Keeps one provider handle and at most one session key, and runs buffers through that key in
 * place. The constructor opens or repairs the key container and then exports the public key, so
 * the blob is ready once construction ends. CreateSessionKey and DeriveKey both replace the shared
 * session key that Encrypt and Decrypt use, so one of them must succeed first. Release undoes it
 * all and also serves the destructor.
 */
#include "net/transport/VZ_CryptWrapper.h"

namespace VZR {

using namespace Platform;

namespace {

// The flags choose the action: 0 opens the container, CRYPT_NEWKEYSET creates it and
// CRYPT_DELETEKEYSET deletes it. The error is fetched straight after the call, before another call
// can replace it.
bool Acquire(HCRYPTPROV* provider, DWORD flags, DWORD* error)
{
    const bool ok = CryptAcquireContextW(provider, VZ_CryptWrapper::kContainerName, VZ_CryptWrapper::kProviderName,
                                         PROV_RSA_FULL, flags);
    *error = CryptGetLastError();
    return ok;
}

}  // namespace

VZ_CryptWrapper::VZ_CryptWrapper()
{
    if (Acquire(&m_hProvider, 0, &m_uFirstError)) {
        m_iInitState = kStateReady;
    } else {
        // This state remains when the error is neither of the two handled below.
        m_iInitState = kStateNotRepaired;
        if (m_uFirstError == NTE_BAD_KEYSET) {
            // No container yet: the first run on this machine.
            if (Acquire(&m_hProvider, CRYPT_NEWKEYSET, &m_uRepairError1)) m_iInitState = kStateReady;
            else m_iInitState = kStateCreateFailed;
        } else if (m_uFirstError == NTE_BAD_KEY_STATE) {
            // A damaged container is replaced by a new one.
            HCRYPTPROV ignored = 0;
            // A delete yields no usable provider handle, so the result goes to a throwaway
            // variable and m_hProvider stays 0.
            if (!Acquire(&ignored, CRYPT_DELETEKEYSET, &m_uRepairError1)) {
                m_iInitState = kStateDeleteFailed;
            } else if (Acquire(&m_hProvider, CRYPT_NEWKEYSET, &m_uRepairError2)) {
                m_iInitState = kStateReady;
            } else {
                m_iInitState = kStateCreateFailed;
            }
        }
        m_bUsable = m_iInitState == kStateReady;
    }
    ExportPublicKey(m_PublicKeyBlob);
}

VZ_CryptWrapper::~VZ_CryptWrapper()
{
    Release();
}

bool VZ_CryptWrapper::ExportPublicKey(std::vector<BYTE>& blob)
{
    blob.clear();
    if (!m_bUsable) return false;
    HCRYPTKEY key = 0;
    if (!CryptGetUserKey(m_hProvider, AT_KEYEXCHANGE, &key)) {
        // A newly created container holds no key pair yet, so NTE_NO_KEY leads to making one;
        // other errors end the export.
        if (CryptGetLastError() != NTE_NO_KEY || !CryptGenKey(m_hProvider, AT_KEYEXCHANGE, 0, &key)) return false;
    }
    DWORD length = 0;
    // The call without a buffer just reports the size needed; the second call fills the blob and
    // sets the length actually written.
    bool ok = CryptExportKey(key, 0, PUBLICKEYBLOB, 0, nullptr, &length);
    if (ok) {
        blob.resize(length);
        ok = CryptExportKey(key, 0, PUBLICKEYBLOB, 0, blob.data(), &length);
    }
    // This frees the handle; the key pair itself stays in the container for later runs.
    CryptDestroyKey(key);
    if (!ok) blob.clear();
    else blob.resize(length);
    return ok;
}

void VZ_CryptWrapper::DestroySessionKey()
{
    if (m_hSessionKey != 0) {
        CryptDestroyKey(m_hSessionKey);
        m_hSessionKey = 0;
    }
}

bool VZ_CryptWrapper::CreateSessionKey(HCRYPTKEY exchangeKey, std::vector<BYTE>& blob)
{
    blob.clear();
    if (!m_bUsable) return false;
    // The old key goes before the new one is made, so a failed generation leaves no session key
    // rather than a stale one.
    DestroySessionKey();
    if (!CryptGenKey(m_hProvider, CALG_RC4, CRYPT_EXPORTABLE, &m_hSessionKey)) {
        m_hSessionKey = 0;
        return false;
    }
    DWORD length = 0;
    bool ok = CryptExportKey(m_hSessionKey, exchangeKey, SIMPLEBLOB, 0, nullptr, &length);
    if (ok) {
        blob.resize(length);
        ok = CryptExportKey(m_hSessionKey, exchangeKey, SIMPLEBLOB, 0, blob.data(), &length);
    }
    if (!ok) blob.clear();
    return ok;
}

bool VZ_CryptWrapper::DeriveKey(const BYTE* bytes, DWORD length)
{
    if (!m_bUsable) return false;
    DestroySessionKey();
    HCRYPTHASH hash = 0;
    if (!CryptCreateHash(m_hProvider, CALG_MD5, 0, 0, &hash)) return false;
    bool ok = CryptHashData(hash, bytes, length, 0) &&
              CryptDeriveKey(m_hProvider, CALG_RC4, hash, CRYPT_EXPORTABLE, &m_hSessionKey);
    CryptDestroyHash(hash);
    if (!ok) m_hSessionKey = 0;
    return ok;
}

INT VZ_CryptWrapper::Crypt(HCRYPTKEY key, bool encrypt, BYTE* buffer, DWORD length, bool final)
{
    // The stream cipher adds no padding, so with the session key 20 bytes in give 20 bytes out,
    // and the buffer's length also serves as its capacity.
    DWORD count = length;
    const bool ok = encrypt ? CryptEncrypt(key, 0, final ? TRUE : FALSE, 0, buffer, &count, length)
                            : CryptDecrypt(key, 0, final ? TRUE : FALSE, 0, buffer, &count);
    return ok ? kCryptOk : kCryptRefused;
}

INT VZ_CryptWrapper::Encrypt(BYTE* buffer, DWORD length, bool final)
{
    if (!m_bUsable || m_hSessionKey == 0) return kCryptNothingDone;
    return Crypt(m_hSessionKey, true, buffer, length, final);
}

INT VZ_CryptWrapper::Decrypt(BYTE* buffer, DWORD length, bool final)
{
    if (!m_bUsable || m_hSessionKey == 0) return kCryptNothingDone;
    return Crypt(m_hSessionKey, false, buffer, length, final);
}

void VZ_CryptWrapper::Release()
{
    if (m_bReleased) return;
    m_bReleased = true;
    m_PublicKeyBlob.clear();
    if (m_bUsable) {
        // Keys belong to their provider, so the session key must be destroyed before the context
        // is released.
        DestroySessionKey();
        if (m_hProvider != 0) CryptReleaseContext(m_hProvider, 0);
        m_hProvider = 0;
    }
}

}  // namespace VZR
