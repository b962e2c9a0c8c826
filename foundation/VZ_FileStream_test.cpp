#include "foundation/VZ_FileStream.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

class FileStreamTest : public FileTest::ScratchFolderTest {
protected:
    FileStreamTest() : ScratchFolderTest("vzfs") {}

    size_t EntryCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(root), fs::directory_iterator()));
    }
};

}  // namespace

TEST_F(FileStreamTest, SeekBackPatchesHeaderAndReturnsToEnd)
{
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenWrite(Path("out.bin").c_str()));
    std::vector<char> body(100, 'b');
    EXPECT_EQ(s.Write(body.data(), 100), 100u);
    s.Seek(0);
    EXPECT_EQ(s.Write("HEADERHEADER", 12), 12u);
    s.Seek(100);
    EXPECT_EQ(s.Write("trailer!", 8), 8u);
    EXPECT_EQ(s.Tell(), 108u);
    EXPECT_TRUE(s.Close());
    const std::string got = Get("out.bin");
    ASSERT_EQ(got.size(), 108u);
    EXPECT_EQ(got.substr(0, 12), "HEADERHEADER");
    EXPECT_EQ(got.substr(12, 88), std::string(88, 'b'));
    EXPECT_EQ(got.substr(100), "trailer!");
}

TEST_F(FileStreamTest, LargeWritesCrossTheBufferAndReadBack)
{
    std::vector<BYTE> data(300000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 31 + (i >> 9));
    VZ_FileStream w;
    ASSERT_TRUE(w.OpenWrite(Path("big.bin").c_str()));
    size_t at = 0;
    for (DWORD chunk : {1u, 4u, 12u, 70000u, 16u, 200000u}) {
        EXPECT_EQ(w.Write(data.data() + at, chunk), chunk);
        at += chunk;
    }
    EXPECT_EQ(w.Write(data.data() + at, static_cast<DWORD>(data.size() - at)), data.size() - at);
    EXPECT_TRUE(w.CloseStream());

    VZ_FileStream r;
    ASSERT_TRUE(r.OpenRead(Path("BIG.BIN").c_str()));
    EXPECT_EQ(r.GetFileSize(), data.size());
    std::vector<BYTE> back(data.size());
    EXPECT_EQ(r.Read(back.data(), 5), 5u);
    EXPECT_EQ(r.Read(back.data() + 5, static_cast<DWORD>(back.size() - 5)), back.size() - 5);
    EXPECT_EQ(back, data);
    EXPECT_TRUE(r.IsEOF());
    EXPECT_EQ(r.Read(back.data(), 4), 0u);
}

TEST_F(FileStreamTest, ShortFileReadsWhatThereIs)
{
    Put("ten.bin", "0123456789");
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path("ten.bin").c_str()));
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(s.Read(buf, 16), 10u);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_EQ(buf[10], '#');  // the rest is left alone
    EXPECT_TRUE(s.IsEOF());
    s.Close();
    EXPECT_TRUE(s.IsEOF());
    EXPECT_EQ(s.GetFileSize(), 0u);
    EXPECT_FALSE(s.OpenRead(Path("missing.bin").c_str()));
    EXPECT_FALSE(s.OpenRead(Platform::ToUtf16(root.string()).c_str()));  // a folder
}

TEST_F(FileStreamTest, SeeksInsideTheWindowAreServedFromTheBuffer)
{
    std::string bytes(200000, 'a');
    Put("w.bin", bytes);
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path("w.bin").c_str()));
    s.Seek(100000);
    char c[4];
    ASSERT_EQ(s.Read(c, 4), 4u);  // fills the window from 100000

    // Change the file under the stream: reads served from the window still see the old bytes.
    Put("w.bin", std::string(200000, 'z'));
    s.Seek(100010);
    ASSERT_EQ(s.Read(c, 4), 4u);
    EXPECT_EQ(std::string(c, 4), "aaaa");
    s.Seek(50);  // before the window: refilled from the file
    ASSERT_EQ(s.Read(c, 4), 4u);
    EXPECT_EQ(std::string(c, 4), "zzzz");
}

