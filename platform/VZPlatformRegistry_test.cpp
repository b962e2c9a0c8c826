/*
 * Drives the registry through its public calls and checks the results both through those calls and
 * in the store files themselves. The fixture points the stores at a temporary folder through
 * VZ_CONFIG_DIR before a test body runs, so the tests start without a store and leave the user's
 * settings alone. Some tests write the store file by hand, or put another in its place, to check
 * parsing and re-reading. The last one scans the process's own writable memory through
 * /proc/self/maps for password copies, which ties it to Linux.
 */
#include "platform/VZPlatformRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/VZTestFolders.h"

using namespace VZR::Platform;

namespace {

// Created under this spelling; other tests open it in another letter case or with extra
// backslashes and must reach the same key.
constexpr const WCHAR* kGameKey = u"Software\\Tarvenn Games\\Zorvik 2010";

// Points the stores at a fresh temporary folder for each test.
class RegistryTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so Google Test skips the test body and no registry call
    // runs without the override in place.
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-registry");
        ASSERT_TRUE(m_scratch->IsMade());
        // This subfolder is only named, not made: the first Create has to make it, and a test that
        // writes a store by hand must make it first.
        m_folder = m_scratch->Path() + "/config";
        setenv("VZ_CONFIG_DIR", m_folder.c_str(), 1);
        m_root = m_scratch->Path();
    }
    // Google Test calls this even when SetUp failed, where both steps still do no harm.
    void TearDown() override
    {
        unsetenv("VZ_CONFIG_DIR");
        m_scratch.reset();
    }

    // Uses EXPECT because ASSERT returns without a value and would not compile here. After a
    // failure the caller gets a closed key, whose calls return Failed, so its own assertions fail
    // too.
    RegistryKey CreateGameKey(RegistryRoot root = RegistryRoot::CurrentUser)
    {
        RegistryKey key;
        EXPECT_TRUE(key.Create(root, kGameKey));
        return key;
    }

    // Gives an empty string when the file cannot be opened, so a search in the result fails the
    // test rather than crashing it.
    std::string ReadStoreFile(const char* name) const
    {
        std::ifstream in(m_folder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
    std::string m_root;
};

TEST_F(RegistryTest, FolderFollowsTheOverride)
{
    EXPECT_EQ(GetRegistryFolder(), m_folder);
}

// The reader is a second key, opened under another spelling of the path, so it can find the values
// only through the store, not through the writer object.
TEST_F(RegistryTest, EachTypeRoundTripsThroughTheFile)
{
    RegistryKey writer = CreateGameKey();
    std::vector<BYTE> record(72);
    // The cast wraps past 255: index 36 gives 252 and index 37 gives 259, stored as 3. No two of
    // the 72 bytes are equal, so a shifted or swapped byte shows.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<BYTE>(i * 7);
    // Holds the characters a quoted text line must escape (backslash, quote, newline, tab) and two
    // that take two and three bytes in UTF-8.
    const std::u16string text = u"C:\\Games\\\"Zorvik\" \u00e9\u4e2d\n\ttab";
    const BYTE oddType[] = {1, 2, 3};

    ASSERT_EQ(writer.SetDword(u"Lang", 0xCAFE0003u), RegistryResult::Ok);
    ASSERT_EQ(writer.SetBinary(u"D3DDevice", record.data(), 72), RegistryResult::Ok);
    ASSERT_EQ(writer.SetString(u"Path", text.c_str()), RegistryResult::Ok);
    // Null data with size 0 makes an existing, empty value, which must read back as Ok and not
    // NotFound.
    ASSERT_EQ(writer.SetBinary(u"Empty", nullptr, 0), RegistryResult::Ok);
    // Type 7 is none of the header's constants; a store has to keep such a number as given.
    ASSERT_EQ(writer.SetValue(u"Other", 7, oddType, 3), RegistryResult::Ok);

    RegistryKey reader;
    ASSERT_TRUE(reader.Open(RegistryRoot::CurrentUser, u"software\\TARVENN GAMES\\zorvik 2010"));
    DWORD lang = 0;
    EXPECT_EQ(reader.GetDword(u"LANG", lang), RegistryResult::Ok);
    EXPECT_EQ(lang, 0xCAFE0003u);
    std::vector<BYTE> readBack(72);
    EXPECT_EQ(reader.GetBinary(u"D3DDevice", readBack.data(), 72), RegistryResult::Ok);
    EXPECT_EQ(readBack, record);
    WCHAR buffer[64];
    EXPECT_EQ(reader.GetString(u"Path", buffer, 64), RegistryResult::Ok);
    EXPECT_EQ(std::u16string(buffer), text);
    EXPECT_EQ(reader.GetBinary(u"Empty", nullptr, 0), RegistryResult::Ok);
    DWORD type = 0;
    BYTE other[8];
    // The size goes in as the buffer's capacity, 8, and comes back as the value's length, 3.
    DWORD size = sizeof other;
    EXPECT_EQ(reader.QueryValue(u"Other", &type, other, &size), RegistryResult::Ok);
    EXPECT_EQ(type, 7u);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(0, memcmp(other, oddType, 3));

    // REG_SZ holds UTF-16 with its terminator, as Windows stores it.
    EXPECT_EQ(reader.QueryValue(u"Path", &type, nullptr, &size), RegistryResult::Ok);
    EXPECT_EQ(type, REG_SZ);
    // The text has 25 UTF-16 units, so with the terminator the size is (25 + 1) * 2 = 52 bytes.
    EXPECT_EQ(size, (text.size() + 1) * 2);
}

TEST_F(RegistryTest, StoreIsPrivateAndLeavesNoTemporaryFiles)
{
    RegistryKey key = CreateGameKey();
    ASSERT_EQ(key.SetDword(u"Lang", 2), RegistryResult::Ok);
    // The second write replaces a file that already exists, so the checks below cover a replaced
    // store and not just a new one.
    ASSERT_EQ(key.SetDword(u"Lang", 3), RegistryResult::Ok);
    struct stat st {};
    ASSERT_EQ(stat((m_folder + "/user.reg").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(m_folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // A temporary file left by either save would turn up here as a third name.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "user.reg" || name == "user.reg.lock") << name;
    }
    EXPECT_NE(ReadStoreFile("user.reg").find("\"Lang\"=dword:00000003"), std::string::npos);
}

TEST_F(RegistryTest, ReadersRefuseWrongTypesAndSizes)
{
    RegistryKey key = CreateGameKey();
    const BYTE two[2] = {1, 2};
    std::vector<BYTE> bytes(73, 0x5A);
    // SetValue takes a REG_DWORD of 2 bytes without complaint, so it is GetDword that must check
    // the size.
    ASSERT_EQ(key.SetValue(u"ShortDword", REG_DWORD, two, 2), RegistryResult::Ok);
    ASSERT_EQ(key.SetBinary(u"Bin71", bytes.data(), 71), RegistryResult::Ok);
    ASSERT_EQ(key.SetBinary(u"Bin73", bytes.data(), 73), RegistryResult::Ok);
    ASSERT_EQ(key.SetBinary(u"Bin4", bytes.data(), 4), RegistryResult::Ok);
    ASSERT_EQ(key.SetString(u"Text", u"abcdef"), RegistryResult::Ok);
    ASSERT_EQ(key.SetDword(u"Number", 5), RegistryResult::Ok);

    // The 77 here and the 0xEE fill below differ from what is stored (5 and 0x5A), so a refused
    // read that copied anything shows at the end.
    DWORD number = 77;
    std::vector<BYTE> record(72, 0xEE);
    // "abcdef" needs 7 characters with its terminator, so 4 are too few.
    WCHAR small[4];
    // The reads run while the array is being filled, in the order written, so the checks after the
    // loop see the effect of all nine.
    struct Case {
        const char* what;
        RegistryResult result;
    } cases[] = {
        {"dword stored with 2 bytes", key.GetDword(u"ShortDword", number)},
        {"dword asked of a binary", key.GetDword(u"Bin4", number)},
        {"dword asked of a string", key.GetDword(u"Text", number)},
        {"72-byte record of 71 bytes", key.GetBinary(u"Bin71", record.data(), 72)},
        {"72-byte record of 73 bytes", key.GetBinary(u"Bin73", record.data(), 72)},
        {"binary asked of a dword", key.GetBinary(u"Number", record.data(), 4)},
        {"string asked of a dword", key.GetString(u"Number", small, 4)},
        {"string longer than the buffer", key.GetString(u"Text", small, 4)},
        {"missing value", key.GetDword(u"Missing", number)},
    };
    // Matched to the cases by index; a case added or moved there needs the same change here.
    const RegistryResult expected[] = {
        RegistryResult::WrongSize, RegistryResult::WrongType, RegistryResult::WrongType,
        RegistryResult::WrongSize, RegistryResult::WrongSize, RegistryResult::WrongType,
        RegistryResult::WrongType, RegistryResult::MoreData,  RegistryResult::NotFound,
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].what;
    // A refused read leaves the caller's data alone.
    EXPECT_EQ(number, 77u);
    EXPECT_EQ(record, std::vector<BYTE>(72, 0xEE));
}

TEST_F(RegistryTest, QueryReportsSizeAndMoreDataLikeWindows)
{
    RegistryKey key = CreateGameKey();
    std::vector<BYTE> options(7504, 1);
    ASSERT_EQ(key.SetBinary(u"Game Options", options.data(), 7504), RegistryResult::Ok);

    DWORD type = 0;
    // With null data the incoming size does not count as a capacity, so 0 still gives Ok and the
    // full size rather than MoreData.
    DWORD size = 0;
    EXPECT_EQ(key.QueryValue(u"Game Options", &type, nullptr, &size), RegistryResult::Ok);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 7504u);

    // Zeros, while the stored bytes are 1, so even a partial copy would be noticed.
    std::vector<BYTE> buffer(100, 0);
    size = 100;
    EXPECT_EQ(key.QueryValue(u"Game Options", &type, buffer.data(), &size), RegistryResult::MoreData);
    EXPECT_EQ(size, 7504u);
    EXPECT_EQ(buffer, std::vector<BYTE>(100, 0));

    // A shorter value into a larger buffer succeeds with the value's own size.
    buffer.assign(8000, 0);
    // Must be set again, as the refused call above left 7504 in it.
    size = 8000;
    EXPECT_EQ(key.QueryValue(u"Game Options", &type, buffer.data(), &size), RegistryResult::Ok);
    EXPECT_EQ(size, 7504u);
}

TEST_F(RegistryTest, KeysMustExistToOpenAndStoresAreSeparate)
{
    RegistryKey key;
    EXPECT_FALSE(key.Open(RegistryRoot::CurrentUser, kGameKey));
    // The failed Open left the key closed, hence Failed and not NotFound.
    EXPECT_EQ(key.SetDword(u"Lang", 1), RegistryResult::Failed);

    RegistryKey machine = CreateGameKey(RegistryRoot::LocalMachine);
    ASSERT_EQ(machine.SetDword(u"Lang", 1), RegistryResult::Ok);
    EXPECT_FALSE(key.Open(RegistryRoot::CurrentUser, kGameKey));
    // Leading, trailing and doubled backslashes are dropped, so this names the same key as
    // kGameKey.
    ASSERT_TRUE(key.Open(RegistryRoot::LocalMachine, u"\\Software\\\\Tarvenn Games\\Zorvik 2010\\"));
    DWORD value = 0;
    EXPECT_EQ(key.GetDword(u"lang", value), RegistryResult::Ok);
    EXPECT_EQ(value, 1u);

    EXPECT_EQ(key.DeleteValue(u"LANG"), RegistryResult::Ok);
    EXPECT_EQ(key.GetDword(u"Lang", value), RegistryResult::NotFound);
    EXPECT_EQ(key.DeleteValue(u"Lang"), RegistryResult::NotFound);
    // The key stays after its last value goes.
    RegistryKey again;
    EXPECT_TRUE(again.Open(RegistryRoot::LocalMachine, kGameKey));
}

TEST_F(RegistryTest, AStoreReplacedByAnotherWriterIsReadAgain)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, u"Software\\Game"));
    ASSERT_EQ(key.SetDword(u"Volume", 3), RegistryResult::Ok);
    DWORD value = 0;
    ASSERT_EQ(key.GetDword(u"VOLUME", value), RegistryResult::Ok);  // names ignore case
    EXPECT_EQ(value, 3u);
    // Another process replaces the file (a new file, as its atomic save makes).
    const std::string path = m_folder + "/user.reg";
    // The stream is a temporary, closed at the end of this statement, so the text is fully written
    // before the rename. The file lies in the store's own folder because a rename cannot cross
    // file systems.
    std::ofstream(path + ".other") << "[Software\\Game]\n\"Volume\"=dword:00000007\n";
    std::filesystem::rename(path + ".other", path);
    ASSERT_EQ(key.GetDword(u"Volume", value), RegistryResult::Ok);
    EXPECT_EQ(value, 7u);
    // A write starts from what the file holds now.
    ASSERT_EQ(key.SetDword(u"Music", 1), RegistryResult::Ok);
    // A write made from the old cached entries would have brought back 3.
    EXPECT_EQ(key.GetDword(u"Volume", value), RegistryResult::Ok);
    EXPECT_EQ(value, 7u);
    ASSERT_EQ(key.DeleteValue(u"volume"), RegistryResult::Ok);
    EXPECT_EQ(key.GetDword(u"Volume", value), RegistryResult::NotFound);
    EXPECT_EQ(key.GetDword(u"Music", value), RegistryResult::Ok);
}

