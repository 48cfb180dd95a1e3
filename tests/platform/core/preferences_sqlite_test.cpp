/*
 * Tests the preference store that keeps its values in an SQLite file, from plain values to damaged
 * files, full disks, killed processes and two games sharing one file. Most tests open a store,
 * write, close it by destroying it, and open the same path again, because just the second opening
 * shows what reached the disk. They also compare the debug log line by line, since the store
 * reports trouble there while the game goes on with values in memory. Helpers bypass the store to
 * prepare or inspect files, and forked children stand in for other runs of the game.
 */
#include "platform/storage/sqlite_preferences.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace fs {
namespace {

namespace stdfs = std::filesystem;
using namespace std::string_literals;

// A missing file and an empty one both give an empty string, so callers that care about the
// difference test for existence first. The string is cut to the bytes actually read, in case the
// file shrank in between.
std::string ReadBytes(const std::string& path) {
    std::error_code ec;
    auto size = stdfs::file_size(path, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Replaces the whole file. The ASSERT leaves just this helper when it fails; the calling test goes
// on with a failure recorded.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// The seed is fixed by the caller, so the "random" damage is the same in every run and a failure
// can be repeated.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Runs SQL on a file directly, without the store; the first column of the first row.
std::string Sql(const std::string& path, const std::string& sql, bool keepJournal = false) {
    sqlite3* db = nullptr;
    std::string reply;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        reply = "open failed: "s + sqlite3_errmsg(db);
    } else {
        // The last connection to close normally folds the -wal journal into the file and deletes
        // it. With this setting the journal stays behind, which is how tests make a file with a
        // journal that another program wrote.
        if (keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_stmt* s = nullptr;
        const char* tail = sql.c_str();
        while (tail && *tail) {
            if (sqlite3_prepare_v2(db, tail, -1, &s, &tail) != SQLITE_OK) {
                reply = "error: "s + sqlite3_errmsg(db);
                break;
            }
            // Trailing blanks or a comment compile to no statement at all.
            if (!s) break;
            int rc = sqlite3_step(s);
            if (rc == SQLITE_ROW && sqlite3_column_text(s, 0))
                reply = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            while (rc == SQLITE_ROW) rc = sqlite3_step(s);
            if (rc != SQLITE_DONE) reply = "error: "s + sqlite3_errmsg(db);
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) break;
        }
    }
    // Also needed after a failed open, which still leaves a handle to free.
    sqlite3_close(db);
    return reply;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The same value and kind, bit for bit (any NaN matches a NaN).
::testing::AssertionResult Same(const std::optional<PrefValue>& got, const PrefValue& want) {
    if (!got) return ::testing::AssertionFailure() << "missing";
    if (got->index() != want.index())
        return ::testing::AssertionFailure() << "kind " << got->index() << " instead of " << want.index();
    if (auto* f = std::get_if<float>(&want)) {
        float g = std::get<float>(*got);
        // Compares the 32 bits, because == would call 0.0f and -0.0f equal and the store must tell
        // them apart.
        if (std::isnan(*f) ? std::isnan(g) : std::bit_cast<std::uint32_t>(g) == std::bit_cast<std::uint32_t>(*f))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "float " << g << " instead of " << *f;
    }
    if (*got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "another value";
}

// Gives a test its own temporary folder and an empty log with the echo off, so that files and log
// lines can be counted exactly. The helpers are public because the lambdas in the case tables get
// the fixture as a plain argument and are not members of it.
class SqlitePreferencesTest : public ::testing::Test {
public:
    void SetUp() override {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        // mkdtemp writes the final name over the X characters in place, hence the mutable buffer.
        std::string pattern = ::testing::TempDir() + "prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        stdfs::remove_all(dir_, ec);
        DebugLog::SetEcho(true);
    }

    std::string Path(const std::string& name = "preferences.db") const { return dir_ + "/" + name; }
    /// A database of a table case's own: preferences.db in the new folder `folder` of the test folder.
    std::string PathInNewFolder(const std::string& folder) const {
        stdfs::create_directory(Path(folder));
        return Path(folder + "/preferences.db");
    }

    // Files in the test folder whose name starts with `prefix`, sorted.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (StartsWith(name, prefix)) names.push_back(name);
        }
        // A directory is listed in no particular order; sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

protected:
    std::string dir_;
};

// --- Values, kinds, defaults ------------------------------------------------------------

struct ValueCase {
    const char* key;
    PrefValue value;
};

// The key of a case doubles as its description. The s suffix makes real strings with their full
// length, which the one with a NUL inside needs. Strings such as "1" and "1.0" would show a store
// that let SQLite turn text into numbers, and the 64 KiB one does not fit into a single page.
std::vector<ValueCase> ValueCases() {
    return {
        {"int zero", std::int32_t{0}},
        {"int one", std::int32_t{1}},
        {"int minus one", std::int32_t{-1}},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"float one", 1.0f},
        {"float half", 0.5f},
        {"float third", 1.0f / 3.0f},
        {"float zero", 0.0f},
        {"float minus zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", ""s},
        {"string like an int", "1"s},
        {"string like a float", "1.0"s},
        {"string of rewards", "0101"s},
        {"string with a NUL", "a\0b"s},
        {"string not UTF-8", "\xff\xfe\x80"s},
        {"string Unicode", "Prinzessin 👗 小猫"s},
        {"string 64 KiB", std::string(64 * 1024, 'x')},
    };
}

// The values are read twice: from the store that wrote them, and from a new one after the first
// was destroyed at the end of the block. Agreement in the first read alone would prove nothing
// about the file.
TEST_F(SqlitePreferencesTest, KeepsEveryValueAndItsKindAcrossReopening) {
    auto cases = ValueCases();
    {
        auto prefs = OpenPreferencesFile(Path());
        for (const auto& c : cases) prefs->Set(c.key, c.value);
        for (const auto& c : cases) EXPECT_TRUE(Same(prefs->Find(c.key), c.value)) << c.key << " before reopening";
    }
    auto prefs = OpenPreferencesFile(Path());
    for (const auto& c : cases) EXPECT_TRUE(Same(prefs->Find(c.key), c.value)) << c.key << " after reopening";

    // A read names its kind: another kind reads as the default.
    EXPECT_EQ(prefs->GetInt("float one", 7), 7);
    EXPECT_FLOAT_EQ(prefs->GetFloat("int one", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetInt("string like an int", -3), -3);
    EXPECT_EQ(prefs->GetString("int one", "none"), "none");
    EXPECT_EQ(prefs->GetInt("int one"), 1);
    EXPECT_FLOAT_EQ(prefs->GetFloat("float one"), 1.0f);
    EXPECT_EQ(prefs->GetString("string like an int"), "1");
    // Missing keys read as the caller's default, or 0 / 0.0 / "" without one.
    EXPECT_EQ(prefs->GetInt("SetVolume"), 0);
    EXPECT_EQ(prefs->GetInt("Vibrate", 1), 1);
    EXPECT_FLOAT_EQ(prefs->GetFloat("MUSICVOL", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(prefs->GetFloat("MUSICVOL"), 0.0f);
    EXPECT_EQ(prefs->GetString("rewardName"), "");
    EXPECT_FALSE(prefs->HasKey("SetVolume"));
    // An empty log means that no write failed and that the reopened file was not taken for
    // damaged.
    EXPECT_TRUE(DebugLog::Lines().empty());
    // The journal mode is recorded in the file itself, so a separate connection sees it.
    EXPECT_EQ(Sql(Path(), "PRAGMA journal_mode"), "wal");
}

// The pairs are equal when compared loosely: 35 and "35", 0.0f and -0.0f, 1.0f and 1. A store that
// skipped a write because the new value looked equal to the old one would keep the wrong kind or
// the wrong sign after reopening.
TEST_F(SqlitePreferencesTest, AWriteReplacesValueAndKindAcrossReopening) {
    {
        auto prefs = OpenPreferencesFile(Path());
        prefs->SetInt("TotalPrice", 35);
        prefs->SetString("TotalPrice", "35");
        prefs->SetFloat("BGMVolume", 0.0f);
        prefs->SetFloat("BGMVolume", -0.0f);  // equal as numbers, yet a different float
        prefs->SetInt("SetVolume", 1);
        prefs->SetInt("SetVolume", 1);
        prefs->SetFloat("SoundVolume", 1.0f);
        prefs->SetInt("SoundVolume", 1);
    }
    auto prefs = OpenPreferencesFile(Path());
    EXPECT_TRUE(Same(prefs->Find("TotalPrice"), "35"s));
    EXPECT_TRUE(Same(prefs->Find("BGMVolume"), -0.0f));
    EXPECT_TRUE(Same(prefs->Find("SetVolume"), std::int32_t{1}));
    EXPECT_TRUE(Same(prefs->Find("SoundVolume"), std::int32_t{1}));
}

// Three openings: the first deletes, the second confirms with plain SQL that no rows are left in
// the file and writes one key, the third sees that key and none of the deleted ones coming back.
TEST_F(SqlitePreferencesTest, DeleteAllEmptiesTheFileAndLaterWritesStay) {
    {
        auto prefs = OpenPreferencesFile(Path());
        prefs->SetInt("SetVolume", 1);
        prefs->SetFloat("BGMVolume", 1.0f);
        prefs->SetString("rewards", "0101");
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("SetVolume"));
        EXPECT_FALSE(prefs->HasKey("BGMVolume"));
        EXPECT_FALSE(prefs->HasKey("rewards"));
    }
    {
        auto prefs = OpenPreferencesFile(Path());
        EXPECT_FALSE(prefs->HasKey("SetVolume"));
        EXPECT_FALSE(prefs->HasKey("rewards"));
        EXPECT_EQ(Sql(Path(), "SELECT count(*) FROM prefs"), "0");
        prefs->SetInt("SetVolume", 1);
    }
    auto prefs = OpenPreferencesFile(Path());
    EXPECT_EQ(prefs->GetInt("SetVolume"), 1);
    EXPECT_FALSE(prefs->HasKey("BGMVolume"));
}

// Keys are arbitrary bytes: SQL text, placeholders, a NUL inside, invalid UTF-8, and names that
// differ in case or in their last byte. None may be changed, cut short or treated as part of a
// statement.
TEST_F(SqlitePreferencesTest, AnyKeyWorks) {
    const std::vector<std::string> keys = {
        "",
        " ",
        "  spaces around  ",
        "a/b/c",
        "/",
        "../../etc/passwd",
        "'; DROP TABLE prefs; --",
        "?1",
        "%s%n",
        "Ünïcödé",
        "小猫",
        "🎀👗",
        "nul\0inside"s,
        "\xff\xfe not UTF-8"s,
        "TotalPrice",
        "totalprice",
        "REWARDXmas12",
        std::string(64 * 1024, 'k'),
        std::string(64 * 1024 - 1, 'k') + "K",  // differs from the one above only at the end
    };
    // Gives neighbouring keys different kinds and values, for example 3 for key 3, 4.5 for key 4
    // and "value 5" for key 5, so that two mixed-up keys cannot go unnoticed.
    auto valueFor = [](std::size_t i) -> PrefValue {
        switch (i % 3) {
            case 0: return static_cast<std::int32_t>(i);
            case 1: return static_cast<float>(i) + 0.5f;
            default: return "value " + std::to_string(i);
        }
    };
    {
        auto prefs = OpenPreferencesFile(Path());
        for (std::size_t i = 0; i < keys.size(); ++i) prefs->Set(keys[i], valueFor(i));
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_TRUE(Same(prefs->Find(keys[i]), valueFor(i))) << "key " << i;
    }
    auto prefs = OpenPreferencesFile(Path());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(Same(prefs->Find(keys[i]), valueFor(i))) << "key " << i << " after reopening";
    // One row per key: a smaller count would mean that two keys, such as "TotalPrice" and
    // "totalprice", had been merged.
    EXPECT_EQ(Sql(Path(), "SELECT count(*) FROM prefs"), std::to_string(keys.size()));
    // Both tables are still there and no others, so the key that reads like a DROP TABLE statement
    // was stored and not run.
    EXPECT_EQ(Sql(Path(),
                  "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'table' "
                  "ORDER BY name)"),
              "prefs,seal");
    EXPECT_TRUE(DebugLog::Lines().empty());
}

// --- Where the file lives ------------------------------------------------------------------

class ScopedEnv {
public:
    // Remembers the variable so that the destructor can put it back, and copies the text because
    // the pointer from getenv may not survive a later setenv. An empty old_ records that the
    // variable was unset, which differs from set to "".
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Null removes the variable, so a case table can tell "unset" from "empty".
    void Set(const char* value) const {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer, not copied, so the name has to outlive the object, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// An XDG_DATA_HOME that is empty or relative counts as not set, and an empty HOME likewise falls
// through to the home folder of the user database. "relative/data" with HOME=/home/kid therefore
// gives a path under /home/kid/.local/share.
TEST(DefaultPreferencesPath, FollowsXdgDataHomeThenHome) {
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied into a string at once, because getpwuid returns static storage that a later call may
    // overwrite.
    const std::string fromPasswd = std::string(user->pw_dir) + "/.local/share/fashion-street/preferences.db";
    struct Case {
        const char* xdg;
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {"/data/kid", "/home/kid", "/data/kid/fashion-street/preferences.db"},
        {nullptr, "/home/kid", "/home/kid/.local/share/fashion-street/preferences.db"},
        {"", "/home/kid", "/home/kid/.local/share/fashion-street/preferences.db"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/fashion-street/preferences.db"},
        {nullptr, nullptr, fromPasswd},
        {nullptr, "", fromPasswd},
    };
    for (const auto& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DefaultPreferencesPath(), c.want)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST_F(SqlitePreferencesTest, OpeningMakesTheFolder) {
    const std::string path = Path("data/fashion-street/preferences.db");
    // The temporary store is destroyed at the end of the statement, which closes the file before
    // the next line opens it again. Two levels of folders are missing at this point and have to be
    // made.
    OpenPreferencesFile(path)->SetInt("SetVolume", 1);
    EXPECT_EQ(OpenPreferencesFile(path)->GetInt("SetVolume"), 1);
    EXPECT_TRUE(DebugLog::Lines().empty());
}

// Several names contain characters that mean something in an SQLite URI: "file:", "?mode=memory",
// "#" and "%25". Read as URIs they would open another file, or none at all, and the values would
// be missing at the second opening.
TEST_F(SqlitePreferencesTest, AnyFileNameIsTakenAsItIs) {
    const std::string names[] = {
        "with spaces.db", "file:looks-like-a-uri.db", "query?mode=memory#x.db",
        "100%25.db",      "Prinzessin 👗.db",          "no-extension",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        OpenPreferencesFile(Path(name))->SetInt("SetVolume", 1);
        EXPECT_TRUE(stdfs::is_regular_file(Path(name)));
        EXPECT_EQ(OpenPreferencesFile(Path(name))->GetInt("SetVolume"), 1);
    }
    // A relative name that SQLite would otherwise read as a URI.
    const stdfs::path before = stdfs::current_path();
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked.
    stdfs::current_path(dir_);
    OpenPreferencesFile("file:relative.db?mode=memory")->SetInt("SetVolume", 1);
    const int reread = OpenPreferencesFile("file:relative.db?mode=memory")->GetInt("SetVolume");
    stdfs::current_path(before);
    EXPECT_EQ(reread, 1);
    EXPECT_TRUE(stdfs::is_regular_file(Path("file:relative.db?mode=memory")));
    // Nothing else was made beside them.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : stdfs::directory_iterator(dir_)) ++files;
    // One file for each name plus the relative one. A journal left behind after closing would also
    // raise this count.
    EXPECT_EQ(files, std::size(names) + 1);
    EXPECT_TRUE(DebugLog::Lines().empty());
}

TEST_F(SqlitePreferencesTest, MemoryPathWritesNoFile) {
    // The name is relative to the working folder, which may already hold such a file, so the test
    // compares before and after instead of demanding that there is none.
    const bool existedBefore = stdfs::exists(":memory:");
    auto prefs = OpenPreferencesFile(":memory:");
    prefs->SetInt("TotalPrice", 35);
    EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
    EXPECT_EQ(stdfs::exists(":memory:"), existedBefore);
    EXPECT_TRUE(DebugLog::Lines().empty());
}

// Whatever stands in the way, the caller gets a working store and one log line with the path and
// the reason. With no name at all the path part of that line is simply empty.
TEST_F(SqlitePreferencesTest, AFileThatCannotBeOpenedGivesAMemoryStore) {
    struct Case {
        const char* name;
        std::function<std::string(const SqlitePreferencesTest&)> make;  // returns the path to open
    };
    const Case cases[] = {
        {"a folder in the way",
         [](const SqlitePreferencesTest& t) {
             stdfs::create_directory(t.Path("folder.db"));
             return t.Path("folder.db");
         }},
        {"no name at all", [](const SqlitePreferencesTest&) { return std::string(); }},
        {"a file where the folder should be",
         [](const SqlitePreferencesTest& t) {
             WriteBytes(t.Path("plain"), "x");
             return t.Path("plain/preferences.db");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::Clear();
        const std::string path = c.make(*this);
        auto prefs = OpenPreferencesFile(path);
        prefs->SetInt("TotalPrice", 35);
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
        auto lines = DebugLog::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(StartsWith(lines[0], "Preferences file " + path + " could not be opened (")) << lines[0];
        EXPECT_TRUE(EndsWith(lines[0], "); keeping preferences in memory only")) << lines[0];
        // A folder in the way is not a damaged file and must not be moved aside.
        EXPECT_TRUE(FilesStartingWith("folder.db.damaged").empty());
    }
}

// --- Damaged files -------------------------------------------------------------------------

// A sound file with enough keys to span many pages.
void MakeFile(const std::string& path, int keys = 120) {
    // 120 values of 300 bytes are 36,000 bytes before any overhead, enough for damage to be aimed
    // at single pages. The store closes on return, which leaves one file without a journal.
    // "TotalPrice" = 35 is the value that later checks look for.
    auto prefs = OpenPreferencesFile(path);
    for (int i = 0; i < keys; ++i) prefs->SetString("REWARDXmas" + std::to_string(i), std::string(300, 'r'));
    prefs->SetInt("TotalPrice", 35);
}

std::size_t PageSize(const std::string& path) {
    // Bytes 16 and 17 of an SQLite file hold the page size, high byte first: 0x10 0x00 is 4096.
    // The field has no room for 65536, which is stored as 1. The casts keep a byte of 0x80 or more
    // from turning negative.
    std::string header = ReadBytes(path).substr(16, 2);
    std::size_t size = (static_cast<unsigned char>(header[0]) << 8) | static_cast<unsigned char>(header[1]);
    return size == 1 ? 65536 : size;
}

void Truncate(const std::string& path, std::size_t size) { WriteBytes(path, ReadBytes(path).substr(0, size)); }

// Counts pages from 0 and includes the last one, while SQLite counts from 1. The file keeps its
// length; pages past its end are ignored.
void ZeroPages(const std::string& path, std::size_t first, std::size_t last) {
    std::string bytes = ReadBytes(path);
    std::size_t page = PageSize(path);
    for (std::size_t p = first; p <= last && p * page < bytes.size(); ++p) bytes.replace(p * page, page, page, '\0');
    WriteBytes(path, bytes);
}

// Leaves beside `path` the journal of another database, holding a schema change and pages
// that `path` does not have, as a crashed copy of some other program would.
void PutForeignJournal(const SqlitePreferencesTest& t, const std::string& path) {
    const std::string other = t.Path("other.db");
    // The expected "0" is the first column of the checkpoint's reply, which says that it was not
    // blocked. From here on the 300 rows are in the other file and its journal is empty.
    ASSERT_EQ(Sql(other,
                  "PRAGMA journal_mode=WAL; CREATE TABLE big(x);"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                  " INSERT INTO big SELECT randomblob(500) FROM n;"
                  "PRAGMA wal_checkpoint(TRUNCATE);"),
              "0");
    // Runs with the journal kept, so the new table and the 42 rewritten rows stay in the -wal
    // file. Neither statement returns a row, hence the empty reply.
    ASSERT_EQ(Sql(other, "CREATE TABLE extra(y); UPDATE big SET x = randomblob(600) WHERE rowid % 7 = 0;", true), "");
    ASSERT_GT(stdfs::file_size(other + "-wal"), 0u);
    stdfs::copy_file(other + "-wal", path + "-wal");
}

TEST_F(SqlitePreferencesTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const SqlitePreferencesTest&, const std::string&)> damage;
    };
    // The damage ranges from files that are no database to sound databases with contents the store
    // cannot use, so opening without an SQLite error is not enough to accept one. A file of 12
    // pages is cut to 6 by the first case, while the second takes off a page and 100 bytes and so
    // ends inside a page.
    const Case cases[] = {
        {"truncated at a page boundary",
         [](const auto&, const std::string& p) {
             MakeFile(p);
             Truncate(p, (stdfs::file_size(p) / PageSize(p) / 2) * PageSize(p));
         }},
        {"truncated inside a page",
         [](const auto&, const std::string& p) {
             MakeFile(p);
             Truncate(p, stdfs::file_size(p) - PageSize(p) - 100);
         }},
        {"random bytes", [](const auto&, const std::string& p) { WriteBytes(p, RandomBytes(16384, 7)); }},
        {"random bytes after a sound header",
         [](const auto&, const std::string& p) {
             MakeFile(p);
             std::string bytes = ReadBytes(p);
             // The first 100 bytes are the SQLite header, so the file still looks like a database
             // until its pages are read.
             WriteBytes(p, bytes.substr(0, 100) + RandomBytes(bytes.size() - 100, 8));
         }},
        {"first page zeroed",
         [](const auto&, const std::string& p) {
             MakeFile(p);
             ZeroPages(p, 0, 0);
         }},
        {"middle pages zeroed",
         [](const auto&, const std::string& p) {
             MakeFile(p);
             // With n pages, numbered from 0, this clears 1 to n - 2 and leaves the first and the
             // last intact.
             ZeroPages(p, 1, stdfs::file_size(p) / PageSize(p) - 2);
         }},
        {"the key index zeroed, the table itself readable",
         [](const auto&, const std::string& p) {
             MakeFile(p);
             // Finds the index that SQLite makes for the primary key. Reading the table row by row
             // would still succeed, so this damage shows up just when the index is checked or
             // used. The page number counts from 1, hence the - 1 below.
             const std::size_t root = std::stoul(Sql(p, "SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
             ZeroPages(p, root - 1, root - 1);
         }},
        {"all zeros", [](const auto&, const std::string& p) { WriteBytes(p, std::string(16384, '\0')); }},
        {"a text file", [](const auto&, const std::string& p) { WriteBytes(p, "TotalPrice=35\nBGMVolume=1.0\n"); }},
        {"another program's table under our name",
         [](const auto&, const std::string& p) { ASSERT_EQ(Sql(p, "CREATE TABLE prefs(name TEXT, data TEXT)"), ""); }},
        {"a value of an unknown kind",
         [](const auto&, const std::string& p) {
             MakeFile(p, 3);
             ASSERT_EQ(Sql(p, "INSERT INTO prefs VALUES(CAST('odd' AS BLOB), 9, 1)"), "");
         }},
        {"an integer kind holding text",
         [](const auto&, const std::string& p) {
             // The column has no fixed type, so SQLite accepts text where the kind says integer,
             // and the store has to notice the mismatch.
             MakeFile(p, 3);
             ASSERT_EQ(Sql(p, "UPDATE prefs SET value = 'abc' WHERE kind = 1"), "");
         }},
    };
    // The date and time, with a further number when that name is already taken.
    const std::regex asideName(R"(preferences\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sub = "case" + std::to_string(n++);
        const std::string path = PathInNewFolder(sub);
        c.damage(*this, path);
        // Read before the store opens the file, so that the copy moved aside can be compared byte
        // for byte. SQLite itself may change a file or its journal while opening them.
        const std::string dbBytes = ReadBytes(path);
        const bool hadJournal = stdfs::exists(path + "-wal");
        const std::string journalBytes = hadJournal ? ReadBytes(path + "-wal") : "";
        DebugLog::Clear();

        auto prefs = OpenPreferencesFile(path);
        EXPECT_FALSE(prefs->HasKey("TotalPrice"));
        EXPECT_FALSE(prefs->HasKey("REWARDXmas0"));

        std::vector<std::string> aside;
        for (const auto& entry : stdfs::directory_iterator(Path(sub))) {
            std::string name = entry.path().filename().string();
            if (std::regex_match(name, asideName)) aside.push_back(name);
        }
        // Exactly one, which also ensures that aside[0] below exists.
        ASSERT_EQ(aside.size(), 1u);
        const std::string asidePath = Path(sub + "/" + aside[0]);
        EXPECT_TRUE(ReadBytes(asidePath) == dbBytes) << "the file was changed before it was moved aside";
        if (hadJournal) {
            EXPECT_TRUE(ReadBytes(asidePath + "-wal") == journalBytes)
                << "the journal was changed before it was moved aside";
        }

        auto lines = DebugLog::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(StartsWith(lines[0], "Preferences file " + path + " was damaged (")) << lines[0];
        // The reason in the parentheses may quote SQLite, and the entry still has to stay on one
        // line.
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        EXPECT_TRUE(EndsWith(lines[0], "); moved aside to " + asidePath + "; starting with empty preferences"))
            << lines[0];

        // The new file is sound and keeps what is written to it.
        prefs->SetInt("TotalPrice", 12);
        prefs.reset();
        EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 12);
        // Still one line: the reopened new file gave no complaint of its own.
        EXPECT_EQ(DebugLog::Lines().size(), 1u);
    }
}

// The three files are damaged one right after another, most likely within the same second, so the
// time in the name alone does not keep them apart.
TEST_F(SqlitePreferencesTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    WriteBytes(Path(), "first damaged file");
    OpenPreferencesFile(Path())->SetInt("TotalPrice", 1);
    WriteBytes(Path(), "second damaged file");
    OpenPreferencesFile(Path())->SetInt("TotalPrice", 2);
    WriteBytes(Path(), "third damaged file");
    OpenPreferencesFile(Path());

    auto aside = FilesStartingWith("preferences.db.damaged-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& name : aside) contents.push_back(ReadBytes(Path(name)));
    // Compared by content in sorted order, which does not depend on how the three names sort.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file", "third damaged file"}));
    EXPECT_EQ(DebugLog::Lines().size(), 3u);
}

// A file of no bytes holds nothing to rescue, so it gets its own message and is not moved aside.
// SQLite would open it silently as a new database, and the loss of the earlier values would go
// unmentioned.
TEST_F(SqlitePreferencesTest, AnEmptyFileIsSaidOnceAndGivesANewStore) {
    WriteBytes(Path(), "");
    auto prefs = OpenPreferencesFile(Path());
    EXPECT_EQ(DebugLog::Lines(),
              std::vector<std::string>{"Preferences file " + Path() + " was empty; starting with empty preferences"});
    EXPECT_TRUE(prefs->SetInt("SetVolume", 1));
    prefs.reset();
    EXPECT_EQ(OpenPreferencesFile(Path())->GetInt("SetVolume"), 1);
    EXPECT_EQ(DebugLog::Lines().size(), 1u) << "a store of ours is never empty, even right after it is made";
    EXPECT_TRUE(FilesStartingWith("preferences.db.damaged").empty());
}

TEST_F(SqlitePreferencesTest, AGarbageJournalIsMovedAsideAndTheSavedValuesKept) {
    struct Case {
        const char* name;
        std::string journal;
    };
    // A WAL journal begins with a 32-byte header. The four bytes of the last case cannot even hold
    // that, and the zeros fill it without making it valid.
    const Case cases[] = {
        {"random bytes", RandomBytes(8192, 11)},
        {"zeros", std::string(4096 + 32, '\0')},
        {"shorter than a header", "WAL?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathInNewFolder("journal-" + std::to_string(&c - cases));
        MakeFile(path, 3);
        // Closing has removed the store's own journal, so the one written next is the only one
        // beside the file.
        ASSERT_FALSE(stdfs::exists(path + "-wal"));
        WriteBytes(path + "-wal", c.journal);
        DebugLog::Clear();

        auto prefs = OpenPreferencesFile(path);
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
        EXPECT_EQ(prefs->GetString("REWARDXmas2"), std::string(300, 'r'));
        auto lines = DebugLog::Lines();
        ASSERT_EQ(lines.size(), 1u);
        // The first group captures the name moved aside without its "-wal" ending, which is added
        // again below to read the journal back.
        const std::regex line("Preferences journal " + path + "-wal was damaged; moved aside to (" + path +
                              R"(\.damaged-\d{8}-\d{6}(-\d+)?)-wal; keeping the saved preferences)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[0], m, line)) << lines[0];
        EXPECT_TRUE(ReadBytes(m[1].str() + "-wal") == c.journal) << "the journal was changed before it was moved aside";

        prefs->SetInt("TotalPrice", 40);
        prefs.reset();
        EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 40);
        // No second line after the reopening: the garbage journal was reported once and did not
        // come back.
        EXPECT_EQ(DebugLog::Lines().size(), 1u);
    }
}

// --- Writes that fail ---------------------------------------------------------------------

// While alive, no file of this process may grow past `bytes`: writes beyond fail with EFBIG, as
// on a full disk. Unlike permissions, the limit binds root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going over the limit also raises SIGXFSZ, which ends the process by default. Ignoring it
        // lets the write return its error to the store.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again in Lift().
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    bool active() const { return active_; }
    void Lift() {
        if (!active_) return;
        // The limit goes before the handler: in the other order a write in between could still
        // meet the limit and end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
        // Makes a second call harmless, since a test may lift the limit early and the destructor
        // calls Lift() again.
        active_ = false;
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

TEST_F(SqlitePreferencesTest, WritesOnAFullDiskStayInMemoryAndAreSavedLater) {
    auto prefs = OpenPreferencesFile(Path());
    prefs->SetInt("SetVolume", 1);
    prefs->SetFloat("BGMVolume", 1.0f);

    FileSizeLimit full(1024);  // smaller than one page of the journal
    ASSERT_TRUE(full.active());
    // The results are gathered in variables and checked after the limit is lifted, because the
    // limit binds all files of the process, including one that the test program itself may be
    // writing to.
    const bool saved = prefs->SetInt("TotalPrice", 35);
    prefs->SetString("rewards", "0101");
    prefs->DeleteAll();
    prefs->SetInt("TotalBuyDress", 3);
    // Read while the disk is still full: the values come from memory.
    const auto totalBuyDress = prefs->Find("TotalBuyDress");
    const bool deleted = !prefs->HasKey("SetVolume") && !prefs->HasKey("TotalPrice");
    const auto whileFull = DebugLog::Lines();
    full.Lift();

    EXPECT_FALSE(saved) << "the caller hears of a write that failed";
    EXPECT_TRUE(Same(totalBuyDress, std::int32_t{3}));
    EXPECT_TRUE(deleted);
    ASSERT_EQ(whileFull.size(), 1u) << "one line for four failed writes of one kind";
    EXPECT_TRUE(StartsWith(whileFull[0], "Preferences could not be saved to " + Path() + " (")) << whileFull[0];
    EXPECT_TRUE(EndsWith(whileFull[0], "); keeping the values in memory")) << whileFull[0];

    // One write that succeeds brings the file up to date with everything held in memory. The count
    // of 4 is SetInt, SetString, DeleteAll and SetInt.
    EXPECT_TRUE(prefs->SetInt("NoAds", 0));
    auto lines = DebugLog::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Preferences saved to " + Path() + " again after 4 failed writes");

    prefs.reset();
    lines = DebugLog::Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(StartsWith(lines[2], "Preferences: 4 writes to " + Path() + " failed this run (")) << lines[2];
    EXPECT_TRUE(EndsWith(lines[2], ": 4); all were saved later")) << lines[2];
    auto reopened = OpenPreferencesFile(Path());
    // The deletion made while the disk was full has to reach the file as well, or these keys from
    // before it would return. "TotalBuyDress" was written after the deletion and stays.
    EXPECT_FALSE(reopened->HasKey("SetVolume"));
    EXPECT_FALSE(reopened->HasKey("BGMVolume"));
    EXPECT_FALSE(reopened->HasKey("TotalPrice"));
    EXPECT_EQ(reopened->GetInt("TotalBuyDress"), 3);
    EXPECT_TRUE(reopened->HasKey("NoAds"));
    EXPECT_EQ(Sql(Path(), "PRAGMA integrity_check"), "ok");
}

TEST_F(SqlitePreferencesTest, WritesStillFailingAtCloseAreReported) {
    auto prefs = OpenPreferencesFile(Path());
    prefs->SetInt("SetVolume", 1);
    {
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.active());
        prefs->SetInt("TotalPrice", 35);
        prefs->SetInt("TotalBuyDress", 3);
        // Closing happens while the limit still holds, so a last attempt to save fails as well.
        // The log then has the line of the first failure and this final one, which counts 2 failed
        // writes and 2 values lost.
        prefs.reset();
    }
    auto lines = DebugLog::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(StartsWith(lines[1], "Preferences: 2 writes to " + Path() + " failed this run (")) << lines[1];
    EXPECT_TRUE(EndsWith(lines[1], ": 2); 2 values were never saved")) << lines[1];
    auto reopened = OpenPreferencesFile(Path());
    EXPECT_EQ(reopened->GetInt("SetVolume"), 1);
    EXPECT_FALSE(reopened->HasKey("TotalPrice"));
}

// On Unix an open file can still be written after its name is gone, so SQLite alone would report
// success for data nobody can find again. The store has to notice that the path no longer leads to
// its file and answer from memory.
TEST_F(SqlitePreferencesTest, WritesAfterTheFileIsRemovedStayInMemory) {
    struct Case {
        const char* name;
        std::function<void(const SqlitePreferencesTest&)> remove;
    };
    const Case cases[] = {
        {"file deleted", [](const auto& t) { stdfs::remove(t.Path("sub/preferences.db")); }},
        {"file renamed", [](const auto& t) { stdfs::rename(t.Path("sub/preferences.db"), t.Path("sub/old.db")); }},
        {"folder deleted", [](const auto& t) { stdfs::remove_all(t.Path("sub")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::create_directory(Path("sub"));
        DebugLog::Clear();
        const std::string path = Path("sub/preferences.db");
        auto prefs = OpenPreferencesFile(path);
        prefs->SetInt("TotalPrice", 35);
        c.remove(*this);
        prefs->SetInt("TotalPrice", 40);
        prefs->SetFloat("BGMVolume", 0.0f);
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 40);
        EXPECT_TRUE(Same(prefs->Find("BGMVolume"), 0.0f));
        auto lines = DebugLog::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "Preferences could not be saved to " + path +
                                " (the file was moved or removed); keeping the values in memory");
        prefs.reset();
        // Clears what the case left, such as the renamed file, because the next case makes the
        // same folder again.
        stdfs::remove_all(Path("sub"));
    }
}

// Runs `body` in a child process as an ordinary user (when the test runs as root, so that file
// permissions apply) and returns what it reports; "" means every check passed.
std::string RunAsOrdinaryUser(const std::function<std::string()>& body) {
    // The child reports through the pipe because a failed EXPECT there would be lost with the
    // child's copy of the test program. The callers treat a report that starts with "SKIP" as a
    // reason to skip the test.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        // The group is changed first: once the user is no longer root, the process may not change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) report = "SKIP cannot drop root";
        if (report.empty()) report = body();
        ssize_t written = write(fds[1], report.data(), report.size());
        // _exit skips destructors and exit handlers, so the child does not run the fixture's
        // clean-up on the folder its parent still uses. The status tells whether the whole report
        // was written.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // While the parent keeps its own writing end open, read() never sees the end of the pipe and
    // the loop below would not finish.
    close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waited for after the report is read, because a child with more text than the pipe holds
    // could not finish writing before that.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child exited badly)";
    return report;
}

TEST_F(SqlitePreferencesTest, AReadOnlyFolderKeepsSavedValuesAndWritesStayInMemory) {
    const std::string folder = Path("readonly");
    const std::string path = folder + "/preferences.db";
    stdfs::create_directory(folder);
    MakeFile(path, 3);
    // mkdtemp makes a folder that just its owner may enter; the ordinary user has to pass through
    // it to reach the file.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    std::string report = RunAsOrdinaryUser([&] {
        std::string problems;
        DebugLog::Clear();
        auto prefs = OpenPreferencesFile(path);
        if (prefs->GetInt("TotalPrice") != 35) problems += "saved value not read; ";
        prefs->SetInt("TotalPrice", 40);
        prefs->SetString("rewards", "01");
        if (prefs->GetInt("TotalPrice") != 40 || prefs->GetString("rewards") != "01")
            problems += "written value lost; ";
        // The third write goes to a key already written, which is why the line at exit speaks of 2
        // values and not of 3 writes.
        if (prefs->SetInt("TotalPrice", 41)) problems += "a write said it was saved; ";
        auto lines = DebugLog::Lines();
        if (lines.size() != 1 || !StartsWith(lines[0], "Preferences file " + path + " cannot be written (") ||
            !EndsWith(lines[0], "); keeping the saved preferences, new values in memory only"))
            problems += "log: " + (lines.empty() ? "(nothing)"s : lines[0]) + "; ";
        prefs.reset();
        lines = DebugLog::Lines();
        if (lines.size() != 2 ||
            lines[1] != "Preferences: 2 values written this run were not saved to " + path + " (it cannot be written)")
            problems += "at exit: " + (lines.size() < 2 ? "(nothing)"s : lines[1]) + "; ";
        return problems;
    });
    // Makes the folder writable again, so that the test and TearDown can work in it.
    chmod(folder.c_str(), 0755);
    if (StartsWith(report, "SKIP")) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
    EXPECT_TRUE(FilesStartingWith("readonly/preferences.db.damaged").empty());
    EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 35) << "the file was not written";
}

// --- What is not a regular file, a small disk, a journal of another state -----------------

std::uintmax_t SizeOf(const std::string& path) {
    // A missing file counts as 0 bytes, the same as an empty one, which suits the question of
    // whether a journal holds anything.
    std::error_code ec;
    auto size = stdfs::file_size(path, ec);
    return ec ? 0 : size;
}

TEST_F(SqlitePreferencesTest, NothingIsMadeBesideWhatIsNotARegularFile) {
    // Opening a pipe can block until somebody opens its other end, so the store has to look at
    // what the path is before it opens it.
    ASSERT_EQ(mkfifo(Path("pipe.db").c_str(), 0600), 0) << std::strerror(errno);
    stdfs::create_directory(Path("folder.db"));
    std::vector<std::string> paths = {Path("pipe.db"), Path("folder.db")};
    // If this machine already has such a file beside /dev/null, the check below would blame the
    // store for it, so the case is left out.
    const bool devNullJournal = stdfs::exists("/dev/null-journal") || stdfs::exists("/dev/null-wal");
    if (!devNullJournal) paths.push_back("/dev/null");
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        DebugLog::Clear();
        auto prefs = OpenPreferencesFile(path);
        EXPECT_FALSE(prefs->SetInt("TotalPrice", 35));
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
        prefs.reset();
        EXPECT_EQ(DebugLog::Lines(),
                  (std::vector<std::string>{
                      "Preferences file " + path +
                          " could not be opened (it is not a regular file); keeping preferences in memory only",
                      "Preferences: 1 value written this run was not saved to " + path + " (it could not be opened)"}));
        for (const char* suffix : {"-journal", "-wal", "-shm", ".new"})
            EXPECT_FALSE(stdfs::exists(path + suffix)) << path + suffix;
    }
}

// A disk of its own, a tmpfs of `bytes` mounted on `folder`, where the machine allows it (as
// root, outside a container that forbids mounts).
class SmallDisk {
public:
    // A refused mount is no failure: the reason is kept, and the test asks Mounted() and skips
    // itself with SkipReason().
    SmallDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
        stdfs::create_directory(folder);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // MNT_DETACH takes the mount away even if something in it is still open, so a failed test
        // does not leave it behind.
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    std::string SkipReason() const {
        return "no small disk for this test: mounting a 1 MiB tmpfs was refused (" + why_ +
               "); it runs as root where mounts are allowed";
    }
    std::uintmax_t Free() const {
        struct statvfs v {};
        statvfs(folder_.c_str(), &v);
        // The blocks an ordinary user may still take, times the size of a block.
        return static_cast<std::uintmax_t>(v.f_bavail) * v.f_frsize;
    }
    /// Fills the disk with a file of its own until at most `leave` bytes are free.
    void Fill(std::uintmax_t leave) {
        // Opened for appending, so a second call adds to the filler. Each block is flushed, since
        // bytes still in the buffer would not show in Free() and the loop would write too much.
        std::FILE* f = std::fopen((folder_ + "/filler").c_str(), "ab");
        if (!f) return;
        const std::string block(4096, 'f');
        while (Free() > leave) {
            if (std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fflush(f) != 0) break;
        }
        std::fclose(f);
    }
    void Empty() const { std::remove((folder_ + "/filler").c_str()); }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};

// Runs `body` in a child that ends without closing anything, as a killed run would; returns
// its exit status.
int RunAndVanish(const std::function<int()>& body) {
    // Leaving through _exit closes no store, but what the process had written stays in the
    // system's file cache, as after a kill. The bodies call release() on the store for the same
    // reason: its destructor would fold the journal. Ending by a signal gives -1.
    pid_t pid = fork();
    if (pid == 0) {
        DebugLog::SetEcho(false);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SqlitePreferencesTest, AFullDiskKeepsTheSavedProgressAndSaysSoOnce) {
    struct Case {
        const char* name;
        bool killedRun;  // the last run was killed: its latest values are in the journal
    };
    for (const Case c : {Case{"closed cleanly", false}, Case{"left by a killed run", true}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = Path(std::string("disk-") + (c.killedRun ? "killed" : "closed"));
        SmallDisk disk(folder, 1 << 20);
        if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
        const std::string path = folder + "/preferences.db";
        MakeFile(path, 3);
        if (c.killedRun) {
            // The value is acknowledged as durable and then the run disappears, so "BeachLevel" is
            // in the journal and not yet in the file.
            ASSERT_EQ(
                RunAndVanish([&] { return OpenPreferencesFile(path).release()->SetDurable("BeachLevel", 1) ? 0 : 1; }),
                0);
            ASSERT_GT(SizeOf(path + "-wal"), 0u);
        }
        disk.Fill(0);
        DebugLog::Clear();

        auto prefs = OpenPreferencesFile(path);
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
        EXPECT_EQ(prefs->GetString("REWARDXmas2"), std::string(300, 'r'));
        if (c.killedRun) {
            EXPECT_EQ(prefs->GetInt("BeachLevel"), 1);
        }
        // Folding the journal the killed run left may give back the room a write needs.
        const bool saved = prefs->SetInt("TotalPrice", 40);
        // The second write has to agree with the first: either there was room after folding or
        // there was none, and a store that saved one and lost the other would fail here.
        EXPECT_EQ(saved, prefs->SetInt("CandyLevel", 1));
        if (!c.killedRun) {
            EXPECT_FALSE(saved) << "the caller hears that nothing was saved";
        }
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 40);
        auto lines = DebugLog::Lines();
        ASSERT_EQ(lines.size(), saved ? 0u : 1u) << lines.back();
        if (!saved) {
            EXPECT_TRUE(StartsWith(lines[0], "Preferences file " + path + " cannot be written (") ||
                        StartsWith(lines[0], "Preferences could not be saved to " + path + " ("))
                << lines[0];
        }
        prefs.reset();
        // An unsaved run gives two lines: the first failure and the summary at closing.
        EXPECT_EQ(DebugLog::Lines().size(), saved ? 0u : 2u) << "and once at exit that the run's values were lost";

        disk.Empty();
        DebugLog::Clear();
        auto later = OpenPreferencesFile(path);
        // With room again, the file holds the new total if the write was reported as saved and the
        // old 35 otherwise. The answer given to the caller and the content of the file must match.
        EXPECT_EQ(later->GetInt("TotalPrice"), saved ? 40 : 35);
        if (c.killedRun) {
            EXPECT_EQ(later->GetInt("BeachLevel"), 1);
        }
        EXPECT_TRUE(DebugLog::Lines().empty()) << DebugLog::Lines()[0];
        EXPECT_TRUE(later->SetInt("TotalPrice", 41));
    }
}

TEST_F(SqlitePreferencesTest, ANearlyFullDiskTakesEveryWriteOfEveryRun) {
    const std::string folder = Path("disk");
    SmallDisk disk(folder, 1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
    const std::string path = folder + "/preferences.db";
    MakeFile(path, 3);
    // Leaves 256 KiB for 1000 writes a run. If each added a single page of 4 KiB to the journal,
    // they would need about 4 MB, so the journal has to be folded into the file again and again
    // along the way.
    disk.Fill(256 * 1024);
    auto writeMany = [&](PreferencesStore& prefs, int from) {
        int failed = 0;
        for (int i = from; i < from + 500; ++i) {
            if (!prefs.SetInt("TotalPrice", i)) ++failed;
            if (!prefs.SetString("rewards", std::string(static_cast<std::size_t>(i % 40), '1'))) ++failed;
        }
        return failed;
    };
    // A run killed after many writes leaves its journal behind.
    EXPECT_EQ(RunAndVanish([&] { return std::min(writeMany(*OpenPreferencesFile(path).release(), 0), 100); }), 0)
        << "writes of the killed run failed";
    DebugLog::Clear();
    auto prefs = OpenPreferencesFile(path);
    // The killed run wrote 0 to 499 and the journal it left is applied here. The next 500 writes
    // end at 999.
    EXPECT_EQ(prefs->GetInt("TotalPrice"), 499);
    EXPECT_EQ(writeMany(*prefs, 500), 0);
    EXPECT_TRUE(DebugLog::Lines().empty()) << DebugLog::Lines()[0];
    EXPECT_LE(SizeOf(path + "-wal"), 128u * 1024) << "the journal stays small";
    prefs.reset();
    EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 999);
}

TEST_F(SqlitePreferencesTest, AWriteThatFindsNoRoomFoldsTheJournalAndTriesAgain) {
    const std::string folder = Path("disk");
    SmallDisk disk(folder, 1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
    const std::string path = folder + "/preferences.db";
    MakeFile(path, 3);
    auto prefs = OpenPreferencesFile(path);
    // Puts these values into the journal first, so that there is something to fold when the disk
    // is full.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(prefs->SetString("rewards" + std::to_string(i), std::string(2000, 'r')));
    ASSERT_GT(SizeOf(path + "-wal"), 0u);
    disk.Fill(0);
    // The file has room for this page already; the journal has none until it is folded.
    EXPECT_TRUE(prefs->SetString("rewards0", std::string(2000, 's')));
    EXPECT_TRUE(DebugLog::Lines().empty()) << DebugLog::Lines()[0];
    disk.Empty();
    prefs.reset();
    EXPECT_EQ(OpenPreferencesFile(path)->GetString("rewards0"), std::string(2000, 's'));
}

TEST_F(SqlitePreferencesTest, AJournalThatIsNotTheFilesOwnIsSetAsideAndTheFileKept) {
    struct Case {
        const char* name;
        std::function<void(const SqlitePreferencesTest&, const std::string&)> make;
        bool newerValues;  // the file holds values the journal's state did not have
    };
    // The file and its journal are copied while a run is writing (a backup, a sync tool), the
    // run goes on and closes, and the old journal comes back beside the newer file.
    auto oldJournal = [](bool grow) {
        // Copies the journal while the total is 10, lets the run go on to 50 and close, then puts
        // the copy back. The old journal is complete and valid by itself, and applying it would
        // set the total back to 10 and lose "CandyLevel". With grow, another 60 values of 500
        // bytes make the file longer than it was at the time of the copy.
        return [grow](const SqlitePreferencesTest& t, const std::string& p) {
            MakeFile(p, 3);
            auto prefs = OpenPreferencesFile(p);
            prefs->SetInt("TotalPrice", 10);
            prefs->SetInt("BeachLevel", 1);
            ASSERT_GT(SizeOf(p + "-wal"), 0u);
            stdfs::copy_file(p + "-wal", t.Path("copied-wal"));
            prefs->SetInt("TotalPrice", 50);
            prefs->SetInt("CandyLevel", 1);
            if (grow)
                for (int i = 0; i < 60; ++i) prefs->SetString("REWARDDiva" + std::to_string(i), std::string(500, 'd'));
            prefs.reset();
            // Closing has folded and removed the real journal, so the old copy takes its place
            // without overwriting anything.
            ASSERT_FALSE(stdfs::exists(p + "-wal"));
            stdfs::copy_file(t.Path("copied-wal"), p + "-wal");
            stdfs::remove(t.Path("copied-wal"));
        };
    };
    const Case cases[] = {
        {"an older journal, the file the same size", oldJournal(false), true},
        {"an older journal, the file grown since", oldJournal(true), true},
        {"the journal of another database",
         [](const SqlitePreferencesTest& t, const std::string& p) {
             MakeFile(p, 3);
             PutForeignJournal(t, p);
         },
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathInNewFolder("journal" + std::to_string(n++));
        c.make(*this, path);
        const std::string journal = ReadBytes(path + "-wal");
        DebugLog::Clear();

        auto prefs = OpenPreferencesFile(path);
        EXPECT_EQ(prefs->GetString("REWARDXmas2"), std::string(300, 'r')) << "never empty while a sound file exists";
        if (c.newerValues) {
            EXPECT_EQ(prefs->GetInt("TotalPrice"), 50) << "the total went back";
            EXPECT_EQ(prefs->GetInt("BeachLevel"), 1);
            EXPECT_EQ(prefs->GetInt("CandyLevel"), 1) << "a level key disappeared";
        } else {
            EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
        }
        auto lines = DebugLog::Lines();
        ASSERT_EQ(lines.size(), 1u);
        // The reason in the parentheses may be any text here, since the cases are recognised by
        // different signs. The group again captures the name without its "-wal" ending.
        const std::regex line("Preferences journal " + path +
                              "-wal did not belong to its file \\(.+\\); moved aside to (" + path +
                              R"(\.damaged-\d{8}-\d{6}(-\d+)?)-wal; keeping the saved preferences)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[0], m, line)) << lines[0];
        EXPECT_TRUE(ReadBytes(m[1].str() + "-wal") == journal) << "the journal was changed before it was moved aside";

        EXPECT_TRUE(prefs->SetInt("TotalPrice", 60));
        prefs.reset();
        EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 60);
        EXPECT_EQ(DebugLog::Lines().size(), 1u);
    }
}

// Counts the syncs SQLite asks of the disk: the default file system seen through a shim,
// installed as the default while it lives.
class SyncCounter {
public:
    // Has to exist before the store opens its file, as a file opened earlier would bypass the
    // count, and has to outlive the store, whose open files point back to this object.
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts as a copy of the real file system, so functions that are not replaced below work
        // unchanged.
        vfs_ = *real_;
        vfs_.zName = "fs-sync-counter";
        // SQLite allocates this many bytes for an open file. The shim's own part comes first and
        // the real file's part follows it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        // Takes the place of the real file system's own data pointer in the copy. The real
        // functions are therefore called with real_, whose pointer is untouched, and not with the
        // copy.
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int dirSync) {
            return Real(v)->xDelete(Real(v), name, dirSync);
        };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return Real(v)->xAccess(Real(v), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return Real(v)->xFullPathname(Real(v), name, n, out);
        };
        // The 1 makes it the default, so the store uses it without knowing.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCounter() { sqlite3_vfs_unregister(&vfs_); }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;
    int Syncs() const { return syncs_; }

private:
    // base has to be the first member: SQLite hands back a pointer to it, and the casts below turn
    // that into a pointer to the whole File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        SyncCounter* counter;
    };
    static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<SyncCounter*>(v->pAppData)->real_; }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        // The real file's memory begins right after this struct, in the room reserved by szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->counter = static_cast<SyncCounter*>(v->pAppData);
        int rc = Real(v)->xOpen(Real(v), name, f->real, flags, outFlags);
        // SQLite calls xClose whenever the methods are set, even after a failed open. Copying the
        // "not set" of the real file keeps it from closing one that was never opened.
        f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static const sqlite3_io_methods kMethods;

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    int syncs_ = 0;
};

const sqlite3_io_methods SyncCounter::kMethods = {
    3,
    [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xWrite(R(f), b, n, o); },
    [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); },
    [](sqlite3_file* f, int flags) {
        // The one entry that does more than forward its call. The table is filled by position, so
        // its order has to follow sqlite3_io_methods, and the 3 at the top tells SQLite that the
        // shared-memory and fetch entries are there as well.
        ++reinterpret_cast<File*>(f)->counter->syncs_;
        return R(f)->pMethods->xSync(R(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
    [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
    [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
    [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
    [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
    [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); },
    [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
    [](sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return R(f)->pMethods->xFetch(R(f), o, n, out); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); },
};

TEST_F(SqlitePreferencesTest, EarnedValuesAndSceneChangesReachTheDisk) {
    SyncCounter disk;
    auto prefs = OpenPreferencesFile(Path());
    prefs->SetInt("TotalPrice", 5);
    // Taken after a first write, so the syncs of opening and of starting the journal are already
    // counted.
    int before = disk.Syncs();
    prefs->SetInt("TotalPrice", 6);
    prefs->SetFloat("BGMVolume", 0.5f);
    EXPECT_EQ(disk.Syncs(), before) << "an ordinary write waits for the next sync";

    // SetDurable returns once the value is on the disk, whereas SetInt returns after a write that
    // a power cut could still undo.
    EXPECT_TRUE(prefs->SetDurable("BeachLevel", 1));
    EXPECT_GT(disk.Syncs(), before) << "what a child earns is on the disk at once";
    EXPECT_EQ(prefs->GetInt("BeachLevel"), 1);

    prefs->SetInt("TotalPrice", 7);
    before = disk.Syncs();
    prefs->Sync();
    EXPECT_GT(disk.Syncs(), before);
    EXPECT_EQ(SizeOf(Path() + "-wal"), 0u) << "the journal was folded into the file";
    // With nothing new to save, Sync() must cost no disk access, as scene changes call it whether
    // or not anything was written.
    before = disk.Syncs();
    prefs->Sync();
    EXPECT_EQ(disk.Syncs(), before) << "nothing written since the last sync";

    // A scene change syncs the game's store.
    auto previous = InstallPreferences(std::move(prefs));
    {
        Engine engine;
        Preferences().SetInt("TotalPrice", 8);
        before = disk.Syncs();
        engine.AddScene(std::make_unique<Scene>("Billing", -1), true);
        EXPECT_EQ(disk.Syncs(), before) << "a scene added beside the others is no scene change";
        engine.AddScene(std::make_unique<Scene>("Next", -1), false);
        EXPECT_GT(disk.Syncs(), before);
    }
    // The store handed back by this call is not kept, so it closes here, before the file is read
    // directly.
    InstallPreferences(std::move(previous));
    // The file alone, without its journal, holds every value.
    EXPECT_EQ(Sql("file:" + Path() + "?immutable=1",
                  "SELECT count(*) FROM prefs WHERE key = CAST('TotalPrice' AS BLOB) AND value = 8"),
              "1");
    EXPECT_TRUE(DebugLog::Lines().empty());
}

// --- A process killed while writing ------------------------------------------------------

// Writes increasing integers (with a string of changing size in between, so that writes span
// pages) and reports each one through `ackFd` once the store has it; runs until killed.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ackFd) {
    DebugLog::SetEcho(false);
    DebugLog::Clear();
    auto prefs = OpenPreferencesFile(path);
    // Goes on from the stored value, so the numbers keep rising over the rounds and a lost write
    // shows as a step back.
    std::int32_t value = prefs->GetInt("counter");
    std::string filler;
    for (;;) {
        ++value;
        // The length runs through 0, 1500 and so on up to 9000 bytes, so writes touch a changing
        // number of pages.
        filler.assign(static_cast<std::size_t>(value % 7) * 1500, static_cast<char>('a' + value % 26));
        prefs->SetString("filler", filler);
        prefs->SetInt("counter", value);
        if (!DebugLog::Lines().empty()) _exit(3);  // a write failed or the file was found damaged
        // The number is sent after SetInt has returned. A kill between the two leaves the file one
        // ahead of the last number sent, and the test allows exactly that.
        if (write(ackFd, &value, sizeof value) != sizeof value) _exit(2);
    }
}

// Forks a writer, kills it after a random number of confirmed writes and compares the file with
// the last number confirmed, 16 times over. The file is kept from round to round, except where a
// round starts fresh, so a later round also begins on what a killed run left.
TEST_F(SqlitePreferencesTest, AProcessKilledWhileWritingLosesNoAcknowledgedWrite) {
    const std::string path = Path();
    // The seed is fixed, so the numbers of writes before the kills repeat; where exactly a kill
    // lands still varies.
    std::mt19937 rng(2024);
    std::int32_t stored = 0;
    long total = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fourth round starts with no file, and is killed soon, so that some kills land
        // while the file is being made.
        const bool fresh = round % 4 == 3;
        if (fresh) {
            // The journal and the shared memory file go with the database. Left alone, they would
            // belong to a file that no longer exists.
            for (const char* suffix : {"", "-wal", "-shm"}) stdfs::remove(path + suffix);
            stored = 0;
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        close(fds[1]);

        // Kill it after a random number of acknowledged writes (none: while it opens the file).
        const int killAfter = std::uniform_int_distribution<int>(0, fresh ? 3 : 400)(rng);
        // If the kill comes before any confirmation, the value of the last round has to be there
        // still.
        std::int32_t acked = stored;
        bool childAlive = true;
        for (int i = 0; i < killAfter && childAlive; ++i) {
            pollfd p{fds[0], POLLIN, 0};
            // Waits at most ten seconds for the next number, so a writer that hangs does not hang
            // the test.
            if (poll(&p, 1, 10000) != 1) break;
            std::int32_t v;
            if (read(fds[0], &v, sizeof v) != sizeof v) {
                childAlive = false;
                break;
            }
            acked = v;
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The writer has no normal end, so if it stopped without the kill, a write failed, the
        // file was found damaged or the pipe broke.
        ASSERT_TRUE(childAlive) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        // Acknowledgements already in the pipe when the writer died count too.
        std::int32_t v;
        while (read(fds[0], &v, sizeof v) == sizeof v) acked = v;
        close(fds[0]);
        total += acked - stored;

        // Killed before the new file took its name, there is none yet (and opening it with
        // plain SQLite would make an empty one).
        if (stdfs::exists(path)) {
            EXPECT_EQ(Sql(path, "PRAGMA integrity_check"), "ok");
        }
        DebugLog::Clear();
        auto prefs = OpenPreferencesFile(path);
        // A kill is not damage: the next start must read the journal quietly, without moving
        // anything aside.
        EXPECT_TRUE(DebugLog::Lines().empty());
        const std::int32_t now = prefs->GetInt("counter");
        // The acknowledged value, or the one being written when the kill came.
        EXPECT_TRUE(now == acked || now == acked + 1) << "stored " << now << ", acknowledged " << acked;
        ASSERT_GE(now, acked);
        stored = now;
    }
    EXPECT_GT(total, 0);
    EXPECT_TRUE(FilesStartingWith("preferences.db.damaged").empty());
}

// --- One game per file ----------------------------------------------------------------------

// A child process of a test: it reports on a pipe and waits for the test's word on another,
// so that two children run their steps at the same moment without any sleep.
class Child {
public:
    // After the fork both processes hold this object, each with its own ends of the two pipes: up
    // leads from child to parent and down the other way. pid_ is 0 in the child, and Send and
    // Receive use that to pick the right end. The child leaves through _exit, so a body that wants
    // its store closed has to destroy it itself.
    explicit Child(const std::function<void(Child&)>& body) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            close(up[0]);
            close(down[1]);
            up_ = up[1];
            down_ = down[0];
            DebugLog::SetEcho(false);
            DebugLog::Clear();
            body(*this);
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        up_ = up[0];
        down_ = down[1];
    }
    // Acts when the test did not get as far as Ended(): the child may be waiting for a message
    // that will not come, so it is killed and collected.
    ~Child() {
        if (pid_ > 0) {
            close(down_);
            close(up_);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Either side: one number to the other side, and the next one from it (-999 when the
    // other side is gone).
    void Send(std::int32_t v) const {
        if (write(pid_ == 0 ? up_ : down_, &v, sizeof v) != sizeof v && pid_ == 0) _exit(9);
    }
    std::int32_t Receive() const {
        // Blocks until the other side sends something, which is what keeps both sides in step.
        std::int32_t v;
        return read(pid_ == 0 ? down_ : up_, &v, sizeof v) == sizeof v ? v : -999;
    }
    // Waits for the child to end by itself; true when it exited with 0.
    bool Ended() {
        int status = 0;
        const bool ok = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        close(down_);
        close(up_);
        // Tells the destructor that the child is already collected and the pipes are closed.
        pid_ = -1;
        return ok;
    }

private:
    pid_t pid_ = -1;
    int up_ = -1, down_ = -1;
};

bool SaysAnotherGameHasIt(const std::string& path) {
    const auto lines = DebugLog::Lines();
    return std::find(lines.begin(), lines.end(),
                     "Preferences file " + path +
                         " is in use by another copy of the game; this run keeps its values in memory only") !=
           lines.end();
}

// Two games on one file, both open at once, writing in turns (one twice as often as the
// other); then both vanish (killed, or a crash) or close. Every write that said it reached the
// file is there at the next start, and exactly one of the two owned the file.
TEST_F(SqlitePreferencesTest, TwoGamesOnOneFileLoseNoAcknowledgedWrite) {
    const std::string path = Path();
    constexpr int kRounds = 20, kTurns = 30;
    int roundsLosing = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool vanish = round % 2 == 0;
        std::vector<std::unique_ptr<Child>> games;
        for (int g = 0; g < 2; ++g) {
            games.push_back(std::make_unique<Child>([&, g](Child& me) {
                auto prefs = OpenPreferencesFile(path);
                // Reports right after the opening whether this game was refused the file. The test
                // adds up both answers and expects 1.
                me.Send(SaysAnotherGameHasIt(path) ? 1 : 0);
                const std::string key = "count" + std::to_string(g);
                // Starts at a number of its own for the round, so in round 3 the first game writes
                // 3001 to 3060 in its 30 turns and a leftover of an earlier round cannot pass for
                // a new value. acked stays at -1 in the game whose writes are never accepted.
                std::int32_t value = round * 1000, acked = -1;
                while (me.Receive() == 1) {
                    for (int w = 0; w < 2 - g; ++w) {
                        ++value;
                        prefs->SetString("filler" + std::to_string(g),
                                         std::string(static_cast<std::size_t>(value % 4) * 900, 'f'));
                        // Every tenth value takes the durable way, so both kinds of write are
                        // mixed. Just a write that returned true counts as promised.
                        if (value % 10 == 0 ? prefs->SetDurable(key, value) : prefs->SetInt(key, value)) acked = value;
                    }
                    me.Send(acked);
                }
                // In even rounds the game ends with its store still open and the journal in place;
                // in odd rounds it closes properly.
                if (vanish) _exit(0);
                prefs.reset();
            }));
        }
        int saidInUse = 0;
        for (auto& game : games) saidInUse += game->Receive();
        std::int32_t acked[2] = {-1, -1};
        for (int turn = 0; turn < kTurns; ++turn) {
            for (int g = 0; g < 2; ++g) {
                // The turns alternate strictly: the second game gets its word after the first has
                // answered, while both keep the file open.
                games[g]->Send(1);
                acked[g] = games[g]->Receive();
            }
        }
        for (auto& game : games) game->Send(2);
        for (auto& game : games) EXPECT_TRUE(game->Ended());

        DebugLog::Clear();
        auto prefs = OpenPreferencesFile(path);
        bool lost = false;
        for (int g = 0; g < 2; ++g) {
            const std::int32_t stored = prefs->GetInt("count" + std::to_string(g), -1);
            // A stored value above the confirmed one would be no loss, hence "at least".
            EXPECT_GE(stored, acked[g]) << "game " << g << " was told its value " << acked[g] << " was saved";
            lost = lost || stored < acked[g];
        }
        roundsLosing += lost ? 1 : 0;
        EXPECT_EQ(saidInUse, 1) << "one game owns the file, the other says it does not";
        EXPECT_EQ((acked[0] >= 0) + (acked[1] >= 0), 1) << "only the owner's writes reach the file";
        EXPECT_TRUE(DebugLog::Lines().empty()) << DebugLog::Lines()[0];
        EXPECT_TRUE(FilesStartingWith("preferences.db.damaged").empty()) << "nothing was set aside";
        // Clears both counters for the next round, where a game that is refused the file must find
        // nothing newer than its -1.
        for (int g = 0; g < 2; ++g) prefs->SetInt("count" + std::to_string(g), -1);
    }
    std::cout << "two games on one file: acknowledged writes lost in " << roundsLosing << " of " << kRounds
              << " rounds\n";
}

// Two first starts at the same moment on a missing file: one builds it and keeps what it
// writes, the other says so and keeps its run in memory; no half-built file stays behind.
TEST_F(SqlitePreferencesTest, TwoFirstStartsAtOnceKeepTheOwnersValues) {
    const std::string path = Path();
    int roundsKeepingNothing = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Takes away the file and whatever lies beside it under the same name, so that both games
        // really find nothing.
        for (const auto& name : FilesStartingWith("preferences.db")) stdfs::remove(Path(name));
        std::vector<std::unique_ptr<Child>> games;
        for (int g = 0; g < 2; ++g) {
            games.push_back(std::make_unique<Child>([&, g](Child& me) {
                // Says that the process is up. The test waits for this word from both before it
                // sends the start signal, which brings the two openings as close together as
                // possible.
                me.Send(0);
                if (me.Receive() != 1) _exit(4);
                auto prefs = OpenPreferencesFile(path);
                me.Send(prefs->SetDurable("SetVolume" + std::to_string(g), 1) ? 1 : 0);
                me.Send(SaysAnotherGameHasIt(path) ? 1 : 0);
                // Holds the store open until both games have reported. If the owner closed early,
                // the slower one could find the file free, and both would save.
                if (me.Receive() != 2) _exit(4);
                prefs.reset();
            }));
        }
        for (auto& game : games) game->Receive();
        for (auto& game : games) game->Send(1);  // both start now
        int saved[2], saidInUse = 0;
        for (int g = 0; g < 2; ++g) {
            saved[g] = games[g]->Receive();
            saidInUse += games[g]->Receive();
        }
        for (auto& game : games) game->Send(2);
        for (auto& game : games) EXPECT_TRUE(game->Ended());

        EXPECT_EQ(saved[0] + saved[1], 1) << "exactly one game owns the new file";
        EXPECT_EQ(saidInUse, 1);
        roundsKeepingNothing += saved[0] + saved[1] == 0 ? 1 : 0;
        auto prefs = OpenPreferencesFile(path);
        for (int g = 0; g < 2; ++g)
            if (saved[g] == 1) {
                EXPECT_EQ(prefs->GetInt("SetVolume" + std::to_string(g)), 1) << "game " << g;
            }
        prefs.reset();
        // Checked after the next opening has been closed as well, so neither a temporary file nor
        // a journal nor a lock may remain.
        EXPECT_EQ(FilesStartingWith("preferences.db"), std::vector<std::string>{"preferences.db"})
            << "nothing half-built or left over beside the file";
    }
    std::cout << "two first starts at once: neither kept anything in " << roundsKeepingNothing << " of 20 rounds\n";
}

// --- What the path names ---------------------------------------------------------------------

TEST_F(SqlitePreferencesTest, WhatThePathNamesIsNeverRemovedOrReplaced) {
    struct Case {
        const char* name;
        std::function<std::string(const SqlitePreferencesTest&)> make;  // returns the path to open
        const char* refusal;  // the reason given when the game keeps its run in memory; null: opened
    };
    // Covers links that lead nowhere or in a circle, a link to a sound file, an empty file, and
    // two files under /proc. The system presents those two as regular files of size 0, so neither
    // their type nor their size is enough to tell them from an empty file the store may fill.
    const Case cases[] = {
        {"a link to nothing",
         [](const SqlitePreferencesTest& t) {
             stdfs::create_symlink(t.Path("missing.db"), t.Path("link.db"));
             return t.Path("link.db");
         },
         "it is a symbolic link to nothing"},
        {"a loop of links",
         [](const SqlitePreferencesTest& t) {
             stdfs::create_symlink(t.Path("loop-b.db"), t.Path("loop-a.db"));
             stdfs::create_symlink(t.Path("loop-a.db"), t.Path("loop-b.db"));
             return t.Path("loop-a.db");
         },
         "it is a loop of symbolic links"},
        {"a link to a file of ours",
         [](const SqlitePreferencesTest& t) {
             stdfs::create_directory(t.Path("real"));
             MakeFile(t.Path("real/preferences.db"), 3);
             stdfs::create_symlink(t.Path("real/preferences.db"), t.Path("link.db"));
             return t.Path("link.db");
         },
         nullptr},
        {"an empty file",
         [](const SqlitePreferencesTest& t) {
             WriteBytes(t.Path("empty.db"), "");
             return t.Path("empty.db");
         },
         nullptr},
        {"a file that says it is empty and is not", [](const SqlitePreferencesTest&) { return "/proc/self/mem"s; },
         "it is not a regular file"},
        {"another one", [](const SqlitePreferencesTest&) { return "/proc/self/status"s; }, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : stdfs::directory_iterator(dir_)) stdfs::remove_all(entry.path());
        const std::string path = c.make(*this);
        struct stat before {};
        // lstat looks at the link itself and not at what it points to, so a replaced link is
        // noticed even if the new one has the same target.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        const std::string target = stdfs::is_symlink(path) ? stdfs::read_symlink(path).string() : "";
        // A second name keeps the original alive, so that one put in its place cannot reuse its
        // inode number (none for what lives on another file system).
        const std::string witness = Path("witness");
        const bool witnessed = link(path.c_str(), witness.c_str()) == 0;
        DebugLog::Clear();

        auto prefs = OpenPreferencesFile(path);
        const bool saved = prefs->SetInt("TotalPrice", 40);
        EXPECT_EQ(prefs->GetInt("TotalPrice"), 40);
        const auto lines = DebugLog::Lines();
        if (c.refusal) {
            EXPECT_FALSE(saved);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "Preferences file " + path + " could not be opened (" + c.refusal +
                                    "); keeping preferences in memory only");
        } else {
            EXPECT_TRUE(saved);
        }
        prefs.reset();

        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << "what the path named was removed";
        // For the empty file this means that the store was built inside it. A new file moved over
        // the old name would have another inode.
        EXPECT_EQ(after.st_ino, before.st_ino) << "what the path named was replaced";
        struct stat kept {};
        if (witnessed) {
            ASSERT_EQ(lstat(witness.c_str(), &kept), 0);
            EXPECT_EQ(after.st_ino, kept.st_ino) << "what the path named was replaced";
            stdfs::remove(witness);
        }
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        if (!target.empty()) {
            std::error_code ec;
            EXPECT_EQ(stdfs::read_symlink(path, ec).string(), target) << "the link was replaced";
        }
        // symlink_status also finds a link that leads nowhere, which a plain exists() would miss.
        for (const char* suffix : {"-journal", "-wal", "-shm", ".new", ".lock"})
            EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(path + suffix))) << path + suffix;
        if (!c.refusal) {
            EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 40) << "saved in the file the path names";
        }
        // SQLite would follow the link and create its target, so the store has to refuse before it
        // opens the path.
        EXPECT_FALSE(stdfs::exists(Path("missing.db"))) << "nothing was made where a link points";
    }
}

// --- Whose journal it is ---------------------------------------------------------------------

TEST_F(SqlitePreferencesTest, OnlyAJournalTheGameWroteIsApplied) {
    struct Case {
        const char* name;
        std::function<void(const SqlitePreferencesTest&, const std::string&)> make;
        std::int32_t total;  // "TotalPrice" at the next start
        bool refused;
    };
    // In the first two cases another program changes the file through SQLite and leaves its
    // journal. That journal is valid and fits the file, so just the store's own marks can tell it
    // apart, and the total has to stay at the 35 of the file. The killed run's journal must be
    // applied, giving 40.
    const Case cases[] = {
        {"another program changed one value",
         [](const auto&, const std::string& p) {
             MakeFile(p, 3);
             ASSERT_EQ(Sql(p, "UPDATE prefs SET value = 1005 WHERE key = CAST('TotalPrice' AS BLOB)", true), "");
         },
         35, true},
        {"another program added a key",
         [](const auto&, const std::string& p) {
             MakeFile(p, 3);
             ASSERT_EQ(Sql(p, "INSERT INTO prefs VALUES(CAST('UnlockAll' AS BLOB), 1, 1)", true), "");
         },
         35, true},
        {"the game's own, left by a killed run",
         [](const auto&, const std::string& p) {
             MakeFile(p, 3);
             ASSERT_EQ(RunAndVanish([&] { return OpenPreferencesFile(p).release()->SetInt("TotalPrice", 40) ? 0 : 1; }),
                       0);
         },
         40, false},
        {"an earlier version's file and journal",
         [](const auto&, const std::string& p) {
             // Builds the older layout by hand: one table and no seal. The first call folds
             // everything into the file with a total of 35; the second leaves a transaction with
             // 37 in the journal. Such a journal has to be accepted, or players coming from that
             // version would lose their last values.
             ASSERT_EQ(Sql(p,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER "
                           "NOT NULL, value); PRAGMA application_id = 1179873394; PRAGMA user_version = 3;"
                           "INSERT INTO prefs VALUES(CAST('TotalPrice' AS BLOB), 1, 35);"
                           "PRAGMA wal_checkpoint(TRUNCATE)"),
                       "0");
             ASSERT_EQ(Sql(p,
                           "BEGIN; UPDATE prefs SET value = 37 WHERE key = CAST('TotalPrice' AS BLOB);"
                           "PRAGMA user_version = 4; COMMIT",
                           true),
                       "");
         },
         37, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathInNewFolder("journal" + std::to_string(n++));
        c.make(*this, path);
        // Makes sure that there is a journal to judge; without one, the refusing and the accepting
        // cases would prove nothing.
        ASSERT_GT(SizeOf(path + "-wal"), 0u);
        const std::string journal = ReadBytes(path + "-wal");
        DebugLog::Clear();

        auto prefs = OpenPreferencesFile(path);
        EXPECT_EQ(prefs->GetInt("TotalPrice"), c.total);
        // The key added by the other program must not appear, neither from the file nor from its
        // journal.
        EXPECT_EQ(prefs->GetInt("UnlockAll"), 0);
        auto lines = DebugLog::Lines();
        if (c.refused) {
            ASSERT_EQ(lines.size(), 1u);
            const std::regex line("Preferences journal " + path +
                                  "-wal did not belong to its file \\(it was not written by the game\\); moved aside "
                                  "to (" +
                                  path + R"(\.damaged-\d{8}-\d{6}(-\d+)?)-wal; keeping the saved preferences)");
            std::smatch m;
            ASSERT_TRUE(std::regex_match(lines[0], m, line)) << lines[0];
            EXPECT_TRUE(ReadBytes(m[1].str() + "-wal") == journal) << "the journal was changed before it was set aside";
        } else {
            EXPECT_TRUE(lines.empty()) << lines[0];
        }
        EXPECT_TRUE(prefs->SetInt("TotalPrice", 60));
        prefs.reset();
        // After either outcome the store goes on as usual, and the next start reads what was
        // written last.
        EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 60);
    }
}

// --- Files the game cannot write ---------------------------------------------------------------

std::vector<std::string> Beside(const std::string& path) {
    // Lists the companion files that exist for the path, counting a link that leads nowhere as
    // well.
    std::vector<std::string> found;
    for (const char* suffix : {"-journal", "-wal", "-shm", ".lock", ".new"})
        if (stdfs::exists(stdfs::symlink_status(path + suffix))) found.push_back(path + suffix);
    return found;
}

TEST_F(SqlitePreferencesTest, AFullDiskIsSaidSoAndNothingIsLeftBeside) {
    const std::string folder = Path("disk");
    SmallDisk disk(folder, 1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << disk.SkipReason();
    const std::string path = folder + "/preferences.db";
    MakeFile(path, 3);
    ASSERT_TRUE(Beside(path).empty());
    // Leaves a little room: some small files can still be made before the disk is full. That is
    // the state in which leftovers would appear.
    disk.Fill(16 * 1024);
    DebugLog::Clear();

    auto prefs = OpenPreferencesFile(path);
    EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
    EXPECT_EQ(prefs->GetString("REWARDXmas2"), std::string(300, 'r'));
    // Whether this write finds room is left open, and the later checks follow its answer.
    const bool saved = prefs->SetInt("TotalPrice", 40);
    EXPECT_EQ(prefs->GetInt("TotalPrice"), 40);
    auto lines = DebugLog::Lines();
    if (!saved) {
        ASSERT_EQ(lines.size(), 1u);
        // SQLite may report a full disk as a general I/O error. The line has to name the cause
        // that the player can do something about.
        EXPECT_NE(lines[0].find("the disk is full"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("I/O error"), std::string::npos) << lines[0];
    }
    prefs.reset();
    if (!saved) {
        EXPECT_EQ(Beside(path), std::vector<std::string>{}) << "what the game made beside a file it could not write";
    }
    disk.Empty();
    EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), saved ? 40 : 35);
}

TEST_F(SqlitePreferencesTest, AFileTheGameMayNotWriteIsReadAndNothingIsMadeBesideIt) {
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
        const char* reason;
    };
    // Both the file and its folder have to be writable, because SQLite makes its journal beside
    // the file. In the first case the file refuses, in the second the folder, and the log has to
    // name the right one.
    const Case cases[] = {
        {"another user's file in a folder anyone writes in", 0777, 0644, "it is read-only"},
        {"a file anyone writes in a read-only folder", 0555, 0666, "its folder is read-only"},
    };
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Path("shared" + std::to_string(n++));
        const std::string path = folder + "/preferences.db";
        stdfs::create_directory(folder);
        MakeFile(path, 3);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

        std::string report = RunAsOrdinaryUser([&] {
            std::string problems;
            DebugLog::Clear();
            auto prefs = OpenPreferencesFile(path);
            if (prefs->GetInt("TotalPrice") != 35) problems += "saved value not read; ";
            if (prefs->SetInt("TotalPrice", 40)) problems += "a write said it was saved; ";
            auto lines = DebugLog::Lines();
            if (lines.size() != 1 || lines[0] != "Preferences file " + path + " cannot be written (" + c.reason +
                                                     "); keeping the saved preferences, new values in memory only")
                problems += "log: " + (lines.empty() ? "(nothing)"s : lines[0]) + "; ";
            // Looked at twice, while the store is open and after it closed: a file that is made
            // and tidied away again would still be one too many.
            for (const auto& made : Beside(path)) problems += "made " + made + " while open; ";
            prefs.reset();
            for (const auto& made : Beside(path)) problems += "left " + made + "; ";
            return problems;
        });
        chmod(folder.c_str(), 0755);
        if (StartsWith(report, "SKIP")) GTEST_SKIP() << report;
        EXPECT_EQ(report, "");
        EXPECT_EQ(OpenPreferencesFile(path)->GetInt("TotalPrice"), 35) << "the file was not written";
    }
}

}  // namespace
}  // namespace fs
