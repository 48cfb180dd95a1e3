#pragma once
// Moving a child's progress between devices: every stored key written to one text file, and
// such a file read back. A file is taken whole or not at all: its form, every entry and a
// digest over what it holds are checked before anything is changed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/preferences.h"
#include "support/photos.h"

namespace fs::game {

/// The most a progress file may hold; far more than every key the game writes.
constexpr std::size_t kMostProgressBytes = 1 << 20;

/// Every key of `store` as the text of a progress file.
std::string ExportProgress(const PreferencesStore& store);

struct CheckedProgress {
    bool ok = false;
    std::string reason;  // why the file is refused
    PrefEntries entries;
};
/// The keys of a progress file's text, or why it is refused.
CheckedProgress CheckProgress(std::string_view text);

/// Replaces every key of `store` with the file's when it passes the checks; otherwise changes
/// nothing and says why in `reason`.
bool ImportProgress(std::string_view text, PreferencesStore& store, std::string& reason);

/// Where the desktop keeps the exported progress: "Fashion Street/progress.json" in the user's
/// documents folder (as xdg-user-dir finds it), else "progress.json" beside the preferences
/// file; nothing when neither exists (preferences in memory only, no documents folder).
std::optional<std::filesystem::path> ProgressFile(const EnvLookup& env, const std::string& prefsFile);
std::optional<std::filesystem::path> ProgressFile();

}  // namespace fs::game
