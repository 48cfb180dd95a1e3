#pragma once
// Registered types: every component and behaviour that scene data may name. A type declares
// its fields and operations once with BOOST_DESCRIBE_CLASS; registration turns that into
// a TypeInfo with field readers (scene data), operations by name (messages, delayed calls,
// event bindings) and reference remapping (copies).

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/scene/message.h"

namespace fs {

class Component;
class Behaviour;
class SceneObject;
class LoadContext;
struct RefMap;

/// Kind of argument an operation takes.
enum class ParamKind { None, Int, Float, Bool, String, Object, Component };

struct OperationInfo {
    std::string name;
    std::uint64_t hash = 0;
    ParamKind param = ParamKind::None;
    /// Calls the operation on `self`; returns an error text when `arg` does not fit.
    std::string (*invoke)(Component& self, const MessageArg& arg) = nullptr;
};

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field of `self`; problems go to the context.
    void (*read)(const nlohmann::json& value, Component& self, LoadContext& ctx) = nullptr;
    /// Points references into a copied hierarchy at the copies.
    void (*remap)(Component& self, const RefMap& map) = nullptr;
    /// The field's value now, in the form scene data gives it.
    nlohmann::json (*write)(const Component& self) = nullptr;
};

struct TypeInfo {
    std::string name;
    bool isBehaviour = false;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Checks what the type needs of its scene data once references are resolved.
    void (*check)(const Component&, std::vector<std::string>& problems) = nullptr;

    const FieldInfo* Field(std::string_view n) const;
    /// The operation with this name (hash given by HashName), or null.
    const OperationInfo* Operation(std::string_view n, std::uint64_t hash) const {
        for (auto& op : operations)
            if (op.hash == hash && op.name == n) return &op;
        return nullptr;
    }
};

/// The program's registry: every type scene data may name, by name (RegisterType,
/// platform/data/registration.h), and the program's class table that the service registries
/// above the engine read (framework/class_table.h): per contract, one description per module,
/// in the order the modules were added. What a description holds is the class table's; here it
/// is only kept. Registration happens once at start; lookups are main thread.
class TypeRegistry {
public:
    static TypeRegistry& Global();
    void Add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

    /// Adds `module`'s description for `contract`; false (and nothing added) when it has one.
    bool AddClasses(std::type_index module, std::type_index contract, std::any description);
    /// The descriptions added for `contract`, in the order added.
    std::vector<const std::any*> Classes(std::type_index contract) const;

private:
    struct ModuleClasses {
        std::type_index module;
        std::type_index contract;
        std::any description;
    };
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::vector<ModuleClasses> classes_;
};

namespace detail {
template <class T>
constexpr std::string_view SignatureOf() {
#if defined(__clang__) || defined(__GNUC__)
    return __PRETTY_FUNCTION__;
#else
#error "QualifiedTypeName needs __PRETTY_FUNCTION__"
#endif
}
constexpr std::string_view NameInSignature(std::string_view signature) {
    constexpr std::string_view marker = "T = ";
    auto begin = signature.find(marker) + marker.size();
    auto end = signature.find_first_of(";]", begin);
    return signature.substr(begin, end - begin);
}
// Read from the signature once, by the compiler.
template <class T>
inline constexpr std::string_view qualifiedTypeName = NameInSignature(SignatureOf<T>());
}  // namespace detail

/// The qualified name of `T` as written in code, e.g. "fs::game::Beach": from the compiler's
/// signature, so it needs nothing of `T` but its declaration. The name every registry of the
/// program gives a class comes from here.
template <class T>
constexpr std::string_view QualifiedTypeName() {
    return detail::qualifiedTypeName<T>;
}

/// `qualifiedName` without its namespaces and enclosing classes: "Beach".
constexpr std::string_view SimpleTypeName(std::string_view qualifiedName) {
    // The last "::" outside template arguments starts the simple name.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        const char c = qualifiedName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return qualifiedName.substr(start);
}

/// The TypeInfo of T (registered with RegisterType<T>).
template <class T>
const TypeInfo& TypeOf();

namespace detail {
template <class T>
inline const TypeInfo* typeInfoOf = nullptr;
/// Why `given` does not suit a parameter of kind `wanted` (of `componentType`, for a component).
std::string ArgMismatch(ParamKind wanted, const MessageArg& given, std::string_view componentType = {});
}  // namespace detail

[[noreturn]] void UnregisteredType(const char* mangledName);

template <class T>
const TypeInfo& TypeOf() {
    if (!detail::typeInfoOf<T>) UnregisteredType(typeid(T).name());
    return *detail::typeInfoOf<T>;
}

/// The per-frame moments of a behaviour the engine calls only where a class has its own.
enum FrameHook : unsigned { kUpdateHook = 1, kOnGuiHook = 2, kAllFrameHooks = kUpdateHook | kOnGuiHook };

namespace detail {
/// From the member pointer types of a class's Update and OnGUI: those it (or a base below
/// Behaviour) declares itself. Behaviour's own are empty.
template <class Update, class OnGui>
constexpr unsigned OwnFrameHooks() {
    using Empty = void (Behaviour::*)();
    return (std::is_same_v<Update, Empty> ? 0u : kUpdateHook) | (std::is_same_v<OnGui, Empty> ? 0u : kOnGuiHook);
}
}  // namespace detail

/// Declares in a class body that it is a registered component type. The generic lambda
/// reads the class's protected moments from inside it; an object of a class derived from it
/// without a declaration of its own gets every moment called.
#define FS_COMPONENT_TYPE()                                                                                      \
    const ::fs::TypeInfo& Type() const override { return ::fs::TypeOf<std::remove_cvref_t<decltype(*this)>>(); } \
    unsigned FrameHooks() const override {                                                                       \
        return [](const auto& self) -> unsigned {                                                                \
            using Self = std::remove_cvref_t<decltype(self)>;                                                    \
            if constexpr (std::is_base_of_v<::fs::Behaviour, Self>) {                                            \
                if (typeid(self) != typeid(Self)) return ::fs::kAllFrameHooks;                                   \
                return ::fs::detail::OwnFrameHooks<decltype(&Self::Update), decltype(&Self::OnGUI)>();           \
            } else {                                                                                             \
                return 0u;                                                                                       \
            }                                                                                                    \
        }(*this);                                                                                                \
    }                                                                                                            \
    ::fs::UpdateRunFn UpdateRunner() const override {                                                            \
        return [](const auto& fsSelf_) -> ::fs::UpdateRunFn {                                                    \
            using Self = std::remove_cvref_t<decltype(fsSelf_)>;                                                 \
            if constexpr (std::is_base_of_v<::fs::Behaviour, Self> && std::is_final_v<Self>) {                   \
                return [](::fs::UpdateSlot* fsFirst_, ::fs::UpdateSlot* fsLast_, std::size_t& fsDead_) {         \
                    Self::RunUpdates(fsFirst_, fsLast_, fsDead_,                                                 \
                                     [](::fs::Behaviour& fsB_) { static_cast<Self&>(fsB_).Self::Update(); });    \
                };                                                                                               \
            } else {                                                                                             \
                return nullptr;                                                                                  \
            }                                                                                                    \
        }(*this);                                                                                                \
    }

}  // namespace fs
