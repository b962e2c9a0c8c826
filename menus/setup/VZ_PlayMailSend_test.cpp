/*
 * Tests sending a hole by mail and creating a tournament against a real service process on this
 * machine, checking what the calls return and also what arrived. SetUp points three environment
 * variables into a scratch folder and fills in one valid mail. StartPeer then starts the service
 * and saves its address and fingerprint, so it has to come before a send. The tests read the
 * stored files back through PeerFile, the message boxes through Saw and the progress frames
 * through the sending host. TearDown stops the service and puts the environment back.
 */
#include "menus/setup/VZ_PlayMailSend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "course/VZ_Course2.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_PlayMailCourse.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PortalLink.h"
#include "foundation/VZ_ZipTestSupport.h"
#include "menus/network/VZ_LauncherTestSupport.h"
#include "menus/setup/VZ_SetupTestSupport.h"
#include "net/online/VZ_OnlineSettings.h"
#include "net/online/VZ_ServicePeerProcess_test.h"
#include "net/online/VZ_TournamentUpload.h"
#include "round/setup/VZ_GameModeDataVariants.h"

namespace VZR {
namespace {

using Bytes = std::vector<BYTE>;

// Answers message boxes with buttons; a progress box (no buttons) is left open and each frame
// drawn under it is counted with the text it showed. Frames in which the game's own update would
// have run are counted apart.
class SendingUIHost : public MenusTest::AnsweringHost {
public:
    // Counts only frames drawn with no modal dialog open, so a count of 0 after a send means that
    // a box was up in every frame of it.
    void VRunFrame() override
    {
        if (!GetUIManager().IsInModal()) ++gameFrames;
    }
    void VRunInputUpdate() override
    {
        auto* box = dynamic_cast<VZ_UI_MessageBox*>(GetUIManager().GetTopDialog());
        // Returning before the base class is what leaves the progress box open. A text that stays
        // the same for several frames is recorded once per frame, so the tests look at the first,
        // the last or every entry and not at how many there are.
        if (box != nullptr && box->flags == 0) {
            progress.emplace_back(box->GetText());
            return;
        }
        AnsweringHost::VRunInputUpdate();
    }
    std::vector<std::u16string> progress;
    int gameFrames = 0;
};

class PlayMailSendTest : public SetupTest::SetupFixture {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, with no peer and
    // nothing in saved.
    void SetUp() override
    {
#ifndef VZ_SERVICE_PROGRAM
        GTEST_SKIP() << "vzservice is not built in this configuration";
#endif
        SetUpSetup();
        // Without real, nothing below is set up; each test makes the same check first and returns.
        if (real == nullptr) return;
        answers.answerYes = true;
        SetUIHost(&sending);
        sending.answerYes = true;
        Env("VZ_CONFIG_DIR", scratch.Join("config"));
        Env("TMPDIR", scratch.Join("tmp"));
        Env("XDG_RUNTIME_DIR", scratch.Join("run"));
        std::filesystem::create_directories(scratch.Join("tmp"));
        std::filesystem::create_directories(scratch.Join("run"));
        // The XDG rules want the runtime folder open to its owner alone, so all other permission
        // bits are cleared.
        std::filesystem::permissions(scratch.Join("run"), std::filesystem::perms::owner_all);
        library.Initialise(&defaultTemplate, u"");
        std::filesystem::copy_file(std::string(VZ_GAME_DIR) + "/Courses/Sample Links.VJP",
                                   scratch.Join("Courses/Golf/Sample Links.VJP"));
        host.course = &course;
        Platform::WideCopy(mail.CoursePath, MAX_PATH, Golf(u"Sample Links.VJP").c_str());
        // Only the first entry is sent: with {1, 2} the peer must end up with hole 1 alone.
        mail.SelectedHoles = {1, 2};
        Platform::WideCopy(mail.m_szTo, 256, u"friend@example.org");
        Platform::WideCopy(mail.m_szFrom, 256, u"Walker");
        Platform::WideCopy(mail.m_szMessage, 1024, u"Your turn");
    }
    void TearDown() override
    {
        // The peer and the course are members and would otherwise live on past the base TearDown;
        // both are let go while the fixture still stands.
        peer.reset();
        course.Reset();
        // Runs from the oldest entry to the newest, so a variable may be saved only once: a second
        // Env for the same name would put its changed value back last. An empty optional means
        // that the variable did not exist, and it is removed instead of being set to an empty
        // text.
        for (auto& [name, value] : saved) {
            if (value.has_value()) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        SetupTest::SetupFixture::TearDown();
    }
    void Env(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied into a string before setenv runs, which may overwrite what
        // getenv pointed at.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Starts the service, with a fault if one is named, and saves where to find it. The port and
    // the fingerprint come from the running peer, so they are known only after Start, and each new
    // peer needs the settings saved again.
    void StartPeer(const std::string& fault = "")
    {
#ifdef VZ_SERVICE_PROGRAM
        peer = std::make_unique<Testing::ServicePeerProcess>();
        ASSERT_TRUE(peer->Start(VZ_SERVICE_PROGRAM, scratch.Join("service"), fault));
        VZ_OnlineSettings settings;
        settings.sHost = "127.0.0.1";
        settings.uPort = peer->GetPort();
        settings.sFingerprint = peer->GetFingerprint();
        settings.uReplyTimeoutMs = 2000;
        ASSERT_TRUE(settings.Save());
#endif
    }
    // A file that cannot be opened reads as no bytes, which the failure checks take to mean that
    // the service stored nothing.
    Bytes PeerFile(const std::string& name) const
    {
        std::ifstream in(scratch.Join("service/" + name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // is_empty throws when the folder itself is missing, so this looks at the folder SetUp made,
    // whatever TMPDIR says at the moment.
    bool TempFolderEmpty() const
    {
        return std::filesystem::is_empty(scratch.Join("tmp"));
    }
    // Compares whole texts, looked up in the language table, so the tests do not depend on the
    // wording.
    bool Saw(DWORD text) const
    {
        for (const auto& t : sending.texts)
            if (t == GetUIString(text)) return true;
        return false;
    }

    SendingUIHost sending;
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    VZ_Course2 course;
    VZ_PlayMailData mail;
    std::unique_ptr<Testing::ServicePeerProcess> peer;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PlayMailSendTest, AHoleGoesToTheServiceAndTheLauncherHearsAfterwards)
{
    if (real == nullptr) return;
    StartPeer();
    host.connected = true;
    VZ_PortalNoticeListener launcher;
    ASSERT_TRUE(launcher.Start());
    std::filesystem::create_directories(scratch.Join("game"));
    ASSERT_TRUE(OpenLogFile(u"test", Platform::ToUtf16(scratch.Join("game")).c_str()));

    const int sent = BuildPlayMailFile(mail, host);
    // Closed before the assertion below, which leaves the test on a failure, and before the file
    // is read back.
    CloseLogFile();
    ASSERT_EQ(sent, 1);
    std::ifstream logFile(scratch.Join("game/LOGFILES/LOGFILE.TXT"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Without this, a log that was never written would pass the search for secrets below.
    EXPECT_FALSE(log.empty());
    for (const char* secret : {"friend@example", "Walker", "Your turn"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " reached the log";
    EXPECT_TRUE(Saw(PlayMailText::kSent));
    EXPECT_TRUE(TempFolderEmpty()) << "the saved course and the archive are gone";
    // The characters are unsigned, so the three add up to 0 only when each text is empty.
    EXPECT_EQ(mail.m_szTo[0] + mail.m_szFrom[0] + mail.m_szMessage[0], 0) << "the addressing is wiped after the send";

    // What the progress box said, in order, with the upload's percentage.
    const std::u16string uploading = GetUIString(PlayMailText::kUploading);
    // front() and back() need at least one entry, so an empty list has to end the test here.
    ASSERT_FALSE(sending.progress.empty());
    EXPECT_EQ(sending.progress.front(), GetUIString(PlayMailText::kLoading));
    EXPECT_EQ(sending.progress.back(), uploading + u" 100%");
    EXPECT_EQ(sending.gameFrames, 0) << "the game stood still while the hole was cropped, saved and sent";

    std::u16string sentName;
    ASSERT_TRUE(launcher.WaitForPlayMailSent(sentName, 2000));
    EXPECT_NE(sentName.find(u"VZT"), std::u16string::npos);

    // The peer holds the header and the archive; the archive's one entry is a course the
    // loader opens with the one hole.
    const Bytes stored = PeerFile("uploads/0.bin");
    // The header as the offsets give it: 2 bytes, 256 two-byte characters for the friend up to
    // 514, 256 for the sender up to 1026 and 1024 for the message up to 3074. The archive's length
    // stands in four bytes at 3076 and the archive itself starts at 3080.
    ASSERT_GT(stored.size(), 3080u);
    EXPECT_EQ(GetWideField(stored.data() + 2, 256), u"friend@example.org");
    EXPECT_EQ(GetWideField(stored.data() + 514, 256), u"Walker");
    EXPECT_EQ(GetWideField(stored.data() + 1026, 1024), u"Your turn");
    // The length is put together lowest byte first: 0x34 0x12 0 0 reads as 0x1234, or 4660. It
    // must equal all that follows the header, with nothing missing or added.
    EXPECT_EQ(stored[3076] | stored[3077] << 8 | stored[3078] << 16 | stored[3079] << 24, int(stored.size() - 3080));
    const std::string zip = scratch.Join("got.zip");
    // The unnamed stream closes at the end of the statement, so the archive is complete on disk
    // before Python reads it.
    std::ofstream(zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data() + 3080), std::streamsize(stored.size() - 3080));
    const auto entries = ZipTest::ReadWithPython(zip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "GOLF.PLAYMAIL2");
    EXPECT_TRUE(entries[0].crcOk);
    const std::string unpacked = scratch.Join("got.VJP");
    std::ofstream(unpacked, std::ios::binary) << entries[0].bytes;
    VZ_Course2 received;
    ASSERT_EQ(received.LoadFile(Platform::ToUtf16(unpacked).c_str(), COURSE_KIND_PUBLISHED, true),
              CourseLoadResult::Ok);
    ASSERT_EQ(received.GetHoles().size(), 1u);
    EXPECT_EQ(received.GetHoles()[0]->m_iNumber, 1);
    // Its boundary is the box of hole 1's focus band on the whole course.
    VZ_AABB band;
    // The send cropped this same object, so the course is loaded again before the band is
    // measured.
    ASSERT_TRUE(PlayMailLoadCourse(course, u"Golf\\Sample Links.VJP"));
    ASSERT_TRUE(PlayMailCourseBounds(course, band, 1));
    const VZ_AABB boundary = received.GetBoundary()->GetOwnBounds();
    // A hundredth is left for rounding. Only x and z are compared, not the height.
    EXPECT_NEAR(boundary.m_vMin.x, band.m_vMin.x, 0.01f);
    EXPECT_NEAR(boundary.m_vMax.x, band.m_vMax.x, 0.01f);
    EXPECT_NEAR(boundary.m_vMin.z, band.m_vMin.z, 0.01f);
    EXPECT_NEAR(boundary.m_vMax.z, band.m_vMax.z, 0.01f);
}

// A packer that runs out of room part-way: some bytes written, then failure.
bool HalfAnArchive(const WCHAR*, const WCHAR* pszOutput, const char*)
{
    // The bytes are on disk before the failure is reported, so the caller has a broken archive to
    // delete as well as the saved course.
    std::ofstream(Platform::ToUtf8(pszOutput), std::ios::binary) << "PK\x03\x04 cut short";
    return false;
}

// Runs one send per row, each against a fresh peer. Every row must return 0, show its own message
// or none, leave no temporary, wipe the friend's address, tell the launcher nothing and store
// nothing at the service.
TEST_F(PlayMailSendTest, EachFailureSaysSoAndLeavesNothingBehind)
{
    if (real == nullptr) return;
    const struct {
        const char* name;
        const char16_t* course;  // null: the sample
        std::vector<int> holes;
        const char* fault;
        DWORD message;  // 0: no box (the loader reported it)
        bool noTempFolder = false;
        PlayMailPacker pack = nullptr;
    } cases[] = {
        {"course missing", u"Golf\\Nowhere.VJP", {1}, "", 0},
        {"path leaves the folder", u"Golf\\..\\..\\Sample Links.VJP", {1}, "", 0},
        {"absolute path", u"/tmp/Sample Links.VJP", {1}, "", 0},
        {"no hole selected", nullptr, {}, "", PlayMailText::kCreateFailed},
        {"hole without bounds", nullptr, {9}, "", PlayMailText::kCreateFailed},
        {"nowhere to save", nullptr, {1}, "", PlayMailText::kCreateFailed, true},
        {"upload refused", nullptr, {1}, "refuse", PlayMailText::kSendFailed},
        {"compression fails", nullptr, {1}, "", PlayMailText::kCompressFailed, false, &HalfAnArchive},
    };
    // With the host connected, a missing notice comes from the failed send and not from a missing
    // launcher.
    host.connected = true;
    VZ_PortalNoticeListener launcher;
    ASSERT_TRUE(launcher.Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartPeer(c.fault);
        sending.texts.clear();
        // Null takes the sample, a leading slash is used as it stands, and the rest goes below the
        // courses folder. The second row thus asks for Golf\..\..\Sample Links.VJP below that
        // folder: it starts inside and climbs out.
        const std::u16string path = !c.course             ? Golf(u"Sample Links.VJP")
                                    : c.course[0] == u'/' ? std::u16string(c.course)
                                                          : Courses() + u"\\" + c.course;
        Platform::WideCopy(mail.CoursePath, MAX_PATH, path.c_str());
        mail.SelectedHoles = c.holes;
        // Set again for each row, because the send before it wiped the address.
        Platform::WideCopy(mail.m_szTo, 256, u"friend@example.org");
        ::setenv("TMPDIR", scratch.Join(c.noTempFolder ? "no such folder" : "tmp").c_str(), 1);
        // TMPDIR is changed around this call with setenv and not with Env, so that saved keeps the
        // value from before the test.
        EXPECT_EQ(BuildPlayMailFile(mail, host, c.pack), 0);
        ::setenv("TMPDIR", scratch.Join("tmp").c_str(), 1);
        // For 0 no answered box may appear at all. Progress texts do not disturb this, as they go
        // into a list of their own.
        if (c.message == 0) {
            EXPECT_TRUE(sending.texts.empty());
        } else EXPECT_TRUE(Saw(c.message));
        EXPECT_FALSE(Saw(PlayMailText::kSent));
        EXPECT_TRUE(TempFolderEmpty());
        EXPECT_EQ(mail.m_szTo[0], 0);
        std::u16string heard;
        EXPECT_FALSE(launcher.WaitForPlayMailSent(heard, 0)) << "no notice without a sent game";
        EXPECT_TRUE(PeerFile("uploads/0.bin").empty());
        // The service stops before its folder is removed. The next row starts with an empty one,
        // so a stored file cannot be an earlier row's.
        peer.reset();
        std::filesystem::remove_all(scratch.Join("service"));
    }
}

TEST_F(PlayMailSendTest, ATournamentIsCreatedWithItsSetUpWhileFramesKeepComing)
{
    if (real == nullptr) return;
    VZ_CreateTournamentData data;
    Platform::WideCopy(data.CoursePath, MAX_PATH, Golf(u"Sample Links.VJP").c_str());
    Platform::WideCopy(data.m_szTournamentName, 32, u"MyCupHome");
    data.SelectedHoles = {1, 2, 3};
    data.m_iStartChoice = 1;
    data.m_iDurationChoice = 5;
    data.WindSpeed = 3.0f;
    host.connected = true;
    host.accountName = u"player a";

    StartPeer();
    ASSERT_EQ(SubmitTournament(data, host), 1);
    EXPECT_TRUE(Saw(PlayMailText::kTournamentCreated));
    EXPECT_FALSE(sending.progress.empty()) << "the progress box drew while the service answered";
    // Unlike a hole's upload, the tournament shows the plain text without a percentage.
    for (const auto& text : sending.progress) EXPECT_EQ(text, GetUIString(PlayMailText::kUploading));
    EXPECT_EQ(sending.gameFrames, 0) << "the game stood still while the service answered";
    // The expected record is encoded from data after the call, so this also needs SubmitTournament
    // to leave the set-up in data as it was.
    EXPECT_EQ(PeerFile("tournaments/0.bin"), MakeTournamentCreateRecord(data, u"player a").Encode());
    // The course is named without its folder and without the .VJP ending.
    EXPECT_EQ(GetWideField(PeerFile("tournaments/0.bin").data() + 194, 256), u"Sample Links");

    // A service whose key is not the pinned one gets nothing.
    peer.reset();
    std::filesystem::remove_all(scratch.Join("service"));
    StartPeer("other-key");
    sending.texts.clear();
    EXPECT_EQ(SubmitTournament(data, host), 0);
    EXPECT_TRUE(Saw(PlayMailText::kTournamentFailed));
    EXPECT_TRUE(PeerFile("tournaments/0.bin").empty());
}

// A player under the launcher: the game links to the launcher's block, sends hole 1 of the
// sample course to a friend through the peer and creates a tournament on it; the launcher hears
// the sent game while the game runs.
TEST_F(PlayMailSendTest, APlayerUnderTheLauncherSendsAHoleAndCreatesATournament)
{
#ifdef VZ_LAUNCHER_PROGRAM
    if (real == nullptr) return;
    // The name saved here has to come back over the link into the host's account name and end up
    // in the tournament record compared below.
    ASSERT_TRUE(VZ_OnlineSettings::SaveAccount(u"player a", u"pw a"));
    StartPeer();
    Testing::LauncherUnderTest launcher;
    std::filesystem::create_directories(scratch.Join("launcher"));
    ASSERT_TRUE(launcher.Start(VZ_LAUNCHER_PROGRAM, scratch.Join("launcher"), 0));
    Platform::SharedMemory block;
    ASSERT_TRUE(launcher.WaitForBlock(block));
    // Opened only to see that the launcher made the block. The same object tries the name again at
    // the end, when opening must fail.
    block.Close();
    VZ_PortalLink link;
    ASSERT_TRUE(link.CreateInstanceMutex(u"VZTestInstance"));
    ASSERT_TRUE(link.Attach(u"Glenvarra2011.exe"));
    WCHAR account[64] = {};
    ASSERT_TRUE(link.GetAccountName(account, 64));
    // Taken from the real link, where the other tests simply set it to true.
    host.connected = link.IsConnected();
    host.accountName = account;

    mail.SelectedHoles = {1};
    ASSERT_EQ(BuildPlayMailFile(mail, host), 1);
    EXPECT_TRUE(Saw(PlayMailText::kSent));
    EXPECT_TRUE(launcher.WaitForPrinted("vzlauncher: play-by-mail game sent: VZT"));
    EXPECT_GT(PeerFile("uploads/0.bin").size(), 3080u);

    VZ_CreateTournamentData data;
    Platform::WideCopy(data.CoursePath, MAX_PATH, Golf(u"Sample Links.VJP").c_str());
    Platform::WideCopy(data.m_szTournamentName, 32, u"Links Cup");
    data.SelectedHoles = {1};
    ASSERT_EQ(SubmitTournament(data, host), 1);
    EXPECT_TRUE(Saw(PlayMailText::kTournamentCreated));
    EXPECT_EQ(PeerFile("tournaments/0.bin"), MakeTournamentCreateRecord(data, u"player a").Encode());

    // The game lets go of the block before the launcher is released and the name is looked up
    // again.
    link.Detach();
    EXPECT_EQ(launcher.Release(), 0);
    EXPECT_FALSE(block.Open(u"Glenvarra2011.exe")) << "the block goes with the game";
    EXPECT_EQ(launcher.Printed().find("pw a"), std::string::npos);
#endif
}

}  // namespace
}  // namespace VZR