TEST_F(RegistryTest, HandWrittenStoreIsReadAndBadLinesAreIgnored)
{
    std::filesystem::create_directories(m_folder);
    // Mixes both line endings. The bad lines are a value before any key, a non-hex number, a name
    // without its closing quote, single-digit hex bytes and a number of nine digits.
    std::ofstream(m_folder + "/machine.reg") << "; written by hand\r\n"
                                             << "\"Orphan\"=dword:00000001\n"
                                             << "[Software\\Tarvenn Games\\Velkhub]\r\n"
                                             << "\"Courses Folder\"=sz:\"/home/me/Courses \\\"new\\\"\"\r\n"
                                             << "\"Broken\"=dword:XYZ\n"
                                             << "\"Unterminated=sz:\"x\"\n"
                                             << "\"BadHex\"=hex:0,1\n"
                                             << "\"OnlineID\"=hex:02,00,03\n"
                                             << "\"TooLong\"=dword:123456789\n";
    RegistryKey key;
    ASSERT_TRUE(key.Open(RegistryRoot::LocalMachine, u"Software\\Tarvenn Games\\Velkhub"));
    WCHAR folder[MAX_PATH];
    ASSERT_EQ(key.GetString(u"Courses Folder", folder, MAX_PATH), RegistryResult::Ok);
    EXPECT_EQ(std::u16string(folder), u"/home/me/Courses \"new\"");
    BYTE online[3];
    EXPECT_EQ(key.GetBinary(u"OnlineID", online, 3), RegistryResult::Ok);
    EXPECT_EQ(online[2], 3);
    DWORD value = 0;
    // NotFound is stricter than it looks: had BadHex been kept as a binary, GetDword would return
    // WrongType.
    for (const WCHAR* bad : {u"Orphan", u"Broken", u"Unterminated", u"BadHex", u"TooLong"})
        EXPECT_EQ(key.GetDword(bad, value), RegistryResult::NotFound);

    // Writing keeps the good entries.
    ASSERT_EQ(key.SetDword(u"Added", 9), RegistryResult::Ok);
    EXPECT_EQ(key.GetString(u"Courses Folder", folder, MAX_PATH), RegistryResult::Ok);
    EXPECT_EQ(key.GetBinary(u"OnlineID", online, 3), RegistryResult::Ok);
}

