/*
 * Checks that a name has one holder at a time, within a process and across a fork, and that an
 * empty or null name is refused.
 */
#include "platform/VZPlatformNamedMutex.h"

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/VZPlatformText.h"

using namespace VZR::Platform;

namespace {

// The process id keeps test runs going on side by side from taking each other's lock.
std::u16string UniqueName()
{
    return ToUtf16("VZ Test Mutex " + std::to_string(getpid()));
}

// The lock file outlives its lock by design (removing it would race a new holder): the test's
// own goes when the test ends.
struct LockFileRemoved {
    ~LockFileRemoved()
    {
        ::unlink((GetRuntimeFolder() + "/VZ_Test_Mutex_" + std::to_string(getpid()) + ".lock").c_str());
    }
};

TEST(NamedMutex, SecondHolderSeesItAlreadyExists)
{
    // Declared before the mutexes, so destroyed after them: the file goes only once both have let
    // go.
    const LockFileRemoved removed;
    const std::u16string name = UniqueName();
    NamedMutex first;
    NamedMutex second;
    ASSERT_EQ(first.Create(name.c_str()), NamedMutex::Result::Created);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(second.Create(name.c_str()), NamedMutex::Result::AlreadyExists);
    EXPECT_FALSE(second.IsHeld());

    // Another process sees it too.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new handle opens the file itself, so its flock conflicts with the parent's even though
        // the child inherited that descriptor.
        NamedMutex other;
        // _exit leaves without running destructors or the rest of the tests in the child.
        _exit(other.Create(name.c_str()) == NamedMutex::Result::AlreadyExists ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.Release();
    EXPECT_EQ(second.Create(name.c_str()), NamedMutex::Result::Created);
}

TEST(NamedMutex, EmptyNameFails)
{
    NamedMutex mutex;
    EXPECT_EQ(mutex.Create(u""), NamedMutex::Result::Failed);
    EXPECT_EQ(mutex.Create(nullptr), NamedMutex::Result::Failed);
}

}  // namespace
