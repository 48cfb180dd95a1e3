#pragma once
// Checked access to scene data from game code: a violation throws SceneDataError, which the
// engine turns into one log line and a skipped call.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/message.h"

namespace fs {

/// Element `index` of `values` (named `what` in the error).
template <class T>
T& At(std::vector<T>& values, long long index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        throw SceneDataError("index " + std::to_string(index) + " is outside " + std::string(what) + " (" +
                             std::to_string(values.size()) + " entries)");
    return values[static_cast<std::size_t>(index)];
}
template <class T>
const T& At(const std::vector<T>& values, long long index, std::string_view what) {
    return At(const_cast<std::vector<T>&>(values), index, what);
}

/// The object behind `ref` (named `what` in the error).
template <class R>
auto& Need(const R& ref, std::string_view what) {
    auto* p = ref.Get();
    if (!p) throw SceneDataError(std::string(what) + " is missing");
    return *p;
}
template <class T>
T& Need(T* p, std::string_view what) {
    if (!p) throw SceneDataError(std::string(what) + " is missing");
    return *p;
}

/// Need and At for a field, named by the field itself: `FS_NEED(BagHit)` fails with "BagHit is
/// missing", `FS_AT(PriceVal, id)` with "index 9 is outside PriceVal (3 entries)".
#define FS_NEED(field) ::fs::Need(field, #field)
#define FS_AT(values, index) ::fs::At(values, index, #values)

/// The decimal integer in `text` (an object name carrying an item number).
int ParseNumber(std::string_view text, std::string_view what);

}  // namespace fs
