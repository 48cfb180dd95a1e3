#pragma once
// Identity and liveness of engine objects (scene objects and their components).
//
// Every engine object takes a slot in one table for its whole life. A `Ref<T>` holds the
// object's address together with the slot and its generation; once the object is destroyed
// the generation moves on and every `Ref` to it reads as none. Refs are cheap to copy and are
// the only way game code keeps hold of objects it does not own.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace fs {

class Object {
public:
    Object();
    /// A copy is a new object with an identity of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    /// The slot's current generation: equal to `generation` while that object lives.
    static std::uint32_t CurrentGeneration(std::uint32_t slot);

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

/// A weak reference to an engine object: reads as none once the object is destroyed.
/// A Ref is used on the thread that owns its object (the main thread once a scene is added);
/// objects may be made and destroyed on any thread.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            const Object* o = object;
            slot_ = o->Slot();
            generation_ = o->Generation();
        }
    }

    /// The object, or null once it has been destroyed.
    T* Get() const {
        return ptr_ && Object::CurrentGeneration(slot_) == generation_ ? ptr_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// True when both name the same object (also when it has been destroyed since).
    template <class U>
    bool Same(const Ref<U>& o) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(o.Raw()) &&
               (ptr_ == nullptr || generation_ == o.RawGeneration());
    }
    /// Compares liveness-aware: two refs to destroyed objects are equal to none.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    /// The address kept, live or not; for identity comparisons only, never dereference.
    T* Raw() const { return ptr_; }
    std::uint32_t RawGeneration() const { return generation_; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// A reference the scene data must set: declared once beside the field
/// (`Required<SceneObject> BagHit;`), a scene file that leaves it unset is refused with
/// "BagHit is not set". Otherwise a Ref<T>.
template <class T>
class Required : public Ref<T> {
public:
    using Ref<T>::Ref;
    Required(const Ref<T>& r) : Ref<T>(r) {}
    Required& operator=(const Ref<T>& r) {
        Ref<T>::operator=(r);
        return *this;
    }
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace fs
