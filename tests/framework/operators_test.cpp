/*
 * Checks the comparison, condition, bitwise and arithmetic operators and the converter between an
 * int32 and four bytes. Most tests are tables: a row holds two operands and the expected results,
 * and a loop feeds it through the interface references and compares. The conditions come from a
 * builder that keeps rewriting one shared object, so the order of builder calls and checks
 * matters. The rows concentrate on edges where plain C++ would differ, trap or be undefined, such
 * as NaN, division by zero and signed overflow.
 */
#include "framework/operators.h"
#include "framework/condition.h"
#include "framework/exceptions.h"
#include "framework/int32_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Tormeli::Common::Impl {
namespace {

using Api::EqualityOperator;
using Api::MathematicalOperator;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The position in expected is the link to the operator: the flags must follow the same order as
// operators[] in the test.
struct Row {
    double value1;
    double value2;
    // Equal, NotEqual, GreaterThan, LessThan, GreaterThanOrEqual, LessThanOrEqual
    bool expected[6];
};

TEST(EqualityComparer, ComparesByThreeWayComparison) {
    // For 1 and 2 the comparison is negative, so NotEqual, LessThan and LessThanOrEqual hold. The
    // NaN rows depart from the built-in operators, under which NaN equals nothing, itself
    // included; here the order is total.
    const Row rows[] = {
        {1, 2, {false, true, false, true, false, true}},        {2, 1, {false, true, true, false, true, false}},
        {3, 3, {true, false, false, false, true, true}},        {-0.0, 0.0, {true, false, false, false, true, true}},
        {kNaN, kNaN, {true, false, false, false, true, true}},   // NaN equals NaN
        {kNaN, -kInf, {false, true, false, true, false, true}},  // and is below every number
        {-kInf, kNaN, {false, true, true, false, true, false}},
    };
    const EqualityOperator operators[] = {
        EqualityOperator::Equal,    EqualityOperator::NotEqual,           EqualityOperator::GreaterThan,
        EqualityOperator::LessThan, EqualityOperator::GreaterThanOrEqual, EqualityOperator::LessThanOrEqual,
    };
    EqualityComparer comparer;
    const Api::IEquality& equality = comparer;
    for (const auto& row : rows) {
        for (int op = 0; op < 6; ++op) {
            EXPECT_EQ(equality.Check(operators[op], row.value1, row.value2), row.expected[op])
                << row.value1 << " op " << op << " " << row.value2;
            // The integer form agrees wherever integers can say it.
            if (!std::isnan(row.value1) && !std::isnan(row.value2) && std::isfinite(row.value1) &&
                std::isfinite(row.value2)) {
                // The guard above is needed because converting NaN or infinity to int is
                // undefined. -0.0 becomes 0 and keeps its expected results.
                EXPECT_EQ(equality.Check(operators[op], static_cast<int>(row.value1), static_cast<int>(row.value2)),
                          row.expected[op]);
            }
        }
        EXPECT_EQ(equality.Equal(row.value1, row.value2), row.expected[0]);
        EXPECT_EQ(equality.NotEqual(row.value1, row.value2), row.expected[1]);
        EXPECT_EQ(equality.GreaterThan(row.value1, row.value2), row.expected[2]);
        EXPECT_EQ(equality.LessThan(row.value1, row.value2), row.expected[3]);
        EXPECT_EQ(equality.GreaterThanOrEqual(row.value1, row.value2), row.expected[4]);
        EXPECT_EQ(equality.LessThanOrEqual(row.value1, row.value2), row.expected[5]);
    }
    // Any operator value outside 1 to 5 means Equal.
    EXPECT_TRUE(equality.Check(static_cast<EqualityOperator>(9), 4, 4));
    EXPECT_FALSE(equality.Check(static_cast<EqualityOperator>(9), 4, 5));
    // Check also takes types that are not numbers, as long as they can be ordered.
    EXPECT_TRUE(equality.Check(EqualityOperator::LessThan, std::string("a"), std::string("b")));
}

TEST(ConditionBuilder, EveryBuildIsTheOneConditionItKeepsRewriting) {
    ConditionBuilder builder;
    auto condition = builder.WithEquality(EqualityOperator::GreaterThanOrEqual, 5, 5).Build();
    EXPECT_TRUE(condition->Check());
    // Rewrites the condition already handed out: 5 >= 5 was true, and the same pointer now answers
    // 5 < 5, false. Two conditions with different values in use at once need two builders.
    builder.WithEquality(EqualityOperator::LessThan, 5, 5);
    EXPECT_FALSE(condition->Check());
    EXPECT_EQ(builder.Build(), condition);
}

TEST(Condition, ChecksItsValuesWithItsOperator) {
    Condition<float> condition(std::make_shared<EqualityComparer>());
    EXPECT_TRUE(condition.Check());  // Equal on two zeros
    condition.SetType(EqualityOperator::GreaterThan);
    condition.SetValue1(2.5f);
    condition.SetValue2(2.0f);
    EXPECT_TRUE(condition.Check());
    // NaN ranks below every number, so 2.5 > NaN is true here, where the built-in operator gives
    // false.
    condition.SetValue2(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(condition.Check());
}

struct Counter final : Api::ICommand {
    void Execute() override { ++executed; }
    void Undo() override { ++undone; }
    int executed = 0;
    int undone = 0;
};

TEST(ConditionResult, RunsTheChosenCallbackOrCommand) {
    ConditionBuilder builder;
    ConditionResult result;
    std::vector<std::string> calls;
    Callback yes = [&] { calls.push_back("yes"); };
    Callback no = [&] { calls.push_back("no"); };
    auto condition = builder.WithEquality(EqualityOperator::Equal, 1, 1).Build();
    result.Result(*condition, yes, no);
    // No new Build is needed: condition is the object the builder writes to, so it now compares 1
    // with 2 and the next Result takes the no branch.
    builder.WithEquality(EqualityOperator::Equal, 1, 2);
    result.Result(*condition, yes, no);
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "no"}));

    Counter isTrue;
    Counter isFalse;
    result.Result(*condition, &isTrue, &isFalse);
    // Read before the calls below, which execute isFalse again.
    EXPECT_EQ(isFalse.executed, 1);
    EXPECT_EQ(isTrue.executed, 0);

    // Only the chosen one must be present.
    result.Result(*condition, nullptr, &isFalse);
    result.Result(*condition, Callback(), no);
    // The condition is still false, so the missing command is the chosen one and the call throws
    // instead of doing nothing.
    EXPECT_THROW(result.Result(*condition, &isTrue, nullptr), ArgumentNullException);
    EXPECT_THROW(result.Result(*condition, yes, Callback()), ArgumentNullException);
}

