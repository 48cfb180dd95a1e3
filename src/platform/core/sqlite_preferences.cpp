#include "platform/core/sqlite_preferences.h"

#include "platform/core/log.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
    bool damaged = false;  // the file's content is at fault, not the system around it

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
        case SQLITE_SCHEMA:
            return true;
        default:
            return code == SQLITE_IOERR_SHORT_READ;
    }
}

Failure FailureOf(sqlite3* db, int code) {
    std::string message = db && sqlite3_extended_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, std::move(message), IsDamage(code)};
}

Failure Damage(std::string message) { return {SQLITE_CORRUPT, std::move(message), true}; }

// quick_check lists every problem on lines of its own, under a heading; the log gets one line.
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
// (quick_check lists up to a hundred problems) are not needed.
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
    if (auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using Values = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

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

class SqlitePreferences final : public PreferencesStore {
public:
    explicit SqlitePreferences(std::string path) : path_(std::move(path)) {}
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    ~SqlitePreferences() override {
        if (HasUnsaved()) {
            int failed = failedWrites_;
            if (upsert_) {
                // One last try; if the disk still refuses, the count below is the news.
                Failure last = SaveUnsaved();
                if (!last) Record(last, nullptr);
            }
            if (HasUnsaved())
                DebugLog::Log("Preferences: " + std::to_string(failed) + " failed writes to " + path_ +
                              " were never saved");
        }
        upsert_.reset();
        deleteAll_.reset();
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        int rc = db_.Close();
        if (rc != SQLITE_OK)
            DebugLog::Log("Preferences file " + path_ + " did not close cleanly (" + sqlite3_errstr(rc) + ")");
    }

    /// Opens the file and reads the whole table. `immutable` opens it read-only without the
    /// journal, for a file in a folder where even the journal cannot be made. On failure the
    /// store stays empty and should be dropped.
    Failure Load(bool immutable) {
        sqlite3* raw = nullptr;
        // Always as a URI with every odd character escaped, so that any file name is taken as it
        // is ("file:x", "a?b", "100%"), whatever SQLite was built to make of plain names.
        std::string name = FileUri(path_) + (immutable ? "?immutable=1" : "");
        int flags = immutable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.Reset(raw);  // closed even when opening failed
        sqlite3* db = db_.get();
        if (rc != SQLITE_OK) return FailureOf(db, rc);
        if ((rc = sqlite3_extended_result_codes(db, 1)) != SQLITE_OK) return FailureOf(db, rc);
        // Until the file is known to be sound, closing must not fold a suspect journal into it.
        if ((rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)) != SQLITE_OK)
            return FailureOf(db, rc);
        if ((rc = sqlite3_busy_timeout(db, kBusyTimeoutMs)) != SQLITE_OK) return FailureOf(db, rc);

        std::string check;
        if (auto f = FirstText(db, "PRAGMA quick_check", check)) return f;
        if (check != "ok") return Damage("quick_check: " + FirstProblem(check));

        // Read everything before changing anything, so that a file found damaged on the way is
        // moved aside exactly as it was.
        std::string id, objects;
        if (auto f = FirstText(db, "PRAGMA application_id", id)) return f;
        if (auto f = FirstText(db, "SELECT count(*) FROM sqlite_master", objects)) return f;
        const bool ours = id == std::to_string(kApplicationId);
        if (!ours && (id != "0" || objects != "0")) return Damage("it is not a preferences file");
        std::string hasTable;
        if (auto f = FirstText(db, "SELECT 'yes' FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", hasTable))
            return f;
        if (hasTable == "yes") {
            if (auto f = ReadTable()) return f;
        }

        if (sqlite3_db_readonly(db, "main") == 0) {
            std::string mode;
            if (auto f = FirstText(db, "PRAGMA journal_mode=WAL", mode)) return f;
            if (mode != "wal") return {SQLITE_CANTOPEN, "the WAL journal could not be turned on", false};
            if (auto f = Exec(db, "PRAGMA synchronous=NORMAL")) return f;
            if (!ours || hasTable != "yes") {
                // Table and mark together: a file left with one and not the other by a kill
                // would look like another program's at the next start.
                const std::string make = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                         "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT";
                if (auto f = Exec(db, make.c_str())) return f;
                hasTable = "yes";
            }
        }
        // A read-only file without our table simply holds no preferences; writes fail later.
        if (hasTable == "yes") {
            if (auto f = Prepare(kUpsert, upsert_)) return f;
            if (auto f = Prepare("DELETE FROM prefs", deleteAll_)) return f;
            if (auto f = Prepare("BEGIN IMMEDIATE", begin_)) return f;
            if (auto f = Prepare("COMMIT", commit_)) return f;
            if (auto f = Prepare("ROLLBACK", rollback_)) return f;
        }

        if ((rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr)) != SQLITE_OK)
            return FailureOf(db, rc);
        return {};
    }

    std::optional<PrefValue> Find(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    void Set(std::string_view key, PrefValue value) override {
        auto it = values_.find(key);
        if (it != values_.end()) {
            if (SameValue(it->second, value) && !HasUnsaved()) return;  // the file holds it already
            it->second = std::move(value);
        } else {
            it = values_.emplace(std::string(key), std::move(value)).first;
        }
        if (!HasUnsaved()) {
            Record(SaveOne(it->first, it->second), &it->first);
        } else {
            unsaved_.insert(it->first);
            Record(SaveUnsaved(), nullptr);
        }
    }

    void DeleteAll() override {
        values_.clear();
        unsaved_.clear();
        unsavedDeleteAll_ = true;
        Record(SaveUnsaved(), nullptr);
    }

private:
    bool HasUnsaved() const { return unsavedDeleteAll_ || !unsaved_.empty(); }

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
            std::string key(static_cast<const char*>(keyBytes), keyBytes ? static_cast<std::size_t>(sqlite3_column_bytes(s, 0)) : 0);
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
                value = std::string(reinterpret_cast<const char*>(text), text ? static_cast<std::size_t>(sqlite3_column_bytes(s, 2)) : 0);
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
                if (rc == SQLITE_OK) rc = sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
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

    // One change, one statement, one transaction of its own.
    Failure SaveOne(const std::string& key, const PrefValue& value) {
        if (auto f = CheckFileInPlace()) return f;
        if (auto f = Bind(key, value)) return f;
        return Run(db_.get(), upsert_.get());
    }

    // Everything not yet in the file, in one transaction, so that a failed write is retried
    // with the next one and the file catches up with memory.
    Failure SaveUnsaved() {
        if (auto f = CheckFileInPlace()) return f;
        sqlite3* db = db_.get();
        Failure failure = Run(db, begin_.get());
        if (!failure && unsavedDeleteAll_) failure = Run(db, deleteAll_.get());
        for (auto it = unsaved_.begin(); !failure && it != unsaved_.end(); ++it) {
            auto value = values_.find(*it);
            if (value == values_.end()) continue;
            failure = Bind(value->first, value->second);
            if (!failure) failure = Run(db, upsert_.get());
        }
        if (!failure) failure = Run(db, commit_.get());
        if (failure && !sqlite3_get_autocommit(db)) {
            if (auto f = Run(db, rollback_.get())) failure.message += "; rollback failed too: " + f.message;
        }
        return failure;
    }

    // Keeps count of failed writes: a failure is logged when its kind differs from the one
    // before, repeats are only counted, and the write that succeeds again says how many failed. `fastKey` is the key
    // of a SaveOne, which must be kept for the next try when it failed.
    void Record(const Failure& failure, const std::string* fastKey) {
        if (!failure) {
            if (failedWrites_ > 0)
                DebugLog::Log("Preferences saved to " + path_ + " again after " + std::to_string(failedWrites_) +
                              " failed writes");
            failedWrites_ = 0;
            loggedFailure_ = SQLITE_OK;
            unsaved_.clear();
            unsavedDeleteAll_ = false;
            return;
        }
        if (fastKey) unsaved_.insert(*fastKey);
        ++failedWrites_;
        if (failure.code != loggedFailure_) {
            loggedFailure_ = failure.code;
            DebugLog::Log("Preferences could not be saved to " + path_ + " (" + failure.message +
                          "); keeping the values in memory");
        }
    }

    std::string path_;
    Connection db_;  // declared before the statements, so they are finalised first
    Statement upsert_, deleteAll_, begin_, commit_, rollback_;
    Values values_;
    KeySet unsaved_;              // keys whose value in memory is not yet in the file
    bool unsavedDeleteAll_ = false;  // a delete-all is not yet in the file
    int failedWrites_ = 0;        // since the last write that succeeded
    int loggedFailure_ = SQLITE_OK;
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
                         : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[0]};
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
std::error_code MoveAside(const std::string& path, const std::string& aside, std::initializer_list<const char*> suffixes) {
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
        DebugLog::Log("Preferences journal " + wal + " was damaged and could not be moved aside (" + moveError.message() + ")");
        return;
    }
    DebugLog::Log("Preferences journal " + wal + " was damaged; moved aside to " + aside +
                  "-wal; keeping the saved preferences");
}

