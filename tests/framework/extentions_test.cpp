/*
 * Checks the helper functions for callbacks, event handlers, builders, collections and enums. The
 * enum part is the largest and rests on the small enums declared first, whose differing underlying
 * types decide how a helper behaves: some convert by number and throw on overflow, while others
 * accept only enums over a 32-bit int. Random helpers are tested with single-element input or with
 * enough draws that each value should turn up. The closing typed test runs the listing and
 * conversion rules over eight underlying types.
 */
#include "framework/action_extentions.h"
#include "framework/builder_extentions.h"
#include "framework/collection_extentions.h"
#include "framework/condition.h"
#include "framework/enum_extentions.h"
#include "framework/event_extentions.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace Flags {
enum class Access : std::int32_t { None = 0, A = 1, B = 2, C = 4 };
// The description is what lets the helpers list the values, and it has to stand in the same
// namespace as the enum. A value missing from it would not be listed.
BOOST_DESCRIBE_ENUM(Access, None, A, B, C)

enum class Small : std::uint8_t { None = 0, A = 1, B = 2 };
// One byte wide, so it stands for the enums that Has, Is, Add and Remove do not read as a 32-bit
// int.
BOOST_DESCRIBE_ENUM(Small, None, A, B)

// Declared out of order, with an alias and a negative value (largest as unsigned).
enum class Mixed : std::int32_t { Minus = -1, Two = 2, Zero = 0, Deux = 2, One = 1 };
BOOST_DESCRIBE_ENUM(Mixed, Minus, Two, Zero, Deux, One)

enum class Wide : std::uint32_t { Low = 1, High = 0x80000000u };
// High is 2147483648, one more than the largest int32, so converting it overflows.
BOOST_DESCRIBE_ENUM(Wide, Low, High)
}  // namespace Flags

