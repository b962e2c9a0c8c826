/*
 * Checks the upload against a peer service that stores what it receives, and the creation record
 * against hand-filled wizard data. The first test sends one good record and then three calls that
 * must be refused, and looks at the peer's numbered result files to tell them apart. The second
 * needs no peer: it runs the same set-up through several course paths.
 */
#include "net/online/VZ_TournamentUpload.h"

#include "net/online/VZ_ServicePeer_test.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {

class TournamentUploadTest : public Testing::ServicePeerTest {};

TEST_F(TournamentUploadTest, TheRecordArrivesByteForByteOnlyAtThePinnedService)
{
    StartPeer();
    std::vector<BYTE> record(Online::kTournamentResultSize);
    // The shifted term keeps the pattern from repeating every 256 bytes: index 0 gives 0 but index
    // 256 gives 32, so a block stored at the wrong offset would show.
    for (size_t i = 0; i < record.size(); ++i) record[i] = BYTE(i ^ (i >> 3));
    EXPECT_TRUE(SendTournamentResult(m_xSettings, record.data(), record.size()));
    EXPECT_EQ(PeerFile("results/0.bin"), record);

    VZ_OnlineSettings elsewhere = m_xSettings;
    elsewhere.sFingerprint.clear();  // no pin: nothing is trusted
    EXPECT_FALSE(SendTournamentResult(elsewhere, record.data(), record.size()));
    elsewhere.sHost.clear();
    EXPECT_FALSE(SendTournamentResult(elsewhere, record.data(), record.size()));
    // One byte short of the record size, so the call is refused before a client is made.
    EXPECT_FALSE(SendTournamentResult(m_xSettings, record.data(), 799));
    // A second stored file would mean that one of the refused calls had still delivered its
    // record.
    EXPECT_TRUE(PeerFile("results/1.bin").empty());
}

TEST(TournamentCreateRecordTest, TheRecordCopiesTheSetUpAndNamesTheCourseByItsTitle)
{
    VZ_CreateTournamentData data;
    Platform::WideCopy(data.m_szTournamentName, 32, u"Spring Cup");
    data.m_iStartChoice = 4;
    data.m_iDurationChoice = 0;
    // Holes 3 and 1 set bits 2 and 0, which makes the mask 0x5 expected below; the order in the
    // list does not matter.
    data.SelectedHoles = {3, 1};
    data.Tee = 2;
    data.TeeList.push_back({});
    data.TeeList.back().Number = 2;
    Platform::WideCopy(data.TeeList.back().Name, 32, u"Blue");
    data.Weather = 2;
    data.WindSpeed = 4.5f;
    data.Scoring = VZ_BaseGameModeData::kScoringStableford;
    // The paths cover backslashes, forward slashes with dots inside the title, and a bare name
    // without folder or extension.
    const struct {
        const char16_t* path;
        const char16_t* title;
    } cases[] = {
        {u"Courses\\Golf\\Sample Links.VJP", u"Sample Links"},
        {u"Courses/Golf/St. Ives.Old.VJP", u"St. Ives.Old"},
        {u"Thornfield Park", u"Thornfield Park"},
    };
    for (const auto& c : cases) {
        Platform::WideCopy(data.CoursePath, MAX_PATH, c.path);
        const VZ_TournamentCreateRecord record = MakeTournamentCreateRecord(data, u"player a");
        EXPECT_EQ(record.sCourse, c.title);
        EXPECT_EQ(record.sAccount, u"player a");
        EXPECT_EQ(record.sName, u"Spring Cup");
        EXPECT_EQ(record.sTeeName, u"Blue");
        EXPECT_EQ(record.uHoleMask, 0x5u);
        EXPECT_EQ(record.iStart, 4);
        EXPECT_EQ(record.iDuration, 0);
        EXPECT_EQ(record.iWeather, 2);
        EXPECT_EQ(record.fWindSpeed, 4.5f);
        EXPECT_EQ(record.iScoring, VZ_BaseGameModeData::kScoringStableford);
    }
}

}  // namespace
}  // namespace VZR
