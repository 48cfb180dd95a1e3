#pragma once
// The preferences in a page: the SQLite file on the folder the page keeps in IndexedDB, copied
// there after every write (a tab can be closed at any moment).

#include <memory>

#include "platform/storage/preferences.h"

namespace fs::web {

/// `store` with the page told after each write, so that it stores the folder again.
std::unique_ptr<PreferencesStore> SyncedAfterWrites(std::unique_ptr<PreferencesStore> store);

}  // namespace fs::web
