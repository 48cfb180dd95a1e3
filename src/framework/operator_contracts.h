#pragma once
// Comparisons, arithmetic and bit operations as values: an operator named by an enumeration and
// applied by an operator object, so that a condition can be built once and checked later.

#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include <boost/describe/enum.hpp>

#include "platform/base/compat.h"

namespace Tormeli::Common::Api {

enum class EqualityOperator : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    GreaterThan = 2,
    LessThan = 3,
    GreaterThanOrEqual = 4,
    LessThanOrEqual = 5,
};
BOOST_DESCRIBE_ENUM(EqualityOperator, Equal, NotEqual, GreaterThan, LessThan, GreaterThanOrEqual, LessThanOrEqual)

/// Names the four bit operations; no operation takes it.
enum class BitwiseOperator : std::int32_t { Not = 0, Or = 1, And = 2, Xor = 3 };
BOOST_DESCRIBE_ENUM(BitwiseOperator, Not, Or, And, Xor)

enum class MathematicalOperator : std::int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };
BOOST_DESCRIBE_ENUM(MathematicalOperator, Add, Subtract, Multiply, Divide)

/// Types with a natural three-way comparison: totally ordered ones, and floating point, which
/// is ordered with NaN equal to NaN and below every number.
template <class T>
concept ThreeWayComparable = std::floating_point<T> || fs::ThreeWayComparableAs<T, std::weak_ordering>;

/// The three-way comparison of `value1` against `value2`.
template <ThreeWayComparable T>
constexpr std::weak_ordering Compare(const T& value1, const T& value2) {
    if constexpr (std::floating_point<T>) {
        const bool nan1 = std::isnan(value1);
        const bool nan2 = std::isnan(value2);
        if (nan1 || nan2) {
            return nan1 && nan2 ? std::weak_ordering::equivalent
                   : nan1       ? std::weak_ordering::less
                                : std::weak_ordering::greater;
        }
        return value1 < value2   ? std::weak_ordering::less
               : value2 < value1 ? std::weak_ordering::greater
                                 : std::weak_ordering::equivalent;
    } else {
        return std::weak_ordering(value1 <=> value2);
    }
}

/// Something that holds or not, checked when asked.
class ICondition {
public:
    virtual ~ICondition() = default;
    virtual bool Check() const = 0;
};

/// An action that can be taken back.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

/// `IBuilder<>` marks a builder; `IBuilder<T>` also builds a T.
template <class T = void>
class IBuilder;

template <>
class IBuilder<void> {
public:
    virtual ~IBuilder() = default;
};

template <class T>
class IBuilder : public IBuilder<void> {
public:
    virtual T Build() = 0;
};

/// Comparisons by operator. The templates take any three-way comparable type and hand its
/// three-way comparison (value1 against value2) to the implementation.
class IEquality {
public:
    virtual ~IEquality() = default;

    template <ThreeWayComparable T>
    bool Equal(const T& value1, const T& value2) const {
        return Equal(Compare(value1, value2));
    }
    template <ThreeWayComparable T>
    bool NotEqual(const T& value1, const T& value2) const {
        return NotEqual(Compare(value1, value2));
    }
    template <ThreeWayComparable T>
    bool GreaterThan(const T& value1, const T& value2) const {
        return GreaterThan(Compare(value1, value2));
    }
    template <ThreeWayComparable T>
    bool LessThan(const T& value1, const T& value2) const {
        return LessThan(Compare(value1, value2));
    }
    template <ThreeWayComparable T>
    bool GreaterThanOrEqual(const T& value1, const T& value2) const {
        return GreaterThanOrEqual(Compare(value1, value2));
    }
    template <ThreeWayComparable T>
    bool LessThanOrEqual(const T& value1, const T& value2) const {
        return LessThanOrEqual(Compare(value1, value2));
    }
    template <ThreeWayComparable T>
    bool Check(EqualityOperator type, const T& value1, const T& value2) const {
        return Check(type, Compare(value1, value2));
    }

    virtual bool Equal(std::weak_ordering order) const = 0;
    virtual bool NotEqual(std::weak_ordering order) const = 0;
    virtual bool GreaterThan(std::weak_ordering order) const = 0;
    virtual bool LessThan(std::weak_ordering order) const = 0;
    virtual bool GreaterThanOrEqual(std::weak_ordering order) const = 0;
    virtual bool LessThanOrEqual(std::weak_ordering order) const = 0;
    virtual bool Check(EqualityOperator type, std::weak_ordering order) const = 0;
};

/// Bit operations on T. `IBitwise<>` offers them for every type Bitwise supports.
template <class T = void>
class IBitwise {
public:
    virtual ~IBitwise() = default;
    virtual T Not(T value) const = 0;
    virtual T Or(T value1, T value2) const = 0;
    virtual T And(T value1, T value2) const = 0;
    virtual T Xor(T value1, T value2) const = 0;
};

template <>
class IBitwise<void> : public IBitwise<bool>,
                       public IBitwise<std::uint8_t>,
                       public IBitwise<std::int8_t>,
                       public IBitwise<std::int32_t>,
                       public IBitwise<std::uint32_t>,
                       public IBitwise<std::int64_t>,
                       public IBitwise<std::uint64_t> {
public:
#define TORMELI_BITWISE_USING(op)      \
    using IBitwise<bool>::op;          \
    using IBitwise<std::uint8_t>::op;  \
    using IBitwise<std::int8_t>::op;   \
    using IBitwise<std::int32_t>::op;  \
    using IBitwise<std::uint32_t>::op; \
    using IBitwise<std::int64_t>::op;  \
    using IBitwise<std::uint64_t>::op;
    TORMELI_BITWISE_USING(Not)
    TORMELI_BITWISE_USING(Or)
    TORMELI_BITWISE_USING(And)
    TORMELI_BITWISE_USING(Xor)
#undef TORMELI_BITWISE_USING
};

/// Arithmetic on T. `IMathematical<>` offers it for every type Mathematical supports.
template <class T = void>
class IMathematical {
public:
    virtual ~IMathematical() = default;
    virtual T Add(T value1, T value2) const = 0;
    virtual T Subtract(T value1, T value2) const = 0;
    virtual T Multiply(T value1, T value2) const = 0;
    virtual T Divide(T value1, T value2) const = 0;
    /// Subtract, Multiply and Divide by name; any other operator value adds.
    virtual T Calculate(MathematicalOperator type, T value1, T value2) const = 0;
};

template <>
class IMathematical<void> : public IMathematical<std::int32_t>,
                            public IMathematical<float>,
                            public IMathematical<double>,
                            public IMathematical<std::uint8_t> {
public:
#define TORMELI_MATHEMATICAL_USING(op)     \
    using IMathematical<std::int32_t>::op; \
    using IMathematical<float>::op;        \
    using IMathematical<double>::op;       \
    using IMathematical<std::uint8_t>::op;
    TORMELI_MATHEMATICAL_USING(Add)
    TORMELI_MATHEMATICAL_USING(Subtract)
    TORMELI_MATHEMATICAL_USING(Multiply)
    TORMELI_MATHEMATICAL_USING(Divide)
    TORMELI_MATHEMATICAL_USING(Calculate)
#undef TORMELI_MATHEMATICAL_USING
};

}  // namespace Tormeli::Common::Api
