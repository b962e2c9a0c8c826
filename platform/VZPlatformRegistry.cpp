#include "platform/VZPlatformRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"
#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

// Store file layout (UTF-8 text, one entry per line):
//   [Software\Tarvenn Games\Zorvik 2010]
//   "Lang"=dword:00000003
//   "Path"=sz:"C:\\Games"
//   "Game Options"=hex:08,00,00,00
//   "Odd"=hex(1):41,00            (a value of another type, or a string that is not clean text)
// Quoted texts escape \\, \", \n, \r, \t and other control bytes as \xHH.

constexpr size_t kMaxStoreFileSize = 64u << 20;

struct RegValue {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // A secret (IsSecretValueName) is kept in the cache by name and type only; its data is
    // read from the file when asked for and wiped after each use.
    bool secret = false;
};

template <class Bytes> void WipeBytes(Bytes& bytes)
{
    volatile auto* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

// Hash and equality of names as WideCompareNoCase compares them, so indexes take names as
// they are, without folded copies.
struct FoldedHash {
    size_t operator()(const std::u16string& name) const
    {
        size_t h = 1469598103934665603ull;
        for (WCHAR c : name) h = (h ^ WideToLower(c)) * 1099511628211ull;
        return h;
    }
};
struct FoldedEqual {
    bool operator()(const std::u16string& a, const std::u16string& b) const
    {
        return a.size() == b.size() && WideCompareNoCase(a.c_str(), b.c_str()) == 0;
    }
};
using NameIndex = std::unordered_map<std::u16string, size_t, FoldedHash, FoldedEqual>;

// Values of a key: most keys hold a few, found by a walk; a key with many is indexed.
struct RegKeyData {
    static constexpr size_t kIndexFrom = 16;
    std::u16string path;
    std::vector<RegValue> values;
    NameIndex valueIndex;  // folded name -> values, once large
};

// One store file's keys, with an index of folded paths, so that finding a key or a value
// does not walk the store.
struct Store {
    std::deque<RegKeyData> keys;  // a deque: keys never move as the store grows
    NameIndex keyIndex;           // folded path -> keys

    void clear()
    {
        keys.clear();
        keyIndex.clear();
    }
    RegKeyData& Add(const std::u16string& path)
    {
        keyIndex[path] = keys.size();
        keys.push_back(RegKeyData{path, {}, {}});
        return keys.back();
    }
};

std::mutex& StoreMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Backslash-separated components without empty ones.
std::u16string NormaliseKeyPath(const WCHAR* path)
{
    std::u16string out;
    std::u16string part;
    for (const WCHAR* p = path;; ++p) {
        if (*p == u'\\' || *p == 0) {
            if (!part.empty()) {
                if (!out.empty()) out.push_back(u'\\');
                out += part;
                part.clear();
            }
            if (*p == 0) break;
        } else {
            part.push_back(*p);
        }
    }
    return out;
}

RegKeyData* FindKey(Store& store, const std::u16string& path)
{
    const auto found = store.keyIndex.find(path);
    return found == store.keyIndex.end() ? nullptr : &store.keys[found->second];
}

size_t FindValueIndex(const RegKeyData& key, const std::u16string& name)
{
    if (key.values.size() < RegKeyData::kIndexFrom) {
        for (size_t i = 0; i < key.values.size(); ++i)
            if (WideCompareNoCase(key.values[i].name.c_str(), name.c_str()) == 0) return i;
        return key.values.size();
    }
    const auto found = key.valueIndex.find(name);
    return found == key.valueIndex.end() ? key.values.size() : found->second;
}

RegValue* FindValue(RegKeyData& key, const std::u16string& name)
{
    const size_t i = FindValueIndex(key, name);
    return i < key.values.size() ? &key.values[i] : nullptr;
}

void Reindex(RegKeyData& key)
{
    key.valueIndex.clear();
    if (key.values.size() < RegKeyData::kIndexFrom) return;
    for (size_t i = 0; i < key.values.size(); ++i) key.valueIndex[key.values[i].name] = i;
}

// Sets the value, replacing one of the same name.
void PutValue(RegKeyData& key, RegValue value)
{
    if (RegValue* existing = FindValue(key, value.name)) {
        *existing = std::move(value);
        return;
    }
    key.values.push_back(std::move(value));
    if (key.values.size() == RegKeyData::kIndexFrom) Reindex(key);
    else if (key.values.size() > RegKeyData::kIndexFrom) key.valueIndex[key.values.back().name] = key.values.size() - 1;
}

bool EraseValue(RegKeyData& key, const std::u16string& name)
{
    const size_t i = FindValueIndex(key, name);
    if (i >= key.values.size()) return false;
    key.values.erase(key.values.begin() + std::ptrdiff_t(i));
    Reindex(key);
    return true;
}

// --- Folder and files ------------------------------------------------------------------------

std::string StorePath(RegistryRoot root)
{
    return GetRegistryFolder() + (root == RegistryRoot::CurrentUser ? "/user.reg" : "/machine.reg");
}

// --- Quoted text --------------------------------------------------------------------------

void AppendQuoted(std::string& out, const std::string& utf8)
{
    out.push_back('"');
    for (unsigned char c : utf8) {
        if (c == '\\' || c == '"') out.push_back('\\');
        AppendEscapedControl(out, c);
    }
    out.push_back('"');
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at pos; pos ends after the closing quote.
bool ParseQuoted(const std::string& line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') return true;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (pos >= line.size()) return false;
        const char e = line[pos++];
        switch (e) {
        case '\\':
            out.push_back('\\');
            break;
        case '"':
            out.push_back('"');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'x': {
            if (pos + 1 >= line.size()) return false;
            const int high = HexDigit(line[pos]);
            const int low = HexDigit(line[pos + 1]);
            if (high < 0 || low < 0) return false;
            out.push_back(static_cast<char>((high << 4) | low));
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// --- Value data ---------------------------------------------------------------------------

std::vector<BYTE> StringBytes(const std::u16string& text)
{
    std::vector<BYTE> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (WCHAR c : text) {
        bytes.push_back(static_cast<BYTE>(c));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The text of a REG_SZ that can be written as plain text: one terminator at the end, no other
// zero, and UTF-8 that converts back to the same characters.
bool CleanString(const RegValue& value, std::u16string& text)
{
    const std::vector<BYTE>& d = value.data;
    if (value.type != REG_SZ || d.size() < 2 || d.size() % 2 != 0) return false;
    text.clear();
    for (size_t i = 0; i + 2 < d.size(); i += 2) {
        const WCHAR c = static_cast<WCHAR>(d[i] | (d[i + 1] << 8));
        if (c == 0) return false;
        text.push_back(c);
    }
    if (d[d.size() - 2] != 0 || d[d.size() - 1] != 0) return false;
    return ToUtf16(ToUtf8(text)) == text;
}

void AppendValueLine(std::string& out, const RegValue& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    AppendQuoted(out, ToUtf8(value.name));
    out.push_back('=');
    std::u16string text;
    if (value.type == REG_DWORD && value.data.size() == 4) {
        const DWORD v = DWORD(value.data[0]) | (DWORD(value.data[1]) << 8) | (DWORD(value.data[2]) << 16) |
                        (DWORD(value.data[3]) << 24);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08X", static_cast<unsigned>(v));
        out += digits;
    } else if (CleanString(value, text)) {
        out += "sz:";
        AppendQuoted(out, ToUtf8(text));
    } else {
        out += value.type == REG_BINARY ? std::string("hex:") : "hex(" + std::to_string(value.type) + "):";
        for (size_t i = 0; i < value.data.size(); ++i) {
            if (i) out.push_back(',');
            out.push_back(kHex[value.data[i] >> 4]);
            out.push_back(kHex[value.data[i] & 15]);
        }
    }
    out.push_back('\n');
}

bool ParseHexBytes(const std::string& text, std::vector<BYTE>& bytes)
{
    size_t pos = 0;
    while (pos < text.size()) {
        if (pos + 1 >= text.size()) return false;
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<BYTE>((high << 4) | low));
        pos += 2;
        if (pos < text.size() && text[pos++] != ',') return false;
        if (bytes.size() > kRegistryMaxValueSize) return false;
    }
    return true;
}

bool ParseValueData(const std::string& data, RegValue& value)
{
    if (data.rfind("dword:", 0) == 0) {
        const std::string digits = data.substr(6);
        if (digits.empty() || digits.size() > 8) return false;
        DWORD v = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            v = (v << 4) | static_cast<DWORD>(d);
        }
        value.type = REG_DWORD;
        value.data = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        return true;
    }
    if (data.rfind("sz:", 0) == 0) {
        size_t pos = 3;
        std::string text;
        if (!ParseQuoted(data, pos, text) || pos != data.size()) return false;
        value.type = REG_SZ;
        value.data = StringBytes(ToUtf16(text));
        return true;
    }
    if (data.rfind("hex:", 0) == 0) {
        value.type = REG_BINARY;
        return ParseHexBytes(data.substr(4), value.data);
    }
    if (data.rfind("hex(", 0) == 0) {
        const size_t close = data.find("):");
        if (close == std::string::npos || close == 4 || close > 14) return false;
        unsigned long long type = 0;
        for (size_t i = 4; i < close; ++i) {
            if (data[i] < '0' || data[i] > '9') return false;
            type = type * 10 + static_cast<unsigned>(data[i] - '0');
        }
        if (type > 0xFFFFFFFFull) return false;
        value.type = static_cast<DWORD>(type);
        return ParseHexBytes(data.substr(close + 2), value.data);
    }
    return false;
}

void ParseLine(const std::string& line, Store& store, RegKeyData*& current)
{
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line[0] == '[') {
        const size_t close = line.rfind(']');
        current = nullptr;
        if (close == std::string::npos) return;
        const std::u16string path = NormaliseKeyPath(ToUtf16(line.substr(1, close - 1)).c_str());
        current = FindKey(store, path);
        if (!current) current = &store.Add(path);
        return;
    }
    if (!current) return;
    size_t pos = 0;
    std::string name;
    if (!ParseQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=') return;
    RegValue value;
    value.name = ToUtf16(name);
    if (IsSecretValueName(value.name.c_str())) {
        // Only that it is there, and its type: the data stays in the file.
        value.secret = true;
        value.type = line.compare(pos + 1, 3, "sz:") == 0      ? REG_SZ
                     : line.compare(pos + 1, 6, "dword:") == 0 ? REG_DWORD
                                                               : REG_BINARY;
        PutValue(*current, std::move(value));
        return;
    }
    if (!ParseValueData(line.substr(pos + 1), value)) return;
    PutValue(*current, std::move(value));
}

// The data of one secret value as the store file holds it now, every copy made on the way
// wiped; false when the file has no such value.
bool ReadSecretFromFile(RegistryRoot root, const std::u16string& path, const std::u16string& name, RegValue& out);

// The whole file into text, sized once (a store may hold a secret: no reallocation leaves a
// copy behind); closes the file. False when it cannot be read or is too large.
bool ReadWholeStore(std::FILE* file, std::string& text)
{
    struct stat st {};
    if (::fstat(::fileno(file), &st) != 0 || st.st_size < 0 || size_t(st.st_size) > kMaxStoreFileSize) {
        std::fclose(file);
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);  // no stdio buffer holding the bytes either
    text.assign(size_t(st.st_size), '\0');
    const size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    text.resize(got);  // a file cut short meanwhile: what was read
    if (!ok) WipeBytes(text);
    return ok;
}

// A missing store is an empty one; false only when the file exists but cannot be read.
bool ReadStoreFile(RegistryRoot root, Store& store)
{
    store.clear();
    std::FILE* file = std::fopen(StorePath(root).c_str(), "rb");
    if (!file) return errno == ENOENT;
    std::string text;
    if (!ReadWholeStore(file, text)) return false;
    RegKeyData* current = nullptr;
    size_t start = 0;
    std::string line;
    line.reserve(text.size());  // never reallocated: no copy of a line is left behind unwiped
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line.assign(text, start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Pointers into the store stay valid: keys are only added through ParseLine, which
        // re-finds the current key after a push.
        ParseLine(line, store, current);
        start = end + 1;
    }
    // The file may hold a secret: neither the whole text nor a line of it outlives the reading.
    line.resize(line.capacity());
    WipeBytes(line);
    WipeBytes(text);
    return true;
}

bool ReadSecretFromFile(RegistryRoot root, const std::u16string& path, const std::u16string& name, RegValue& out)
{
    std::FILE* file = std::fopen(StorePath(root).c_str(), "rb");
    if (!file) return false;
    std::string text;
    if (!ReadWholeStore(file, text)) return false;
    bool inKey = false, found = false;
    size_t start = 0;
    std::string line, quoted;
    line.reserve(text.size());
    quoted.reserve(text.size());
    while (!found && start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line.assign(text, start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            const size_t close = line.rfind(']');
            inKey = close != std::string::npos &&
                    FoldedEqual()(NormaliseKeyPath(ToUtf16(line.substr(1, close - 1)).c_str()), path);
            continue;
        }
        size_t pos = 0;
        std::string valueName;
        if (!inKey || !ParseQuoted(line, pos, valueName) || pos >= line.size() || line[pos] != '=' ||
            !FoldedEqual()(ToUtf16(valueName), name))
            continue;
        out.name = name;
        out.secret = true;
        if (line.compare(pos + 1, 3, "sz:") == 0) {
            size_t at = pos + 4;
            quoted.clear();
            if (!ParseQuoted(line, at, quoted) || at != line.size()) continue;
            // Each step into its own buffer, wiped: a password in UTF-8, UTF-16 and as bytes.
            std::u16string wide = ToUtf16(quoted);
            out.type = REG_SZ;
            out.data.reserve((wide.size() + 1) * 2);
            for (WCHAR c : wide) out.data.insert(out.data.end(), {BYTE(c), BYTE(c >> 8)});
            out.data.insert(out.data.end(), {0, 0});
            WipeBytes(wide);
            quoted.resize(quoted.capacity());
            WipeBytes(quoted);
            found = true;
        } else {
            std::string data = line.substr(pos + 1);
            found = ParseValueData(data, out);
            WipeBytes(data);
        }
    }
    line.resize(line.capacity());
    WipeBytes(line);
    WipeBytes(text);
    return found;
}

// A secret's line, every copy on the way wiped (text has room reserved: no reallocation).
void AppendSecretLine(std::string& out, const RegValue& value)
{
    std::u16string wide;
    if (value.type != REG_SZ || !CleanString(value, wide)) {
        AppendValueLine(out, value);  // not text: written as bytes, no text copy made
        WipeBytes(wide);
        return;
    }
    std::string utf8 = ToUtf8(wide);
    AppendQuoted(out, ToUtf8(value.name));
    out += "=sz:";
    AppendQuoted(out, utf8);
    out.push_back('\n');
    WipeBytes(utf8);
    WipeBytes(wide);
}

bool SaveStore(RegistryRoot root, const Store& store)
{
    // Secrets kept in the file only are carried over from it.
    std::vector<RegValue> kept;
    size_t estimate = 128;
    for (const RegKeyData& key : store.keys) {
        estimate += key.path.size() * 3 + 8;
        for (const RegValue& value : key.values) {
            if (value.secret && value.data.empty()) {
                kept.emplace_back();
                if (!ReadSecretFromFile(root, key.path, value.name, kept.back())) kept.back().name.clear();
                estimate += kept.back().data.size() * 6;
            }
            estimate += value.name.size() * 12 + value.data.size() * 6 + 64;
        }
    }
    std::string text;
    text.reserve(estimate);
    text +=
        root == RegistryRoot::CurrentUser ? "; Zorvik 2010 settings (user)\n" : "; Zorvik 2010 settings (machine)\n";
    size_t next = 0;
    for (const RegKeyData& key : store.keys) {
        text += "\n[" + ToUtf8(key.path) + "]\n";
        for (const RegValue& value : key.values) {
            if (!value.secret) AppendValueLine(text, value);
            else if (!value.data.empty()) AppendSecretLine(text, value);
            else if (!kept[next++].name.empty()) AppendSecretLine(text, kept[next - 1]);
        }
    }
    for (RegValue& value : kept) WipeBytes(value.data);
    PendingFile pending;
    bool ok = BeginReplaceFileNative(StorePath(root), pending);
    if (ok) {
        pending.targetMode = 0600;
        std::setvbuf(pending.file, nullptr, _IONBF, 0);
        ok = std::fwrite(text.data(), 1, text.size(), pending.file) == text.size();
        if (!ok) AbandonReplaceFile(pending);
        else ok = CommitReplaceFile(pending);
    }
    text.resize(text.capacity());
    WipeBytes(text);
    return ok;
}

// What a secret value set by this program leaves in the cache once it is in the file.
void ForgetSecrets(Store& store)
{
    for (RegKeyData& key : store.keys)
        for (RegValue& value : key.values)
            if (value.secret && !value.data.empty()) {
                WipeBytes(value.data);
                value.data.clear();
                value.data.shrink_to_fit();
            }
}

// Holds the store's lock file for one read-modify-write.
// The file's identity: a store is read again only when another writer replaced it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(RegistryRoot root)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(StorePath(root).c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

// Each store is read once and kept with its file's stamp; with the store mutex held.
struct CachedStore {
    bool valid = false;
    std::string path;  // the store file it was read from (the folder may change in tests)
    FileStamp stamp;
    Store store;
};

CachedStore& CacheOf(RegistryRoot root)
{
    static CachedStore caches[2];
    return caches[root == RegistryRoot::CurrentUser ? 0 : 1];
}

// The store as its file now holds it: the cached copy unless the file changed.
Store* LoadStore(RegistryRoot root)
{
    CachedStore& cache = CacheOf(root);
    const FileStamp stamp = StampOf(root);
    const std::string path = StorePath(root);
    if (cache.valid && cache.path == path && cache.stamp == stamp) return &cache.store;
    cache.valid = false;
    if (!ReadStoreFile(root, cache.store)) return nullptr;
    // A file replaced while it was read is read again by the next call.
    cache.stamp = stamp;
    cache.path = path;
    cache.valid = StampOf(root) == stamp;
    return &cache.store;
}

class StoreFileLock {
public:
    explicit StoreFileLock(RegistryRoot root)
    {
        const std::string path = StorePath(root) + ".lock";
        m_iFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_iFd >= 0 && ::flock(m_iFd, LOCK_EX) != 0) {
            ::close(m_iFd);
            m_iFd = -1;
        }
    }
    ~StoreFileLock()
    {
        if (m_iFd >= 0) ::close(m_iFd);  // closing releases the lock
    }
    bool IsHeld() const { return m_iFd >= 0; }

private:
    int m_iFd = -1;
};

// Runs change on the loaded store and saves it when change returns Ok.
template <class Change> RegistryResult ModifyStore(RegistryRoot root, Change change)
{
    std::lock_guard<std::mutex> guard(StoreMutex());
    if (!CreatePrivateFoldersNative(GetRegistryFolder())) return RegistryResult::Failed;
    StoreFileLock fileLock(root);
    if (!fileLock.IsHeld()) return RegistryResult::Failed;
    Store* store = LoadStore(root);
    if (!store) return RegistryResult::Failed;
    const RegistryResult result = change(*store);
    if (result != RegistryResult::Ok) {
        ForgetSecrets(*store);
        return result;
    }
    CachedStore& cache = CacheOf(root);
    const bool saved = SaveStore(root, *store);
    ForgetSecrets(*store);
    // The cache holds what the file holds, or is read again.
    cache.stamp = StampOf(root);
    cache.valid = saved;
    return saved ? RegistryResult::Ok : RegistryResult::Failed;
}

// Reads one value; NotFound when the key or the value is missing.
RegistryResult ReadValue(RegistryRoot root, const std::u16string& path, const WCHAR* name, RegValue& out)
{
    std::lock_guard<std::mutex> guard(StoreMutex());
    Store* store = LoadStore(root);
    if (!store) return RegistryResult::Failed;
    RegKeyData* key = FindKey(*store, path);
    if (!key) return RegistryResult::NotFound;
    RegValue* value = FindValue(*key, name ? std::u16string(name) : std::u16string());
    if (!value) return RegistryResult::NotFound;
    if (value->secret)
        return ReadSecretFromFile(root, key->path, value->name, out) ? RegistryResult::Ok : RegistryResult::NotFound;
    out = *value;
    return RegistryResult::Ok;
}

}  // namespace

std::string GetRegistryFolder()
{
    return GetGameFolder("VZ_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

bool CanWriteRegistryFolder()
{
    // A probe file, not access(): nothing stops the super-user.
    return CanWriteFolderNative(GetRegistryFolder());
}

bool RegistryKey::Open(RegistryRoot root, const WCHAR* path)
{
    m_bOpen = false;
    if (!path) return false;
    const std::u16string normalised = NormaliseKeyPath(path);
    std::lock_guard<std::mutex> guard(StoreMutex());
    Store* store = LoadStore(root);
    if (!store || (!normalised.empty() && !FindKey(*store, normalised))) return false;
    m_eRoot = root;
    m_sPath = normalised;
    m_bOpen = true;
    return true;
}

bool RegistryKey::Create(RegistryRoot root, const WCHAR* path)
{
    m_bOpen = false;
    if (!path) return false;
    const std::u16string normalised = NormaliseKeyPath(path);
    bool existed = false;
    const RegistryResult result = ModifyStore(root, [&](Store& store) {
        existed = normalised.empty() || FindKey(store, normalised);
        if (existed) return RegistryResult::NotFound;  // nothing to save
        store.Add(normalised);
        return RegistryResult::Ok;
    });
    if (result != RegistryResult::Ok && !existed) return false;
    m_eRoot = root;
    m_sPath = normalised;
    m_bOpen = true;
    return true;
}

RegistryResult RegistryKey::QueryValue(const WCHAR* name, DWORD* type, void* data, DWORD* size) const
{
    if (!m_bOpen || (data && !size)) return RegistryResult::Failed;
    RegValue value;
    const RegistryResult result = ReadValue(m_eRoot, m_sPath, name, value);
    if (result != RegistryResult::Ok) return result;
    if (type) *type = value.type;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    const DWORD capacity = data ? *size : 0;
    if (size) *size = needed;
    const bool fits = !data || capacity >= needed;
    if (data && fits && needed) std::memcpy(data, value.data.data(), needed);
    if (value.secret) WipeBytes(value.data);
    return fits ? RegistryResult::Ok : RegistryResult::MoreData;
}

RegistryResult RegistryKey::SetValue(const WCHAR* name, DWORD type, const void* data, DWORD size)
{
    if (!m_bOpen || (size && !data) || size > kRegistryMaxValueSize) return RegistryResult::Failed;
    RegValue value;
    value.name = name ? name : u"";
    value.type = type;
    value.data.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    value.secret = IsSecretValueName(value.name.c_str());
    const std::u16string& path = m_sPath;
    return ModifyStore(m_eRoot, [&](Store& store) {
        RegKeyData* key = FindKey(store, path);
        if (!key) key = &store.Add(path);  // opened (or the root) but gone from the file: made again
        PutValue(*key, std::move(value));
        return RegistryResult::Ok;
    });
}

RegistryResult RegistryKey::DeleteValue(const WCHAR* name)
{
    if (!m_bOpen) return RegistryResult::Failed;
    const std::u16string target = name ? name : u"";
    const std::u16string& path = m_sPath;
    return ModifyStore(m_eRoot, [&](Store& store) {
        RegKeyData* key = FindKey(store, path);
        if (!key) return RegistryResult::NotFound;
        return EraseValue(*key, target) ? RegistryResult::Ok : RegistryResult::NotFound;
    });
}

RegistryResult RegistryKey::GetDword(const WCHAR* name, DWORD& value) const
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    RegistryResult result = QueryValue(name, &type, nullptr, &size);
    if (result != RegistryResult::Ok) return result;
    if (type != REG_DWORD) return RegistryResult::WrongType;
    if (size != sizeof(DWORD)) return RegistryResult::WrongSize;
    BYTE bytes[4];
    size = sizeof bytes;
    result = QueryValue(name, &type, bytes, &size);
    if (result != RegistryResult::Ok) return result;
    if (type != REG_DWORD || size != sizeof bytes) return RegistryResult::WrongSize;  // changed meanwhile
    value = DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
    return RegistryResult::Ok;
}

RegistryResult RegistryKey::GetBinary(const WCHAR* name, void* data, DWORD size) const
{
    if (!data && size) return RegistryResult::Failed;
    std::vector<BYTE> bytes(size);
    DWORD type = REG_NONE;
    DWORD got = size;
    const RegistryResult result = QueryValue(name, &type, bytes.data(), &got);
    if (result == RegistryResult::MoreData)
        return type == REG_BINARY ? RegistryResult::WrongSize : RegistryResult::WrongType;
    if (result != RegistryResult::Ok) return result;
    if (type != REG_BINARY) return RegistryResult::WrongType;
    if (got != size) return RegistryResult::WrongSize;
    if (size) std::memcpy(data, bytes.data(), size);
    return RegistryResult::Ok;
}

RegistryResult RegistryKey::GetString(const WCHAR* name, WCHAR* buffer, DWORD capacity) const
{
    if (!buffer || capacity == 0) return RegistryResult::Failed;
    DWORD type = REG_NONE;
    DWORD size = 0;
    RegistryResult result = QueryValue(name, &type, nullptr, &size);
    if (result != RegistryResult::Ok) return result;
    if (type != REG_SZ) return RegistryResult::WrongType;
    std::vector<BYTE> bytes(size);
    result = QueryValue(name, &type, bytes.data(), &size);
    if (result != RegistryResult::Ok || type != REG_SZ) {
        WipeBytes(bytes);
        return result != RegistryResult::Ok ? result : RegistryResult::WrongType;
    }
    // Characters up to the first terminator; a value stored without one still ends here.
    // Straight into the caller's buffer: the text may be a secret.
    DWORD chars = 0;
    for (DWORD i = 0; i + 1 < size; i += 2, ++chars)
        if ((bytes[i] | (bytes[i + 1] << 8)) == 0) break;
    const bool fits = chars + 1 <= capacity;
    if (fits) {
        for (DWORD i = 0; i < chars; ++i) buffer[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        buffer[chars] = 0;
    }
    WipeBytes(bytes);
    return fits ? RegistryResult::Ok : RegistryResult::MoreData;
}

RegistryResult RegistryKey::SetDword(const WCHAR* name, DWORD value)
{
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    return SetValue(name, REG_DWORD, bytes, sizeof bytes);
}

RegistryResult RegistryKey::SetBinary(const WCHAR* name, const void* data, DWORD size)
{
    return SetValue(name, REG_BINARY, data, size);
}

RegistryResult RegistryKey::SetString(const WCHAR* name, const WCHAR* text)
{
    std::vector<BYTE> bytes;
    const size_t length = text ? std::char_traits<WCHAR>::length(text) : 0;
    bytes.reserve((length + 1) * 2);
    for (size_t i = 0; i < length; ++i) bytes.insert(bytes.end(), {BYTE(text[i]), BYTE(text[i] >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    const RegistryResult result = SetValue(name, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
    WipeBytes(bytes);
    return result;
}

bool IsSecretValueName(const WCHAR* name)
{
    return name && WideCompareNoCase(name, u"Password") == 0;
}

}  // namespace VZR::Platform
