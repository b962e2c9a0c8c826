// The built program run as separate processes, headless, each in a private working folder with
// its own registry and lock folder: a normal start and end, a second copy, a failing start-up.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/VZ_GameOptions.h"

#include "app/VZ_ProgramEntry.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZTestFolders.h"
#include "platform/framework/VZDeviceSettings.h"

namespace VZR {
namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One run of the game: its own working folder; the registry and the lock folder given.
class GameProcess {
public:
    static constexpr std::chrono::seconds kHangGuard{480};

    // environment: settings of this run that take the place of the defaults (the first of two
    // equal names wins); errorsName: the file in the working folder that takes its output.
    GameProcess(const std::string& workingFolder, const std::string& sharedFolder, const char* maxFrames,
                std::vector<std::string> environment = {}, const std::string& errorsName = "stderr.txt")
        : m_folder(workingFolder), m_environment(std::move(environment)), m_errors(workingFolder + "/" + errorsName)
    {
        for (const char* entry : {"VZ_HEADLESS=1", "PATH=/usr/bin:/bin"}) m_environment.push_back(entry);
        m_environment.push_back("VZ_CONFIG_DIR=" + sharedFolder + "/config");
        m_environment.push_back("XDG_RUNTIME_DIR=" + sharedFolder + "/runtime");
        m_environment.push_back("HOME=" + sharedFolder);
        if (maxFrames != nullptr) m_environment.push_back(std::string("VZ_MAX_FRAMES=") + maxFrames);
        // A sanitizer build's settings (its leak and race suppressions above all) reach the game too.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) m_environment.push_back(std::string(name) + "=" + value);
        }
    }

    bool Start()
    {
        const std::string& errors = m_errors;
        // Made before the fork: the child may only make async-signal-safe calls.
        std::string program = VZ_GAME_PROGRAM;
        m_pid = ::fork();
        if (m_pid != 0) return m_pid > 0;
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::chdir(m_folder.c_str()) != 0) ::_exit(126);
        ::dup2(fd, STDERR_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        std::vector<char*> env;
        for (std::string& entry : m_environment) env.push_back(entry.data());
        env.push_back(nullptr);
        char* argv[] = {program.data(), nullptr};
        ::execve(program.c_str(), argv, env.data());
        ::_exit(127);
    }

    // The exit code (-1 reads as 255), or -1000 when it is still running at the limit: a hang
    // guard, well above a start-up on a loaded machine and below the test's own time limit.
    int Wait(std::chrono::seconds limit = kHangGuard)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Running()) {
            if (std::chrono::steady_clock::now() >= end) return -1000;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_iExit;
    }

    // Whether the process has not ended yet (an ended one's exit code is kept).
    bool Running()
    {
        if (m_pid <= 0) return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
        m_pid = -1;
        m_iExit = WIFEXITED(status) ? WEXITSTATUS(status) : -2000;
        return false;
    }

    void Stop()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    ~GameProcess() { Stop(); }

    std::string Log() const { return ReadFile(m_folder + "/LOGFILES/LOGFILE.TXT"); }
    std::string Errors() const { return ReadFile(m_errors); }

    // Waits until the log holds the line; false once the process ended without writing it (or,
    // as a hang guard only, when it is still without it at the limit).
    bool WaitForLog(const std::string& line, std::chrono::seconds limit = kHangGuard)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // Its end is taken before the log is read: a line written just before the end counts.
            const bool running = Running();
            if (Log().find(line) != std::string::npos) return true;
            if (!running || std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
    std::string m_errors;
    pid_t m_pid = -1;
    int m_iExit = -1000;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.IsMade());
        m_shared = m_scratch.Path();
        ASSERT_EQ(::mkdir((m_shared + "/runtime").c_str(), 0700), 0);
        m_first = m_shared + "/first";
        m_second = m_shared + "/second";
        ASSERT_EQ(::mkdir(m_first.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(m_second.c_str(), 0700), 0);
    }

    TestSupport::ScopedTempFolder m_scratch{"vz-app-program"};
    // English stored in the shared settings, so a copy that runs without a frame limit passes
    // the first run's language question.
    void StoreLanguage()
    {
        const char* before = std::getenv("VZ_CONFIG_DIR");
        const std::string saved = before != nullptr ? before : "";
        ::setenv("VZ_CONFIG_DIR", (m_shared + "/config").c_str(), 1);
        ASSERT_TRUE(WriteLanguageIndex(0));
        if (before != nullptr) ::setenv("VZ_CONFIG_DIR", saved.c_str(), 1);
        else ::unsetenv("VZ_CONFIG_DIR");
    }

    std::string m_shared, m_first, m_second;
};

