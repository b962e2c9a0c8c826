// This benchmark program started again in a role (header only: every bench/*.cpp is a program of
// its own): a fresh process over a folder and an environment of the caller's, whose report of a
// fixed size comes back through a pipe. The role is named in an environment variable the
// program's main reads before anything of the benchmark library runs; the child's output goes
// to /dev/null (a failed run shows in its exit code).
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace VZR::Bench {

// The environment variable that carries the report pipe's write end to the role.
inline constexpr const char* kRoleReportFd = "VZ_BENCH_REPORT_FD";

inline int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// In the role: writes the report to the caller's pipe and ends the process (exit 0 once sent).
template <typename Report> [[noreturn]] void SendReportAndExit(const Report& report)
{
    const char* fd = std::getenv(kRoleReportFd);
    const bool sent = fd != nullptr && ::write(std::atoi(fd), &report, sizeof report) == sizeof report;
    ::_exit(sent ? 0 : 2);
}

// How a role's process ended: its wait status and the CPU it used (user and system, seconds).
struct RoleEnd {
    int status = 0;
    double cpuSeconds = 0.0;

    // "exit code 4", "signal 11", for a failure's message.
    std::string Describe() const
    {
        if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(status);
    }
};

// Starts this program with roleVariable=role in the folder and waits for it; true when it sent
// a whole report and ended with exit code 0. forkedNs, when given, takes the steady clock just
// before the fork; end, when given, how the process ended.
template <typename Report>
bool RunRole(const char* roleVariable, const std::string& role, const std::string& folder,
             std::vector<std::string> environment, Report& out, int64_t* forkedNs = nullptr, RoleEnd* end = nullptr)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    environment.push_back(std::string(roleVariable) + "=" + role);
    environment.push_back(std::string(kRoleReportFd) + "=" + std::to_string(pipeEnds[1]));
    if (forkedNs != nullptr) *forkedNs = SteadyNow();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 || ::dup2(quiet, STDERR_FILENO) < 0 ||
            ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> env;
        for (std::string& entry : environment) env.push_back(entry.data());
        env.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        ::execve(self, argv, env.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    const bool read = pid > 0 && ::read(pipeEnds[0], &out, sizeof out) == sizeof out;
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    const bool waited = pid > 0 && ::wait4(pid, &status, 0, &usage) == pid;
    if (end != nullptr) {
        end->status = waited ? status : -1;
        end->cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    return read && waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace VZR::Bench
