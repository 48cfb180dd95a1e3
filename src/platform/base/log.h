#pragma once
// The engine's debug log: one line per entry, written to stdout (or a file), and the newest
// entries kept in memory so that tests and the scripted runner can look for exact lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

class DebugLog {
public:
    /// Entries kept in memory; older ones are forgotten (stdout has them all).
    static constexpr std::size_t kKept = 20000;

    /// Appends one entry. Main thread or any other: the log is locked internally.
    static void Log(std::string_view line);

    /// The kept entries, oldest first (a copy; safe to keep).
    static std::vector<std::string> Lines();
    /// True when some entry equals `line` exactly.
    static bool Contains(std::string_view line);
    /// Number of entries equal to `line`.
    static std::size_t Count(std::string_view line);
    /// Forgets the captured entries (stdout is not affected).
    static void Clear();
    /// Whether entries are echoed to stdout (on by default; tests turn it off).
    static void SetEcho(bool echo);
    /// Writes every later entry to `path` as well, the file started afresh (empty: no file).
    /// False, with the file left alone, when it cannot be opened.
    static bool SetFile(const std::string& path);
};

}  // namespace fs