// Each text, in this order, somewhere after the previous one.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n--- log ---\n" << text;
        at = found + line.size();
    }
}

TEST_F(ProgramTest, StartsHeadlessRunsTheFramesAndEndsCleanly)
{
    GameProcess game(m_first, m_shared, "5");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
    const std::string log = game.Log();
    EXPECT_EQ(log.rfind("Exe Build: ", 0), 0u) << log;
    ExpectInOrder(log,
                  {"\r\nApp Started\r\n\r\n", "Attempting connection to portal...\r\n", "   Failed to open mapping\r\n",
                   "->Zorvik2GameApplication::VInitialise\r\n", "   Set working folder to ",
                   "   Created Render Window OK\r\n", "   DirectXGameApplication initialised OK\r\n",
                   "   Timer initialised OK\r\n", "   Input initialised OK\r\n", "   Text initialised OK\r\n",
                   // Fresh settings: the first run asks for the language, and the frame
                   // limit ends the question unanswered rather than holding the program.
                   "   No language chosen yet: asking\r\n", "<-Zorvik2GameApplication::VInitialise\r\n",
                   "->Zorvik2GameApplication::VShutdown\r\n", "   Game options saved\r\n",
                   "<-Zorvik2GameApplication::VShutdown\r\n"});
    // Shutdown ends the log with a line a user recognises.
    const std::string last = "\r\nApp Closed\r\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last) << log;
    // Paths as the system names them, not the game's upper-case, backslash form.
    EXPECT_NE(log.find("   Set working folder to " + m_first + "\r\n"), std::string::npos) << log;
    // The player's own files go to the user's data folder (here under the run's home).
    EXPECT_NE(log.find("Path to Players: " + m_shared + "/.local/share/zorvik2010/Players\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("(containing working folder '" + m_first + "')"), std::string::npos) << log;
    EXPECT_EQ(log.find("Warning: settings will not be saved"), std::string::npos) << log;
}

// A settings or players folder that cannot be made (a file stands in its place): one warning
// each, naming the folder, in the log and on the terminal, and the game runs on.
TEST_F(ProgramTest, UnwritableSettingsOrPlayersFolderIsReportedOnce)
{
    std::ofstream(m_shared + "/not-a-folder") << "x";
    const std::string folder = m_shared + "/not-a-folder/zorvik2010";
    const struct {
        std::string setting, warning;
    } cases[] = {
        {"VZ_CONFIG_DIR=", "Warning: settings will not be saved: the settings folder " + folder + " cannot be written"},
        {"VZ_DATA_DIR=",
         "Warning: player files will not be saved: the players folder " + folder + "/Players cannot be written"},
    };
    for (const auto& c : cases) {
        GameProcess game(m_first, m_shared, "3", {c.setting + folder});
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.Wait(), 0) << game.Errors();
        const std::string log = game.Log();
        EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        EXPECT_EQ(log.find(c.warning), log.rfind(c.warning)) << "more than once";
        EXPECT_NE(game.Errors().find(c.warning), std::string::npos) << game.Errors();
    }
}

// VZ_MAX_FRAMES that is not a positive whole number is refused before anything starts.
TEST_F(ProgramTest, BadFrameLimitIsRefusedWithAMessage)
{
    GameProcess game(m_first, m_shared, "abc");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Wait(), kExitBadSetting);
    EXPECT_NE(game.Errors().find("VZ_MAX_FRAMES must be a positive whole number of frames, not \"abc\""),
              std::string::npos)
        << game.Errors();
    EXPECT_EQ(game.Log(), "") << "no log for a run that never started";
}

