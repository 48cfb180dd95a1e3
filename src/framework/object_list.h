#pragma once
// Argument lists of values of any type, handed to constructors by the registries and to ad
// networks at initialisation.

#include <any>
#include <vector>

namespace Tormeli::Common {

/// An ordered list of values of any type. Each value is matched by the exact type it was stored
/// as; a constructor parameter `X&` is given as `std::ref<X>(object)` (the object is not copied
/// and must outlive the call).
using ObjectList = std::vector<std::any>;

}  // namespace Tormeli::Common
