/*
 * Suggests scene names for one that does not exist. NoSuchSceneLine builds the message and asks
 * NearestNames for candidates, which ranks the known names by an edit distance that ignores case.
 */
#include "platform/run/scene_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace fs {
namespace {

// tolower is undefined for negative values, which a plain char may hold for bytes above 127.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

/// Edits from `a` to `b`: letters inserted, removed, changed, or two neighbours swapped.
std::size_t distance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    // d[i][j] is the number of edits from the first i letters of `a` to the first j of `b`.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two crossed neighbours cost one edit instead of two changes: "hte" to "the" is 1.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& known) {
    // Names typed at a terminal are short; a longer one is no slip of the keys.
    if (name.size() > 64) return {};
    // Names of up to five letters allow one edit, ten letters allow three.
    const std::size_t most = std::max<std::size_t>(1, name.size() / 3);
    std::vector<std::pair<std::size_t, const std::string*>> near;
    for (const auto& k : known)
        if (const std::size_t d = distance(name, k); d <= most) near.emplace_back(d, &k);
    // Stable, so names equally near keep their order in `known`.
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (const auto& [d, k] : near)
        if (out.size() < 3) out.push_back(*k);
    return out;
}

std::string NoSuchSceneLine(std::string_view name, const std::vector<std::string>& known) {
    std::string line = "there is no scene " + quoted(name.substr(0, std::min<std::size_t>(name.size(), 80)));
    if (const auto near = NearestNames(name, known); !near.empty()) {
        line += "; did you mean ";
        // Three names read "A, B or C", two read "A or B".
        for (std::size_t i = 0; i < near.size(); ++i)
            line += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + near[i];
        line += "?";
    }
    if (known.empty()) return line + " (no scenes at all)";
    line += " The scenes are: ";
    for (std::size_t i = 0; i < known.size(); ++i) line += (i ? ", " : "") + known[i];
    return line + ".";
}

}  // namespace fs
