// The loopback service (vzservice) as a child process: started in a folder with an optional
// fault, its "PORT FINGERPRINT" line read, ended by closing its stdin (SIGKILL after 3 s).
// Tests and benchmarks only; the program's path comes from VZ_SERVICE_PROGRAM.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // False when the program could not be started or printed no port.
    bool Start(const char* program, const std::string& dir, const std::string& fault = "")
    {
        int input[2], output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0)
            return false;
        m_Pid = ::fork();
        if (m_Pid < 0)
            return false;
        if (m_Pid == 0) {
            ::dup2(input[0], 0);
            ::dup2(output[1], 1);
            ::close(input[1]);
            ::close(output[0]);
            std::vector<const char*> args = {program, "--dir", dir.c_str()};
            if (!fault.empty()) {
                args.push_back("--fault");
                args.push_back(fault.c_str());
            }
            args.push_back(nullptr);
            ::execv(program, const_cast<char* const*>(args.data()));
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        ::fcntl(input[1], F_SETFD, FD_CLOEXEC);
        m_Input = input[1];
        FILE* out = ::fdopen(output[0], "r");
        char fingerprint[80] = {};
        unsigned port = 0;
        const bool ok = std::fscanf(out, "%u %79s", &port, fingerprint) == 2;
        std::fclose(out);
        m_Port = static_cast<unsigned short>(port);
        m_Fingerprint = fingerprint;
        return ok;
    }

    void Stop()
    {
        if (m_Pid <= 0)
            return;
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
    pid_t m_Pid = -1;
    int m_Input = -1;
    unsigned short m_Port = 0;
    std::string m_Fingerprint;
};

}  // namespace VZR::Testing
