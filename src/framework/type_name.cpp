/*
 * Derives class names from type information or qualified names, and lower-cases them byte by byte
 * without regard to locale.
 */
#include "framework/type_name.h"

#include <boost/core/demangle.hpp>

namespace Tormeli::Common {

std::string FullTypeName(const std::type_info& type) { return boost::core::demangle(type.name()); }

std::string_view SimpleName(std::string_view qualifiedName) {
    // The last "::" outside template arguments starts the simple name.
    std::size_t start = 0;
    // Counts open angle brackets, so "a::B<c::D>" yields "B<c::D>", not "D>".
    int depth = 0;
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        char c = qualifiedName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    // The result views the caller's characters, so they must outlive it; without a separator it is
    // the whole input.
    return qualifiedName.substr(start);
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace Tormeli::Common
