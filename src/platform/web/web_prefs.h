#pragma once
// The preferences in a page: the SQLite file in the folder the page keeps in IndexedDB, the
// page told after every write (a tab can be closed at any moment).

#include <memory>

#include "platform/storage/preferences.h"

namespace fs::web {

/// `store` with the page told after each write, so that it stores what changed.
std::unique_ptr<PreferencesStore> SyncedAfterWrites(std::unique_ptr<PreferencesStore> store);

}  // namespace fs::web
