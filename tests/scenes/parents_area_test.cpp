// The parents' area played from its scene data: progress saved to a file and read back on a
// fresh store (every key restored), a damaged file refused with nothing changed, the
// vibration switch standing only where the device vibrates, and what the switch does; every
// switch heard at the first tap.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/recording_services.h"
#include "scene_fixture.h"
#include "scenes/parents_area.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game::testing {
namespace {

namespace sfs = std::filesystem;

// Gives every test a documents directory of its own through XDG_DOCUMENTS_DIR, so saving and
// reading progress uses real files without touching the user's. The variable must be set before a
// test exports, and the destructor removes both it and the directory.
class ParentsAreaPlay : public SceneTest {
protected:
    ParentsAreaPlay() {
        // The process id keeps test processes that run side by side out of each other's directory;
        // the removal that follows clears what an earlier process with the same id may have left.
        dir = sfs::temp_directory_path() / ("fs_parents_test_" + std::to_string(::getpid()));
        sfs::remove_all(dir);
        sfs::create_directories(dir);
        ::setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
    }
    ~ParentsAreaPlay() override {
        ::unsetenv("XDG_DOCUMENTS_DIR");
        sfs::remove_all(dir);
    }
    /// The area, as the door opens it.
    void Open() {
        Json door =
            Json::parse(R"({"name": "Door", "objects": [{"name": "D", "components": [{"type": "ParentsDoor"}]}]})");
        Load(door);
        Obj("D").GetComponent<ParentsDoor>()->Enter();
        // The change of scene asked for by Enter is not complete at once, so frames have to pass
        // before the area can be looked up.
        Frames(2);
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on, and
        // its own lookups then fail as well.
        ASSERT_EQ(engine.ActiveScene().Name(), "Parents");
    }
    void Tap(const std::string& path) { Click(Obj(path)); }
    std::string TextOf(const std::string& path) { return Obj(path).GetComponent<Text>()->text; }
    sfs::path File() const { return dir / "Fashion Street" / "progress.json"; }

    sfs::path dir;
};

TEST_F(ParentsAreaPlay, WithoutTheDoorTheAreaSendsTheChildBack) {
    Load(SceneData("Parents"));
    Frames(2);
    EXPECT_EQ(DebugLog::Count("Parents' area: only through the parents' gate"), 1u);
    EXPECT_EQ(engine.ActiveScene().Name(), "Home");
}

TEST_F(ParentsAreaPlay, SavedProgressReadBackRestoresEveryKey) {
    // The keys cover whole numbers, a decimal and a string of digits with a leading zero, so a
    // format that turned one kind into another would show in the comparison.
    PrefKeys::LevelDone("BeachLevel").Set(1);
    PrefKeys::Reward("DressUp", 7).Set(1);
    PrefKeys::BGMVolume.Set(0.0f);
    PrefKeys::RewardButtons("DressRewards").Set("0110");
    PrefKeys::PlayTimerMinutes.Set(45);
    Open();
    // Taken after the area is open, so that keys written while opening it are part of what the
    // export is compared with.
    const PrefEntries saved = Preferences().Entries();
    Tap("Canvas/Export");
    ASSERT_TRUE(sfs::exists(File()));
    EXPECT_EQ(TextOf("Canvas/StatusText"), "progress saved to " + File().string());

    // A fresh device: nothing stored but its own first-run keys.
    InstallPreferences(MakeMemoryPreferences());
    PrefKeys::SetVolume.Set(1);
    // Deliberately different from the saved 0, so the import has to overwrite a stored value and
    // not merely add missing ones.
    PrefKeys::BGMVolume.Set(1.0f);
    Tap("Canvas/Import");
    EXPECT_EQ(Preferences().Entries(), saved);
    EXPECT_EQ(TextOf("Canvas/TimerText"), "Play timer: 45 min, 45 min left");
}

TEST_F(ParentsAreaPlay, ADamagedFileIsRefusedAndNothingChanges) {
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"cut short", [](std::string& t) { t.resize(t.size() / 3); }},
        {"a value changed", [](std::string& t) { t[t.find("\"int\": 1") + 8] = '7'; }},
        {"emptied", [](std::string& t) { t.clear(); }},
    };
    PrefKeys::LevelDone("BeachLevel").Set(1);
    Open();
    Tap("Canvas/Export");
    std::ifstream in(File());
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    for (const auto& c : cases) {
        // Each case damages its own copy of the intact text, so the damage does not pile up from
        // one case to the next.
        std::string text = good;
        c.damage(text);
        // The stream is a temporary, closed at the end of this statement, so the damaged text is
        // on disk before Import reads it.
        std::ofstream(File(), std::ios::trunc) << text;
        PrefKeys::LevelDone("CandyLevel").Set(1);  // made after the save: it must stay
        const PrefEntries before = Preferences().Entries();
        Tap("Canvas/Import");
        EXPECT_EQ(Preferences().Entries(), before) << c.what;
        EXPECT_NE(TextOf("Canvas/StatusText").find("Nothing was changed."), std::string::npos)
            << c.what << ": " << TextOf("Canvas/StatusText");
    }
}