template <class T>
struct BitRow {
    T value1;
    T value2;
    T notValue1;
    T orValue;
    T andValue;
    T xorValue;
};

// Runs the rows through the interface for one type; Not is also called through the interface that
// serves all types, and both must agree.
template <class T>
void CheckBitwise(const std::vector<BitRow<T>>& rows) {
    Bitwise bitwise;
    const Api::IBitwise<T>& typed = bitwise;
    const Api::IBitwise<>& all = bitwise;
    for (const auto& row : rows) {
        EXPECT_EQ(typed.Not(row.value1), row.notValue1);
        EXPECT_EQ(typed.Or(row.value1, row.value2), row.orValue);
        EXPECT_EQ(typed.And(row.value1, row.value2), row.andValue);
        EXPECT_EQ(typed.Xor(row.value1, row.value2), row.xorValue);
        EXPECT_EQ(all.Not(row.value1), row.notValue1);
    }
}

TEST(Bitwise, OperatesWithinEachTypesWidth) {
    // Not on bool must be logical: ~1 as an int is -2, which would convert back to true.
    CheckBitwise<bool>({{true, false, false, true, false, true}, {true, true, false, true, true, false}});
    // Operands are promoted to int before ~, so the result has to be cut back to the byte: ~0 is
    // -1 as an int but must come out as 255. In the second row, 0xF0 and 0x3C share the bits 0x30.
    CheckBitwise<std::uint8_t>({{0, 0, 255, 0, 0, 0}, {0xF0, 0x3C, 0x0F, 0xFC, 0x30, 0xCC}});
    CheckBitwise<std::int8_t>({{0, 0, -1, 0, 0, 0}, {-128, 1, 127, -127, 0, -127}});
    CheckBitwise<std::int32_t>({{0, -1, -1, -1, 0, -1}, {INT32_MIN, 1, INT32_MAX, INT32_MIN + 1, 0, INT32_MIN + 1}});
    CheckBitwise<std::uint32_t>({{0, 0xFFFFu, 0xFFFFFFFFu, 0xFFFFu, 0, 0xFFFFu}});
    CheckBitwise<std::int64_t>({{0, 5, -1, 5, 0, 5}, {INT64_MIN, -1, INT64_MAX, -1, INT64_MIN, INT64_MAX}});
    CheckBitwise<std::uint64_t>({{0, 1, UINT64_MAX, 1, 0, 1}});
}

template <class T>
struct MathRow {
    T value1;
    T value2;
    T sum;
    T difference;
    T product;
    T quotient;
};

