/*
 * Checks the shared block between objects of one process and, for the takeover of a stale block,
 * between a forked child and its parent. The tests work on real files: PathFor gives the path of a
 * block, and through it a test can inspect, cut short or plant the file without going through the
 * class.
 */
#include "platform/VZPlatformSharedMemory.h"

#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/VZPlatformText.h"

using namespace VZR::Platform;

namespace {

// The process id keeps test runs side by side from meeting in the same block.
std::u16string TestName(const char* stem)
{
    return ToUtf16(std::string(stem) + " " + std::to_string(getpid()));
}

}  // namespace

TEST(SharedMemory, OpenerSharesTheCreatorsBlock)
{
    const std::u16string name = TestName("VZTest.exe");
    SharedMemory missing;
    EXPECT_FALSE(missing.Open(name.c_str()));

    SharedMemory creator;
    ASSERT_TRUE(creator.Create(name.c_str(), 1000));
    // The lock belongs to the open file, not to the process, so a second Create in this process is
    // refused as one from another program would be.
    SharedMemory duplicate;
    EXPECT_FALSE(duplicate.Create(name.c_str(), 1000)) << "its creator still runs";
    ASSERT_TRUE(creator.Write(0, "hello", 6));

    // Private to the user, under the user's runtime folder.
    const std::string path = SharedMemory::PathFor(name.c_str());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SharedMemory opener;
    ASSERT_TRUE(opener.Open(name.c_str()));
    EXPECT_EQ(opener.GetSize(), 1000u);
    char text[6] = {};
    ASSERT_TRUE(opener.Read(0, text, 6));
    EXPECT_STREQ(text, "hello");
    ASSERT_TRUE(opener.Write(0, "j", 1));
    ASSERT_TRUE(creator.Read(0, text, 1));
    EXPECT_EQ(text[0], 'j');
    // 998 + 3 is 1001, one past the 1000 bytes of the block, so not even the first two bytes are
    // written.
    EXPECT_FALSE(opener.Write(998, "abc", 3)) << "never past the end";

    creator.Close();
    // The creator's Close removed the file's name. The opener still holds its descriptor, but a
    // new Open goes by name and finds nothing.
    SharedMemory late;
    EXPECT_FALSE(late.Open(name.c_str()));
}

// A block cut short under its users fails their reads and writes; nothing stops the program.
TEST(SharedMemory, ABlockCutShortFailsReadsAndWrites)
{
    const std::u16string name = TestName("VZCut.exe");
    SharedMemory creator;
    ASSERT_TRUE(creator.Create(name.c_str(), 4096));
    SharedMemory opener;
    ASSERT_TRUE(opener.Open(name.c_str()));
    // Both objects hold descriptors of this same file, so the cut from 4096 bytes to 16 shows in
    // them at once.
    ASSERT_EQ(::truncate(SharedMemory::PathFor(name.c_str()).c_str(), 16), 0);
    char bytes[64] = {};
    EXPECT_FALSE(opener.Read(200, bytes, 4));
    EXPECT_FALSE(opener.Write(200, bytes, 4));
    EXPECT_TRUE(opener.Read(0, bytes, 16));
    EXPECT_EQ(opener.GetSize(), 16u);
}

// A creator that ended without removing its block (killed) leaves it to the next one, which
// drops its old bytes first.
TEST(SharedMemory, AStaleBlockIsTakenOverEmptied)
{
    const std::u16string name = TestName("VZStale.exe");
    const pid_t child = ::fork();
    if (child == 0) {
        // The child's exit releases its lock although the file stays, and that is what lets the
        // parent's Create succeed below.
        SharedMemory block;
        if (!block.Create(name.c_str(), 64) || !block.Write(10, "secret", 6)) ::_exit(1);
        ::_exit(0);  // no Close: the block stays behind
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SharedMemory next;
    ASSERT_TRUE(next.Create(name.c_str(), 64));
    // Starts with a non-zero byte, so the loop below also proves that Read filled the buffer.
    char bytes[64] = {1};
    ASSERT_TRUE(next.Read(0, bytes, sizeof bytes));
    for (char c : bytes) ASSERT_EQ(c, 0);
}

// Open takes only a private regular file of this user.
TEST(SharedMemory, OnlyAPrivateBlockOfTheUserIsOpened)
{
    struct Case {
        const char* what;
        int plant;  // 0 mode 0666, 1 a link to a private file, 2 another user's file
    };
    for (const Case c : {Case{"readable by others", 0}, Case{"a link", 1}, Case{"another user's", 2}}) {
        SCOPED_TRACE(c.what);
        if (c.plant == 2 && ::geteuid() != 0) continue;  // only root can give a file away
        const std::u16string name = TestName("VZPlanted.exe");
        const std::string path = SharedMemory::PathFor(name.c_str());
        ASSERT_FALSE(path.empty());
        const std::string target = path + ".target";
        if (c.plant == 1) {
            SharedMemory real;
            ASSERT_TRUE(real.Create(TestName("VZTarget.exe").c_str(), 512));
            ASSERT_EQ(::symlink(SharedMemory::PathFor(TestName("VZTarget.exe").c_str()).c_str(), path.c_str()), 0);
            SharedMemory opener;
            // The link's target would pass the check for a private file; it is the link itself
            // that O_NOFOLLOW refuses.
            EXPECT_FALSE(opener.Open(name.c_str()));
            EXPECT_FALSE(opener.Create(name.c_str(), 512));
            ::unlink(path.c_str());
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 512), 0);
        // fchmod is not subject to the umask, which could have trimmed a mode of 0666 given to
        // open.
        ASSERT_EQ(c.plant == 0 ? ::fchmod(fd, 0666) : ::fchown(fd, 1600, 1600), 0);
        ::close(fd);
        SharedMemory opener;
        EXPECT_FALSE(opener.Open(name.c_str()));
        // Create is not tried on the 0666 file: it would set the mode back to 0600 and take the
        // file over.
        if (c.plant == 2) {
            EXPECT_FALSE(opener.Create(name.c_str(), 512)) << "never writes into another user's block";
        }
        ::unlink(path.c_str());
    }
}