TEST_F(ParentsAreaPlay, ABrowserSavesADownloadAndReadsAChosenFile) {
    Recorded(engine).downloads = true;
    PrefKeys::LevelDone("BeachLevel").Set(1);
    Open();
    Tap("Canvas/Export");
    ASSERT_EQ(Recorded(engine).offered.size(), 1u);
    EXPECT_EQ(Recorded(engine).offered[0].first, "fashion-street-progress.json");
    EXPECT_FALSE(sfs::exists(File()));
    const std::string text = Recorded(engine).offered[0].second;
    // Put back to 0 after the export, so that a 1 at the end can come only from the chosen text.
    PrefKeys::LevelDone("BeachLevel").Set(0);
    Tap("Canvas/Import");
    EXPECT_EQ(Recorded(engine).picks, 1);
    // Import has only asked for a file at this point. The choice arrives in a later frame, and
    // until then the stored progress must stay as it is.
    Frames(5);
    EXPECT_EQ(PrefKeys::LevelDone("BeachLevel").Get(), 0) << "nothing chosen yet";
    Recorded(engine).chosen = text;
    Frames(1);
    EXPECT_EQ(PrefKeys::LevelDone("BeachLevel").Get(), 1);
}

// A browser that did not promise to keep the progress is said at one visit of the area, by the
// value its page stored; the visits after leave it out.
TEST_F(ParentsAreaPlay, StorageNotKeptIsSaidAtOneVisitOnly) {
    // An absent key and a stored 0 are separate cases: neither shows the notice, but the absent
    // key must also remain absent afterwards.
    const struct {
        const char* what;
        std::optional<std::int32_t> stored;
        bool firstVisit;
    } cases[] = {
        {"nothing stored (a desktop, a promise kept)", std::nullopt, false},
        {"a promise given after a refusal", 0, false},
        {"refused, not said yet", PrefKeys::kStorageNotKeptUnsaid, true},
        {"refused and said before", PrefKeys::kStorageNotKeptSaid, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallPreferences(MakeMemoryPreferences());
        if (c.stored) PrefKeys::StorageNotKept.Set(*c.stored);
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "the first visit" : "the next visit");
            Open();
            const bool shown = first && c.firstVisit;
            EXPECT_EQ(Obj("Canvas/StorageNotice").ActiveInHierarchy(), shown);
            // The log is not cleared between the two visits, so a count of 1 after the second one
            // means that the notice was not logged again.
            EXPECT_EQ(DebugLog::Count("Parents' area: told that the browser may clear the progress"),
                      c.firstVisit ? 1u : 0u);
            if (c.stored)
                EXPECT_EQ(PrefKeys::StorageNotKept.Get(), c.firstVisit ? PrefKeys::kStorageNotKeptSaid : *c.stored);
            else
                EXPECT_FALSE(PrefKeys::StorageNotKept.IsStored());
            // Back to Home through the area's own button, so that the next Open is a real second
            // visit with the same preferences.
            Tap("Canvas/Leave");
            Frames(2);
            ASSERT_EQ(engine.ActiveScene().Name(), "Home");
        }
        // The counts above start from an empty log in each case.
        DebugLog::Clear();
    }
    // What a parent reads there.
    PrefKeys::StorageNotKept.Set(PrefKeys::kStorageNotKeptUnsaid);
    Open();
    EXPECT_NE(TextOf("Canvas/StorageNotice/Words").find("may clear the game's progress"), std::string::npos);
    EXPECT_TRUE(Obj("Canvas/StorageNotice/Icon").ActiveInHierarchy());
}

