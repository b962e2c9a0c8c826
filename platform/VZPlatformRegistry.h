// The registry: typed values (string, 32-bit number, bytes) under backslash-separated keys
// ("Software\\Tarvenn Games\\Zorvik 2010") in two stores, the user's and the machine's.
//
// Each store is one text file in the game's configuration folder: $VZ_CONFIG_DIR when set
// (tests point it at a temporary folder), else $XDG_CONFIG_HOME/zorvik2010, else
// ~/.config/zorvik2010. Files are private (mode 0600, folder 0700) and replaced atomically
// (temporary file, then rename), so a failed write leaves the previous settings intact. Key
// and value names are matched ignoring case, as on Windows. A store file edited by hand is
// read line by line; a malformed line is ignored.
//
// Readers behave as Windows' registry does: QueryValue reports a value's type and size, and
// fails with MoreData (copying nothing) when the caller's buffer is too small; the typed
// getters also refuse a value of another type (WrongType) or, for numbers and fixed-size
// records, another size (WrongSize).
//
// Secrets: a value named "Password" (any key, any case) is kept in the cache by name and type
// only; its data is read from the file when asked for, every copy made on the way wiped, and a
// caller's own copies are the caller's to wipe. Nothing else of the store is treated so.
//
// Thread-safe. A store is read once and kept, keys and values indexed by name; it is read
// again only when its file was replaced (another process wrote it). Every write rewrites the
// file; writes of several processes are serialised by a lock file beside the store.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

// Value types with the registry's numeric values (they are stored).
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Largest value a store accepts, in bytes.
constexpr DWORD kRegistryMaxValueSize = 1u << 20;

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegistryResult {
    Ok,
    NotFound,   // no such key or value
    MoreData,   // the caller's buffer is too small; the size needed was reported
    WrongType,  // the value exists with another type
    WrongSize,  // the value exists with the type asked for but another size
    Failed,     // the store could not be read or written, or bad arguments
};

// Whether values of this name are secrets (above).
bool IsSecretValueName(const WCHAR* name);

// The folder holding the stores (native UTF-8 path).
std::string GetRegistryFolder();
// True when the registry folder exists (it is made when missing) and a file can be written in
// it; false when settings cannot be saved there (read-only home, a file in its place).
bool CanWriteRegistryFolder();

// An open key. Keys are opened (existing only) or created; a created key exists in the store
// even without values. A closed or never-opened key fails every call with Failed.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(RegistryKey&& other) noexcept = default;
    RegistryKey& operator=(RegistryKey&& other) noexcept = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool Open(RegistryRoot root, const WCHAR* path);
    bool Create(RegistryRoot root, const WCHAR* path);
    void Close() { m_bOpen = false; }
    bool IsOpen() const { return m_bOpen; }

    // Windows' query: type (may be null) and size (bytes; in: the buffer's capacity) of the
    // value; data null asks for the size only.
    RegistryResult QueryValue(const WCHAR* name, DWORD* type, void* data, DWORD* size) const;
    RegistryResult SetValue(const WCHAR* name, DWORD type, const void* data, DWORD size);
    RegistryResult DeleteValue(const WCHAR* name);

    // A REG_DWORD of 4 bytes.
    RegistryResult GetDword(const WCHAR* name, DWORD& value) const;
    // A REG_BINARY of exactly size bytes.
    RegistryResult GetBinary(const WCHAR* name, void* data, DWORD size) const;
    // A REG_SZ, copied whole into buffer (capacity in characters) and always terminated;
    // MoreData when it does not fit.
    RegistryResult GetString(const WCHAR* name, WCHAR* buffer, DWORD capacity) const;

    RegistryResult SetDword(const WCHAR* name, DWORD value);
    RegistryResult SetBinary(const WCHAR* name, const void* data, DWORD size);
    RegistryResult SetString(const WCHAR* name, const WCHAR* text);

private:
    RegistryRoot m_eRoot = RegistryRoot::CurrentUser;
    std::u16string m_sPath;
    bool m_bOpen = false;
};

}  // namespace VZR::Platform
