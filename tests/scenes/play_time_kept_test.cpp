// The time a child played reaches the preferences file however the run ends: the exit panel's
// Yes after the back key, the window closed, the frames run out. A browser's page ends its run
// and keeps it (its tab may be closed at any moment after), so the file must hold the time as
// soon as the run is finished, not only once the program has torn the game down.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/run/program.h"
#include "platform/run/script.h"
#include "platform/storage/sqlite_preferences.h"
#include "scenes/registration.h"
#include "support/daily_tally.h"
#include "support/preference_keys.h"

namespace fs::game::testing {
namespace {

namespace sfs = std::filesystem;

/// The headless back end whose window is closed by the player after `frames` frames.
class ClosedAfter final : public Backend {
public:
    explicit ClosedAfter(long long frames) : left_(frames) {}
    bool Pump(Engine&, bool) override { return --left_ > 0; }

private:
    long long left_;
};

class PlayTimeKept : public ::testing::Test {
protected:
    PlayTimeKept() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        RegisterSceneTypes();
        dir = sfs::temp_directory_path() / ("fs_play_time_test_" + std::to_string(::getpid()));
        sfs::remove_all(dir);
        sfs::create_directories(dir);
    }
    ~PlayTimeKept() override { sfs::remove_all(dir); }

    ProgramOptions Options() const {
        ProgramOptions o;
        o.headless = true;
        o.assets = std::string(FS_SOURCE_DIR) + "/assets";
        o.prefs = (dir / "preferences.db").string();
        o.seed = 1;
        return o;
    }

    /// The seconds played this week as the file holds them now (read as a second copy of the
    /// game would, beside the one that may still own it).
    std::int64_t StoredSeconds() const {
        const std::unique_ptr<PreferencesStore> file = OpenPreferencesFile((dir / "preferences.db").string());
        const std::string text = file->GetString(PrefKeys::PlayedSecondsByDay.Name());
        std::int64_t seconds = 0;
        for (const DailyTally::Entry& e : DailyTally::Parse(text, LocalDay())) seconds += e.count;
        return seconds;
    }

    sfs::path dir;
};

TEST_F(PlayTimeKept, EveryWayARunEndsLeavesTheTimePlayedInTheFile) {
    // Each plays about 7 s, more than a write's spacing would have stored in part, less than two.
    const struct Case {
        const char* how;
        const char* script;  // null: free play from Home
        long long windowFrames;
        std::optional<long long> frames;
    } cases[] = {
        {"the back key, then Yes on the exit panel",
         "load Splash\nframes 1\nload Home\nwait 7\nkey back\nwait 0.4\nclick ExitPanel/Panel/Yes\nexpect-quit true\n",
         0, std::nullopt},
        {"the back key in a store, then Yes",
         "load Splash\nframes 1\nload Beach\nwait 7.5\nkey back\nwait 0.4\nclick ExitPanel/Panel/Yes\n", 0,
         std::nullopt},
        {"the window closed", nullptr, 450, std::nullopt},
        {"the frames run out", nullptr, 0, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        sfs::remove_all(dir);
        sfs::create_directories(dir);
        ProgramOptions o = Options();
        if (!c.script) o.scene = "Home";
        o.frames = c.frames;
        std::optional<Script> script;
        if (c.script) script = ParseScript(c.script, "quit.txt");
        Backend headless;
        ClosedAfter closing(c.windowFrames);
        Backend& backend = c.windowFrames ? static_cast<Backend&>(closing) : headless;
        int code = 0;
        auto run = ProgramRun::Start(o, script ? &*script : nullptr, backend, code);
        ASSERT_TRUE(run) << code;
        while (run->Step()) {
        }
        const double played = run->GetEngine().RealClock();
        ASSERT_GT(played, 7.0);
        EXPECT_TRUE(run->GetEngine().Services().QuitRequested() || c.frames);
        EXPECT_EQ(run->Finish(), 0);
        // The run is over; a page keeps it until its tab goes, which may be now.
        const std::int64_t finished = StoredSeconds();
        EXPECT_LE(finished, static_cast<std::int64_t>(played));
        EXPECT_GE(finished, static_cast<std::int64_t>(std::floor(played)) - 1) << "of " << played << " s played";
        run.reset();
        EXPECT_EQ(StoredSeconds(), finished) << "the game torn down wrote more than the finished run";
    }
}

}  // namespace
}  // namespace fs::game::testing