TEST_F(RegistryTest, StringWithoutTerminatorIsReadTerminated)
{
    RegistryKey key = CreateGameKey();
    // Two UTF-16 units, low byte first.
    const BYTE raw[] = {'a', 0, 'b', 0};  // no terminator, as a careless writer may leave it
    ASSERT_EQ(key.SetValue(u"Raw", REG_SZ, raw, sizeof raw), RegistryResult::Ok);
    // Filled with x so that the terminator can come only from GetString. Two characters and the
    // terminator fill the 3 exactly; a capacity of 2 must give MoreData.
    WCHAR buffer[3] = {u'x', u'x', u'x'};
    ASSERT_EQ(key.GetString(u"Raw", buffer, 3), RegistryResult::Ok);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(key.GetString(u"Raw", buffer, 2), RegistryResult::MoreData);
}

}  // namespace

// The memory scan below cannot run under AddressSanitizer (freed memory is kept aside and may not
// be read) nor ThreadSanitizer (its shadow and metadata mappings fault when read as plain memory).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VZ_TEST_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces the sanitizers by these macros, Clang through __has_feature. Both definitions are
// identical, so meeting both is no error.
#define VZ_TEST_UNDER_SANITIZER 1
#endif

namespace {

// Whether the process's writable memory holds the bytes anywhere. The bytes are given masked,
// so the search itself holds no plain copy of them.
constexpr unsigned char kMask = 0xA5;

// Lists the readable and writable regions first, then compares at every offset in them. The
// pattern must not be empty, as its first byte is read unconditionally.
bool MemoryHolds(const std::vector<unsigned char>& masked)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<std::pair<uintptr_t, uintptr_t>> regions;
    while (std::getline(maps, line)) {
        unsigned long long from = 0, to = 0;
        char perms[5] = {};
        // The width of 4 in the format leaves room for the terminator in perms[5].
        if (std::sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, perms) != 3 || perms[0] != 'r' || perms[1] != 'w')
            continue;
        if (line.find("[vvar") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
        if (to - from > (1ull << 32)) continue;  // reserved, not used: nothing was ever written there
        regions.emplace_back(uintptr_t(from), uintptr_t(to));
    }
    for (const auto& [from, to] : regions) {
        // Volatile makes the compiler load the bytes from memory as written, although they belong
        // to no object it knows of.
        const volatile unsigned char* p = reinterpret_cast<const volatile unsigned char*>(from);
        const size_t size = to - from;
        // The bound keeps p[i + k] inside the region; a region shorter than the pattern is passed
        // over.
        for (size_t i = 0; i + masked.size() <= size; ++i) {
            // Memory is masked for the comparison rather than the pattern unmasked: a 'p' (0x70)
            // matches as 0xD5.
            if ((p[i] ^ kMask) != masked[0]) continue;
            size_t k = 1;
            while (k < masked.size() && (p[i + k] ^ kMask) == masked[k]) ++k;
            if (k == masked.size()) return true;
        }
    }
    return false;
}

}  // namespace

