#pragma once
// Reading field values from scene data, writing them back in the same form (what a script's
// expect-field compares), and remapping references in copies, per field type.
// Used by RegisterType (reflect_impl.h); include only in registration units.

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/math.h"
#include "platform/data/load_context.h"
#include "platform/scene/assets.h"
#include "platform/scene/events.h"
#include "platform/scene/object_copy.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"

namespace fs {

using Json = nlohmann::json;

/// The JSON kind named for error messages ("a number", "an array"…).
std::string JsonKindName(const Json& j);

/// Parses a scene or template file in one pass, in time linear in its size. Every problem is
/// one line in `errors`, naming `file` and where: a syntax error by line and column; a key
/// given twice, a number out of range or nesting deeper than `maxDepth` by its JSON pointer.
/// The document is only meaningful when no error was added.
/// With `sink`, each element of the top-level "objects" list is handed to it as soon as it is
/// read, with its index, and then dropped from the document: a big scene is built while it is
/// parsed and its whole document never exists at once. With `sink.children`, the elements of
/// the "children" list of every object so handed on are handed on the same way, before the
/// object that holds them.
class JsonObjectSink {
public:
    virtual ~JsonObjectSink() = default;
    /// An element read whole; `childrenHandedOn`: its "children" list was handed on (between
    /// a ChildrenBegin and this) and is empty in `element`.
    virtual void Element(std::size_t index, const Json& element, bool childrenHandedOn) = 0;
    /// The "children" list of the element at `index` of the list being handed on begins.
    virtual void ChildrenBegin(std::size_t index) = 0;
    bool children = false;
};
Json ParseJsonFile(std::string_view text, const std::string& file, int maxDepth, std::vector<std::string>& errors,
                   JsonObjectSink* sink = nullptr);

template <class T, class Enable = void>
struct FieldIO;  // specialised per type below

template <class T>
void ReadField(const Json& j, T& out, LoadContext& ctx) {
    FieldIO<T>::Read(j, out, ctx);
}

/// The value in the form scene data gives it (an object reference as its path).
template <class T>
Json WriteField(const T& v) {
    return FieldIO<T>::Write(v);
}

/// The scene path of an object, or null.
Json ObjectPathJson(const SceneObject* o);

template <class T>
void RemapField(T& v, const RefMap& map) {
    if constexpr (requires { FieldIO<T>::Remap(v, map); }) FieldIO<T>::Remap(v, map);
}

template <>
struct FieldIO<bool> {
    static void Read(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected true or false, found " + JsonKindName(j));
        out = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <>
struct FieldIO<int> {
    static void Read(const Json& j, int& out, LoadContext& ctx);
    static Json Write(int v) { return v; }
};
template <>
struct FieldIO<float> {
    static void Read(const Json& j, float& out, LoadContext& ctx);
    static Json Write(float v) { return v; }
};
template <>
struct FieldIO<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string, found " + JsonKindName(j));
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};
template <>
struct FieldIO<Vec2> {
    static void Read(const Json& j, Vec2& out, LoadContext& ctx);
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldIO<Vec3> {
    static void Read(const Json& j, Vec3& out, LoadContext& ctx);
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldIO<Color> {
    static void Read(const Json& j, Color& out, LoadContext& ctx);
    static Json Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldIO<SpriteRef> {
    static void Read(const Json& j, SpriteRef& out, LoadContext& ctx);
    static Json Write(const SpriteRef& v) { return v ? Json(v->name) : Json(); }
};
template <>
struct FieldIO<ClipRef> {
    static void Read(const Json& j, ClipRef& out, LoadContext& ctx);
    static Json Write(const ClipRef& v) { return v ? Json(v->name) : Json(); }
};
template <>
struct FieldIO<MessageArg> {
    static void Read(const Json& j, MessageArg& out, LoadContext& ctx);
    static Json Write(const MessageArg& v);
    static void Remap(MessageArg& v, const RefMap& map) {
        if (auto* r = std::get_if<Ref<SceneObject>>(&v)) map.Apply(*r);
        if (auto* c = std::get_if<Ref<Component>>(&v)) map.Apply(*c);
    }
};

/// Object references: a path of names. Component references: the path of the object that
/// carries the component.
template <class T>
struct FieldIO<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.Error("expected the path of an object, found " + JsonKindName(j));
        ctx.DeferRef(j.get<std::string>(), [&out](SceneObject& o) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = Ref<SceneObject>(&o);
                return {};
            } else {
                T* c = o.GetComponent<T>();
                if (!c) return "object '" + o.Path() + "' has no " + ComponentName();
                out = Ref<T>(c);
                return {};
            }
        });
    }
    static void Remap(Ref<T>& v, const RefMap& map) { map.Apply(v); }
    static Json Write(const Ref<T>& v) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return ObjectPathJson(v.Get());
        else
            return ObjectPathJson(v ? &v->Owner() : nullptr);
    }
    static std::string ComponentName() {
        const TypeInfo* t = detail::typeInfoOf<T>;
        return t ? t->name : std::string("component of the expected type");
    }
};

