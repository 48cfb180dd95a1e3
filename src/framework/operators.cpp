/*
 * Answers comparisons from a three-way ordering, does bit operations per type, and does arithmetic
 * whose integer forms wrap instead of overflowing. The contract's comparison templates reduce two
 * values to an ordering first, so the comparer here never sees the values themselves. Check and
 * Calculate switch on an enumeration and forward to the matching operation, so each rule, such as
 * the one for division by zero, is written once per type.
 */
#include "framework/operators.h"

#include <limits>

namespace Tormeli::Common::Impl {

using Api::EqualityOperator;
using Api::MathematicalOperator;

// For 3 against 5 the ordering is less, so NotEqual, LessThan and LessThanOrEqual hold and the
// other three do not. Two NaN floats arrive as equivalent, so Equal is true for them, unlike the
// built-in ==.
bool EqualityComparer::Equal(std::weak_ordering order) const { return order == 0; }
bool EqualityComparer::NotEqual(std::weak_ordering order) const { return order != 0; }
bool EqualityComparer::GreaterThan(std::weak_ordering order) const { return order > 0; }
bool EqualityComparer::LessThan(std::weak_ordering order) const { return order < 0; }
bool EqualityComparer::GreaterThanOrEqual(std::weak_ordering order) const { return order >= 0; }
bool EqualityComparer::LessThanOrEqual(std::weak_ordering order) const { return order <= 0; }

bool EqualityComparer::Check(EqualityOperator type, std::weak_ordering order) const {
    switch (type) {
        case EqualityOperator::NotEqual: return NotEqual(order);
        case EqualityOperator::GreaterThan: return GreaterThan(order);
        case EqualityOperator::LessThan: return LessThan(order);
        case EqualityOperator::GreaterThanOrEqual: return GreaterThanOrEqual(order);
        case EqualityOperator::LessThanOrEqual: return LessThanOrEqual(order);
        // Breaks out instead of returning, so that a number outside the enumeration, such as 9,
        // reaches the same final return as Equal.
        case EqualityOperator::Equal: break;
    }
    return Equal(order);
}

bool Bitwise::Not(bool value) const { return !value; }
bool Bitwise::Or(bool value1, bool value2) const { return value1 || value2; }
bool Bitwise::And(bool value1, bool value2) const { return value1 && value2; }
bool Bitwise::Xor(bool value1, bool value2) const { return value1 != value2; }

// Integer promotion widens the operands; the result is brought back to the type's width.
#define TORMELI_BITWISE_DEFINE(T)                                                        \
    T Bitwise::Not(T value) const { return static_cast<T>(~value); }                     \
    T Bitwise::Or(T value1, T value2) const { return static_cast<T>(value1 | value2); }  \
    T Bitwise::And(T value1, T value2) const { return static_cast<T>(value1 & value2); } \
    T Bitwise::Xor(T value1, T value2) const { return static_cast<T>(value1 ^ value2); }
// Not on the std::uint8_t 0x0F computes the int -16, and the cast keeps its low byte, 0xF0.
TORMELI_BITWISE_DEFINE(std::uint8_t)
TORMELI_BITWISE_DEFINE(std::int8_t)
TORMELI_BITWISE_DEFINE(std::int32_t)
TORMELI_BITWISE_DEFINE(std::uint32_t)
TORMELI_BITWISE_DEFINE(std::int64_t)
TORMELI_BITWISE_DEFINE(std::uint64_t)
#undef TORMELI_BITWISE_DEFINE

namespace {

// Signed overflow is undefined in C++; unsigned arithmetic wraps, and converting back to a
// signed type is modular since C++20.
std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::uint32_t Bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Calls go through the contract because Mathematical declares its overrides private. Callers name
// T explicitly, which selects the one base of Mathematical that *this converts to.
template <class T>
T CalculateWith(const Api::IMathematical<T>& math, MathematicalOperator type, T value1, T value2) {
    switch (type) {
        case MathematicalOperator::Subtract: return math.Subtract(value1, value2);
        case MathematicalOperator::Multiply: return math.Multiply(value1, value2);
        case MathematicalOperator::Divide: return math.Divide(value1, value2);
        case MathematicalOperator::Add: break;
    }
    return math.Add(value1, value2);
}

}  // namespace

std::int32_t Mathematical::Add(std::int32_t value1, std::int32_t value2) const {
    // INT32_MAX + 1 is added as 0x7FFFFFFF + 1 = 0x80000000, which Wrap turns into INT32_MIN.
    return Wrap(Bits(value1) + Bits(value2));
}
std::int32_t Mathematical::Subtract(std::int32_t value1, std::int32_t value2) const {
    return Wrap(Bits(value1) - Bits(value2));
}
std::int32_t Mathematical::Multiply(std::int32_t value1, std::int32_t value2) const {
    // The low 32 bits of a product are the same for signed and unsigned operands, so -2 * 3 still
    // gives -6, while 65536 * 65536 gives 0.
    return Wrap(Bits(value1) * Bits(value2));
}
std::int32_t Mathematical::Divide(std::int32_t value1, std::int32_t value2) const {
    // Both special divisors must be handled before the plain division: dividing by zero is
    // undefined, and so is INT32_MIN / -1, whose quotient 2147483648 does not fit.
    if (value2 == 0) {
        return 0;
    }
    if (value2 == -1) {
        return Wrap(0u - Bits(value1));  // INT32_MIN / -1 stays INT32_MIN
    }
    // Truncates toward zero: -7 / 2 is -3.
    return value1 / value2;
}
std::int32_t Mathematical::Calculate(MathematicalOperator type, std::int32_t value1, std::int32_t value2) const {
    return CalculateWith<std::int32_t>(*this, type, value1, value2);
}

#define TORMELI_MATHEMATICAL_FLOAT(T)                                                \
    T Mathematical::Add(T value1, T value2) const { return value1 + value2; }        \
    T Mathematical::Subtract(T value1, T value2) const { return value1 - value2; }   \
    T Mathematical::Multiply(T value1, T value2) const { return value1 * value2; }   \
    T Mathematical::Divide(T value1, T value2) const { return value1 / value2; }     \
    T Mathematical::Calculate(MathematicalOperator type, T value1, T value2) const { \
        return CalculateWith<T>(*this, type, value1, value2);                        \
    }
// Division has no zero check here, unlike the integer versions: 1 / 0 gives infinity and 0 / 0
// gives NaN.
TORMELI_MATHEMATICAL_FLOAT(float)
TORMELI_MATHEMATICAL_FLOAT(double)
#undef TORMELI_MATHEMATICAL_FLOAT

std::uint8_t Mathematical::Add(std::uint8_t value1, std::uint8_t value2) const {
    // The sum is formed as an int, then cut to 8 bits: 200 + 100 = 300 becomes 44.
    return static_cast<std::uint8_t>(value1 + value2);
}
std::uint8_t Mathematical::Subtract(std::uint8_t value1, std::uint8_t value2) const {
    // 5 - 10 is the int -5, which becomes 251.
    return static_cast<std::uint8_t>(value1 - value2);
}
std::uint8_t Mathematical::Multiply(std::uint8_t value1, std::uint8_t value2) const {
    // The largest product, 255 * 255 = 65025, fits an int, so only the cast wraps.
    return static_cast<std::uint8_t>(value1 * value2);
}
std::uint8_t Mathematical::Divide(std::uint8_t value1, std::uint8_t value2) const {
    return value2 == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(value1 / value2);
}
std::uint8_t Mathematical::Calculate(MathematicalOperator type, std::uint8_t value1, std::uint8_t value2) const {
    return CalculateWith<std::uint8_t>(*this, type, value1, value2);
}

}  // namespace Tormeli::Common::Impl
