/*
 * Turns type information into readable names and lower-cases text.
 */
#include "framework/type_name.h"

#include <boost/core/demangle.hpp>

namespace Tormeli::Common {

std::string FullTypeName(const std::type_info& type) { return boost::core::demangle(type.name()); }

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The explicit range ignores the locale and leaves other bytes alone: 'N' (78) becomes 'n'
        // (110).
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace Tormeli::Common
