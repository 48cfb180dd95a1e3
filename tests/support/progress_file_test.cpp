// Progress moved between devices: an export read back into a fresh preferences file restores
// every stored key with its kind; a damaged file is refused whole and changes nothing.

#include "support/progress_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/storage/sqlite_preferences.h"

namespace fs::game {
namespace {

namespace sfs = std::filesystem;

// Gives each test an empty scratch folder and removes it afterwards. Stores opened on files in it
// are locals of the test body, so they are gone before the destructor deletes the folder.
class ProgressFileTest : public ::testing::Test {
protected:
    ProgressFileTest() {
        DebugLog::SetEcho(false);
        // The process id keeps runs at the same time apart; remove_all clears what an earlier run
        // with the same id may have left.
        dir = sfs::temp_directory_path() / ("fs_progress_test_" + std::to_string(::getpid()));
        sfs::remove_all(dir);
        sfs::create_directories(dir);
    }
    ~ProgressFileTest() override { sfs::remove_all(dir); }

    /// A played game's keys: numbers, volumes, texts (with quotes, a line break, UTF-8).
    static void Play(PreferencesStore& store) {
        store.SetInt("SetVolume", 1);
        store.SetFloat("BGMVolume", 0.0f);
        // 0.1 has no exact binary form, so this value shows whether the export writes enough
        // digits to get the very same float back.
        store.SetFloat("MUSICVOL", 0.1f);
        store.SetInt("BeachLevel", 1);
        store.SetInt("REWARDXmas12", 1);
        // The smallest 32-bit int. It is written as a subtraction because 2147483648 does not fit
        // an int before the minus sign applies.
        store.SetInt("TotalPrice", -2147483647 - 1);
        // The leading zero would be lost if this text were ever taken for a number.
        store.SetString("DressRewards", "0101");
        store.SetString("Odd", "a \"quoted\"\nline – ünïcode 👗");
        store.SetString("Empty", "");
    }
    sfs::path dir;
};

TEST_F(ProgressFileTest, AnExportReadIntoAFreshFileRestoresEveryKeyWithItsKind) {
    auto played = OpenPreferencesFile((dir / "played.db").string());
    Play(*played);
    const std::string text = ExportProgress(*played);
    {
        // The inner block closes this store before the same file is opened again, so the later
        // checks read what was written to disk and not what was held in memory.
        auto fresh = OpenPreferencesFile((dir / "fresh.db").string());
        fresh->SetInt("OnlyHere", 5);  // a key the file does not have goes
        std::string reason;
        ASSERT_TRUE(ImportProgress(text, *fresh, reason)) << reason;
        EXPECT_EQ(fresh->Entries(), played->Entries());
    }
    // And it is on the disk: opened again, the file holds the same.
    auto reopened = OpenPreferencesFile((dir / "fresh.db").string());
    EXPECT_EQ(reopened->Entries(), played->Entries());
    EXPECT_FALSE(reopened->HasKey("OnlyHere"));
    EXPECT_TRUE(std::holds_alternative<float>(*reopened->Find("BGMVolume")));
    EXPECT_EQ(reopened->GetFloat("MUSICVOL"), 0.1f);
}

TEST_F(ProgressFileTest, ADamagedFileIsRefusedWholeAndChangesNothing) {
    auto played = MakeMemoryPreferences();
    Play(*played);
    const std::string good = ExportProgress(*played);
    // Applies one change to the parsed good export and leaves the stored digest as it was, so a
    // change to the keys no longer matches it.
    const auto edited = [&](auto change) {
        nlohmann::json j = nlohmann::json::parse(good);
        change(j);
        return j.dump();
    };
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not JSON", "progress: lots"},
        {"another kind of file", edited([](auto& j) { j["kind"] = "Something else"; })},
        {"another version", edited([](auto& j) { j["version"] = 2; })},
        {"no keys", edited([](auto& j) { j.erase("keys"); })},
        {"a value changed by hand", edited([](auto& j) { j["keys"][0]["int"] = 7; })},
        {"a key removed", edited([](auto& j) { j["keys"].erase(0); })},
        {"no digest", edited([](auto& j) { j.erase("digest"); })},
        {"a flipped byte",
         [&] {
             // Turns the first 0101 into 1101. The text keeps its length and still parses as JSON,
             // so only the digest can give the change away.
             std::string t = good;
             t[t.find("0101")] = '1';
             return t;
         }()},
        {"too large", std::string(kMostProgressBytes + 1, ' ')},
    };
    for (const Case& c : cases) {
        auto store = MakeMemoryPreferences();
        // BeachLevel is also in the export, with 1, while Name is not. An import that stopped
        // halfway would show up as an overwritten value or a missing key.
        store->SetInt("BeachLevel", 0);
        store->SetString("Name", "kept");
        const PrefEntries before = store->Entries();
        std::string reason;
        EXPECT_FALSE(ImportProgress(c.text, *store, reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_EQ(store->Entries(), before) << c.what;
    }
}

TEST_F(ProgressFileTest, EntriesAreCheckedOneByOne) {
    // Files whose digest is right but whose entries are not what the game keeps.
    const auto withKeys = [](const char* keys) {
        // The digest such a file carries: FNV-1a over its keys written compactly.
        nlohmann::json k = nlohmann::json::parse(keys);
        // FNV-1a xors the byte in first and multiplies second; swapping the two gives another
        // digest. The unsigned product wraps modulo 2^64, as the hash expects.
        std::uint64_t h = 14695981039346656037ull;
        // Read as unsigned char because a plain char may be signed, and bytes above 0x7F would
        // then xor in a sign-extended value.
        for (const unsigned char ch : k.dump()) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        // Sixteen hex digits and the closing null; the format pads with zeros, so a small hash
        // still fills all sixteen.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        return nlohmann::json{{"kind", "Fashion Street progress"}, {"version", 1}, {"keys", k}, {"digest", hex}}.dump();
    };
    struct Case {
        const char* what;
        const char* keys;
        bool ok;
    };
    // The numbers sit past what the kinds hold: 4294967296 is 2^32, which would narrow to 0 as a
    // 32-bit int, and 1e300 is far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"good", R"([{"key": "A", "int": 1}, {"key": "B", "float": 0.5}, {"key": "C", "string": "x"}])", true},
        {"a key twice", R"([{"key": "A", "int": 1}, {"key": "A", "int": 2}])", false},
        {"an empty key", R"([{"key": "", "int": 1}])", false},
        {"no value", R"([{"key": "A"}])", false},
        {"two values", R"([{"key": "A", "int": 1, "string": "x"}])", false},
        {"a kind the game does not keep", R"([{"key": "A", "list": [1]}])", false},
        {"an int out of range", R"([{"key": "A", "int": 4294967296}])", false},
        {"a fraction as int", R"([{"key": "A", "int": 1.5}])", false},
        {"a float too big", R"([{"key": "A", "float": 1e300}])", false},
        {"text as a number", R"([{"key": "A", "int": "1"}])", false},
        {"not an entry", R"([5])", false},
    };
    for (const Case& c : cases) {
        const CheckedProgress checked = CheckProgress(withKeys(c.keys));
        EXPECT_EQ(checked.ok, c.ok) << c.what << ": " << checked.reason;
    }
}

TEST_F(ProgressFileTest, TheFileGoesToTheDocumentsFolderElseBesideThePreferences) {
    const auto env = [](std::optional<std::string> documents) {
        return [documents](std::string_view name) -> std::optional<std::string> {
            if (name == "HOME") return std::string("/home/p");
            if (name == "XDG_DOCUMENTS_DIR") return documents;
            if (name == "XDG_CONFIG_HOME") return std::string("/nonexistent-config");
            return std::nullopt;
        };
    };
    EXPECT_EQ(ProgressFile(env("/home/p/Docs"), "/data/prefs.db"),
              sfs::path("/home/p/Docs/Fashion Street/progress.json"));
    // Without a documents folder the name of the preferences file is replaced, so /data/prefs.db
    // gives /data/progress.json.
    EXPECT_EQ(ProgressFile(env(std::nullopt), "/data/prefs.db"), sfs::path("/data/progress.json"));
    EXPECT_EQ(ProgressFile(env("/home/p"), "/data/prefs.db"), sfs::path("/data/progress.json"))
        << "the home folder itself means no documents folder";
    // A store in memory has no folder to fall back on, so there is no path at all.
    EXPECT_EQ(ProgressFile(env(std::nullopt), ":memory:"), std::nullopt);
}

}  // namespace
}  // namespace fs::game
