#include "net/online/VZ_TournamentUpload.h"

#include "net/online/VZ_ServicePeer_test.h"

namespace VZR {
namespace {

class TournamentUploadTest : public Testing::ServicePeerTest {};

TEST_F(TournamentUploadTest, TheRecordArrivesByteForByteOnlyAtThePinnedService)
{
    StartPeer();
    std::vector<BYTE> record(Online::kTournamentResultSize);
    for (size_t i = 0; i < record.size(); ++i) record[i] = BYTE(i ^ (i >> 3));
    EXPECT_TRUE(SendTournamentResult(m_xSettings, record.data(), record.size()));
    EXPECT_EQ(PeerFile("results/0.bin"), record);

    VZ_OnlineSettings elsewhere = m_xSettings;
    elsewhere.sFingerprint.clear();  // no pin: nothing is trusted
    EXPECT_FALSE(SendTournamentResult(elsewhere, record.data(), record.size()));
    elsewhere.sHost.clear();
    EXPECT_FALSE(SendTournamentResult(elsewhere, record.data(), record.size()));
    EXPECT_FALSE(SendTournamentResult(m_xSettings, record.data(), 799));
    EXPECT_TRUE(PeerFile("results/1.bin").empty());
}

}  // namespace
}  // namespace VZR
