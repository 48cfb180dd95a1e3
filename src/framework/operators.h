#pragma once
// The operator objects: comparison by three-way comparison, bit operations and wrapping
// arithmetic. Stateless; Bitwise and Mathematical are used through their contracts.

#include <compare>
#include <cstdint>

#include "framework/operator_contracts.h"

namespace Tormeli::Common::Impl {

/// Tests a three-way comparison: Equal when zero, GreaterThan when positive, and so on. Check
/// applies the operator named by `type`; a value outside 1 to 5 applies Equal.
class EqualityComparer final : public Api::IEquality {
public:
    using IEquality::Check;
    using IEquality::Equal;
    using IEquality::GreaterThan;
    using IEquality::GreaterThanOrEqual;
    using IEquality::LessThan;
    using IEquality::LessThanOrEqual;
    using IEquality::NotEqual;

    bool Equal(std::weak_ordering order) const override;
    bool NotEqual(std::weak_ordering order) const override;
    bool GreaterThan(std::weak_ordering order) const override;
    bool LessThan(std::weak_ordering order) const override;
    bool GreaterThanOrEqual(std::weak_ordering order) const override;
    bool LessThanOrEqual(std::weak_ordering order) const override;
    bool Check(Api::EqualityOperator type, std::weak_ordering order) const override;
};

/// Bit operations within the width of each type; logical ones for bool.
class Bitwise final : public Api::IBitwise<> {
private:
#define TORMELI_BITWISE_DECLARE(T)            \
    T Not(T value) const override;            \
    T Or(T value1, T value2) const override;  \
    T And(T value1, T value2) const override; \
    T Xor(T value1, T value2) const override;
    TORMELI_BITWISE_DECLARE(bool)
    TORMELI_BITWISE_DECLARE(std::uint8_t)
    TORMELI_BITWISE_DECLARE(std::int8_t)
    TORMELI_BITWISE_DECLARE(std::int32_t)
    TORMELI_BITWISE_DECLARE(std::uint32_t)
    TORMELI_BITWISE_DECLARE(std::int64_t)
    TORMELI_BITWISE_DECLARE(std::uint64_t)
#undef TORMELI_BITWISE_DECLARE
};

/// Integer arithmetic wraps (two's complement for int32, modulo 256 for uint8); an integer
/// division by zero gives 0 and INT32_MIN / -1 gives INT32_MIN. Floating point is IEEE 754.
class Mathematical final : public Api::IMathematical<> {
private:
#define TORMELI_MATHEMATICAL_DECLARE(T)            \
    T Add(T value1, T value2) const override;      \
    T Subtract(T value1, T value2) const override; \
    T Multiply(T value1, T value2) const override; \
    T Divide(T value1, T value2) const override;   \
    T Calculate(Api::MathematicalOperator type, T value1, T value2) const override;
    TORMELI_MATHEMATICAL_DECLARE(std::int32_t)
    TORMELI_MATHEMATICAL_DECLARE(float)
    TORMELI_MATHEMATICAL_DECLARE(double)
    TORMELI_MATHEMATICAL_DECLARE(std::uint8_t)
#undef TORMELI_MATHEMATICAL_DECLARE
};

}  // namespace Tormeli::Common::Impl