// Each result is checked twice, by the named method and by Calculate with the matching operator
// value.
template <class T>
void CheckMathematical(const std::vector<MathRow<T>>& rows) {
    Mathematical mathematical;
    const Api::IMathematical<T>& math = mathematical;
    const Api::IMathematical<>& all = mathematical;
    for (const auto& row : rows) {
        // The unary plus promotes 8-bit values to int, so a failure prints a number and not a
        // character.
        EXPECT_EQ(math.Add(row.value1, row.value2), row.sum) << +row.value1 << "+" << +row.value2;
        EXPECT_EQ(math.Subtract(row.value1, row.value2), row.difference);
        EXPECT_EQ(math.Multiply(row.value1, row.value2), row.product);
        EXPECT_EQ(math.Divide(row.value1, row.value2), row.quotient) << +row.value1 << "/" << +row.value2;
        EXPECT_EQ(all.Calculate(MathematicalOperator::Add, row.value1, row.value2), row.sum);
        EXPECT_EQ(all.Calculate(MathematicalOperator::Subtract, row.value1, row.value2), row.difference);
        EXPECT_EQ(all.Calculate(MathematicalOperator::Multiply, row.value1, row.value2), row.product);
        EXPECT_EQ(all.Calculate(MathematicalOperator::Divide, row.value1, row.value2), row.quotient);
        // An operator value that is not declared acts as Add.
        EXPECT_EQ(all.Calculate(static_cast<MathematicalOperator>(7), row.value1, row.value2), row.sum);
    }
}

TEST(Mathematical, Int32WrapsAndNeverTraps) {
    // Dividing by zero gives 0, and -7 / 2 truncates toward zero to -3. INT32_MIN / -1 would be
    // 2^31, which does not fit, and wraps back to INT32_MIN. INT32_MAX * 2 is 2^32 - 2 and wraps
    // to -2.
    CheckMathematical<std::int32_t>({
        {7, 0, 7, 7, 0, 0},
        {-7, 2, -5, -9, -14, -3},
        {INT32_MIN, -1, INT32_MAX, INT32_MIN + 1, INT32_MIN, INT32_MIN},
        {INT32_MAX, 1, INT32_MIN, INT32_MAX - 1, INT32_MAX, INT32_MAX},
        {INT32_MAX, 2, INT32_MIN + 1, INT32_MAX - 2, -2, INT32_MAX / 2},
        {0, 0, 0, 0, 0, 0},
    });
}

TEST(Mathematical, UInt8IsModulo256) {
    // 200 + 100 is 300, less 256 gives 44; 3 - 5 is -2 and becomes 254; 200 * 100 is 20000, which
    // leaves 32. Dividing by zero gives 0 here as well.
    CheckMathematical<std::uint8_t>({
        {200, 100, 44, 100, 32, 2},
        {3, 5, 8, 254, 15, 0},
        {16, 16, 32, 0, 0, 1},
        {200, 0, 200, 200, 0, 0},
    });
}

TEST(Mathematical, FloatingPointIsIeee) {
    // Unlike integers, floating-point division by zero gives a signed infinity. The -0.0f in the
    // next row does not check the sign of zero, since -0 and 0 compare equal.
    CheckMathematical<double>({{1.5, 0.5, 2.0, 1.0, 0.75, 3.0}, {1.0, 0.0, 1.0, 1.0, 0.0, kInf}});
    CheckMathematical<float>({{-1.0f, 0.0f, -1.0f, -1.0f, -0.0f, -std::numeric_limits<float>::infinity()}});
    Mathematical mathematical;
    const Api::IMathematical<double>& math = mathematical;
    // Tested with isnan because NaN never equals itself in EXPECT_EQ.
    EXPECT_TRUE(std::isnan(math.Divide(0.0, 0.0)));
}

// Four single bytes in the order r, g, b, a, the shape the converter accepts and returns.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

TEST(Int32Converter, BytesValueAndColourShareFourBytes) {
    Int32Converter bytes(1, 2, 3, 4);
    // The first byte is the lowest: 1 + 512 + 196608 + 67108864 is 67305985, or 0x04030201.
    EXPECT_EQ(bytes.Value(), 1 + 2 * (1 << 8) + 3 * (1 << 16) + 4 * (1 << 24));
    const std::int32_t asInt = bytes;
    EXPECT_EQ(asInt, 0x04030201);

    Int32Converter fromValue(-2);
    // -2 is 0xFFFFFFFE, so its lowest byte is 0xFE. Setting Byte1 to 0xFF then turns all bits on,
    // and Value() reads -1 at once.
    EXPECT_EQ(fromValue, Int32Converter(0xFE, 0xFF, 0xFF, 0xFF));
    fromValue.Byte1 = 0xFF;
    EXPECT_EQ(fromValue.Value(), -1);

    EXPECT_EQ(Int32Converter(Rgba{255, 0, 0, 0}).Value(), 255);
    // a fills the top byte, which holds the sign bit, so an opaque colour is negative: 0xFF000000
    // is -16777216.
    EXPECT_LT(Int32Converter(Rgba{0, 0, 0, 255}).Value(), 0);
    EXPECT_EQ(Int32Converter(Rgba{0, 0, 0, 255}).Value(), INT32_MIN + 0x7F000000);
    // Converting back follows the same order, so r receives the lowest byte, 0x44.
    Rgba colour = Int32Converter(0x11223344);
    EXPECT_EQ(colour.r, 0x44);
    EXPECT_EQ(colour.g, 0x33);
    EXPECT_EQ(colour.b, 0x22);
    EXPECT_EQ(colour.a, 0x11);
}

}  // namespace
}  // namespace Tormeli::Common::Impl
