#include "platform/storage/sqlite_preferences.h"

#include "platform/base/compat.h"
#include "platform/base/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fs {
namespace {

namespace stdfs = std::filesystem;

// Values of the kind column. Files on players' devices hold these numbers: never renumber.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;

// Marks our files ("FSpr"), so that a file of another program, or a journal of another
// database replayed into ours, is told apart from an empty new file.
constexpr int kApplicationId = 0x46537072;

// How long a second copy of the game may keep the file locked before a write gives up.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

struct Failure {
    int code = SQLITE_OK;  // extended result code; SQLITE_OK when nothing failed
    std::string message;
    bool damaged = false;       // the file's content is at fault, not the system around it
    bool staleJournal = false;  // the journal holds an older state than its file
    int systemError = 0;        // errno of the system call that failed, 0 when unknown

    explicit operator bool() const { return code != SQLITE_OK; }
};

// Errors that mean the bytes of the file are wrong, as opposed to the disk, the folder's
// permissions or another process. Our statements are fixed, so a plain SQLITE_ERROR from them
// means the file holds some other table under our name.
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
        case SQLITE_SCHEMA: return true;
        default: return code == SQLITE_IOERR_SHORT_READ;
    }
}

Failure FailureOf(sqlite3* db, int code) {
    std::string message = db && sqlite3_extended_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, std::move(message), IsDamage(code), false, db ? sqlite3_system_errno(db) : 0};
}

// What a failure means to a player: a full disk and a read-only file say so, whatever SQLite
// called it ("disk I/O error" for a journal index that found no room).
std::string Reason(const Failure& f) {
    const int primary = f.code & 0xff;
    const bool fromSystem =
        primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
    const int e = fromSystem ? f.systemError : 0;
    if (e == ENOSPC || e == EDQUOT || (primary == SQLITE_FULL && e == 0)) return "the disk is full";
    if (e == EFBIG) return "the file has reached the size limit";
    if (e == EROFS) return "the disk is read-only";
    if (f.code == SQLITE_READONLY || e == EACCES || e == EPERM) return "it is read-only";
    return f.message;
}

Failure Damage(std::string message) { return {SQLITE_CORRUPT, std::move(message), true}; }

// integrity_check lists every problem on lines of its own, under a heading; the log gets one line.
std::string FirstProblem(std::string report) {
    constexpr std::string_view heading = "*** in database main ***";
    if (report.starts_with(heading)) report.erase(0, heading.size());
    while (!report.empty() && (report.front() == '\n' || report.front() == ' ')) report.erase(0, 1);
    if (auto end = report.find_first_of("\r\n"); end != std::string::npos) report = report.substr(0, end) + " and more";
    return report;
}

struct FinalizeStatement {
    // sqlite3_finalize repeats the last step's error, which was handled where it happened.
    void operator()(sqlite3_stmt* s) const { static_cast<void>(sqlite3_finalize(s)); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Steps a statement to its end (rows, such as PRAGMA replies, are skipped) and readies it for
// the next use, clearing its bindings.
Failure Run(sqlite3* db, sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    Failure failure = rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
    int reset = sqlite3_reset(s);
    if (!failure && reset != SQLITE_OK) failure = FailureOf(db, reset);
    int cleared = sqlite3_clear_bindings(s);
    if (!failure && cleared != SQLITE_OK) failure = FailureOf(db, cleared);
    return failure;
}

// The first column of the first row of a reply, or "" when there is no row; the other rows
// (integrity_check lists up to a hundred problems) are not needed.
Failure FirstText(sqlite3* db, const char* sql, std::string& reply) {
    reply.clear();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement s(raw);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s.get(), 0);
        if (text) reply = reinterpret_cast<const char*>(text);
    } else if (rc != SQLITE_DONE) {
        return FailureOf(db, rc);
    }
    return {};
}

Failure Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Failure{} : FailureOf(db, rc);
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    // Bitwise, so that -0.0 replaces 0.0 and a NaN is written again.
    if (auto* f = std::get_if<float>(&a))
        return BitCast<std::uint32_t>(*f) == BitCast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using Values = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// The game's seal on what it wrote: every commit stores a digest of the whole table and its
// generation beside them, so a journal left by another program (which changes a value and
// not the digest) is told apart from one of ours. Files on players' devices hold these
// numbers: never change how they are computed.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

std::uint64_t EntryDigest(const std::string& key, const PrefValue& value) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const std::uint64_t keySize = key.size();
    h = Fnv(h, &keySize, sizeof keySize);
    h = Fnv(h, key.data(), key.size());
    const unsigned char kind = static_cast<unsigned char>(value.index());
    h = Fnv(h, &kind, 1);
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        h = Fnv(h, i, sizeof *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        // The file keeps every NaN as one NaN.
        const std::uint32_t bits = *f != *f ? 0x7fc00000u : BitCast<std::uint32_t>(*f);
        h = Fnv(h, &bits, sizeof bits);
    } else {
        const auto& text = std::get<std::string>(value);
        h = Fnv(h, text.data(), text.size());
    }
    return Mix(h);
}

