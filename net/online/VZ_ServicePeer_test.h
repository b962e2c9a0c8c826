// A test fixture that starts the loopback service (vzservice) as a child process in a fresh
// folder, reads its "PORT FINGERPRINT" line and points the online settings at it; the child
// ends when the fixture closes its stdin at teardown. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_OnlineSettings.h"
#include "platform/VZConfigFolderTest.h"

namespace VZR::Testing {

class ServicePeerTest : public ConfigFolderTest {
protected:
    void TearDown() override
    {
        StopPeer();
        ConfigFolderTest::TearDown();
    }

    // Starts the peer with a fault ("" for none); the settings then point at it.
    void StartPeer(const std::string& fault = "", DWORD replyTimeoutMs = 3000)
    {
#ifndef VZ_SERVICE_PROGRAM
        GTEST_SKIP() << "vzservice is not built in this configuration";
#else
        m_PeerDir = m_Root + "/service";
        int input[2], output[2];
        ASSERT_EQ(::pipe(input), 0);
        ASSERT_EQ(::pipe(output), 0);
        m_Pid = ::fork();
        ASSERT_GE(m_Pid, 0);
        if (m_Pid == 0) {
            ::dup2(input[0], 0);
            ::dup2(output[1], 1);
            ::close(input[1]);
            ::close(output[0]);
            std::vector<const char*> args = {VZ_SERVICE_PROGRAM, "--dir", m_PeerDir.c_str()};
            if (!fault.empty()) {
                args.push_back("--fault");
                args.push_back(fault.c_str());
            }
            args.push_back(nullptr);
            ::execv(VZ_SERVICE_PROGRAM, const_cast<char* const*>(args.data()));
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(output[1]);
        ::fcntl(input[1], F_SETFD, FD_CLOEXEC);
        m_PeerInput = input[1];
        FILE* out = ::fdopen(output[0], "r");
        char fingerprint[80] = {};
        unsigned port = 0;
        const int read = std::fscanf(out, "%u %79s", &port, fingerprint);
        std::fclose(out);
        ASSERT_EQ(read, 2) << "vzservice printed no port";
        m_xSettings.sHost = "127.0.0.1";
        m_xSettings.uPort = WORD(port);
        m_xSettings.sFingerprint = fingerprint;
        m_xSettings.uReplyTimeoutMs = replyTimeoutMs;
        ASSERT_TRUE(m_xSettings.Save());
#endif
    }

    void StopPeer()
    {
        if (m_Pid <= 0)
            return;
        ::close(m_PeerInput);
        int status = 0;
        for (int i = 0; i < 300 && ::waitpid(m_Pid, &status, WNOHANG) == 0; ++i) ::usleep(10000);
        if (::waitpid(m_Pid, &status, WNOHANG) == 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &status, 0);
        }
        m_Pid = -1;
    }

    std::unique_ptr<VZ_ClientSock> MakeClient() const { return std::make_unique<VZ_ClientSock>(m_xSettings); }

    // A client holding the peer's key.
    std::unique_ptr<VZ_ClientSock> MakeKeyedClient() const
    {
        auto client = MakeClient();
        client->RequestServerPublicKey();
        EXPECT_EQ(client->AwaitResult(5000), VZ_ClientSock::kSucceeded);
        return client;
    }

    std::vector<BYTE> PeerFile(const std::string& name) const
    {
        std::ifstream in(m_PeerDir + "/" + name, std::ios::binary);
        return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string PeerText(const std::string& name) const
    {
        const auto bytes = PeerFile(name);
        return std::string(bytes.begin(), bytes.end());
    }
    void WritePeerFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_PeerDir + "/" + name, std::ios::binary) << text;
    }

    VZ_OnlineSettings m_xSettings;
    std::string m_PeerDir;
    pid_t m_Pid = -1;
    int m_PeerInput = -1;
};

}  // namespace VZR::Testing
