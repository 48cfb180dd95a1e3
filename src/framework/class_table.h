#pragma once
// The pieces of the program's class table. C++ cannot list a program's classes, so each module
// names its own (ads/ad_classes.h, …): one line per class, its services and its behaviours alike,
// saying how it can be constructed, and the game adds the modules in load order (ProgramTable,
// scenes/registration.cpp). Which contracts a class implements and whether it is abstract are read from the class itself, and a
// registry of T only instantiates the constructors of classes that implement T, so a factory
// links against the classes of its own contract and nothing else.

#include <algorithm>
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/factory.h"
#include "framework/object_list.h"
#include "framework/type_name.h"
#include "platform/data/registration.h"
#include "platform/scene/reflect.h"

namespace Tormeli::Common::Impl {

/// One constructor of a class, by its parameter types.
template <class... Args>
struct Ctor {};

/// How a parameter of type P travels in an ObjectList: non-const references as
/// std::reference_wrapper, everything else as the plain value.
template <class P>
using StoredArgument = std::conditional_t<std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>,
                                          std::reference_wrapper<std::remove_reference_t<P>>, std::remove_cvref_t<P>>;

namespace Detail {

template <class P>
decltype(auto) TakeArgument(const std::any& argument) {
    const auto& stored = std::any_cast<const StoredArgument<P>&>(argument);
    if constexpr (std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>) {
        return stored.get();
    } else {
        return stored;
    }
}

template <class T, class C, class... Args, std::size_t... I>
Api::Constructor<T> MakeConstructor(Ctor<Args...>, std::index_sequence<I...>) {
    Api::Constructor<T> constructor;
    constructor.parameters = {std::type_index(typeid(StoredArgument<Args>))...};
    constructor.create = []([[maybe_unused]] const ObjectList& arguments) -> std::unique_ptr<T> {
        return std::make_unique<C>(TakeArgument<Args>(arguments[I])...);
    };
    return constructor;
}

template <class C, class Signature>
struct ConstructibleBy;
template <class C, class... Args>
struct ConstructibleBy<C, Ctor<Args...>> : std::is_constructible<C, Args...> {};

template <class Signature>
struct CtorArity;
template <class... Args>
struct CtorArity<Ctor<Args...>> : std::integral_constant<std::size_t, sizeof...(Args)> {};

template <std::size_t N>
struct FixedString {
    constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr std::string_view View() const { return {value, N - 1}; }
    char value[N]{};
};

}  // namespace Detail

/// A line of the table: class C and the constructors it may be made with (none for a class that
/// is never made, such as a static one).
template <class C, class... Ctors>
struct Class {
    static_assert((Detail::ConstructibleBy<C, Ctors>::value && ...), "a listed constructor does not exist");

    template <class T>
    static Api::ClassDescriptor<T> Describe() {
        Api::ClassDescriptor<T> descriptor;
        static constexpr std::string_view fullName = TypeName<C>();
        static constexpr std::string_view name = SimpleName(fullName);
        descriptor.fullName = std::string(fullName);
        descriptor.name = std::string(name);
        descriptor.isAbstract = std::is_abstract_v<C>;
        descriptor.implements = std::is_base_of_v<T, C>;
        if constexpr (std::is_base_of_v<T, C> && !std::is_abstract_v<C>) {
            (descriptor.constructors.push_back(
                 Detail::MakeConstructor<T, C>(Ctors{}, std::make_index_sequence<Detail::CtorArity<Ctors>::value>{})),
             ...);
        }
        return descriptor;
    }

    /// A component or behaviour is one scene data may name: registered under its own name.
    static void RegisterSceneType() {
        if constexpr (std::is_base_of_v<fs::Component, C>) fs::RegisterType<C>();
    }
};

/// The classes of one module (a library), in declaration order.
template <Detail::FixedString Name, class... Classes>
struct Module {
    template <class T>
    static Api::ModuleClasses<T> Describe() {
        return {std::string(Name.View()), {Classes::template Describe<T>()...}};
    }
    static void RegisterSceneTypes() { (Classes::RegisterSceneType(), ...); }
};

/// The program: its modules in load order.
template <class... Modules>
struct Program {
    template <class T>
    static std::vector<Api::ModuleClasses<T>> Describe() {
        return {Modules::template Describe<T>()...};
    }
};

/// The program's class table at run time, kept in the program's type registry beside the types
/// scene data names (fs::TypeRegistry). Each module adds its table (a Module<…>) once, for the
/// contracts its classes implement, in its one registration (`Add<AdClasses, IAdNetwork,
/// IAdHandler>()`, ads/registration.cpp), and with it the module's components and behaviours
/// become types scene data may name; the game registers the modules in load order, and a
/// registry of T reads the tables added for T in that order. A module's factories call their
/// module's registration too, so they also work in a test of that module alone. Registration is
/// done on the main thread before the registries are made.
class ProgramTable {
public:
    template <class M, class... Contracts>
    static void Add() {
        M::RegisterSceneTypes();
        (fs::TypeRegistry::Global().AddClasses(std::type_index(typeid(M)), std::type_index(typeid(Contracts)),
                                               &M::template Describe<Contracts>),
         ...);
    }

    /// The modules added for T, in the order added.
    template <class T>
    static std::vector<Api::ModuleClasses<T>> Describe() {
        std::vector<Api::ModuleClasses<T>> program;
        for (const std::any* describe : fs::TypeRegistry::Global().Classes(std::type_index(typeid(T))))
            program.push_back(std::any_cast<Api::ModuleClasses<T> (*)()>(*describe)());
        return program;
    }
};

}  // namespace Tormeli::Common::Impl
