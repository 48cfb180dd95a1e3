#pragma once
// Counts kept per day for the parents' area (seconds played, ads seen), in one string
// preference: "DAY=COUNT" entries joined by commas, DAY the local date as days since
// 1970-01-01. Only the last seven days are kept. What is read is checked: an entry that is not
// two whole numbers in range, a day after today or a day named twice is left out (one log
// line), so a damaged value costs its own count and nothing else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/preference_keys.h"

namespace fs::game {

/// Today's local date, as days since 1970-01-01.
std::int32_t LocalDay();

class DailyTally {
public:
    explicit DailyTally(const StringPref& key) : key_(key) {}

    struct Entry {
        std::int32_t day = 0;
        std::int64_t count = 0;
    };
    /// The entries of `text` that pass the checks, the week before `today` and today only.
    static std::vector<Entry> Parse(std::string_view text, std::int32_t today, std::string* problem = nullptr);
    static std::string Format(const std::vector<Entry>& entries);

    std::int64_t Today(std::int32_t today) const;
    /// Today and the six days before it.
    std::int64_t Week(std::int32_t today) const;
    void Add(std::int32_t today, std::int64_t n) const;

private:
    std::vector<Entry> Read(std::int32_t today) const;
    const StringPref& key_;
};

}  // namespace fs::game
