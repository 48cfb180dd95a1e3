/*
 * Checks the process-wide debug log: how many entries it keeps in memory, and where entries go
 * when a file is set and the echo to the terminal is off.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace fs {
namespace {

TEST(DebugLog, KeepsTheNewestEntriesOnly) {
    DebugLog::SetEcho(false);
    DebugLog::Clear();
    const std::size_t n = DebugLog::kKept + 5;
    for (std::size_t i = 0; i < n; ++i) DebugLog::Log("line " + std::to_string(i));
    const auto lines = DebugLog::Lines();
    ASSERT_EQ(lines.size(), DebugLog::kKept);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(n - 1));
    EXPECT_FALSE(DebugLog::Contains("line 4")) << "forgotten";
    EXPECT_EQ(DebugLog::Count("line 5"), 1u);
    DebugLog::Clear();
    EXPECT_TRUE(DebugLog::Lines().empty());
}

TEST(DebugLog, AFileGetsEveryLaterEntryFromItsStartAndTheTerminalNoneWhenEchoIsOff) {
    const std::string path = ::testing::TempDir() + "debug-log-test.log";
    {
        // The old content must be gone afterwards, which shows that SetFile starts the file anew
        // and does not append.
        std::ofstream old(path);
        old << "a line of the last run\n";
    }
    DebugLog::SetEcho(false);
    ::testing::internal::CaptureStdout();
    DebugLog::Log("before the file");
    ASSERT_TRUE(DebugLog::SetFile(path));
    DebugLog::Log("ButtonID-----18");
    DebugLog::Log("----Finish----");
    // An empty path ends the logging to a file and counts as success; a path whose folder is
    // missing returns false.
    EXPECT_TRUE(DebugLog::SetFile(""));
    DebugLog::Log("after the file");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "ButtonID-----18\n----Finish----\n");
    EXPECT_TRUE(DebugLog::Contains("after the file")) << "kept in memory all the same";
    EXPECT_FALSE(DebugLog::SetFile(::testing::TempDir() + "no-such-folder/x/debug.log"));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace fs
