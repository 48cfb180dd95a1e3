#include "platform/base/log.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fs
