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
/// One game owns a file: the store holds a lock on `<path>.lock` (made beside the file, removed
/// at close) for as long as it lives. A second game on the same file says so in one line, reads
/// what the file holds and keeps its own values in memory; it never moves, renames or removes
/// anything. A new file is built under `<path>.new.<pid>` and renamed into place. A symbolic
/// link is followed to its file, and one that leads nowhere (or in a loop) is refused, never
/// removed; an empty file gets the table in place. Every write also stores a seal (a digest of
/// the whole table and a generation stamp), so that a journal another program wrote is set
/// aside instead of applied. A file the game may not write, or whose folder it may not write
/// in, is read and nothing is made beside it; a full disk is called that.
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
