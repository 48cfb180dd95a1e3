// The compatibility header's stand-ins must give what the standard library gives: here, where
// the library has the real ones, each is checked against it.

#include "platform/base/compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace fs {
namespace {

// Gives the reference text. Called without a format, std::to_chars writes the shortest digits that
// read back to the same T. It adds no terminating zero, so the string is cut at end.
template <class T>
std::string stdText(T v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

template <class T>
std::string ourText(T v) {
    char buf[64];
    const auto [end, ec] = compat::FloatToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

// T stays float for float arguments, so 0.1f must print as "0.1" and not with the extra digits it
// shows once widened to double.
template <class T>
void expectSameText(T v) {
    EXPECT_EQ(ourText(v), stdText(v)) << "value " << static_cast<double>(v);
}

TEST(Compat, FloatToCharsWritesWhatTheLibraryWrites) {
    for (float v : {0.0f,
                    -0.0f,
                    1.0f,
                    -1.0f,
                    0.1f,
                    0.5f,
                    2.5f,
                    -7.25f,
                    1e-5f,
                    1.5e-5f,
                    100000.0f,
                    1e6f,
                    123456.7f,
                    1234567.0f,
                    0.001f,
                    0.0001f,
                    1.0f / 3,
                    3.4028235e38f,
                    1.17549435e-38f,
                    1e-45f,
                    16777216.0f,
                    1e21f,
                    0.3f,
                    9.99999f,
                    std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
        expectSameText(v);
    for (double v : {0.0, 1.0, 0.1, 1.0 / 3, 1e-7, 123456789.125, 1e100, 5e-324, 2.5e15, 1e16, 0.000123})
        expectSameText(v);
    EXPECT_EQ(ourText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(Compat, FloatToCharsRefusesATooSmallBuffer) {
    // "123.25" needs six characters and its scientific form more, so three cannot hold either.
    char buf[3];
    const auto r = compat::FloatToChars(buf, buf + sizeof buf, 123.25f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(Compat, FloatFromCharsReadsWhatTheLibraryReads) {
    for (std::string_view text :
         {"1.5", "-2", "1e3", ".5",   "5.",  "0.1",  "3.4028235e38", "1e-50", "1e999",    "-1e999", "+1",   " 1",
          "",    "-",  "abc", "0x10", "inf", "-inf", "nan",          "2.5e",  "7 apples", "1e+2x",  "00012"}) {
        double expected = -99, ours = -99;
        const auto a = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto b = compat::FloatFromChars(text.data(), text.data() + text.size(), ours);
        EXPECT_EQ(b.ec, a.ec) << "'" << text << "'";
        EXPECT_EQ(b.ptr - text.data(), a.ptr - text.data()) << "'" << text << "'";
        if (a.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(ours, expected) << "'" << text << "'";
        }
        float expectedF = -99, oursF = -99;
        const auto c = std::from_chars(text.data(), text.data() + text.size(), expectedF);
        const auto d = compat::FloatFromChars(text.data(), text.data() + text.size(), oursF);
        EXPECT_EQ(d.ec, c.ec) << "'" << text << "' as float";
        if (c.ec == std::errc() && !std::isnan(expectedF)) {
            EXPECT_EQ(oursF, expectedF) << "'" << text << "'";
        }
    }
}

#if defined(__GLIBCXX__)
// Seeded runs play the same on every build because every build draws as this library does.
TEST(Compat, UniformBelowDrawsAsThisLibrarysDistribution) {
    for (std::uint32_t range : {1u, 2u, 3u, 7u, 10u, 100u, 1000u, 65537u, 0x80000001u, 0xfffffffeu}) {
        std::mt19937 ours(42), theirs(42);
        for (int i = 0; i < 2000; ++i) {
            const auto expected = std::uniform_int_distribution<std::uint32_t>(0, range - 1)(theirs);
            ASSERT_EQ(UniformBelow(ours, range), expected) << "range " << range << ", draw " << i;
        }
        EXPECT_EQ(ours, theirs) << "as many numbers taken from the engine, range " << range;
    }
}
#endif

TEST(Compat, UniformBelowStaysInRange) {
    std::mt19937 engine(7);
    for (std::uint32_t range : {1u, 5u, 0xfffffffeu})
        for (int i = 0; i < 1000; ++i) EXPECT_LT(UniformBelow(engine, range), range);
}

TEST(Compat, BitCastKeepsTheBits) {
    // Sign 0, exponent 127 and an empty mantissa make 1.0; a numeric conversion would give 1
    // instead.
    EXPECT_EQ(BitCast<std::uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(BitCast<float>(0xc0000000u), -2.0f);
}

}  // namespace
}  // namespace fs