TEST_F(ParentsAreaPlay, TheVibrationSwitchStandsOnlyWhereTheDeviceVibrates) {
    for (const bool vibrates : {false, true}) {
        SCOPED_TRACE(vibrates ? "a phone" : "a desktop");
        Engine own{std::make_unique<RecordingServices>()};
        // Set before the scene is built and added, so the answer is in place by the time the
        // switch is set up.
        Recorded(own).canVibrate = vibrates;
        BuiltScene built = own.Loader().Build(SceneData("Parents").dump(), "Parents.json", "Parents");
        ASSERT_TRUE(built);
        own.AddScene(std::move(built.scene), false);
        SceneObject* sw = own.ActiveScene().FindRoot("Canvas")->FindPath("Vibration");
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->ActiveSelf(), vibrates);
    }
}

TEST_F(ParentsAreaPlay, AVibrationIsFeltOnlyWhereTheDeviceHasOneAndTheParentsLeftItOn) {
    const struct {
        bool device;
        int stored;
        // Two where vibration is allowed, one for each of the two cues called below; without the
        // device or with the stored setting at 0, neither is felt.
        std::size_t felt;
    } cases[] = {{true, 1, 2}, {true, 0, 0}, {false, 1, 0}};
    for (const auto& c : cases) {
        Engine own{std::make_unique<RecordingServices>()};
        Recorded(own).canVibrate = c.device;
        PrefKeys::Vibrate.Set(c.stored);
        BuiltScene built = own.Loader().Build(SceneData("Beach").dump(), "Beach.json", "Beach");
        ASSERT_TRUE(built);
        own.AddScene(std::move(built.scene), false);
        // Lets the scene start up before SettingsManager::Instance is read, which the test
        // requires to be set.
        for (int i = 0; i < 30; ++i) own.Step(kDt);
        SettingsManager* settings = SettingsManager::Instance.Get();
        ASSERT_NE(settings, nullptr);
        settings->DropSnd();
        settings->LevelFinishSnd();
        EXPECT_EQ(Recorded(own).vibrations.size(), c.felt) << c.device << " " << c.stored;
    }
}

TEST_F(ParentsAreaPlay, EverySwitchAnswersItsFirstTapWithTheSettingsClick) {
    Recorded(engine).canVibrate = true;  // so that all three switches stand
    Open();
    const auto clicks = [&] {
        const auto& played = Recorded(engine).played;
        return std::count(played.begin(), played.end(), "SettingsClick");
    };
    // Opening the area must not make the click itself, or the running total below would be off by
    // one from the start.
    ASSERT_EQ(clicks(), 0);
    long expected = 0;
    // Vibration comes twice, so that its second tap undoes the first and the stored value ends at
    // 1.
    for (const char* name : {"Vibration", "Tutorial", "Notifications", "Vibration"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Obj(std::string("Canvas/") + name).ActiveInHierarchy());
        Tap(std::string("Canvas/") + name + "/Switch");
        // A running total, so each tap must add exactly one click: a silent first tap or a doubled
        // one fails at the switch that caused it.
        EXPECT_EQ(clicks(), ++expected);
    }
    EXPECT_EQ(PrefKeys::Vibrate.Get(), 1);  // off and on again
}

}  // namespace
}  // namespace fs::game::testing
