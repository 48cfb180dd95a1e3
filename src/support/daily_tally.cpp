/*
 * Keeps counts per day by reading, changing and rewriting one stored string. Nothing is cached:
 * Today, Week and Add each parse the preference again through Read. Only Add writes, so entries
 * that Parse leaves out stay in storage until the next Add with a positive amount. The caller
 * passes the day in, as LocalDay numbers it.
 */
#include "support/daily_tally.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "platform/base/log.h"

namespace fs::game {
namespace {

constexpr std::int32_t kDaysKept = 7;
constexpr std::int64_t kMaxCount = 1'000'000'000;  // far past a week of seconds or ads

// The end check refuses trailing text: for "12x" from_chars succeeds with 12 but stops at the x. A
// number too large for T fails through `ec`.
template <class T>
bool WholeNumber(std::string_view text, T& out) {
    if (text.empty() || text.size() > 12) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::int32_t LocalDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is added before dividing so that the day changes at local midnight: at 23:30 UTC
    // and one hour east, 84600 + 3600 = 88200 gives day 1, not 0.
    return static_cast<std::int32_t>((now + local.tm_gmtoff) / 86400);
}

std::vector<DailyTally::Entry> DailyTally::Parse(std::string_view text, std::int32_t today, std::string* problem) {
    std::vector<Entry> out;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto eq = item.find('=');
        Entry e;
        const bool ok = eq != std::string_view::npos && WholeNumber(item.substr(0, eq), e.day) &&
                        WholeNumber(item.substr(eq + 1), e.count) && e.count >= 0 && e.count <= kMaxCount &&
                        e.day <= today &&
                        std::none_of(out.begin(), out.end(), [&](const Entry& o) { return o.day == e.day; });
        // Of several bad items only the first is reported, cut to 40 characters, and parsing goes
        // on with the next.
        if (!ok) {
            if (problem && problem->empty()) *problem = std::string(item.substr(0, 40));
            continue;
        }
        // An expired entry is dropped without being a problem. With today = 20000, day 19994 is
        // kept and 19993 is not.
        if (e.day > today - kDaysKept) out.push_back(e);
    }
    return out;
}

// An empty list gives an empty string, which Parse reads back as no entries.
std::string DailyTally::Format(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries)
        out += (out.empty() ? "" : ",") + std::to_string(e.day) + "=" + std::to_string(e.count);
    return out;
}

std::vector<DailyTally::Entry> DailyTally::Read(std::int32_t today) const {
    std::string problem;
    auto entries = Parse(key_.Get(), today, &problem);
    if (!problem.empty()) DebugLog::Log("Stored " + key_.Name() + " had an entry left out: '" + problem + "'");
    return entries;
}

std::int64_t DailyTally::Today(std::int32_t today) const {
    for (const Entry& e : Read(today))
        if (e.day == today) return e.count;
    return 0;
}

std::int64_t DailyTally::Week(std::int32_t today) const {
    std::int64_t sum = 0;
    for (const Entry& e : Read(today)) sum += e.count;
    return sum;
}

void DailyTally::Add(std::int32_t today, std::int64_t n) const {
    if (n <= 0) return;
    auto entries = Read(today);
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.day == today; });
    if (it == entries.end()) it = entries.insert(entries.end(), Entry{today, 0});
    // The cap equals the largest count Parse accepts, so a full count still reads back.
    it->count = std::min(kMaxCount, it->count + n);
    // Newest day first; days are unique after Parse, so the order is fully determined.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.day > b.day; });
    key_.Set(Format(entries));
}

}  // namespace fs::game
