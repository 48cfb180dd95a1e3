#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

namespace fs {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;  // the newest DebugLog::kKept
    bool echo = true;
};

// Never destroyed: stores torn down among the statics at exit may still log.
LogState& state() {
    static LogState& s = *new LogState;
    return s;
}

}  // namespace

void DebugLog::Log(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= kKept) s.lines.pop_front();
    s.lines.emplace_back(line);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

std::vector<std::string> DebugLog::Lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

bool DebugLog::Contains(std::string_view line) { return Count(line) > 0; }

std::size_t DebugLog::Count(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<std::size_t>(std::count(s.lines.begin(), s.lines.end(), line));
}

void DebugLog::Clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

bool DebugLog::Echo() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.echo;
}

void DebugLog::SetEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace fs
