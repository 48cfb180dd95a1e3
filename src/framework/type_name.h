#pragma once
// Class names as the registries and log lines use them. Registries need a name for every class
// of the program without touching the class's type information (that would tie every factory to
// every module at link time), so static names come from the compiler's function signature.

#include <string>
#include <string_view>
#include <typeinfo>

namespace Tormeli::Common {

namespace Detail {
template <class T>
constexpr std::string_view SignatureOf() {
#if defined(__clang__) || defined(__GNUC__)
    return __PRETTY_FUNCTION__;
#else
#error "TypeName needs __PRETTY_FUNCTION__"
#endif
}

constexpr std::string_view NameInSignature(std::string_view signature) {
    constexpr std::string_view marker = "T = ";
    auto begin = signature.find(marker) + marker.size();
    auto end = signature.find_first_of(";]", begin);
    return signature.substr(begin, end - begin);
}
}  // namespace Detail

/// The qualified name of `T` as written in code, e.g. "Tormeli::Ads::Api::NullAdNetwork".
/// Needs nothing of `T` but its declaration.
template <class T>
constexpr std::string_view TypeName() {
    return Detail::NameInSignature(Detail::SignatureOf<T>());
}

/// The qualified name of a (dynamic) type from its type information.
std::string FullTypeName(const std::type_info& type);

/// `qualifiedName` without its namespaces and enclosing classes: "NullAdNetwork".
std::string_view SimpleName(std::string_view qualifiedName);

/// ASCII lower case; identifiers are class names.
std::string ToLower(std::string_view text);

}  // namespace Tormeli::Common
