#pragma once
// The engine's one kind of callable: move-only, and a callable of up to 48 bytes (a lambda with
// a few captures, a pointer and a Ref, …) lives inside it without an allocation. Posted work,
// listeners, framework callbacks and platform callbacks all hold one of these.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace fs {

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
public:
    static constexpr std::size_t kInline = 48;

    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Function> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) Function(F&& f) {
        using D = std::decay_t<F>;
        // A null pointer or an empty std::function makes an empty Function.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
            if (!f) return;
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::table;
        }
    }

    Function(Function&& other) noexcept { MoveFrom(other); }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;
    ~Function() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    /// True when the callable is held in place (no allocation was made for it).
    bool IsInline() const noexcept { return ops_ != nullptr && ops_->isInline; }

    /// Calls the callable; an empty Function throws std::bad_function_call.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

    /// True when a callable of type F would be held without an allocation.
    template <class F>
    static constexpr bool Fits() {
        return sizeof(F) <= kInline && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    template <class D>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*call)(unsigned char*, Args&&...);
        void (*move)(unsigned char* from, unsigned char* to) noexcept;
        void (*destroy)(unsigned char*) noexcept;
        bool isInline;
    };
    template <class D>
    struct InlineOps {
        static D& Get(unsigned char* b) { return *std::launder(reinterpret_cast<D*>(b)); }
        static R Call(unsigned char* b, Args&&... a) { return std::invoke(Get(b), std::forward<Args>(a)...); }
        static void Move(unsigned char* from, unsigned char* to) noexcept {
            ::new (static_cast<void*>(to)) D(std::move(Get(from)));
            Get(from).~D();
        }
        static void Destroy(unsigned char* b) noexcept { Get(b).~D(); }
        static constexpr Ops table{&Call, &Move, &Destroy, true};
    };
    template <class D>
    struct HeapOps {
        static D*& Get(unsigned char* b) { return *reinterpret_cast<D**>(b); }
        static R Call(unsigned char* b, Args&&... a) { return std::invoke(*Get(b), std::forward<Args>(a)...); }
        static void Move(unsigned char* from, unsigned char* to) noexcept { *reinterpret_cast<D**>(to) = Get(from); }
        static void Destroy(unsigned char* b) noexcept { delete Get(b); }
        static constexpr Ops table{&Call, &Move, &Destroy, false};
    };

    void MoveFrom(Function& other) noexcept {
        if (other.ops_) {
            other.ops_->move(other.buffer_, buffer_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }
    void Reset() noexcept {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char buffer_[kInline];
    const Ops* ops_ = nullptr;
};

}  // namespace fs
