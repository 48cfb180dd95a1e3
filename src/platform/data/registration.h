#pragma once
// Registering a component or behaviour type, so that scene data may name it, messages reach its
// operations and copies remap its references: what each folder's registration list calls. The
// readers and argument conversions it builds on are the data layer's own (reflect_impl.h).

#include "platform/data/reflect_impl.h"

namespace fs {

/// Registers T under `name` (once; later calls return the first registration).
template <class T>
const TypeInfo& RegisterType(std::string_view name) {
    if (detail::typeInfoOf<T>) return *detail::typeInfoOf<T>;
    namespace bd = boost::describe;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(name);
    info->isBehaviour = std::is_base_of_v<Behaviour, T>;
    if constexpr (!std::is_abstract_v<T>) {
        info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        info->clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    using Fields = bd::describe_members<T, bd::mod_any_access | bd::mod_inherited>;
    boost::mp11::mp_for_each<Fields>([&](auto D) {
        using DT = decltype(D);
        using Member = std::remove_cvref_t<decltype(std::declval<T&>().*DT::pointer)>;
        FieldInfo f;
        f.name = FieldKey(DT::name);
        f.read = [](const Json& j, Component& self, LoadContext& ctx) {
            ReadField(j, static_cast<T&>(self).*DT::pointer, ctx);
        };
        f.remap = [](Component& self, const RefMap& map) {
            RemapField<Member>(static_cast<T&>(self).*DT::pointer, map);
        };
        f.write = [](const Component& self) -> Json { return WriteField(static_cast<const T&>(self).*DT::pointer); };
        info->fields.push_back(std::move(f));
    });
    using Ops = bd::describe_members<T, bd::mod_public | bd::mod_function | bd::mod_inherited>;
    boost::mp11::mp_for_each<Ops>([&](auto D) {
        using DT = decltype(D);
        using Fn = std::remove_cv_t<decltype(DT::pointer)>;
        if constexpr (detail::Invocable<Fn>()) {
            using Tr = detail::FnTraits<Fn>;
            OperationInfo op;
            op.name = DT::name;
            op.hash = HashName(op.name);
            if constexpr (Tr::arity == 1)
                op.param = detail::ParamTraits<boost::mp11::mp_first<typename Tr::Params>>::kind;
            op.invoke = &detail::InvokeOp<DT::pointer, T>;
            info->operations.push_back(std::move(op));
        }
    });
    // A type with nothing to check has no check: a big scene keeps no record per component.
    if constexpr (detail::HasSceneDataCheck<T>()) info->check = &detail::CheckSceneDataOf<T>;
    detail::typeInfoOf<T> = info.get();
    const TypeInfo& ref = *info;
    TypeRegistry::Global().Add(std::move(info));
    return ref;
}

/// Registers T under its class's own name, without namespaces ("Beach" for fs::game::Beach).
template <class T>
const TypeInfo& RegisterType() {
    static constexpr std::string_view name = SimpleTypeName(QualifiedTypeName<T>());
    return RegisterType<T>(name);
}

/// A folder's list of the types scene data may name, each under its class's own name.
template <class... T>
void RegisterTypes() {
    (RegisterType<T>(), ...);
}

}  // namespace fs
