// A run set up in one line installs its preferences and log settings and gives back, when it
// ends, what it found; runs nest.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/run_context.h"
#include "platform/storage/preferences.h"

namespace fs {
namespace {

TEST(RunContextSetup, AQuietRunHasItsOwnPreferencesAndLogAndGivesBackWhatItFound) {
    InstallPreferences(MakeMemoryPreferences());
    Preferences().SetInt("Outer", 1);
    DebugLog::SetEcho(true);
    DebugLog::Clear();
    DebugLog::Log("before the run");
    // The address is kept because it tells this store from any other, whatever keys they hold; the
    // checks after the block compare against it.
    PreferencesStore* outer = &Preferences();
    {
        RunContext run{RunSetup::Quiet()};
        EXPECT_NE(&Preferences(), outer);
        EXPECT_FALSE(Preferences().HasKey("Outer"));
        EXPECT_FALSE(DebugLog::Echo());
        EXPECT_TRUE(DebugLog::Lines().empty());
        Preferences().SetInt("Inner", 2);
        {
            // The nested run turns echo on while the run around it has it off, so a wrong value
            // given back at its end shows in the checks that follow.
            RunContext nested{RunSetup{.preferences = MakeMemoryPreferences(), .echoLog = true}};
            EXPECT_TRUE(DebugLog::Echo());
            EXPECT_FALSE(Preferences().HasKey("Inner"));
            EXPECT_EQ(&RunContext::Current(), &nested);
        }
        EXPECT_EQ(&RunContext::Current(), &run);
        EXPECT_FALSE(DebugLog::Echo());
        EXPECT_EQ(Preferences().GetInt("Inner"), 2);
    }
    EXPECT_EQ(&Preferences(), outer);
    EXPECT_EQ(Preferences().GetInt("Outer"), 1);
    EXPECT_FALSE(Preferences().HasKey("Inner"));
    EXPECT_TRUE(DebugLog::Echo());
    // Echo is static state that outlives the test, so it is switched off by hand here.
    DebugLog::SetEcho(false);
}

TEST(RunContextSetup, ARunWithoutSetupLeavesPreferencesAndLogAlone) {
    InstallPreferences(MakeMemoryPreferences());
    DebugLog::SetEcho(false);
    PreferencesStore* outer = &Preferences();
    {
        RunContext run;
        EXPECT_EQ(&Preferences(), outer);
        // This change is made inside the run on purpose. A run made without setup has kept no echo
        // value to put back, so the setting is still true after the block and the test must reset
        // it itself.
        DebugLog::SetEcho(true);
    }
    EXPECT_EQ(&Preferences(), outer);
    EXPECT_TRUE(DebugLog::Echo()) << "a run without setup restores nothing it did not install";
    DebugLog::SetEcho(false);
}

}  // namespace
}  // namespace fs
