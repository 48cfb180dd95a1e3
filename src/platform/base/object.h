#pragma once
// Identity and liveness of engine objects (scene objects and their components).
//
// Every engine object takes a slot in one table for its whole life. A `Ref<T>` holds the
// object's address together with the slot and its generation; once the object is destroyed
// the generation moves on and every `Ref` to it reads as none. Refs are cheap to copy and are
// the only way game code keeps hold of objects it does not own.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/compat.h"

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
    static std::uint32_t CurrentGeneration(std::uint32_t slot) {
        return chunks_[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)].load(
            std::memory_order_relaxed);
    }

    /// Where the generation of `slot` is kept: the address stays valid for the whole run.
    static const std::atomic<std::uint32_t>& GenerationOf(std::uint32_t slot) { return SlotAt(slot); }

private:
    // Every slot's generation, odd while its object lives; read inline by every Ref. Scenes are
    // built on loader threads while the main thread tests liveness, so the table grows in chunks
    // that never move: a reader takes no lock, a slot is taken and given back under one.
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kMaxChunks = 1u << 14;  // 64 M objects alive at once
    static inline constinit std::atomic<std::atomic<std::uint32_t>*> chunks_[kMaxChunks] = {};
    static inline FS_CONSTINIT_VECTOR std::vector<std::uint32_t> freeSlots_{};
    static inline constinit std::uint32_t usedSlots_ = 1;  // slot 0 is never handed out
    static inline std::mutex slotMutex_;
    static std::atomic<std::uint32_t>& SlotAt(std::uint32_t slot) {
        return chunks_[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)];
    }
    static std::uint32_t TakeSlot(std::uint32_t& generation);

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
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            const Object* o = object;
            slot_ = o->Slot();
            generation_ = o->Generation();
        }
    }

    /// The object, or null once it has been destroyed.
    T* Get() const { return ptr_ && Object::CurrentGeneration(slot_) == generation_ ? ptr_ : nullptr; }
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

/// A Ref for the lists the engine walks every frame: it keeps where its object's generation is
/// kept, so telling whether the object lives is one load (a Ref looks the slot up each time).
/// Main thread only, as Ref; 8 bytes larger.
template <class T>
class ListedRef {
public:
    ListedRef() = default;
    ListedRef(T* object) {
        if (!object) return;
        const Object* o = object;
        ptr_ = object;
        generation_ = &Object::GenerationOf(o->Slot());
        expected_ = o->Generation();
    }

    T* Get() const { return generation_->load(std::memory_order_relaxed) == expected_ ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    // Empty, it reads a generation no object has (live ones are odd).
    static constexpr std::atomic<std::uint32_t> kNone{0};
    T* ptr_ = nullptr;
    const std::atomic<std::uint32_t>* generation_ = &kNone;
    std::uint32_t expected_ = 1;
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

}  // namespace fs