namespace Tormeli::Common::Extentions {
namespace {

using Flags::Access;
using Flags::Mixed;
using Flags::Small;
using Flags::Wide;

// Scoped enums have no built-in operator|, so the masks in these tests need this one.
constexpr Access operator|(Access a, Access b) {
    return static_cast<Access>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

TEST(ActionExtentions, RaisesOnlyWhatIsSet) {
    std::vector<std::string> calls;
    // Absent callbacks and an empty std::function are passed over silently, so the first three
    // raises add nothing to calls.
    ActionExtentions::Raise(Callback());
    ActionExtentions::Raise(Action<int, int, int, int>(), 1, 2, 3, 4);
    ActionExtentions::Raise(std::function<void(int)>(), 1);
    ActionExtentions::Raise(Callback([&] { calls.push_back("0"); }));
    ActionExtentions::Raise(
        Action<int, const std::string&>([&](int n, const std::string& s) { calls.push_back(std::to_string(n) + s); }),
        2, "b");
    ActionExtentions::Raise(std::function<void(int, int, int, int)>(
                                [&](int a, int b, int c, int d) { calls.push_back(std::to_string(a + b + c + d)); }),
                            1, 2, 3, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "2b", "10"}));
}

struct Moved : EventArgs {
    int distance = 0;
};

TEST(EventExtentions, RaisesWithTheSenderOrNone) {
    int sender = 42;
    std::vector<std::string> calls;
    EventHandler<Moved> handler = [&](const std::any& from, const Moved& args) {
        // The sender travels as an int* inside std::any, and any_cast must name exactly that type.
        // The overload without a sender passes an empty any, which has_value() detects.
        calls.push_back(from.has_value()
                            ? std::to_string(*std::any_cast<int*>(from)) + ":" + std::to_string(args.distance)
                            : "none:" + std::to_string(args.distance));
    };
    Moved moved;
    moved.distance = 3;
    EventExtentions::Raise(handler, std::any(&sender), moved);
    EventExtentions::Raise(handler, moved);
    // Absent handlers are ignored, with a sender argument or without.
    EventExtentions::Raise(EventHandler<Moved>(), moved);
    EventExtentions::Raise(EventHandler<>(), EventArgs::Empty);
    EXPECT_EQ(calls, (std::vector<std::string>{"42:3", "none:3"}));
}

class NameBuilder final : public Api::IBuilder<std::string> {
public:
    std::string Build() override { return name; }
    std::string name;
};

TEST(BuilderExtentions, WhenPicksThenOrOtherwise) {
    NameBuilder builder;
    auto setA = Action<NameBuilder&>([](NameBuilder& b) { b.name += "a"; });
    auto setB = Action<NameBuilder&>([](NameBuilder& b) { b.name += "b"; });
    // When returns the builder it was given, so calls can be chained.
    EXPECT_EQ(&BuilderExtentions::When(builder, true, setA, setB), &builder);
    BuilderExtentions::When(builder, false, setA, setB);
    // Leaving out the otherwise callback is allowed and does nothing when the condition is false;
    // a chosen then callback that is absent throws, as the last line of this test shows.
    BuilderExtentions::When(builder, false, setA);  // no otherwise: untouched
    EXPECT_EQ(builder.Build(), "ab");

    Impl::ConditionBuilder conditions;
    // 1 is less than 2, so the condition holds and setB turns "ab" into "abb".
    auto condition = conditions.WithEquality(Api::EqualityOperator::LessThan, 1, 2).Build();
    BuilderExtentions::When(builder, *condition, setB);
    EXPECT_EQ(builder.name, "abb");
    EXPECT_THROW(BuilderExtentions::When(builder, true, Action<NameBuilder&>()), ArgumentNullException);
}

TEST(CollectionExtentions, DrawsFromEveryKindOfSequence) {
    std::vector<int> single{5};
    std::array<int, 1> fixed{6};
    std::list<int> linked{7};
    // With one element the draw has a single possible result, so the value can be checked exactly.
    EXPECT_EQ(CollectionExtentions::GetRandomElement(single), 5);
    EXPECT_EQ(CollectionExtentions::GetRandomElement(fixed), 6);
    EXPECT_EQ(CollectionExtentions::GetRandomElement(linked), 7);

    const std::vector<int> many{1, 2, 3, 4};
    std::set<int> seen;
    // If the draws are even, the chance that 200 of them miss a given one of four values is about
    // 1 in 10^25.
    for (int i = 0; i < 200; ++i) {
        seen.insert(CollectionExtentions::GetRandomElement(many));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST(CollectionExtentions, EmptySequencesAreOutOfRange) {
    std::vector<int> empty;
    std::array<int, 0> none{};
    std::list<int> linked;
    EXPECT_THROW(CollectionExtentions::GetRandomElement(empty), ArgumentOutOfRangeException);
    EXPECT_THROW(CollectionExtentions::GetRandomElement(none), ArgumentOutOfRangeException);
    EXPECT_THROW(CollectionExtentions::GetRandomElement(linked), ArgumentOutOfRangeException);
    EXPECT_THROW(CollectionExtentions::PopRandomElement(empty), ArgumentOutOfRangeException);
}

TEST(CollectionExtentions, PopRemovesTheFirstEqualElement) {
    std::vector<std::string> list{"x", "x"};
    // One of two equal elements goes, not both.
    EXPECT_EQ(CollectionExtentions::PopRandomElement(list), "x");
    EXPECT_EQ(list, (std::vector<std::string>{"x"}));

    // Whichever "a" is drawn, the first one goes: "b" keeps its place after one "a".
    for (int i = 0; i < 20; ++i) {
        // Rebuilt in each round because popping shortens it. When the last "a" is drawn, erasing
        // at the drawn position would leave "a", "b"; the expected "b", "a" shows that the search
        // starts from the front.
        std::vector<std::string> pair{"a", "b", "a"};
        auto picked = CollectionExtentions::PopRandomElement(pair);
        if (picked == "a") {
            EXPECT_EQ(pair, (std::vector<std::string>{"b", "a"}));
        } else {
            EXPECT_EQ(pair, (std::vector<std::string>{"a", "a"}));
        }
    }
}

TEST(EnumExtentions, DeclaredValuesAreOrderedByUnsignedBitPatternWithAliases) {
    // As unsigned bits, Minus is 0xFFFFFFFF and so comes last. Two and Deux are both 2, so this
    // checks that the value appears twice but cannot tell which name is first.
    auto values = EnumExtentions::GetAllItems<Mixed>();
    EXPECT_EQ(std::vector<Mixed>(values.begin(), values.end()),
              (std::vector<Mixed>{Mixed::Zero, Mixed::One, Mixed::Two, Mixed::Deux, Mixed::Minus}));
    // The template argument picks the enum and the argument's own type plays no part: an Access
    // value still yields the 5 declared names of Mixed, alias included.
    EXPECT_EQ(EnumExtentions::Count<Mixed>(Access::A), 5);
    EXPECT_EQ(EnumExtentions::Count<Access>(Small::B), 4);
    auto viaValue = EnumExtentions::GetAllItems<Access>(Mixed::Two);
    EXPECT_EQ(std::vector<Access>(viaValue.begin(), viaValue.end()),
              (std::vector<Access>{Access::None, Access::A, Access::B, Access::C}));
}

TEST(EnumExtentions, RandomValuesAreDeclaredOnesAndAllTurnUp) {
    std::set<Access> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(EnumExtentions::RandomEnumValue<Access>(Small::A));
    }
    EXPECT_EQ(seen, (std::set<Access>{Access::None, Access::A, Access::B, Access::C}));
}

TEST(EnumExtentions, SelectedItemsAreTheDeclaredValuesInsideTheMask) {
    // The mask is 5. None is selected because 0 has no bit outside it, while B, with the value 2,
    // is left out.
    std::vector<Access> selected;
    for (Access value : EnumExtentions::GetAllSelectedItems<Access>(Access::A | Access::C)) {
        selected.push_back(value);
    }
    EXPECT_EQ(selected, (std::vector<Access>{Access::None, Access::A, Access::C}));

    // The conversion of the mask fails when the walk starts, not at the call.
    auto items = EnumExtentions::GetAllSelectedItems<Access>(Wide::High);
    EXPECT_THROW(items.begin(), OverflowException);
}

TEST(EnumExtentions, BitQueries) {
    struct Case {
        const char* name;
        bool actual;
        bool expected;
    };
    // Contains asks whether all bits of the second value are in the first: 1 holds only part of 5,
    // so it is false, and None is contained in anything. It converts across types, whereas Has and
    // Is answer false as soon as a byte-based enum takes part, even for equal values. Is compares
    // numbers, so Mixed::Two equals Access::B.
    const Case cases[] = {
        {"Contains(A|C, A)", EnumExtentions::Contains(Access::A | Access::C, Access::A), true},
        {"Contains(A, A|C)", EnumExtentions::Contains(Access::A, Access::A | Access::C), false},
        {"Contains(A, None)", EnumExtentions::Contains(Access::A, Access::None), true},
        {"Contains across types", EnumExtentions::Contains(Small::A, Access::A), true},
        {"Has(A|C, C)", EnumExtentions::Has(Access::A | Access::C, Access::C), true},
        {"Has(A, C)", EnumExtentions::Has(Access::A, Access::C), false},
        {"Has over a byte", EnumExtentions::Has(Small::A, Small::A), false},
        {"Has mixing a byte", EnumExtentions::Has(Access::A, Small::A), false},
        {"Is(B, B)", EnumExtentions::Is(Access::B, Access::B), true},
        {"Is(B, C)", EnumExtentions::Is(Access::B, Access::C), false},
        {"Is by number across types", EnumExtentions::Is(Mixed::Two, Access::B), true},
        {"Is over a byte", EnumExtentions::Is(Small::B, Small::B), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    // Kept apart from the table, whose expressions are evaluated while it is being built and so
    // must not throw.
    EXPECT_THROW(EnumExtentions::Contains(Access::A, Wide::High), OverflowException);
}

TEST(EnumExtentions, AddAndRemoveBits) {
    // In numbers, 1 with 2 added is 3, and 3 without 2 is 1. Removing a bit that is not set
    // returns the value unchanged.
    EXPECT_EQ(EnumExtentions::Add(Access::A, Access::B), Access::A | Access::B);
    EXPECT_EQ(EnumExtentions::Remove(Access::A | Access::B, Access::B), Access::A);
    EXPECT_EQ(EnumExtentions::Remove(Access::A, Access::C), Access::A);
}

// Runs call and requires an ArgumentException with the exact message that carries the cast error
// inside it. FAIL() returns from the function, which is why the helper must return void.
template <class F>
void ExpectArgumentErrorWithNestedCast(F call, const std::string& message) {
    try {
        call();
        FAIL() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.what(), message);
        // rethrow_if_nested does nothing when no exception is nested, and the expectation then
        // fails.
        EXPECT_THROW(std::rethrow_if_nested(error), InvalidCastException);
    }
}

TEST(EnumExtentions, AddAndRemoveFailOutsideInt32WithTheirMessages) {
    ExpectArgumentErrorWithNestedCast([] { EnumExtentions::Add(Small::A, Small::B); },
                                      "Could not append value from enumerated type 'Small'.");
    // The message names the type of the second argument, even though Small is the one that is not
    // over int32.
    ExpectArgumentErrorWithNestedCast([] { EnumExtentions::Add(Small::A, Access::B); },
                                      "Could not append value from enumerated type 'Access'.");
    ExpectArgumentErrorWithNestedCast([] { EnumExtentions::Remove(Wide::Low, Wide::Low); },
                                      "Could not remove value from enumerated type 'Wide'.");
}

// Every underlying type: declared values, numeric conversion and exact reading.
template <class E>
class EveryUnderlyingType : public ::testing::Test {};

enum class I8 : std::int8_t { Low = -128, Zero = 0, High = 127 };
BOOST_DESCRIBE_ENUM(I8, Low, Zero, High)
enum class U8 : std::uint8_t { Zero = 0, High = 255 };
BOOST_DESCRIBE_ENUM(U8, Zero, High)
enum class I16 : std::int16_t { Low = -1, Zero = 0 };
BOOST_DESCRIBE_ENUM(I16, Low, Zero)
enum class U16 : std::uint16_t { Zero = 0, High = 65535 };
BOOST_DESCRIBE_ENUM(U16, Zero, High)
enum class I64 : std::int64_t { Low = -1, Zero = 0, Huge = 1LL << 40 };
BOOST_DESCRIBE_ENUM(I64, Low, Zero, Huge)
enum class U64 : std::uint64_t { Zero = 0, Huge = 1ULL << 63 };
BOOST_DESCRIBE_ENUM(U64, Zero, Huge)

using Underlying = ::testing::Types<I8, U8, I16, U16, Access, Wide, I64, U64>;
// One enum for each signed and unsigned width from 8 to 64 bits; Access and Wide cover the 32-bit
// pair.
TYPED_TEST_SUITE(EveryUnderlyingType, Underlying);

TYPED_TEST(EveryUnderlyingType, ValuesConvertOrOverflowAndReadExactlyOnlyOverInt32) {
    using E = TypeParam;
    using U = std::underlying_type_t<E>;
    auto values = EnumExtentions::GetAllItems<E>();
    // Without this, an enum with no listed values would pass with nothing checked.
    ASSERT_FALSE(values.empty());
    for (std::size_t i = 1; i < values.size(); ++i) {
        using Bits = std::make_unsigned_t<U>;
        // The order is that of the unsigned bits: for I8 it is 0, 127, -128, because -128 reads as
        // 128.
        EXPECT_LE(static_cast<Bits>(values[i - 1]), static_cast<Bits>(values[i]));
    }
    for (E value : values) {
        const auto number = static_cast<U>(value);
        // in_range compares by value across signedness, so U64::Huge, 2^63, is not mistaken for a
        // negative number. Wide::High and both Huge values take the overflow branch.
        const bool fits = std::in_range<std::int32_t>(number);
        if (fits) {
            EXPECT_EQ(EnumExtentions::ToInt32(value), static_cast<std::int32_t>(number));
        } else {
            EXPECT_THROW(EnumExtentions::ToInt32(value), OverflowException);
        }
        // Even a value compared with itself gives false unless the underlying type is int32.
        EXPECT_EQ(EnumExtentions::Is(value, value), (std::is_same_v<U, std::int32_t>));
    }
}

}  // namespace
}  // namespace Tormeli::Common::Extentions
