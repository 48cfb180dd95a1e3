/*
 * Parses the whole text as a decimal int with std::from_chars and throws SceneDataError when it is
 * empty, overflows or leaves characters over.
 */
#include "platform/scene/checked.h"

#include <charconv>

namespace fs {

int ParseNumber(std::string_view text, std::string_view what) {
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || p != end)
        throw SceneDataError(std::string(what) + " '" + std::string(text) + "' is not a number");
    return value;
}

}  // namespace fs
