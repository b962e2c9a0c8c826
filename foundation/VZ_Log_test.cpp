/*
 * Runs the real log against a temporary folder and compares the bytes in the file, and the
 * captured standard error, with what was logged. The open file is state shared by the whole
 * process, so each test opens its own log and TearDown closes it. Tests that read the file take
 * its size after opening, or search for their own lines, to get past the header and system report.
 */
#include "foundation/VZ_Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

using namespace VZR;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-log");
        ASSERT_TRUE(m_scratch->IsMade());
        m_folder = m_scratch->Path();
        m_wideFolder = Platform::ToUtf16(m_folder);
    }
    void TearDown() override
    {
        // Closes the file before its folder goes; otherwise the next test would start with this
        // log still open.
        CloseLogFile();
        m_scratch.reset();
    }

    bool Open(const WCHAR* header) { return OpenLogFile(header, m_wideFolder.c_str()); }

    std::string ReadLog() const
    {
        // Binary mode keeps each CR LF visible. The file can be read while the log is open because
        // every write is flushed.
        std::ifstream in(m_folder + "/LOGFILES/LOGFILE.TXT", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
    std::u16string m_wideFolder;
};

TEST_F(LogTest, OpenWritesHeaderAndSystemReport)
{
    // Must come before Open: the report prints the stored amount, which is 0 until it has been
    // read.
    ReadTotalMemory();
    ASSERT_TRUE(Open(u"Exe Build: Jan  1 2010 - 12:00:00\n"));
    EXPECT_TRUE(IsLogFileOpen());
    const std::string log = ReadLog();
    // The blank line comes from two breaks: the header's own and the one OpenLogFile adds.
    // Searching backwards from position 0 tests for a prefix.
    EXPECT_EQ(log.rfind("Exe Build: Jan  1 2010 - 12:00:00\r\n\r\n", 0), 0u) << log;
    for (const char* line : {"Number of processors: ", "Processor Speed = ", "Total Physical RAM = ",
                             "Hard Drive Size (containing working folder '", "Hard Drive Free Space: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("Total Physical RAM = 0 Mb"), std::string::npos);
    // The report ends with the time of day and a blank line.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("\\n[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{2,3} [0-9]{2}/[0-9]{2}/[0-9]{4}\r\n\r\n$")))
        << log;
}

TEST_F(LogTest, LinesAreWrittenUnchangedToFileAndDebugger)
{
    ASSERT_TRUE(Open(u"Header\n"));
    const size_t start = ReadLog().size();
    testing::internal::CaptureStderr();
    // The "%d" arrives inside an argument, so it must come out as plain text and not be formatted
    // again.
    LogMessage(u"   Loaded %s\n", u"100%d \u00e9t\u00e9.png");
    LogMissingFile(u"SYS\\PLAYERS\\A.PLR");
    const std::string debugger = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadLog().substr(start),
              "   Loaded 100%d \xC3\xA9t\xC3\xA9.png\r\nMissing File: SYS\\PLAYERS\\A.PLR\r\n");
    EXPECT_EQ(debugger, "   Loaded 100%d \xC3\xA9t\xC3\xA9.png\nMissing File: SYS\\PLAYERS\\A.PLR\n");
}

TEST_F(LogTest, WithoutFileLinesStillReachTheDebugger)
{
    testing::internal::CaptureStderr();
    LogMessage(u"before %d\n", 1);
    ASSERT_TRUE(Open(u"H\n"));
    CloseLogFile();
    EXPECT_FALSE(IsLogFileOpen());
    LogMessage(u"after %d\n", 2);
    const std::string debugger = testing::internal::GetCapturedStderr();
    EXPECT_NE(debugger.find("before 1\n"), std::string::npos);
    EXPECT_NE(debugger.find("after 2\n"), std::string::npos);
    const std::string log = ReadLog();
    EXPECT_EQ(log.find("before"), std::string::npos);
    EXPECT_EQ(log.find("after"), std::string::npos);
}

TEST_F(LogTest, SecondStartReplacesThePreviousLog)
{
    ASSERT_TRUE(Open(u"First run\n"));
    LogMessage(u"old line\n");
    CloseLogFile();
    ASSERT_TRUE(Open(u"Second run\n"));
    const std::string log = ReadLog();
    EXPECT_EQ(log.rfind("Second run", 0), 0u);
    EXPECT_EQ(log.find("old line"), std::string::npos);
}

TEST_F(LogTest, LongLinesAreCut)
{
    ASSERT_TRUE(Open(u"H\n"));
    const size_t start = ReadLog().size();
    const std::u16string text(5000, u'x');
    testing::internal::CaptureStderr();
    LogMessage(u"%s", text.c_str());
    testing::internal::GetCapturedStderr();
    // Of the 5000 characters 2047 remain, since the terminator takes one place of the 2048. A line
    // break at the end of such a line would be cut as well.
    EXPECT_EQ(ReadLog().substr(start), std::string(kLogLineCapacity - 1, 'x'));
}

TEST_F(LogTest, LinesOfThreadsDoNotInterleave)
{
    ASSERT_TRUE(Open(u"H\n"));
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LogMessage(u"thread %d line %d %s\n", t, i, u"................................................");
        });
    }
    for (std::thread& thread : threads) thread.join();
    testing::internal::GetCapturedStderr();
    std::istringstream log(ReadLog());
    std::string line;
    int count = 0;
    while (std::getline(log, line)) {
        // Skips the header and the system report.
        if (line.rfind("thread ", 0) != 0) continue;
        ++count;
        // getline removes only the LF, so an intact line ends in 48 dots and the CR, 49
        // characters.
        EXPECT_EQ(line.substr(line.size() - 49), "................................................\r") << line;
    }
    // 4 threads with 200 lines each give 800; a smaller count means lines were lost or their
    // beginnings broken.
    EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(LogTest, UnwritableFolderLeavesTheLogClosed)
{
    // OpenLogFile creates only the LOGFILES level, so missing parent folders make the open fail.
    const std::u16string missing = m_wideFolder + u"/no/such/folder";
    EXPECT_FALSE(OpenLogFile(u"H\n", missing.c_str()));
    EXPECT_FALSE(IsLogFileOpen());
    testing::internal::CaptureStderr();
    LogMessage(u"still here\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "still here\n");
}

}  // namespace
