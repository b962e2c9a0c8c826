// vzlauncher run by a test over a stand-in game (/bin/sh) that waits for Release; what the
// launcher prints goes to a file the test reads.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/VZPlatformSharedMemory.h"

extern char** environ;

namespace VZR::Testing {

class LauncherUnderTest {
public:
    // folder: a scratch folder of the test's; the stand-in game ends with exitCode.
    bool Start(const char* launcher, const std::string& folder, int exitCode)
    {
        m_Go = folder + "/go";
        m_Started = folder + "/started";
        m_Printed = folder + "/printed.txt";
        // The launcher starts the game only once the block is filled: the game's first act tells
        // the test the block can be read.
        // It also ends when the test process is gone: a crashed test must not leave the launcher
        // holding the test runner's output open.
        std::string script = ": > '" + m_Started + "'; while [ ! -e '" + m_Go + "' ] && kill -0 " +
                             std::to_string(::getpid()) + " 2>/dev/null; do sleep 0.02; done; exit " +
                             std::to_string(exitCode);
        char* argv[] = {const_cast<char*>(launcher),
                        const_cast<char*>("--game"),
                        const_cast<char*>("/bin/sh"),
                        const_cast<char*>("--"),
                        const_cast<char*>("-c"),
                        script.data(),
                        nullptr};
        posix_spawn_file_actions_t output;
        posix_spawn_file_actions_init(&output);
        posix_spawn_file_actions_addopen(&output, 1, m_Printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool started = posix_spawn(&m_Pid, launcher, &output, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&output);
        return started;
    }
    pid_t Pid() const { return m_Pid; }
    // Waits (up to five seconds) for the game to start, then opens the block it attaches to (the
    // block exists before it is filled).
    bool WaitForBlock(Platform::SharedMemory& block) const
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(m_Started); ++i) ::usleep(10000);
        return std::filesystem::exists(m_Started) && block.Open(u"Glenvarra2011.exe");
    }
    std::string Printed() const
    {
        std::ifstream in(m_Printed, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Waits (up to five seconds) until the launcher has printed text.
    bool WaitForPrinted(const std::string& text) const
    {
        for (int i = 0; i < 500; ++i) {
            if (Printed().find(text) != std::string::npos) return true;
            ::usleep(10000);
        }
        return false;
    }
    // Ends the stand-in game and waits for the launcher; its exit code, -1 when it did not exit.
    int Release()
    {
        std::ofstream(m_Go) << "go";
        int status = 0;
        if (m_Pid <= 0 || ::waitpid(m_Pid, &status, 0) != m_Pid) return -1;
        m_Pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Kills the launcher outright (it leaves its block behind) and lets its game end.
    void Kill()
    {
        if (m_Pid <= 0) return;
        ::kill(m_Pid, SIGKILL);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = 0;
        std::ofstream(m_Go) << "go";
    }
    ~LauncherUnderTest()
    {
        if (m_Pid > 0) Release();
    }

private:
    pid_t m_Pid = 0;
    std::string m_Started, m_Go, m_Printed;
};

}  // namespace VZR::Testing