TEST_F(ProgramTest, SecondCopyIsRefusedWhileTheFirstRuns)
{
    StoreLanguage();
    GameProcess first(m_first, m_shared, nullptr);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.WaitForLog("<-Zorvik2GameApplication::VInitialise")) << first.Errors();

    GameProcess second(m_second, m_shared, "5");
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Wait(), 255);  // -1
    EXPECT_NE(second.Errors().find("Error: Application already running"), std::string::npos) << second.Errors();
    EXPECT_EQ(second.Log().find("->Zorvik2GameApplication::VInitialise"), std::string::npos);
    first.Stop();
}

// The runtime folder spoilt by someone else (the fallback one lies in /tmp, where any user can
// make it first): the refusal says which folder and what is wrong with it.
TEST_F(ProgramTest, ASpoiltRuntimeFolderIsNamedInTheRefusal)
{
    const std::string folder = m_shared + "/runtime/zorvik2010";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::string why;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
        why = "the folder " + folder + " belongs to user 4242";
    } else {
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        why = "other users may write to the folder " + folder;
    }
    GameProcess game(m_first, m_shared, "3");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Wait(), 255);
    const std::string errors = game.Errors();
    EXPECT_NE(errors.find("Error: Application failed to start (0x00000001)\n" + why), std::string::npos) << errors;
    EXPECT_NE(errors.find("set XDG_RUNTIME_DIR"), std::string::npos) << errors;
}

// A scripted second copy (a frame limit) started where a display is named, headless or not:
// the message on standard error and the exit code, with no box to wait on (a box would hold
// it until the hang guard).
TEST_F(ProgramTest, ScriptedSecondCopyExitsAtOnceEvenWithADisplayNamed)
{
    StoreLanguage();  // the first copy must not wait at the first run's language question
    GameProcess first(m_first, m_shared, nullptr);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.WaitForLog("<-Zorvik2GameApplication::VInitialise")) << first.Errors();

    for (const char* headless : {"VZ_HEADLESS=1", "VZ_HEADLESS=0"}) {
        GameProcess second(m_second, m_shared, "5", {headless, "DISPLAY=:0"});
        ASSERT_TRUE(second.Start());
        EXPECT_EQ(second.Wait(), 255) << headless;  // -1
        EXPECT_NE(second.Errors().find("Glenvarra2011.exe: Error: Application already running\n"), std::string::npos)
            << second.Errors();
    }
    first.Stop();
}

// Both copies in one working folder, as two starts of the installed game are: the refused copy
// leaves the running copy's log as it was.
TEST_F(ProgramTest, SecondCopyLeavesTheRunningCopysLogAlone)
{
    StoreLanguage();
    GameProcess first(m_first, m_shared, nullptr);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.WaitForLog("<-Zorvik2GameApplication::VInitialise")) << first.Errors();
    const std::string before = first.Log();

    GameProcess second(m_first, m_shared, "5", {}, "second-stderr.txt");
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Wait(), 255);  // -1
    EXPECT_NE(second.Errors().find("Error: Application already running"), std::string::npos) << second.Errors();
    const std::string after = first.Log();
    EXPECT_EQ(after.substr(0, before.size()), before) << after;
    first.Stop();
}

