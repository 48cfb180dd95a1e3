#pragma once
// Enumerations as sets of bits, and their declared values. An enumeration's declared values
// come from Boost.Describe (BOOST_DESCRIBE_ENUM or BOOST_DESCRIBE_NESTED_ENUM next to it).

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "framework/exceptions.h"
#include "framework/type_name.h"

namespace Tormeli::Common::Extentions {

template <class E>
concept Enumeration = std::is_enum_v<E>;

/// An enumeration whose declared values are described.
template <class E>
concept DescribedEnumeration = Enumeration<E> && boost::describe::has_describe_enumerators<E>::value;

struct EnumExtentions {
    EnumExtentions() = delete;

    /// The declared values of T, one per declared name (aliases included), ordered by their bit
    /// patterns read as unsigned numbers; computed once.
    template <DescribedEnumeration T>
    static std::span<const T> DeclaredValues() {
        static const std::vector<T> values = [] {
            std::vector<T> list;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>(
                [&](auto descriptor) { list.push_back(descriptor.value); });
            std::stable_sort(list.begin(), list.end(), [](T a, T b) { return BitPattern(a) < BitPattern(b); });
            return list;
        }();
        return values;
    }

    /// `value` by its number as an int32; OverflowException when the number does not fit.
    template <Enumeration E>
    static std::int32_t ToInt32(E value) {
        using U = std::underlying_type_t<E>;
        if constexpr (std::is_signed_v<U>) {
            const auto number = static_cast<long long>(static_cast<U>(value));
            if (number >= INT32_MIN && number <= INT32_MAX) {
                return static_cast<std::int32_t>(number);
            }
        } else {
            const auto number = static_cast<unsigned long long>(static_cast<U>(value));
            if (number <= static_cast<unsigned long long>(INT32_MAX)) {
                return static_cast<std::int32_t>(number);
            }
        }
        throw OverflowException("Value was either too large or too small for an Int32.");
    }

    /// `value` read as an int32, which only an enumeration over int32 can be;
    /// InvalidCastException for any other.
    template <Enumeration E>
    static std::int32_t ReadExact([[maybe_unused]] E value) {
        if constexpr (std::is_same_v<std::underlying_type_t<E>, std::int32_t>) {
            return static_cast<std::int32_t>(value);
        } else {
            throw InvalidCastException();
        }
    }

    /// How many declared values T has; `value` is not used.
    template <DescribedEnumeration T, Enumeration E>
    static std::int32_t Count(E /*value*/) {
        return static_cast<std::int32_t>(DeclaredValues<T>().size());
    }

    /// One of T's declared values, each entry equally likely; `value` is not used.
    /// ArgumentOutOfRangeException for an enumeration that declares nothing.
    template <DescribedEnumeration T, Enumeration E>
    static T RandomEnumValue(E /*value*/) {
        const auto values = DeclaredValues<T>();
        if (values.empty()) {
            throw ArgumentOutOfRangeException("Index was out of range. (Parameter 'index')");
        }
        std::mt19937 generator{std::random_device{}()};
        return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(generator)];
    }

    /// T's declared values in order; `value` is not used.
    template <DescribedEnumeration T, Enumeration E>
    static std::span<const T> GetAllItems(E /*value*/) {
        return DeclaredValues<T>();
    }
    template <DescribedEnumeration T>
    static std::span<const T> GetAllItems() {
        return DeclaredValues<T>();
    }

    /// The declared values of T whose bits are all set in a mask, produced lazily.
    template <DescribedEnumeration T, Enumeration E>
    class SelectedItems {
    public:
        class iterator {
        public:
            using value_type = T;
            using difference_type = std::ptrdiff_t;

            iterator() = default;
            T operator*() const { return *_at; }
            iterator& operator++() {
                ++_at;
                Skip();
                return *this;
            }
            iterator operator++(int) {
                auto copy = *this;
                ++*this;
                return copy;
            }
            friend bool operator==(const iterator& a, const iterator& b) { return a._at == b._at; }

        private:
            friend class SelectedItems;
            iterator(const T* at, const T* end, std::int32_t mask) : _at(at), _end(end), _mask(mask) { Skip(); }
            void Skip() {
                while (_at != _end && (ToInt32(*_at) & ~_mask) != 0) {
                    ++_at;
                }
            }
            const T* _at = nullptr;
            const T* _end = nullptr;
            std::int32_t _mask = 0;
        };

        explicit SelectedItems(E value) : _value(value) {}

        /// Converts the mask: OverflowException here, when the walk starts, not at the call.
        iterator begin() const {
            const auto values = DeclaredValues<T>();
            const std::int32_t mask = ToInt32(_value);
            return iterator(values.data(), values.data() + values.size(), mask);
        }
        iterator end() const {
            const auto values = DeclaredValues<T>();
            return iterator(values.data() + values.size(), values.data() + values.size(), 0);
        }

    private:
        E _value;
    };

    template <DescribedEnumeration T, Enumeration E>
    static SelectedItems<T, E> GetAllSelectedItems(E value) {
        return SelectedItems<T, E>(value);
    }

    /// Every bit of `request` is set in `value`; OverflowException from the conversion.
    template <Enumeration T, Enumeration E>
    static bool Contains(E value, T request) {
        const std::int32_t v = ToInt32(value);
        const std::int32_t r = ToInt32(request);
        return (r & ~v) == 0;
    }

    /// Every bit of `value` is set in `type`; false when either is not over int32.
    template <Enumeration T, Enumeration E>
    static bool Has(E type, T value) {
        try {
            const std::int32_t a = ReadExact(type);
            const std::int32_t b = ReadExact(value);
            return (a & b) == b;
        } catch (const std::exception&) {
            return false;
        }
    }

    /// `type` and `value` have the same number; false when either is not over int32.
    template <Enumeration T, Enumeration E>
    static bool Is(E type, T value) {
        try {
            return ReadExact(type) == ReadExact(value);
        } catch (const std::exception&) {
            return false;
        }
    }

    /// `type` with the bits of `value` added. ArgumentException "Could not append value from
    /// enumerated type 'T'." with the reading failure nested, when either is not over int32.
    template <Enumeration T, Enumeration E>
    static T Add(E type, T value) {
        try {
            return static_cast<T>(ReadExact(type) | ReadExact(value));
        } catch (const std::exception&) {
            std::throw_with_nested(
                ArgumentException("Could not append value from enumerated type '" + SimpleTypeName<T>() + "'."));
        }
    }

    /// `type` with the bits of `value` cleared; fails like Add, with "Could not remove value
    /// from enumerated type 'T'.".
    template <Enumeration T, Enumeration E>
    static T Remove(E type, T value) {
        try {
            return static_cast<T>(ReadExact(type) & ~ReadExact(value));
        } catch (const std::exception&) {
            std::throw_with_nested(
                ArgumentException("Could not remove value from enumerated type '" + SimpleTypeName<T>() + "'."));
        }
    }

private:
    template <Enumeration E>
    static auto BitPattern(E value) {
        using U = std::underlying_type_t<E>;
        if constexpr (std::is_same_v<U, bool>) {
            return static_cast<bool>(value);
        } else {
            return static_cast<std::make_unsigned_t<U>>(value);
        }
    }

    template <class T>
    static std::string SimpleTypeName() {
        return std::string(SimpleName(TypeName<T>()));
    }
};

}  // namespace Tormeli::Common::Extentions
