/*
 * Finds type descriptions and their fields by name, and words the errors for unregistered types
 * and mismatched arguments. A failed lookup answers null, while UnregisteredType throws.
 */
#include "platform/core/reflect.h"

#include <stdexcept>

#include "platform/core/reflect_impl.h"

namespace fs {

const FieldInfo* TypeInfo::Field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Separate from the registry RunContext holds: a type added to one is not found in the other.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Copied before info is moved from below; info must not be null. If the name is already
    // registered, the first entry stays and the new one is dropped.
    const std::string name = info->name;
    types_.emplace(name, std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : types_) out.push_back(n);
    return out;
}

void UnregisteredType(const char* mangledName) {
    throw std::logic_error(std::string("type used before it was registered: ") + mangledName);
}

namespace detail {

namespace {
const char* kindName(ParamKind k) {
    switch (k) {
        case ParamKind::None: return "no argument";
        case ParamKind::Int: return "an int";
        case ParamKind::Float: return "a float";
        case ParamKind::Bool: return "a bool";
        case ParamKind::String: return "a string";
        case ParamKind::Object: return "an object";
    }
    return "?";
}
// The case numbers follow the order of alternatives in MessageArg, so the two must change
// together.
const char* argName(const MessageArg& a) {
    switch (a.index()) {
        case 0: return "no argument";
        case 1: return "an int";
        case 2: return "a float";
        case 3: return "a bool";
        case 4: return "a string";
        default: return std::get<Ref<SceneObject>>(a) ? "an object" : "a missing object";
    }
}
}  // namespace

// Int wanted and a string given yields "takes an int, was given a string".
std::string ArgMismatch(ParamKind wanted, const MessageArg& given) {
    return std::string("takes ") + kindName(wanted) + ", was given " + argName(given);
}

}  // namespace detail
}  // namespace fs
