// The parents' per-day counts: what is read is checked entry by entry, only the last seven
// days count, and adding keeps one entry a day.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/storage/preferences.h"
#include "support/daily_tally.h"

namespace fs::game {
namespace {

// Gives each test an empty log and new preferences held in memory, so no test sees counts or log
// lines left by another.
class DailyTallyTest : public ::testing::Test {
protected:
    DailyTallyTest() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
    }
    // A fixed day keeps the results independent of the clock.
    static constexpr std::int32_t kToday = 20000;
};

TEST_F(DailyTallyTest, StoredTextIsCheckedEntryByEntry) {
    // One stored text with the counts expected from it. A bad entry is dropped alone while its
    // good neighbours still count, and logged says whether reading left a line in the log. An
    // entry that is merely too old is left out silently.
    struct Case {
        const char* what;
        std::string stored;
        std::int64_t today, week;
        bool logged;
    };
    const std::string t = std::to_string(kToday), y = std::to_string(kToday - 1);
    const Case cases[] = {
        {"nothing stored", "", 0, 0, false},
        {"today and yesterday", t + "=30," + y + "=12", 30, 42, false},
        {"six days ago counts, seven do not", std::to_string(kToday - 6) + "=5," + std::to_string(kToday - 7) + "=9", 0,
         5, false},
        {"a day after today", std::to_string(kToday + 1) + "=99," + t + "=1", 1, 1, true},
        {"a day named twice keeps the first", t + "=4," + t + "=400", 4, 4, true},
        {"a negative count", t + "=-5," + y + "=2", 0, 2, true},
        {"not numbers", "garbage,," + t + "=x," + y + "=3", 0, 3, true},
        {"a count far too big", t + "=99999999999", 0, 0, true},
        {"blanks", t + " = 3", 0, 0, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or a line from an earlier one would pass for this one's.
        DebugLog::Clear();
        PrefKeys::PlayedSecondsByDay.Set(c.stored);
        const DailyTally tally(PrefKeys::PlayedSecondsByDay);
        EXPECT_EQ(tally.Today(kToday), c.today) << c.what;
        EXPECT_EQ(tally.Week(kToday), c.week) << c.what;
        EXPECT_EQ(DebugLog::Lines().size() > 0, c.logged) << c.what;
    }
}

TEST_F(DailyTallyTest, AddingKeepsOneEntryADayAndForgetsTheOldOnes) {
    const DailyTally tally(PrefKeys::AdsSeenVideosByDay);
    // Ten days of 2 each, 19991 to 20000, of which the week keeps 19994 to 20000. Today then grows
    // to 2 + 3 = 5, and the other six days give 12.
    for (std::int32_t day = kToday - 9; day <= kToday; ++day) tally.Add(day, 2);
    tally.Add(kToday, 3);
    tally.Add(kToday, 0);
    tally.Add(kToday, -4);  // nothing is taken away
    EXPECT_EQ(tally.Today(kToday), 5);
    EXPECT_EQ(tally.Week(kToday), 5 + 6 * 2);
    EXPECT_EQ(DailyTally::Parse(PrefKeys::AdsSeenVideosByDay.Get(), kToday).size(), 7u)
        << "only seven days are kept: " << PrefKeys::AdsSeenVideosByDay.Get();
}

}  // namespace
}  // namespace fs::game