// A stored device choice naming an adapter this machine does not have: start-up fails, the
// user is told, and the exit code says so.
TEST_F(ProgramTest, FailedStartUpEndsWithAnErrorCode)
{
    const char* previous = std::getenv("VZ_CONFIG_DIR");
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("VZ_CONFIG_DIR", (m_shared + "/config").c_str(), 1);
    Platform::VZDeviceSettings settings;
    settings.AdapterOrdinal = 7;
    settings.pp.BackBufferWidth = 640;
    settings.pp.BackBufferHeight = 480;
    settings.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    settings.pp.BackBufferCount = 1;
    settings.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    settings.pp.Windowed = TRUE;
    BYTE stored[Platform::VZDeviceSettings::kStoredSize];
    settings.Store(stored);
    Platform::RegistryKey key;
    ASSERT_TRUE(key.Create(Platform::RegistryRoot::CurrentUser, u"Software\\Tarvenn Games\\Zorvik 2010"));
    ASSERT_EQ(key.SetBinary(u"D3DDevice", stored, sizeof stored), Platform::RegistryResult::Ok);
    if (previous != nullptr) ::setenv("VZ_CONFIG_DIR", saved.c_str(), 1);
    else ::unsetenv("VZ_CONFIG_DIR");

    GameProcess game(m_first, m_shared, "5");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Wait(), kExitStartupFailed);
    const std::string log = game.Log();
    ExpectInOrder(log, {"Screen Settings", "Adapter Ordinal = 7\r\n", "   Windowed = 1\r\n",
                        "***Start-up failed: The graphics device could not be created.***"});
    EXPECT_EQ(log.find("DirectXGameApplication initialised OK"), std::string::npos);
    EXPECT_NE(game.Errors().find("The graphics device could not be created."), std::string::npos) << game.Errors();
}

TEST(ProgramEntry, FrameLimitTakesOnlyAPositiveWholeNumber)
{
    const struct {
        const char* value;
        int frames;
    } cases[] = {{nullptr, 0},
                 {"", 0},
                 {"5", 5},
                 {"120", 120},
                 {"0", -1},
                 {"-3", -1},
                 {"-5", -1},
                 {"12x", -1},
                 {"x", -1},
                 {"abc", -1},
                 {"100 ", -1},
                 {" 100", -1},
                 {"+5", -1},
                 {"1e3", -1},
                 {"99999999999", -1},
                 {"2147483647", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(ReadFrameLimit(c.value), c.frames) << (c.value ? c.value : "null");
}

TEST(ProgramEntry, ScriptSeedAndResumeNameTakeOnlyWhatTheySay)
{
    const struct {
        const char* value;
        bool ok;
        uint32_t seed;
    } seeds[] = {{"0", true, 0},           {"17", true, 17}, {"4294967295", true, 4294967295u},
                 {"4294967296", false, 0}, {"", false, 0},   {nullptr, false, 0},
                 {"-1", false, 0},         {" 5", false, 0}, {"5x", false, 0},
                 {"99999999999", false, 0}};
    for (const auto& c : seeds) {
        uint32_t seed = 12345;
        EXPECT_EQ(ReadScriptSeed(c.value, &seed), c.ok) << (c.value ? c.value : "null");
        if (c.ok) {
            EXPECT_EQ(seed, c.seed);
        }
    }
    const struct {
        const char* value;
        const char16_t* name;  // null: refused
    } names[] = {{"Round", u"Round.VZS"},
                 {"Round.VZS", u"Round.VZS"},
                 {"My round.vzs", u"My round.vzs"},
                 {"", nullptr},
                 {"../Round", nullptr},
                 {"a/b", nullptr},
                 {"a\\b", nullptr},
                 {"C:x", nullptr},
                 {"..", nullptr}};
    for (const auto& c : names) {
        std::u16string name;
        EXPECT_EQ(ReadResumeName(c.value, &name), c.name != nullptr) << c.value;
        if (c.name != nullptr) {
            EXPECT_EQ(name, c.name) << c.value;
        }
    }
}

}  // namespace
}  // namespace VZR
