// The loopback service (vzservice) as a child process: started in a folder with an optional
// fault, its "PORT FINGERPRINT" line read, ended by closing its stdin (SIGKILL after 3 s).
// Tests and benchmarks only; the program's path comes from VZ_SERVICE_PROGRAM.
//
// Safe to start from a process whose other threads run (a started game): the child only calls
// dup2, close and execv between fork and exec (an allocation there could wait forever on a lock
// another thread held at the fork), and the wait for the port line is bounded.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace VZR::Testing {

class ServicePeerProcess {
public:
    ServicePeerProcess() = default;
    ServicePeerProcess(const ServicePeerProcess&) = delete;
    ServicePeerProcess& operator=(const ServicePeerProcess&) = delete;
    ~ServicePeerProcess() { Stop(); }

    // False when the program could not be started or printed no port within waitMs.
    bool Start(const char* program, const std::string& dir, const std::string& fault = "", int waitMs = 20000)
    {
        std::vector<const char*> args = {program, "--dir", dir.c_str()};
        if (!fault.empty()) {
            args.push_back("--fault");
            args.push_back(fault.c_str());
        }
        args.push_back(nullptr);
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return false;
        m_Pid = ::fork();
        if (m_Pid < 0) return false;
        if (m_Pid == 0) {
            // dup2 clears close-on-exec on the copies.
            ::dup2(input[0], 0);
            ::dup2(output[1], 1);
            ::execv(program, const_cast<char* const*>(args.data()));
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        m_Input = input[1];
        const std::string line = ReadLine(output[0], waitMs);
        ::close(output[0]);
        char fingerprint[80] = {};
        unsigned port = 0;
        const bool ok = std::sscanf(line.c_str(), "%u %79s", &port, fingerprint) == 2;
        m_Port = static_cast<unsigned short>(port);
        m_Fingerprint = fingerprint;
        if (!ok) Stop();
        return ok;
    }

    void Stop()
    {
        if (m_Pid <= 0) return;
        ::close(m_Input);
        int status = 0;
        for (int i = 0; i < 300 && ::waitpid(m_Pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
        if (::waitpid(m_Pid, &status, WNOHANG) == 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &status, 0);
        }
        m_Pid = -1;
    }

    unsigned short GetPort() const { return m_Port; }
    const std::string& GetFingerprint() const { return m_Fingerprint; }

private:
    // The first line the child prints, or what came before the wait ran out or it closed.
    static std::string ReadLine(int fd, int waitMs)
    {
        std::string line;
        for (int waited = 0; waited < waitMs && line.find('\n') == std::string::npos;) {
            pollfd ready{fd, POLLIN, 0};
            const int got = ::poll(&ready, 1, 100);
            if (got == 0 || (got < 0 && errno == EINTR)) {
                waited += 100;
                continue;
            }
            char buffer[128];
            const ssize_t n = got > 0 ? ::read(fd, buffer, sizeof buffer) : -1;
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        return line;
    }

    pid_t m_Pid = -1;
    int m_Input = -1;
    unsigned short m_Port = 0;
    std::string m_Fingerprint;
};

}  // namespace VZR::Testing
