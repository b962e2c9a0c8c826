// A test fixture that starts the loopback service (vzservice) as a child process in a fresh
// folder, reads its "PORT FINGERPRINT" line and points the online settings at it; the child
// ends when the fixture closes its stdin at teardown. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_OnlineSettings.h"
#include "net/online/VZ_ServicePeerProcess_test.h"
#include "platform/VZConfigFolderTest.h"

namespace VZR::Testing {

class ServicePeerTest : public ConfigFolderTest {
protected:
    void SetUp() override
    {
        ConfigFolderTest::SetUp();
#ifndef VZ_SERVICE_PROGRAM
        GTEST_SKIP() << "vzservice is not built in this configuration";
#endif
    }
    void TearDown() override
    {
        StopPeer();
        ConfigFolderTest::TearDown();
    }

    // Starts the peer with a fault ("" for none); the settings then point at it.
    void StartPeer(const std::string& fault = "", DWORD replyTimeoutMs = 3000)
    {
#ifdef VZ_SERVICE_PROGRAM
        m_PeerDir = m_Root + "/service";
        m_pxPeer = std::make_unique<ServicePeerProcess>();
        ASSERT_TRUE(m_pxPeer->Start(VZ_SERVICE_PROGRAM, m_PeerDir, fault)) << "vzservice printed no port";
        m_xSettings.sHost = "127.0.0.1";
        m_xSettings.uPort = m_pxPeer->GetPort();
        m_xSettings.sFingerprint = m_pxPeer->GetFingerprint();
        m_xSettings.uReplyTimeoutMs = replyTimeoutMs;
        ASSERT_TRUE(m_xSettings.Save());
#endif
    }

    void StopPeer()
    {
        m_pxPeer.reset();
    }

    std::unique_ptr<VZ_ClientSock> MakeClient() const
    {
        return std::make_unique<VZ_ClientSock>(m_xSettings);
    }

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
    std::unique_ptr<ServicePeerProcess> m_pxPeer;
};

}  // namespace VZR::Testing
