/*
 * Keeps the tables that scene data and messages are resolved against: types by name, and class
 * descriptions by module and contract. It also words the error for an argument an operation cannot
 * take. Lookups that find nothing return null or an empty list, while using an unregistered type
 * throws.
 */
#include "platform/scene/reflect.h"

#include <stdexcept>

#include "platform/scene/run_context.h"

namespace fs {

const FieldInfo* TypeInfo::Field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The table comes from the current run, and nested runs point at the same one, so types registered
// once are visible in all of them.
TypeRegistry& TypeRegistry::Global() { return RunContext::Current().Types(); }

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    const std::string name = info->name;
    // A name already present keeps its first TypeInfo, and the new one is destroyed.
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

bool TypeRegistry::AddClasses(std::type_index module, std::type_index contract, std::any description) {
    for (const auto& entry : classes_)
        if (entry.module == module && entry.contract == contract) return false;
    classes_.push_back({module, contract, std::move(description)});
    return true;
}

// The pointers lead into classes_, so a later AddClasses may reallocate the vector and leave them
// dangling.
std::vector<const std::any*> TypeRegistry::Classes(std::type_index contract) const {
    std::vector<const std::any*> out;
    for (const auto& entry : classes_)
        if (entry.contract == contract) out.push_back(&entry.description);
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
        case ParamKind::Component: return "a component";
    }
    return "?";
}
const char* argName(const MessageArg& a) {
    // The cases follow the order of the alternatives in MessageArg, so the two must change
    // together.
    switch (a.index()) {
        case 0: return "no argument";
        case 1: return "an int";
        case 2: return "a float";
        case 3: return "a bool";
        case 4: return "a string";
        // An empty reference counts as missing; a live object gets here as a mismatch when it
        // lacks the wanted component.
        case 5: return std::get<Ref<SceneObject>>(a) ? "an object without one" : "a missing object";
        default: return std::get<Ref<Component>>(a) ? "another component" : "a missing component";
    }
}
}  // namespace

// For a wanted component type "Slider" and a live object that carries none, the text is "takes a
// Slider, was given an object without one".
std::string ArgMismatch(ParamKind wanted, const MessageArg& given, std::string_view componentType) {
    std::string what = componentType.empty() ? std::string(kindName(wanted)) : "a " + std::string(componentType);
    const char* was = argName(given);
    if (given.index() == 5 && wanted != ParamKind::Component) was = "an object";
    return "takes " + what + ", was given " + was;
}

}  // namespace detail
}  // namespace fs