// Reads of every size class (inside the window, across its end, exactly one buffer, several
// buffers, straight after a seek, past the end) give the file's bytes and the counts a plain
// positioned read gives, and small reads after a large one still come from the buffer.
TEST_F(FileStreamTest, ReadsOfEverySizeMatchPlainPositionedReads)
{
    constexpr DWORD kCap = VZ_FileStream::kDefaultCapacity;
    std::string bytes(5 * kCap + 1234, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + (i >> 9));
    Put("mix.bin", bytes);
    struct Step {
        long long seek;  // -1: read on from where the last read ended
        DWORD count;
    };
    const Step steps[] = {
        {-1, 4},
        {-1, kCap},
        {-1, 16},
        {-1, kCap - 1},
        {-1, 3 * kCap + 7},
        {10, kCap},
        {20, 8},
        {-1, kCap + 1},
        {kCap - 2, 2 * kCap},
        {0, 1},
        {-1, 5 * kCap + 5000},
        {-1, 4},
        {3 * kCap, 12},
        {3 * kCap + 4, kCap},
        {static_cast<long long>(bytes.size()) - 5, kCap},
        {-1, kCap},
        {static_cast<long long>(bytes.size()) + 100, kCap},
        {7, 0},
        {7, 2 * kCap},
    };
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path("mix.bin").c_str()));
    size_t position = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].seek >= 0) {
            position = static_cast<size_t>(steps[i].seek);
            s.Seek(static_cast<DWORD>(position));
        }
        std::vector<char> got(steps[i].count + 1, '#');
        const size_t expected = position < bytes.size() ? std::min<size_t>(steps[i].count, bytes.size() - position) : 0;
        ASSERT_EQ(s.Read(got.data(), steps[i].count), expected) << "step " << i;
        if (expected > 0) {
            EXPECT_EQ(std::memcmp(got.data(), bytes.data() + position, expected), 0) << "step " << i;
        }
        EXPECT_EQ(got[expected], '#') << "step " << i;  // nothing written past what was read
        position += expected;
        EXPECT_EQ(s.Tell(), position) << "step " << i;
    }
    EXPECT_FALSE(s.HasError());
}

// Peeks of every kind (inside the window, across its end so the tail moves and the file tops it
// up, exactly a buffer, more than a buffer, past the end, after a read straight from the file)
// show the file's bytes at the position without moving it, and reads after them go on as before.
TEST_F(FileStreamTest, PeeksShowTheBytesAtThePositionAndLeaveIt)
{
    constexpr DWORD kCap = VZ_FileStream::kDefaultCapacity;
    std::string bytes(4 * kCap + 321, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 73 + (i >> 11));
    Put("peek.bin", bytes);
    struct Step {
        long long seek;  // -1: from where the last step left the position
        DWORD peek;
        bool shown;  // the peek gives the bytes (else null)
        DWORD read;  // then read this many
    };
    const Step steps[] = {
        {-1, 16, true, 16},
        {-1, 100, true, kCap - 200},      // leaves 84 bytes in the window
        {-1, 300, true, 300},             // crosses the window's end
        {-1, kCap, true, 8},              // a whole buffer from inside the window
        {-1, kCap + 1, false, 2 * kCap},  // longer than the buffer; then a read straight from the file
        {-1, 40, true, 40},
        {kCap - 3, 6, true, 0},  // a seek back out of the window
        {static_cast<long long>(bytes.size()) - 10, 10, true, 0},
        {-1, 11, false, 4},  // past the end
        {static_cast<long long>(bytes.size()), 1, false, 0},
        {0, 0, true, 0},
    };
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path("peek.bin").c_str()));
    size_t position = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.seek >= 0) {
            position = static_cast<size_t>(step.seek);
            s.Seek(static_cast<DWORD>(position));
        }
        const BYTE* shown = s.Peek(step.peek);
        ASSERT_EQ(shown != nullptr, step.shown) << "step " << i;
        if (shown && step.peek > 0) {
            EXPECT_EQ(std::memcmp(shown, bytes.data() + position, step.peek), 0) << "step " << i;
        }
        EXPECT_EQ(s.Tell(), position) << "step " << i;
        std::vector<char> got(step.read + 1);
        const size_t expected = position < bytes.size() ? std::min<size_t>(step.read, bytes.size() - position) : 0;
        ASSERT_EQ(s.Read(got.data(), step.read), expected) << "step " << i;
        if (expected > 0) {
            EXPECT_EQ(std::memcmp(got.data(), bytes.data() + position, expected), 0) << "step " << i;
        }
        position += expected;
    }
    EXPECT_FALSE(s.HasError());
    VZ_FileStream writer;
    ASSERT_TRUE(writer.OpenWrite(Path("w.bin").c_str()));
    ASSERT_EQ(writer.Write("abcd", 4), 4u);
    writer.Seek(0);
    EXPECT_EQ(writer.Peek(2), nullptr);  // a writer shows nothing
}