// Order-free, so the map's order does not matter.
std::int64_t TableDigest(const Values& values, std::int64_t generation) {
    std::uint64_t sum = Mix(static_cast<std::uint64_t>(generation) ^ 0x4653707253746d70ull);
    for (const auto& [key, value] : values) sum += EntryDigest(key, value);
    return static_cast<std::int64_t>(sum);
}

// The seal also holds the generation stamp (earlier versions kept it in user_version, which
// costs the file's first page in every commit).
constexpr const char* kCreateSeal =
    "CREATE TABLE IF NOT EXISTS seal(id INTEGER PRIMARY KEY, generation INTEGER NOT NULL, digest INTEGER NOT NULL)";
constexpr const char* kWriteSeal = "INSERT OR REPLACE INTO seal(id, generation, digest) VALUES(1, ?1, ?2)";
constexpr const char* kReadSeal = "SELECT generation || ' ' || digest FROM seal WHERE id = 1";

std::string SealRow(std::int64_t generation, std::int64_t digest) {
    return "INSERT OR REPLACE INTO seal(id, generation, digest) VALUES(1, " + std::to_string(generation) + ", " +
           std::to_string(digest) + ")";
}

// Percent-encodes a file name for an SQLite URI.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { static_cast<void>(Close()); }

    sqlite3* get() const { return db_; }

    void Reset(sqlite3* db) {
        static_cast<void>(Close());
        db_ = db;
    }

    /// Closes the connection; its statements must be finalised first.
    int Close() {
        if (!db_) return SQLITE_OK;
        int rc = sqlite3_close(db_);
        db_ = nullptr;
        return rc;
    }

private:
    sqlite3* db_ = nullptr;
};

// One game per preferences file: an advisory lock on a file of our own beside it, held for the
// whole run. SQLite's own locks last a transaction only, and a second game writing between
// them, or setting aside the journal of a game that runs, loses what the first one saved.
class FileLock {
public:
    enum class Result { Taken, Busy, Failed };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& o) noexcept : path_(std::move(o.path_)), fd_(std::exchange(o.fd_, -1)) {}
    FileLock& operator=(FileLock&& o) noexcept {
        if (this != &o) {
            Release();
            path_ = std::move(o.path_);
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~FileLock() { Release(); }

    /// Takes the lock on `path` without waiting; `error` says why when it fails.
    Result Take(const std::string& path, std::string& error) {
        Release();
        lastError_ = 0;
#ifdef __EMSCRIPTEN__
        // A page's files live in its own memory; which tab owns the stored folder is the page's
        // business, and the browser's file system has no locks to take.
        static_cast<void>(path);
        static_cast<void>(error);
        return Result::Taken;
#else
        // The file is removed by its holder when done, so a lock taken on a name another game
        // has just removed is taken again on the new file.
        for (int attempt = 0; attempt < 8; ++attempt) {
            int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
            if (fd < 0) {
                lastError_ = errno;
                error = "its lock file " + path + " could not be made: " + std::strerror(lastError_);
                return Result::Failed;
            }
            struct stat held {};
            if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
                error = "its lock file " + path + " is not a regular file";
                ::close(fd);
                return Result::Failed;
            }
            int rc;
            do rc = flock(fd, LOCK_EX | LOCK_NB);
            while (rc != 0 && errno == EINTR);
            if (rc != 0) {
                lastError_ = errno;
                error = "its lock file " + path + " could not be locked: " + std::strerror(lastError_);
                ::close(fd);
                return lastError_ == EWOULDBLOCK ? Result::Busy : Result::Failed;
            }
            struct stat named {};
            if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
                path_ = path;
                fd_ = fd;
                return Result::Taken;
            }
            ::close(fd);
        }
        error = "its lock file " + path + " keeps changing";
        return Result::Failed;
#endif
    }

    /// errno of the call that failed in the last Take, 0 when none did.
    int LastError() const { return lastError_; }

    void Release() {
        if (fd_ < 0) return;
        // Removed while still held, so that nobody takes a lock on a name that is going away.
        ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1;
    int lastError_ = 0;
};

// How a store reaches its file.
enum class Access {
    Write,     // a writable file with its WAL journal
    ReadOnly,  // the saved values are read once; new ones stay in memory
    Shared,    // another game owns the file: read once as it is, changing nothing
};

