// Feeds fuzzed bytes to the cryptography stand-in's readers of outside bytes: key blobs as a
// peer would send them (public keys, session keys under the user's exchange key, plain keys)
// and the key-store file. No read may leave the bytes given; a blob that imports must give a
// key that works.
//
// Input: byte 0 chooses the reader; the rest is the blob or the key-store file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/VZPlatformCrypt.h"

using namespace VZR::Platform;

namespace {

HCRYPTPROV s_Provider = 0;
HCRYPTKEY s_ExchangeKey = 0;
std::string s_Folder;

void RemoveFolder()
{
    std::filesystem::remove_all(s_Folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vz-fuzz-crypt-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) std::abort();
    s_Folder = pattern;
    std::atexit(RemoveFolder);
    ::setenv("VZ_CONFIG_DIR", s_Folder.c_str(), 1);
    if (!CryptAcquireContextW(&s_Provider, u"Fuzz", nullptr, PROV_RSA_FULL, CRYPT_NEWKEYSET) ||
        !CryptGenKey(s_Provider, AT_KEYEXCHANGE, 0, &s_ExchangeKey))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const BYTE mode = data[0] % 3;
    const BYTE* bytes = data + 1;
    const DWORD length = DWORD(size - 1);
    if (mode == 2) {
        const std::string path = CryptKeyStorePath(u"Fuzz Store");
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes, 1, length, file);
            std::fclose(file);
        }
        HCRYPTPROV provider = 0;
        if (CryptAcquireContextW(&provider, u"Fuzz Store", nullptr, PROV_RSA_FULL, 0)) {
            HCRYPTKEY key = 0;
            if (CryptGetUserKey(provider, AT_KEYEXCHANGE, &key)) {
                DWORD blobLength = 0;
                CryptExportKey(key, 0, PUBLICKEYBLOB, 0, nullptr, &blobLength);
                CryptDestroyKey(key);
            }
            CryptReleaseContext(provider, 0);
        }
        return 0;
    }
    HCRYPTKEY key = 0;
    if (!CryptImportKey(s_Provider, bytes, length, mode == 0 ? s_ExchangeKey : 0, CRYPT_EXPORTABLE, &key)) return 0;
    BYTE text[64] = {};
    DWORD textLength = sizeof(text);
    if (!CryptEncrypt(key, 0, TRUE, 0, text, &textLength, sizeof(text))) {
        // Only public keys refuse to encrypt.
        std::vector<BYTE> blob(4096);
        DWORD blobLength = DWORD(blob.size());
        if (!CryptExportKey(key, 0, PUBLICKEYBLOB, 0, blob.data(), &blobLength)) __builtin_trap();
    }
    CryptDestroyKey(key);
    return 0;
}