template <class T>
struct FieldIO<Required<T>> : FieldIO<Ref<T>> {};

template <>
struct FieldIO<EventList> {
    static void Read(const Json& j, EventList& out, LoadContext& ctx);
    static Json Write(const EventList& v);
    static void Remap(EventList& v, const RefMap& map) {
        for (auto& b : v.bindings) {
            map.Apply(b.target);
            FieldIO<MessageArg>::Remap(b.arg, map);
        }
    }
};

template <class T>
struct FieldIO<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected an array, found " + JsonKindName(j));
        // Sized first: deferred references keep the addresses of the elements.
        out.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            PointerScope at(ctx, i);
            ReadField(j[i], out[i], ctx);
        }
    }
    static void Remap(std::vector<T>& v, const RefMap& map) {
        for (auto& e : v) RemapField(e, map);
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(WriteField(e));
        return out;
    }
};

/// std::vector<bool> packs its bits: each element is read through a plain bool.
template <>
struct FieldIO<std::vector<bool>> {
    static void Read(const Json& j, std::vector<bool>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected an array, found " + JsonKindName(j));
        out.assign(j.size(), false);
        for (std::size_t i = 0; i < j.size(); ++i) {
            PointerScope at(ctx, i);
            bool value = false;
            ReadField(j[i], value, ctx);
            out[i] = value;
        }
    }
    static Json Write(const std::vector<bool>& v) {
        Json out = Json::array();
        for (bool e : v) out.push_back(e);
        return out;
    }
};

template <class T>
struct FieldIO<std::optional<T>> {
    static void Read(const Json& j, std::optional<T>& out, LoadContext& ctx) {
        if (j.is_null()) return out.reset();
        out.emplace();
        ReadField(j, *out, ctx);
    }
    static Json Write(const std::optional<T>& v) { return v ? WriteField(*v) : Json(); }
};

template <class T>
struct FieldIO<std::map<std::string, T>> {
    static void Read(const Json& j, std::map<std::string, T>& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Error("expected an object, found " + JsonKindName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            PointerScope at(ctx, it.key());
            ReadField(it.value(), out[it.key()], ctx);
        }
    }
    static Json Write(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (const auto& [k, e] : v) out[k] = WriteField(e);
        return out;
    }
};

/// Enumerations declared with BOOST_DESCRIBE_ENUM: the name of a value.
template <class E>
struct FieldIO<E, std::enable_if_t<boost::describe::has_describe_enumerators<E>::value>> {
    static void Read(const Json& j, E& out, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected the name of a value, found " + JsonKindName(j));
        const auto name = j.get<std::string>();
        bool found = false;
        std::string names;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto D) {
            if (name == D.name) {
                out = D.value;
                found = true;
            }
            names += names.empty() ? "" : ", ";
            names += D.name;
        });
        if (!found) ctx.Error("unknown value '" + name + "' (expected one of " + names + ")");
    }
    static Json Write(E v) {
        Json out;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto D) {
            if (out.is_null() && v == D.value) out = D.name;
        });
        if (out.is_null()) out = static_cast<long long>(v);
        return out;
    }
};

/// The JSON key of a described member: its name without a trailing underscore.
inline std::string FieldKey(const char* name) {
    std::string k(name);
    if (!k.empty() && k.back() == '_') k.pop_back();
    return k;
}

/// Plain structs declared with BOOST_DESCRIBE_STRUCT: an object of their fields.
template <class S>
struct FieldIO<S, std::enable_if_t<boost::describe::has_describe_members<S>::value && std::is_aggregate_v<S>>> {
    using Members = boost::describe::describe_members<S, boost::describe::mod_public>;
    static void Read(const Json& j, S& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Error("expected an object, found " + JsonKindName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            boost::mp11::mp_for_each<Members>([&](auto D) {
                if (!known && it.key() == FieldKey(D.name)) {
                    known = true;
                    PointerScope at(ctx, it.key());
                    ReadField(it.value(), out.*D.pointer, ctx);
                }
            });
            if (!known) {
                PointerScope at(ctx, it.key());
                ctx.Error("unknown field '" + it.key() + "'");
            }
        }
    }
    static void Remap(S& v, const RefMap& map) {
        boost::mp11::mp_for_each<Members>([&](auto D) { RemapField(v.*D.pointer, map); });
    }
    static Json Write(const S& v) {
        Json out = Json::object();
        boost::mp11::mp_for_each<Members>([&](auto D) { out[FieldKey(D.name)] = WriteField(v.*D.pointer); });
        return out;
    }
};

}  // namespace fs