class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(std::string path) : path_(std::move(path)) {}
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    ~SqlitePreferences() override {
        if (HasUnsaved() && upsert_) {
            // One last try; if the disk still refuses, the line below is the news.
            Failure last = SaveUnsaved(false);
            if (!last) Record(last);
        }
        if (!upsert_) {
            if (const std::size_t lost = unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0); lost > 0)
                DebugLog::Log("Preferences: " + std::to_string(lost) +
                              (lost == 1 ? " value written this run was" : " values written this run were") +
                              " not saved to " + path_ + " (" + notWritten_ + ")");
        } else if (failedWrites_ > 0) {
            std::string kinds;
            for (const auto& [code, kind] : failures_)
                kinds += (kinds.empty() ? "" : "; ") + kind.message + ": " + std::to_string(kind.count);
            const std::size_t lost = unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0);
            DebugLog::Log("Preferences: " + std::to_string(failedWrites_) + " writes to " + path_ +
                          " failed this run (" + kinds + "); " +
                          (lost == 0
                               ? std::string("all were saved later")
                               : std::to_string(lost) + (lost == 1 ? " value was" : " values were") + " never saved"));
        }
        FinishStatements();
        int rc = db_.Close();
        if (rc != SQLITE_OK)
            DebugLog::Log("Preferences file " + path_ + " did not close cleanly (" + sqlite3_errstr(rc) + ")");
    }

    /// A store that holds its values in memory only, for the reason given (already logged).
    void KeepInMemory(std::string why) { notWritten_ = std::move(why); }

    /// The store holds the file's lock for as long as it lives.
    void Own(FileLock lock) { lock_ = std::move(lock); }

    /// Opens the file and reads the whole table. With Access::Write the store then writes
    /// through; with Access::ReadOnly it reads what the file holds (its journal too where the
    /// system allows) and closes it. `fileGeneration` is the stamp of the file read without
    /// its journal (-1 when unknown): a journal whose state is older is not the file's own.
    /// On failure the store should be dropped.
    Failure Load(Access access, std::int64_t fileGeneration = -1, bool withJournal = false) {
        if (access == Access::Shared) {
            // A plain reader beside the owner, sharing its journal index: no exclusive lock that
            // would hold up its writes, nothing made or moved.
            Failure f = Open("", SQLITE_OPEN_READONLY, false);
            if (!f) f = ReadAll();
            FinishStatements();
            static_cast<void>(db_.Close());
            if (f) values_.clear();
            return f;
        }
        if (access == Access::ReadOnly) {
            // Writable but locked for ourselves, so that SQLite keeps the journal's index in
            // memory and needs no new bytes on the disk; failing that, the file alone.
            Failure f = Open("", SQLITE_OPEN_READWRITE, true);
            if (!f) f = ReadAll();
            if (f && !f.damaged) {
                values_.clear();
                f = Open("?immutable=1", SQLITE_OPEN_READONLY, false);
                if (!f) f = ReadAll();
            }
            FinishStatements();
            static_cast<void>(db_.Close());
            return f;
        }
        if (auto f = Open("", SQLITE_OPEN_READWRITE, false)) return f;
        sqlite3* db = db_.get();
        if (auto f = ReadAll()) return f;
        if (fileGeneration > generation_) return {SQLITE_CORRUPT, "it holds an older state than the file", true, true};
        if (withJournal && sealed_ && seal_ != TableDigest(values_, generation_))
            return {SQLITE_CORRUPT, "it was not written by the game", true, true};
        if (sqlite3_db_readonly(db, "main") != 0) return {SQLITE_READONLY, "it is read-only", false};

        std::string mode;
        if (auto f = FirstText(db, "PRAGMA journal_mode=WAL", mode)) return f;
        if (mode != "wal") return {SQLITE_CANTOPEN, "the WAL journal could not be turned on", false};
        // Fold the journal often and keep it short: on a nearly full disk the room it takes is
        // the room writes need.
        const std::string settings =
            "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes) +
            "; PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages);
        if (auto f = Exec(db, settings.c_str())) return f;
        if (!ours_ || !hasTable_) {
            // Table and mark together: a file left with one and not the other by a kill would
            // look like another program's at the next start.
            const std::string make = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; " + kCreateSeal + "; " +
                                     SealRow(generation_, TableDigest(values_, generation_)) +
                                     "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT";
            if (auto f = Exec(db, make.c_str())) return f;
            sealed_ = true;
        }
        if (auto f = Prepare(kUpsert, upsert_)) return f;
        if (auto f = Prepare("DELETE FROM prefs", deleteAll_)) return f;
        if (auto f = Prepare("BEGIN IMMEDIATE", begin_)) return f;
        if (auto f = Prepare("COMMIT", commit_)) return f;
        if (auto f = Prepare("ROLLBACK", rollback_)) return f;
        if (sealed_)
            if (auto f = Prepare(kWriteSeal, writeSeal_)) return f;
        if (int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); rc != SQLITE_OK)
            return FailureOf(db, rc);
        // What a killed run left in the journal goes into the file now, while the journal is
        // known to be the file's own; on a full disk this may fail, and writes will say so.
        Checkpoint();
        return {};
    }

    std::optional<PrefValue> Find(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    bool Set(std::string_view key, PrefValue value) override { return Write(key, std::move(value), false); }
    bool SetDurable(std::string_view key, PrefValue value) override { return Write(key, std::move(value), true); }

    void DeleteAll() override {
        values_.clear();
        unsaved_.clear();
        unsavedDeleteAll_ = true;
        if (upsert_) Record(SaveWithRoom(false));
    }

    PrefEntries Entries() const override {
        PrefEntries out(values_.begin(), values_.end());
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }

    bool ReplaceAll(const PrefEntries& entries) override {
        // One transaction: the delete-all and every new key go together.
        values_.clear();
        unsaved_.clear();
        unsavedDeleteAll_ = true;
        for (const auto& [key, value] : entries) unsaved_.insert(values_.insert_or_assign(key, value).first->first);
        if (!upsert_) return false;
        return Record(SaveWithRoom(true));
    }

    void Sync() override {
        if (!upsert_) return;
        if (HasUnsaved()) Record(SaveWithRoom(false));
        if (!syncedSinceWrite_) Checkpoint();
    }

private:
    static constexpr int kCheckpointPages = 16;
    static constexpr int kJournalLimitBytes = 64 * 1024;

    bool HasUnsaved() const { return unsavedDeleteAll_ || !unsaved_.empty(); }

    Failure Open(const char* query, int flags, bool exclusive) {
        sqlite3* raw = nullptr;
        // Always as a URI with every odd character escaped, so that any file name is taken as it
        // is ("file:x", "a?b", "100%"), whatever SQLite was built to make of plain names.
        const std::string name = FileUri(path_) + query;
        int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.Reset(raw);  // closed even when opening failed
        sqlite3* db = db_.get();
        if (rc != SQLITE_OK) return FailureOf(db, rc);
        if ((rc = sqlite3_extended_result_codes(db, 1)) != SQLITE_OK) return FailureOf(db, rc);
        // Until the file is known to be sound, closing must not fold a suspect journal into it.
        if ((rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)) != SQLITE_OK)
            return FailureOf(db, rc);
        if ((rc = sqlite3_busy_timeout(db, kBusyTimeoutMs)) != SQLITE_OK) return FailureOf(db, rc);
        if (exclusive) return Exec(db, "PRAGMA query_only=1; PRAGMA locking_mode=EXCLUSIVE");
        return {};
    }

    // Checks the file and reads its mark, stamp and table, changing nothing, so that a file
    // found damaged on the way is moved aside exactly as it was.
    Failure ReadAll() {
        sqlite3* db = db_.get();
        std::string check;
        // integrity_check, not quick_check: a key whose row and index disagree passes the quick
        // one, and a write to it is then lost without a word. A store of a few pages checks fast.
        if (auto f = FirstText(db, "PRAGMA integrity_check", check)) return f;
        if (check != "ok") return Damage("integrity_check: " + FirstProblem(check));
        std::string id, objects, table, generation;
        if (auto f = FirstText(db, "PRAGMA application_id", id)) return f;
        if (auto f = FirstText(db, "SELECT count(*) FROM sqlite_master", objects)) return f;
        ours_ = id == std::to_string(kApplicationId);
        if (!ours_ && (id != "0" || objects != "0")) return Damage("it is not a preferences file");
        if (auto f = FirstText(db, "SELECT 'yes' FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", table))
            return f;
        hasTable_ = table == "yes";
        std::string seal;
        if (auto f = FirstText(db, "SELECT 'yes' FROM sqlite_master WHERE type = 'table' AND name = 'seal'", seal))
            return f;
        sealed_ = seal == "yes";
        if (auto f = FirstText(db, "PRAGMA user_version", generation)) return f;
        generation_ = std::strtoll(generation.c_str(), nullptr, 10);
        if (sealed_) {
            if (auto f = FirstText(db, kReadSeal, seal)) return f;
            char* end = nullptr;
            generation_ = std::strtoll(seal.c_str(), &end, 10);
            seal_ = std::strtoll(end, nullptr, 10);
        }
        return hasTable_ ? ReadTable() : Failure{};
    }

    void FinishStatements() {
        upsert_.reset();
        deleteAll_.reset();
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        writeSeal_.reset();
    }

    Failure Prepare(const char* sql, Statement& into) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into.reset(raw);
        return rc == SQLITE_OK ? Failure{} : FailureOf(db_.get(), rc);
    }

    Failure ReadTable() {
        sqlite3* db = db_.get();
        Statement rows;
        if (auto f = Prepare("SELECT key, kind, value FROM prefs", rows)) return f;
        sqlite3_stmt* s = rows.get();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            int keyType = sqlite3_column_type(s, 0);
            if (keyType != SQLITE_BLOB && keyType != SQLITE_TEXT) return Damage("a key that is neither text nor bytes");
            const void* keyBytes = sqlite3_column_blob(s, 0);
            std::string key(static_cast<const char*>(keyBytes),
                            keyBytes ? static_cast<std::size_t>(sqlite3_column_bytes(s, 0)) : 0);
            std::int64_t kind = sqlite3_column_int64(s, 1);
            int type = sqlite3_column_type(s, 2);
            PrefValue value;
            if (kind == kKindInt && type == SQLITE_INTEGER) {
                std::int64_t v = sqlite3_column_int64(s, 2);
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    return Damage("an integer out of range");
                value = static_cast<std::int32_t>(v);
            } else if (kind == kKindFloat && type == SQLITE_FLOAT) {
                value = static_cast<float>(sqlite3_column_double(s, 2));
            } else if (kind == kKindFloat && type == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
            } else if (kind == kKindString && type == SQLITE_TEXT) {
                const unsigned char* text = sqlite3_column_text(s, 2);
                value = std::string(reinterpret_cast<const char*>(text),
                                    text ? static_cast<std::size_t>(sqlite3_column_bytes(s, 2)) : 0);
            } else {
                return Damage("a value of unknown kind");
            }
            values_.insert_or_assign(std::move(key), std::move(value));
        }
        if (rc != SQLITE_DONE) return FailureOf(db, rc);
        return {};
    }

    Failure Bind(const std::string& key, const PrefValue& value) {
        sqlite3_stmt* s = upsert_.get();
        int rc = sqlite3_bind_blob64(s, 1, key.data(), key.size(), SQLITE_STATIC);
        if (rc == SQLITE_OK) {
            if (auto* i = std::get_if<std::int32_t>(&value)) {
                rc = sqlite3_bind_int(s, 2, kKindInt);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&value)) {
                rc = sqlite3_bind_int(s, 2, kKindFloat);
                if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& text = std::get<std::string>(value);
                rc = sqlite3_bind_int(s, 2, kKindString);
                if (rc == SQLITE_OK)
                    rc = sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc == SQLITE_OK) return {};
        Failure failure = FailureOf(db_.get(), rc);
        static_cast<void>(sqlite3_clear_bindings(s));  // always SQLITE_OK
        return failure;
    }

    // SQLite goes on writing into a file that has been deleted or renamed under it, where
    // nothing will ever read the values again; that is a failed write too.
    Failure CheckFileInPlace() {
        if (!upsert_) return {SQLITE_READONLY, "attempt to write a readonly database", false};
        int moved = 0;
        int rc = sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
        if (rc != SQLITE_OK) return FailureOf(db_.get(), rc);
        if (moved) return {SQLITE_READONLY_DBMOVED, "the file was moved or removed", false};
        return {};
    }

    bool Write(std::string_view key, PrefValue value, bool durable) {
        auto it = values_.find(key);
        if (it != values_.end()) {
            // The file holds it already (a durable write still wants its sync).
            if (SameValue(it->second, value) && !HasUnsaved() && !durable) return upsert_ != nullptr;
            it->second = std::move(value);
        } else {
            it = values_.emplace(std::string(key), std::move(value)).first;
        }
        unsaved_.insert(it->first);
        if (!upsert_) return false;  // kept in memory only, as the line at opening said
        return Record(SaveWithRoom(durable));
    }

    // A write that fails for lack of room is tried once more after folding the journal into
    // the file, which needs no new room and gives back what the journal took.
    Failure SaveWithRoom(bool durable) {
        Failure failure = SaveUnsaved(durable);
        if (failure && NoRoom(failure)) {
            Checkpoint();
            failure = SaveUnsaved(durable);
        }
        return failure;
    }

    bool NoRoom(const Failure& f) const {
        if ((f.code & 0xff) == SQLITE_FULL) return true;
        const int error = sqlite3_system_errno(db_.get());
        return error == ENOSPC || error == EFBIG || error == EDQUOT;
    }

    // Folds the journal into the file and empties it: every write so far is then synced.
    void Checkpoint() {
        if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
            syncedSinceWrite_ = true;
    }

    // Everything not yet in the file, in one transaction with the next generation stamp, so
    // that a failed write is retried with the next one and the file catches up with memory.
    Failure SaveUnsaved(bool durable) {
        if (auto f = CheckFileInPlace()) return f;
        sqlite3* db = db_.get();
        // A synced commit: the journal reaches the disk before the write returns.
        if (durable)
            if (auto f = Exec(db, "PRAGMA synchronous=FULL")) return f;
        Failure failure = Run(db, begin_.get());
        if (!failure && unsavedDeleteAll_) failure = Run(db, deleteAll_.get());
        for (auto it = unsaved_.begin(); !failure && it != unsaved_.end(); ++it) {
            auto value = values_.find(*it);
            if (value == values_.end()) continue;
            failure = Bind(value->first, value->second);
            if (!failure) failure = Run(db, upsert_.get());
        }
        // The stamp goes into the journal with every write: a journal is the file's own when its
        // stamp is not behind the file's, and its seal matches what it holds. Files of earlier
        // versions get their seal with their first write.
        const bool makesSeal = !writeSeal_;
        if (!failure && makesSeal) {
            failure = Exec(db, kCreateSeal);
            if (!failure) failure = Prepare(kWriteSeal, writeSeal_);
        }
        if (!failure) {
            const std::int64_t next = StampAfter(generation_);
            int rc = sqlite3_bind_int64(writeSeal_.get(), 1, next);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(writeSeal_.get(), 2, TableDigest(values_, next));
            failure = rc == SQLITE_OK ? Run(db, writeSeal_.get()) : FailureOf(db, rc);
        }
        if (!failure) failure = Run(db, commit_.get());
        if (failure && !sqlite3_get_autocommit(db)) {
            if (auto f = Run(db, rollback_.get())) failure.message += "; rollback failed too: " + f.message;
        }
        if (durable)
            if (auto f = Exec(db, "PRAGMA synchronous=NORMAL"); f && !failure) failure = f;
        if (!failure) {
            generation_ = StampAfter(generation_);
            syncedSinceWrite_ = durable;
            sealed_ = true;
        } else if (makesSeal) {
            writeSeal_.reset();  // its table went with the rollback
        }
        return failure;
    }

    static std::int64_t StampAfter(std::int64_t g) { return g >= std::numeric_limits<std::int32_t>::max() ? 1 : g + 1; }

    // Keeps count of failed writes per kind: the first of a kind is logged, the rest counted
    // (the count goes on the log at close), and the write that succeeds again says how many
    // failed. True when the write reached the file.
    bool Record(const Failure& failure) {
        if (!failure) {
            if (failedSinceSaved_ > 0)
                DebugLog::Log("Preferences saved to " + path_ + " again after " + std::to_string(failedSinceSaved_) +
                              " failed writes");
            failedSinceSaved_ = 0;
            unsaved_.clear();
            unsavedDeleteAll_ = false;
            return true;
        }
        ++failedSinceSaved_;
        ++failedWrites_;
        auto& kind = failures_[failure.code];
        if (kind.count++ == 0) {
            kind.message = Reason(failure);
            DebugLog::Log("Preferences could not be saved to " + path_ + " (" + kind.message +
                          "); keeping the values in memory");
        }
        return false;
    }

    struct FailureKind {
        std::string message;  // of the first failure of the kind
        int count = 0;
    };

    std::string path_;
    FileLock lock_;  // released after the connection is closed
    Connection db_;  // declared before the statements, so they are finalised first
    Statement upsert_, deleteAll_, begin_, commit_, rollback_, writeSeal_;
    Values values_;
    KeySet unsaved_;                 // keys whose value in memory is not yet in the file
    bool unsavedDeleteAll_ = false;  // a delete-all is not yet in the file
    bool ours_ = false, hasTable_ = false;
    bool sealed_ = false;          // the file has the game's seal
    std::int64_t seal_ = 0;        // the digest the seal holds
    std::int64_t generation_ = 0;  // the stamp of the last write in the file
    bool syncedSinceWrite_ = true;
    std::string notWritten_;               // why a store without a file keeps its values in memory
    int failedSinceSaved_ = 0;             // failed writes since the last one that succeeded
    int failedWrites_ = 0;                 // failed writes of the run
    std::map<int, FailureKind> failures_;  // by extended result code
};

