#pragma once
// What the framework keeps beside an engine: static instances that belong to the current
// engine, and weak handles to behaviours that stand as contracts.

#include <memory>
#include <type_traits>

#include "platform/base/object.h"
#include "platform/engine/engine.h"

namespace fs {

/// A static field whose value lives in the current engine (`static inline EngineStatic<X>
/// Instance;`): set and read like a Ref<T>, it reads none with no engine running, and a new
/// engine starts with none. `Tag` tells two such fields of one T apart.
template <class T, class Tag = T>
class EngineStatic {
public:
    T* Get() const {
        if (!Engine::HasCurrent()) return nullptr;
        const Slot* slot = Engine::Current().FindLocal<Slot>();
        return slot ? slot->ref.Get() : nullptr;
    }
    EngineStatic& operator=(T* object) {
        if (Engine::HasCurrent()) Engine::Current().Local<Slot>().ref = object;
        return *this;
    }
    EngineStatic& operator=(const Ref<T>& ref) { return *this = ref.Get(); }
    EngineStatic& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator Ref<T>() const { return Ref<T>(Get()); }
    friend bool operator==(const EngineStatic& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const EngineStatic& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    struct Slot {
        Ref<T> ref;
    };
};

/// A static field holding a value (a callback, a count) that lives with the current engine, as
/// EngineStatic does for an object: every engine starts with T{}, and the value goes with its
/// engine. Main thread.
///     static inline EngineLocal<Callback, struct OnDoneTag> onDone;
template <class T, class Tag = void>
class EngineLocal {
public:
    /// The current engine's value (made on first use).
    T& Value() const { return Engine::Current().Local<Slot>().value; }
    operator const T&() const { return Value(); }
    EngineLocal& operator=(T value) {
        Value() = std::move(value);
        return *this;
    }
    /// The value tested as a bool; false with no engine or none stored yet.
    explicit operator bool() const {
        if (!Engine::HasCurrent()) return false;
        const Slot* slot = Engine::Current().FindLocal<Slot>();
        return slot && static_cast<bool>(slot->value);
    }

private:
    struct Slot {
        T value{};
    };
};

/// A contract `I` held weakly: made from a behaviour (any engine object) that implements I, it
/// reads as absent once that object is gone, through the engine's weak references. Made from a
/// shared_ptr<I> (a plain implementation, such as a null one) it keeps that alive. Main thread.
template <class I>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// From an engine object implementing I.
    template <class T>
    requires(std::is_base_of_v<Object, T>&& std::is_convertible_v<T*, I*>) Handle(T* object) {
        if (object) {
            object_ = Ref<Object>(object);
            contract_ = object;
        }
    }
    template <class T>
    requires(std::is_base_of_v<Object, T>&& std::is_convertible_v<T*, I*>) Handle(const Ref<T>& ref)
        : Handle(ref.Get()) {}
    /// From a shared implementation, kept alive by the handle.
    template <class T>
    requires std::is_convertible_v<T*, I*> Handle(std::shared_ptr<T> owned)
        : owned_(std::move(owned)), contract_(owned_.get()) {}

    /// Finds the engine object behind a contract pointer (null when it is none or is no
    /// engine object).
    static Handle Of(I* contract) {
        Handle h;
        if (auto* object = dynamic_cast<Object*>(contract)) {
            h.object_ = Ref<Object>(object);
            h.contract_ = contract;
        }
        return h;
    }

    I* Get() const {
        if (owned_) return contract_;
        return object_ ? contract_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    I* operator->() const { return Get(); }
    I& operator*() const { return *Get(); }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    Ref<Object> object_;
    std::shared_ptr<I> owned_;
    I* contract_ = nullptr;
};

}  // namespace fs
