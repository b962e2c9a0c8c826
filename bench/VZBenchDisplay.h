// A display for the benchmarks that draw in a real window (header only: every bench/*.cpp is a
// program of its own): the one DISPLAY or WAYLAND_DISPLAY names, or else a virtual X server
// (Xvfb) of the benchmark's own at the given desktop size, with a window manager (openbox) when
// one is installed, as a player's desktop has. The server and its manager end with the program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace VZR::Bench {

class OwnDisplay {
public:
    // True when a display is there to draw on: given, or started here at width x height.
    static bool Ensure(int width, int height)
    {
        static OwnDisplay display(width, height);
        return display.m_ready;
    }

    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    ~OwnDisplay()
    {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            ::kill(*it, SIGTERM);
            ::waitpid(*it, nullptr, 0);
        }
    }

private:
    OwnDisplay(int width, int height)
    {
        if (Given("DISPLAY") || Given("WAYLAND_DISPLAY")) {
            m_ready = true;
            return;
        }
        const std::string server = Find("Xvfb");
        if (server.empty()) return;
        // The server writes the display number it chose on the pipe once it accepts clients.
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        const std::string fd = std::to_string(pipeEnds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const pid_t xvfb = Spawn(server, {"-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"}, pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (xvfb <= 0) {
            ::close(pipeEnds[0]);
            return;
        }
        m_children.push_back(xvfb);
        std::string number;
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeEnds[0]);
        if (number.empty()) return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        const std::string manager = Find("openbox");
        if (!manager.empty()) {
            const pid_t wm = Spawn(manager, {"--sm-disable"}, -1);
            if (wm > 0) {
                m_children.push_back(wm);
                AwaitManager();
            }
        }
        m_ready = true;
    }

    // A window mapped while the manager is still starting can be left unmapped for good, and the
    // window system's wait for it then never ends: wait (30 s at most) until the manager
    // announces itself on the root window.
    static void AwaitManager()
    {
        for (int tries = 0; tries < 300; ++tries) {
            if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0) return;
            ::usleep(100 * 1000);
        }
    }

    static bool Given(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    }

    static std::string Find(const std::string& program)
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string candidate = folders.substr(start, end - start) + "/" + program;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return std::string();
    }

    // The program started with its output to /dev/null; closeInChild is a descriptor the child
    // must not keep (-1 for none).
    static pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, int closeInChild)
    {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        if (closeInChild >= 0) ::close(closeInChild);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }

    bool m_ready = false;
    std::vector<pid_t> m_children;
};

}  // namespace VZR::Bench
