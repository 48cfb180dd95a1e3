#pragma once
// Class names as the registries and log lines use them. Registries need a name for every class
// of the program without touching the class's type information (that would tie every factory to
// every module at link time), so static names come from the compiler's function signature, by
// the same rule as the names of the types scene data may name (platform/scene/reflect.h).

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/scene/reflect.h"

namespace Tormeli::Common {

/// The qualified name of `T` as written in code, e.g. "Tormeli::Ads::Api::NullAdNetwork".
/// Needs nothing of `T` but its declaration.
template <class T>
constexpr std::string_view TypeName() {
    return fs::QualifiedTypeName<T>();
}

/// The qualified name of a (dynamic) type from its type information.
std::string FullTypeName(const std::type_info& type);

/// `qualifiedName` without its namespaces and enclosing classes: "NullAdNetwork".
constexpr std::string_view SimpleName(std::string_view qualifiedName) { return fs::SimpleTypeName(qualifiedName); }

/// ASCII lower case; identifiers are class names.
std::string ToLower(std::string_view text);

}  // namespace Tormeli::Common