std::unique_ptr<PreferencesStore> InMemoryOnly(const std::string& path, const std::string& why) {
    DebugLog::Log("Preferences file " + path + " could not be opened (" + why + "); keeping preferences in memory only");
    return MakeMemoryPreferences();
}

}  // namespace

std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::string& path) {
    if (path == ":memory:") return MakeMemoryPreferences();
    if (path.empty()) return InMemoryOnly(path, "no file name was given");

    stdfs::path folder = stdfs::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        stdfs::create_directories(folder, ec);
        if (ec) return InMemoryOnly(path, "its folder could not be made: " + ec.message());
    }

    MoveAsideGarbageJournal(path);

    auto store = std::make_unique<SqlitePreferences>(path);
    Failure failure = store->Load(false);
    if (!failure) return store;
    store.reset();  // closed before its files are renamed

    if (failure.damaged) {
        std::string aside = AsideName(path);
        if (auto moveError = MoveAside(path, aside, {"", "-wal", "-shm"})) {
            return InMemoryOnly(path, "it is damaged (" + failure.message + ") and could not be moved aside: " +
                                          moveError.message());
        }
        DebugLog::Log("Preferences file " + path + " was damaged (" + failure.message + "); moved aside to " + aside +
                      "; starting with empty preferences");
        store = std::make_unique<SqlitePreferences>(path);
        failure = store->Load(false);
        if (!failure) return store;
        return InMemoryOnly(path, failure.message);
    }

    // A folder where nothing can be written, not even the journal: read what the file holds.
    int primary = failure.code & 0xff;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && Exists(path)) {
        store = std::make_unique<SqlitePreferences>(path);
        if (!store->Load(true)) return store;
    }
    return InMemoryOnly(path, failure.message);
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