// A password in the store is read from the file when asked for: neither the store's cache nor
// a copy made on the way (the file's text, a line, UTF-8, UTF-16) stays in memory after use.
TEST_F(RegistryTest, APasswordStaysInMemoryOnlyWhileItIsUsed)
{
#ifdef VZ_TEST_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizer's own memory cannot be scanned as plain memory";
#endif
    ASSERT_TRUE(IsSecretValueName(u"password"));
    // A password made here, known only masked.
    std::vector<unsigned char> utf8, utf16;
    // Three fixed characters and 16 random letters make 19; the zeros after them terminate the
    // string.
    char plain[32] = "pw-";
    std::srand(unsigned(::getpid()));
    for (int i = 3; i < 19; ++i) plain[i] = char('a' + std::rand() % 26);
    for (int i = 0; i < 19; ++i) {
        utf8.push_back(static_cast<unsigned char>(plain[i] ^ kMask));
        utf16.push_back(static_cast<unsigned char>(plain[i] ^ kMask));
        // The high byte of these characters is 0 in UTF-16, and 0 masked is kMask itself.
        utf16.push_back(kMask);
    }
    {
        RegistryKey key = CreateGameKey();
        ASSERT_EQ(key.SetDword(u"Lang", 3), RegistryResult::Ok);  // the store exists and is cached
    }
    char line[128] = {};
    // The leading newline starts a fresh line whatever the file ended with. The text is 81
    // characters long, well within the 128.
    std::snprintf(line, sizeof line, "\n[Software\\Tarvenn Games\\Zorvik 2010\\Online]\n\"Password\"=sz:\"%s\"\n",
                  plain);
    const std::string store = m_folder + "/user.reg";
    // Plain open and write, since a stream could keep the password in its own buffer. The file
    // grows in place without a rename, and the Open below succeeds only if that change is noticed.
    const int fd = ::open(store.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, line, std::strlen(line)), ssize_t(std::strlen(line)));
    ::close(fd);
    // Volatile stores cannot be dropped as dead writes. Without both wipes the scan would find the
    // test's own copies.
    volatile char* wipe = line;
    for (size_t i = 0; i < sizeof line; ++i) wipe[i] = 0;
    wipe = plain;
    for (size_t i = 0; i < sizeof plain; ++i) wipe[i] = 0;

    RegistryKey online;
    ASSERT_TRUE(online.Open(RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010\\Online"));
    WCHAR password[64] = {};
    ASSERT_EQ(online.GetString(u"Password", password, 64), RegistryResult::Ok);
    // Compared unit by unit; building a string for it would leave another copy in memory.
    for (size_t i = 0; i < 19; ++i) ASSERT_EQ(unsigned(password[i]), unsigned(utf8[i] ^ kMask)) << i;
    // Another value written keeps the password in the file.
    ASSERT_EQ(online.SetString(u"Account", u"walker"), RegistryResult::Ok);
    ASSERT_EQ(online.GetString(u"Password", password, 64), RegistryResult::Ok);
    EXPECT_EQ(unsigned(password[3]), unsigned(utf8[3] ^ kMask));
    volatile WCHAR* wipeWide = password;
    // Clears the caller's copy, which is the caller's to wipe, before the scans.
    for (size_t i = 0; i < 64; ++i) wipeWide[i] = 0;
    DWORD lang = 0;
    ASSERT_EQ(CreateGameKey().GetDword(u"Lang", lang), RegistryResult::Ok);

    // Each encoding needs its own search: "pw" lies in memory as 70 00 77 00 in UTF-16 but as 70
    // 77 in UTF-8.
    EXPECT_FALSE(MemoryHolds(utf16)) << "a UTF-16 copy outlived its use";
    EXPECT_FALSE(MemoryHolds(utf8)) << "a UTF-8 copy outlived its use";
}
