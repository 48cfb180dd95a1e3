/*
 * Adapts described C++ member functions to one call signature taking a MessageArg, and checks
 * described fields that must be set. Invocable decides at compile time whether registration lists
 * an operation; InvokeOp then converts the argument with ConvertArg, calls the member and hands
 * its result to RunResult, or returns the text from ParamMismatch. ParamTraits is the table these
 * steps share, so a new parameter type needs both an entry there and a branch in ConvertArg.
 * HasSceneDataCheck decides whether CheckSceneDataOf is installed for a type.
 */
#pragma once
// The readers and conversions behind RegisterType<T>("Name") (platform/data/registration.h):
// the TypeInfo of a component or behaviour built from its BOOST_DESCRIBE_CLASS declaration.

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <string_view>
#include <type_traits>

#include "platform/data/field_io.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs {
namespace detail {

// The fallback for unlisted types: Invocable turns down a one-parameter operation whose type lands
// here.
template <class P>
struct ParamTraits {
    static constexpr bool supported = false;
};
#define FS_PARAM(TYPE, KIND)                               \
    template <>                                            \
    struct ParamTraits<TYPE> {                             \
        static constexpr bool supported = true;            \
        static constexpr ParamKind kind = ParamKind::KIND; \
    };
FS_PARAM(int, Int)
FS_PARAM(float, Float)
FS_PARAM(bool, Bool)
FS_PARAM(std::string, String)
FS_PARAM(std::string_view, String)
FS_PARAM(SceneObject*, Object)
FS_PARAM(Ref<SceneObject>, Object)
#undef FS_PARAM

template <class C>
concept ComponentType = std::is_base_of_v<Component, C>;

// A component parameter: given the component itself, or an object carrying one.
template <ComponentType C>
struct ParamTraits<C*> {
    static constexpr bool supported = true;
    static constexpr ParamKind kind = ParamKind::Component;
    using Wanted = C;
};
// Inherits kind and Wanted from the pointer form, so C* and Ref<C> report mismatches alike.
template <ComponentType C>
struct ParamTraits<Ref<C>> : ParamTraits<C*> {};

// A component reference must itself be a C; its object's other components are not searched. Only
// an object reference goes through GetComponent. An empty reference or another kind of argument
// gives null.
template <class C>
C* ComponentArg(const MessageArg& arg) {
    if (auto* c = std::get_if<Ref<Component>>(&arg)) return dynamic_cast<C*>(c->Get());
    if (auto* r = std::get_if<Ref<SceneObject>>(&arg))
        if (SceneObject* o = r->Get()) return o->GetComponent<C>();
    return nullptr;
}

template <class P>
std::string ParamMismatch(const MessageArg& arg) {
    if constexpr (ParamTraits<P>::kind == ParamKind::Component) {
        // Null until the wanted type is registered; the mismatch text then gets an empty type
        // name.
        const TypeInfo* t = typeInfoOf<typename ParamTraits<P>::Wanted>;
        return ArgMismatch(ParamKind::Component, arg, t ? std::string_view(t->name) : std::string_view());
    } else {
        return ArgMismatch(ParamTraits<P>::kind, arg);
    }
}

/// Converts a message argument to parameter type P; false when it does not fit.
template <class P>
bool ConvertArg(const MessageArg& arg, P& out) {
    if constexpr (std::is_same_v<P, int>) {
        if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
    } else if constexpr (std::is_same_v<P, float>) {
        if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
        // An int argument also fits a float parameter, so 3 arrives as 3.0f; a float never fits an
        // int parameter.
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<float>(*i), true;
    } else if constexpr (std::is_same_v<P, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        // For a string_view parameter, out points into the string held by arg and is valid only
        // while arg lives.
        if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
    } else if constexpr (std::is_same_v<P, SceneObject*>) {
        // A raw pointer must be non-null to fit, whereas the Ref<SceneObject> branch below passes
        // an empty reference on to the operation.
        if (auto* r = std::get_if<Ref<SceneObject>>(&arg)) return out = r->Get(), out != nullptr;
    } else if constexpr (std::is_same_v<P, Ref<SceneObject>>) {
        if (auto* r = std::get_if<Ref<SceneObject>>(&arg)) return out = *r, true;
    } else if constexpr (std::is_pointer_v<P>) {
        // Has to follow the SceneObject* branch, which is a pointer too but has no Wanted type.
        return out = ComponentArg<std::remove_pointer_t<P>>(arg), out != nullptr;
    } else if constexpr (ParamTraits<P>::supported) {  // Ref<C>
        using C = typename ParamTraits<P>::Wanted;
        C* c = ComponentArg<C>(arg);
        return out = Ref<C>(c), c != nullptr;
    }
    return false;
}

// Starts a returned Sequence on the object and drops any other result. StartSequence is needed
// only in classes with an operation that returns a Sequence.
template <class R, class C>
void RunResult(C& self, R&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Sequence>) self.StartSequence(std::move(result));
}

