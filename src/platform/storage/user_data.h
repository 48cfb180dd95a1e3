#pragma once
// Where the game keeps what it writes for the user (its preferences file, and beside it the
// player's pictures).

#include <string>

namespace fs {

/// Where the game keeps its preferences: `$XDG_DATA_HOME/fashion-street/preferences.db`, or
/// `$HOME/.local/share/fashion-street/preferences.db` when XDG_DATA_HOME is unset, empty or not
/// an absolute path (the home folder comes from the password database when HOME is unset).
std::string DefaultPreferencesPath();

}  // namespace fs
