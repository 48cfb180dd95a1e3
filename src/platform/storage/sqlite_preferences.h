#pragma once
// The preferences store kept in an SQLite file: one table of (key, kind, value), a WAL journal
// with synchronous=NORMAL so that a finished write survives the process being killed, and a
// copy of the whole table in memory so that reads never touch the disk.

#include "platform/storage/preferences.h"
#include "platform/storage/user_data.h"

#include <memory>
#include <string>

namespace fs {

/// Opens the preferences file at `path`, creating the file and its folder when missing. The
/// name is taken as it is, never as an SQLite URI; only ":memory:" is special, a store that lives
/// in memory only. Never returns null.
///
/// A damaged file (not a database, truncated, zeroed, failing `PRAGMA integrity_check`, or not
/// holding our table) is renamed to `<path>.damaged-YYYYmmdd-HHMMSS` (with `-N` added when that
/// name is taken), together with its `-wal` and `-shm`; nothing is deleted. The store then starts
/// empty and one line says so on the debug log. A journal (`-wal`) whose header is garbage is
/// moved aside the same way, but the database beside it, which SQLite never needed that journal
/// for, is kept. A file that cannot be opened at all (a folder in the way, another process holding
/// it) gives a store that keeps its values in memory only, also logged in one line.
///
/// Every write is its own transaction. A write that fails (disk full, read-only file or folder,
/// file removed) keeps the value in memory, so later reads return it, and is retried with the
/// next write. A failure is logged when its kind differs from the one before; repeats are only
/// counted, and the next write that succeeds logs how many had failed. Values still unsaved when
/// the store is destroyed are tried once more, and logged as lost if that fails too.
///
/// Main thread only: the store and its SQLite connection are not to be touched from other
/// threads.
std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::string& path);

}  // namespace fs