TEST_F(FileStreamTest, NarrowLinesEndAtLineFeed)
{
    Put("dxf.txt", std::string("0\r\nEOF", 6));
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenRead(Path("dxf.txt").c_str()));
    char line[64];
    ASSERT_TRUE(s.ReadLineNarrow(line, sizeof line));
    EXPECT_STREQ(line, "0");
    EXPECT_EQ(s.Tell(), 3u);
    ASSERT_TRUE(s.ReadLineNarrow(line, sizeof line));
    EXPECT_STREQ(line, "EOF");
    ASSERT_TRUE(s.ReadLineNarrow(line, sizeof line));
    EXPECT_STREQ(line, "");

    // A line longer than the buffer comes in pieces, each terminated.
    Put("long.txt", "abcdefgh\n");
    ASSERT_TRUE(s.OpenRead(Path("long.txt").c_str()));
    ASSERT_TRUE(s.ReadLineNarrow(line, 4));
    EXPECT_STREQ(line, "abc");
    ASSERT_TRUE(s.ReadLineNarrow(line, 64));
    EXPECT_STREQ(line, "defgh");
}

TEST_F(FileStreamTest, WideLinesKeepTheLineFeed)
{
    const std::u16string text = u"first\nsecond\n";
    Put("ui.txt", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2) + "X");  // odd last byte
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenReadText(Path("ui.txt").c_str()));
    WCHAR line[32];
    s.ReadLine(line, 32);
    EXPECT_EQ(std::u16string(line), u"first\n");
    s.ReadLine(line, 4);
    EXPECT_EQ(std::u16string(line), u"sec");
    s.ReadLine(line, 32);
    EXPECT_EQ(std::u16string(line), u"ond\n");
    EXPECT_FALSE(s.IsEOF());
    s.ReadLine(line, 32);  // only the stray byte is left: passed over, buffer untouched
    EXPECT_EQ(std::u16string(line), u"ond\n");
    EXPECT_TRUE(s.IsEOF());
}

TEST_F(FileStreamTest, CopyFromStopsRightBehindTheCopiedBytes)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
    Put("src.bin", bytes);
    VZ_FileStream src, dst;
    ASSERT_TRUE(src.OpenRead(Path("src.bin").c_str()));
    ASSERT_TRUE(dst.OpenWrite(Path("dst.bin").c_str()));
    src.Seek(10);
    EXPECT_TRUE(dst.CopyFrom(src, 3000));
    EXPECT_EQ(src.Tell(), 3010u);
    EXPECT_FALSE(dst.CopyFrom(src, 5000));  // runs dry
    EXPECT_TRUE(dst.Close());
    EXPECT_EQ(Get("dst.bin"), bytes.substr(10));
}

TEST_F(FileStreamTest, FailedOrDiscardedSaveKeepsTheOldFile)
{
    Put("save.dat", "old contents");
    {
        VZ_FileStream s;
        ASSERT_TRUE(s.OpenWrite(Path("SAVE.DAT").c_str()));
        s.Write("partial", 7);
        EXPECT_EQ(Get("save.dat"), "old contents");  // nothing reaches the target before Close
        s.Discard();
    }
    EXPECT_EQ(Get("save.dat"), "old contents");
    EXPECT_EQ(EntryCount(), 1u);

    // A write the file system refuses (file-size limit) is reported and changes nothing.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    VZ_FileStream s;
    ASSERT_TRUE(s.OpenWrite(Path("save.dat").c_str()));
    std::vector<char> big(300000, 'x');
    const DWORD taken = s.Write(big.data(), static_cast<DWORD>(big.size()));
    const bool closed = s.Close();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_LT(taken, big.size());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(s.HasError());
    EXPECT_EQ(Get("save.dat"), "old contents");
    EXPECT_EQ(EntryCount(), 1u);

    EXPECT_FALSE(s.OpenWrite(Path("no folder\\x.dat").c_str()));
}