template <class F>
struct FnTraits;
// Matches non-const member functions without noexcept. References and const are stripped from the
// parameters, so const std::string& finds the std::string entry of ParamTraits.
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Params = boost::mp11::mp_list<std::remove_cvref_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <auto Fn, class T>
std::string InvokeOp(Component& self, const MessageArg& arg) {
    using Tr = FnTraits<decltype(Fn)>;
    // Unchecked cast: the caller must pass a component that really is a T.
    T& obj = static_cast<T&>(self);
    if constexpr (Tr::arity == 0) {
        if constexpr (std::is_void_v<typename Tr::Result>)
            (obj.*Fn)();
        else
            RunResult<typename Tr::Result>(obj, (obj.*Fn)());
        return {};
    } else {
        using P = boost::mp11::mp_first<typename Tr::Params>;
        P value{};
        // On a mismatch the operation does not run and the text is returned; an empty string means
        // it was called.
        if (!ConvertArg(arg, value)) return ParamMismatch<P>(arg);
        if constexpr (std::is_void_v<typename Tr::Result>)
            (obj.*Fn)(value);
        else
            RunResult<typename Tr::Result>(obj, (obj.*Fn)(value));
        return {};
    }
}

template <class Fn>
constexpr bool Invocable() {
    if constexpr (!std::is_member_function_pointer_v<Fn>) {
        return false;
    } else {
        using Tr = FnTraits<Fn>;
        // The arity is tested first because mp_first does not compile on an empty parameter list.
        if constexpr (Tr::arity == 0)
            return true;
        else if constexpr (Tr::arity == 1)
            return ParamTraits<boost::mp11::mp_first<typename Tr::Params>>::supported;
        else
            return false;
    }
}

template <class M>
struct IsRequired : std::false_type {};
template <class M>
struct IsRequired<Required<M>> : std::true_type {};

/// The check of T's scene data: its Required fields set, then T's own CheckSceneData.
template <class T>
void CheckSceneDataOf(const Component& c, std::vector<std::string>& problems) {
    namespace bd = boost::describe;
    const T& self = static_cast<const T&>(c);
    using Fields = bd::describe_members<T, bd::mod_any_access | bd::mod_inherited>;
    boost::mp11::mp_for_each<Fields>([&](auto D) {
        using DT = decltype(D);
        using Member = std::remove_cvref_t<decltype(std::declval<const T&>().*DT::pointer)>;
        if constexpr (IsRequired<Member>::value)
            if (!(self.*DT::pointer)) problems.push_back(FieldKey(DT::name) + " is not set");
    });
    // Runs even when Required fields were reported above, so a type's own CheckSceneData must cope
    // with unset ones.
    if constexpr (requires(const T& t, std::vector<std::string>& p) { t.CheckSceneData(p); })
        self.CheckSceneData(problems);
}

/// Whether T's scene data has anything to check: a Required field or T's own CheckSceneData.
template <class T>
constexpr bool HasSceneDataCheck() {
    namespace bd = boost::describe;
    using Fields = bd::describe_members<T, bd::mod_any_access | bd::mod_inherited>;
    // Must look for the same things as CheckSceneDataOf: a condition added only there would not
    // run for a type that has nothing else to check.
    bool any = requires(const T& t, std::vector<std::string>& p) { t.CheckSceneData(p); };
    boost::mp11::mp_for_each<Fields>([&](auto D) {
        using DT = decltype(D);
        using Member = std::remove_cvref_t<decltype(std::declval<const T&>().*DT::pointer)>;
        if constexpr (IsRequired<Member>::value) any = true;
    });
    return any;
}

}  // namespace detail

}  // namespace fs
