/*
 * Fans each entry out to a bounded in-memory queue, stdout and an optional file. One mutex guards
 * the queue, the echo flag and the file handle, so concurrent entries land in the same order in
 * each place, and queries see whole entries.
 */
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
    std::FILE* file = nullptr;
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
    // Dropping the oldest before appending keeps the bound: at 20000 entries, one leaves and the
    // new one makes 20000 again.
    if (s.lines.size() >= kKept) s.lines.pop_front();
    s.lines.emplace_back(line);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed per entry, so the text has left the process's buffer if it crashes right after.
        std::fflush(stdout);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
}

bool DebugLog::SetFile(const std::string& path) {
    // Opened before the lock is taken, so other threads can go on logging meanwhile, and before
    // the old file is closed, so a failure leaves that one in use.
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (!path.empty() && !f) return false;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = f;
    return true;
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

void DebugLog::SetEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace fs