bool Exists(const std::string& path) {
    std::error_code ec;
    return stdfs::exists(stdfs::symlink_status(path, ec));
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The 32-byte header of a WAL file: magic, format version, page size and a checksum over the
// first 24 bytes whose byte order the magic's low bit gives.
bool IsWalHeader(const std::array<unsigned char, 32>& h) {
    std::uint32_t magic = BigEndian32(h.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return false;
    if (BigEndian32(h.data() + 4) != 3007000) return false;
    std::uint32_t pageSize = BigEndian32(h.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || !std::has_single_bit(pageSize)) return false;
    bool bigEndian = magic & 1;
    auto word = [&](int i) {
        const unsigned char* p = h.data() + 4 * i;
        return bigEndian ? BigEndian32(p)
                         : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
                               std::uint32_t{p[0]};
    };
    std::uint32_t s1 = 0, s2 = 0;
    for (int i = 0; i < 6; i += 2) {
        s1 += word(i) + s2;
        s2 += word(i + 1) + s1;
    }
    return s1 == BigEndian32(h.data() + 24) && s2 == BigEndian32(h.data() + 28);
}

// A free name beside `path` for a damaged file set: `<path>.damaged-YYYYmmdd-HHMMSS`, then
// `-2`, `-3`… when a file of that set already exists.
std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    auto taken = [](const std::string& name) { return Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); };
    std::string name = base;
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Renames `path<suffix>` to `aside<suffix>` for each suffix whose file exists.
std::error_code MoveAside(const std::string& path, const std::string& aside,
                          std::initializer_list<const char*> suffixes) {
    for (const char* suffix : suffixes) {
        if (!Exists(path + suffix)) continue;
        std::error_code ec;
        stdfs::rename(path + suffix, aside + suffix, ec);
        if (ec) return ec;
    }
    return {};
}

// A journal with a garbage header holds nothing SQLite would use (it would start the journal
// over on the next write), so the database beside it is kept and only the journal is set aside.
void MoveAsideGarbageJournal(const std::string& path) {
    std::string wal = path + "-wal";
    std::error_code ec;
    auto size = stdfs::file_size(wal, ec);
    if (ec || size == 0) return;  // none, or made but never written: both normal
    std::array<unsigned char, 32> header{};
    if (size >= header.size()) {
        std::ifstream in(wal, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return;  // unreadable: leave it to SQLite
        if (IsWalHeader(header)) return;
    }
    std::string aside = AsideName(path);
    if (auto moveError = MoveAside(path, aside, {"-wal", "-shm"})) {
        DebugLog::Log("Preferences journal " + wal + " was damaged and could not be moved aside (" +
                      moveError.message() + ")");
        return;
    }
    DebugLog::Log("Preferences journal " + wal + " was damaged; moved aside to " + aside +
                  "-wal; keeping the saved preferences");
}

std::unique_ptr<PreferencesStore> InMemoryOnly(const std::string& path, const std::string& why) {
    DebugLog::Log("Preferences file " + path + " could not be opened (" + why +
                  "); keeping preferences in memory only");
    auto store = std::make_unique<SqlitePreferences>(path);
    store->KeepInMemory("it could not be opened");
    return store;
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    auto size = stdfs::file_size(path, ec);
    return ec ? 0 : size;
}

// The generation stamp of the file read alone, without its journal; -1 when it cannot be read.
std::int64_t StampOfFileAlone(const std::string& path) {
    sqlite3* db = nullptr;
    std::int64_t stamp = -1;
    const std::string name = FileUri(path) + "?immutable=1";
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        std::string reply;
        if (!FirstText(db, kReadSeal, reply) && !reply.empty())
            stamp = std::strtoll(reply.c_str(), nullptr, 10);
        else if (!FirstText(db, "PRAGMA user_version", reply) && !reply.empty())
            stamp = std::strtoll(reply.c_str(), nullptr, 10);
    }
    sqlite3_close(db);
    return stamp;
}

// A new store is made under a name of this process and renamed into place when it holds its
// table, so that an empty file where the store should be is never ours, and two games
// starting at once never build in, or remove, each other's file.
Failure CreateNew(const std::string& path) {
    const std::string made = path + ".new." + std::to_string(::getpid());
    for (const char* suffix : {"", "-journal"}) {
        std::error_code ec;
        stdfs::remove(made + suffix, ec);
    }
    sqlite3* db = nullptr;
    const std::string name = FileUri(made);
    int rc = sqlite3_open_v2(
        name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Failure failure = rc == SQLITE_OK ? Failure{} : FailureOf(db, rc);
    if (!failure) {
        const std::string make = std::string("PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE; ") + kCreateTable + "; " +
                                 kCreateSeal + "; " + SealRow(0, TableDigest({}, 0)) +
                                 "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT";
        failure = Exec(db, make.c_str());
    }
    rc = sqlite3_close(db);
    if (!failure && rc != SQLITE_OK) failure = FailureOf(nullptr, rc);
    std::error_code ec;
    if (!failure) stdfs::rename(made, path, ec);
    if (ec) failure = {SQLITE_CANTOPEN, ec.message(), false, false, ec.value()};
    if (failure)
        for (const char* suffix : {"", "-journal"}) stdfs::remove(made + suffix, ec);
    return failure;
}

void RemoveEmpty(const std::string& path) {
    std::error_code ec;
    if (Exists(path) && SizeOf(path) == 0) stdfs::remove(path, ec);
}

// New stores whose making was cut short (`.new` from earlier versions, `.new.<pid>` now). Only
// the owner of the file calls this, so none of them is being made.
void RemoveUnfinishedNewFiles(const std::string& path) {
    const stdfs::path p(path);
    const std::string prefix = p.filename().string() + ".new";
    std::error_code ec;
    const stdfs::path folder = p.parent_path().empty() ? stdfs::path(".") : p.parent_path();
    std::vector<stdfs::path> unfinished;
    for (auto it = stdfs::directory_iterator(folder, ec); !ec && it != stdfs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (rest.ends_with("-journal")) rest.remove_suffix(8);
        if (!rest.empty()) {
            if (rest.front() != '.' || rest.size() < 2) continue;
            rest.remove_prefix(1);
            if (rest.find_first_not_of("0123456789") != std::string_view::npos) continue;
        }
        if (it->symlink_status(ec).type() == stdfs::file_type::regular) unfinished.push_back(it->path());
    }
    for (const auto& file : unfinished) stdfs::remove(file, ec);
}

// A file whose size is 0 yet reads as something (/proc/self/mem, /proc/self/status) is none
// of ours to write in.
bool ReadsAsEmpty(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    char c;
    const ssize_t n = ::pread(fd, &c, 1, 0);
    ::close(fd);
    return n == 0;
}

// Which of the files beside a store were there before the game tried it.
struct Beside {
    bool wal = false, shm = false;

    static Beside Of(const std::string& path) { return {Exists(path + "-wal"), Exists(path + "-shm")}; }
    // Removes what the game made beside a file it could not write; only the owner calls it.
    void RemoveMade(const std::string& path) const {
        std::error_code ec;
        if (!wal && Exists(path + "-wal") && SizeOf(path + "-wal") == 0) stdfs::remove(path + "-wal", ec);
        if (!shm && Exists(path + "-shm")) stdfs::remove(path + "-shm", ec);
    }
};

// The saved values of a file the game may not write, read without making anything beside it.
// The owner of the file also removes what its own try at writing left (`before` says what was
// there); a game that does not own it touches nothing.
std::unique_ptr<PreferencesStore> ReadOnlyStore(const std::string& path, const std::string& why,
                                                const std::optional<Beside>& before = std::nullopt) {
    auto store = std::make_unique<SqlitePreferences>(path);
    const Failure f = store->Load(Access::ReadOnly);
    if (before) before->RemoveMade(path);
    if (f) return InMemoryOnly(path, why);
    DebugLog::Log("Preferences file " + path + " cannot be written (" + why +
                  "); keeping the saved preferences, new values in memory only");
    store->KeepInMemory("it cannot be written");
    return store;
}

}  // namespace

std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::string& given) {
    if (given == ":memory:") return MakeMemoryPreferences();
    if (given.empty()) return InMemoryOnly(given, "no file name was given");

    // A link is followed to the file it names, never removed or replaced.
    std::string path = given;
    struct stat st {};
    if (::lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (::stat(given.c_str(), &st) != 0) {
            const int e = errno;
            return InMemoryOnly(given, e == ELOOP ? std::string("it is a loop of symbolic links")
                                       : e == ENOENT
                                           ? std::string("it is a symbolic link to nothing")
                                           : "its symbolic link cannot be followed: " + std::string(std::strerror(e)));
        }
        std::error_code ec;
        const auto target = stdfs::canonical(given, ec);
        if (ec) return InMemoryOnly(given, "its symbolic link cannot be followed: " + ec.message());
        path = target.string();
    }

    // SQLite would make its journal beside whatever is there (/dev/null-journal).
    std::error_code ec;
    const auto status = stdfs::status(path, ec);
    if (stdfs::exists(status) && !stdfs::is_regular_file(status)) return InMemoryOnly(path, "it is not a regular file");
    const bool existed = stdfs::exists(status);
    const std::string wal = path + "-wal";
    const bool empty = existed && SizeOf(path) == 0 && SizeOf(wal) == 0;
    if (empty && !ReadsAsEmpty(path)) return InMemoryOnly(path, "it is not a regular file");

    stdfs::path folder = stdfs::path(path).parent_path();
    if (!folder.empty()) {
        stdfs::create_directories(folder, ec);
        if (ec) return InMemoryOnly(path, "its folder could not be made: " + ec.message());
    }

    // A file the game may not write is only read, and nothing is made beside it.
    if (existed && ::access(path.c_str(), W_OK) != 0) {
        const int e = errno;
        return ReadOnlyStore(path, Reason({SQLITE_READONLY, std::strerror(e), false, false, e}));
    }

    FileLock lock;
    std::string lockError;
    switch (lock.Take(path + ".lock", lockError)) {
        case FileLock::Result::Taken: break;
        case FileLock::Result::Busy: {
            // What the other game saved is still the child's progress; its files are its own.
            DebugLog::Log("Preferences file " + path +
                          " is in use by another copy of the game; this run keeps its values in memory only");
            auto store = std::make_unique<SqlitePreferences>(path);
            if (existed) static_cast<void>(store->Load(Access::Shared));
            store->KeepInMemory("another copy of the game has it");
            return store;
        }
        case FileLock::Result::Failed: {
            // Nothing can be made beside the file (SQLite's journal neither): a read-only folder
            // or disk, or a full one.
            const int e = lock.LastError();
            const std::string why = e == EACCES || e == EPERM ? std::string("its folder is read-only")
                                    : e == 0                  ? lockError
                                                              : Reason({SQLITE_CANTOPEN, lockError, false, false, e});
            if (!existed) return InMemoryOnly(path, why);
            return ReadOnlyStore(path, why);
        }
    }

    RemoveUnfinishedNewFiles(path);

    if (empty) {
        // Ours are never empty (a new one holds its table before it takes the name); the
        // store is built in it, in place.
        DebugLog::Log("Preferences file " + path + " was empty; starting with empty preferences");
    }
    if (!Exists(path)) {
        if (Failure f = CreateNew(path)) return InMemoryOnly(path, Reason(f));
    }

    MoveAsideGarbageJournal(path);

    const Beside before = Beside::Of(path);
    const bool withJournal = SizeOf(wal) > 0;
    const std::int64_t fileStamp = withJournal ? StampOfFileAlone(path) : -1;
    auto store = std::make_unique<SqlitePreferences>(path);
    Failure failure = store->Load(Access::Write, fileStamp, withJournal);
    if (!failure) {
        store->Own(std::move(lock));
        return store;
    }
    store.reset();  // closed before its files are renamed

    if (failure.damaged) {
        std::string aside = AsideName(path);
        if (SizeOf(wal) > 0) {
            // The pair does not open: the file alone may well be sound.
            if (auto moveError = MoveAside(path, aside, {"-wal", "-shm"})) {
                return InMemoryOnly(path, "its journal does not belong to it (" + failure.message +
                                              ") and could not be moved aside: " + moveError.message());
            }
            store = std::make_unique<SqlitePreferences>(path);
            Failure alone = store->Load(Access::Write);
            if (!alone) {
                DebugLog::Log("Preferences journal " + wal + " did not belong to its file (" + failure.message +
                              "); moved aside to " + aside + "-wal; keeping the saved preferences");
                store->Own(std::move(lock));
                return store;
            }
            store.reset();
            failure = alone;
            // What SQLite made while trying the file alone is no part of the damaged set.
            RemoveEmpty(wal);
            stdfs::remove(path + "-shm", ec);
        }
        if (auto moveError = MoveAside(path, aside, {"", "-wal", "-shm"})) {
            return InMemoryOnly(
                path, "it is damaged (" + failure.message + ") and could not be moved aside: " + moveError.message());
        }
        DebugLog::Log("Preferences file " + path + " was damaged (" + failure.message + "); moved aside to " + aside +
                      "; starting with empty preferences");
        if (Failure f = CreateNew(path)) return InMemoryOnly(path, Reason(f));
        store = std::make_unique<SqlitePreferences>(path);
        failure = store->Load(Access::Write);
        if (!failure) {
            store->Own(std::move(lock));
            return store;
        }
        return InMemoryOnly(path, Reason(failure));
    }

    // The file cannot be written (a full disk, a read-only file or folder): what it holds is
    // still the child's progress.
    return ReadOnlyStore(path, Reason(failure), before);
}

std::string DefaultPreferencesPath() {
    std::string data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir ? user->pw_dir : ".";
        }
        data = std::string(home) + "/.local/share";
    }
    return data + "/fashion-street/preferences.db";
}

}  // namespace fs
