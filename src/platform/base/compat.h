#pragma once
// The few C++20 library pieces one of our toolchains lacks. The WebAssembly build's libc++ 13
// (Debian's emscripten 3.1.6) keeps coroutines under std::experimental and has neither
// std::bit_cast nor floating-point from_chars/to_chars; where the library has them these are
// the library's own. Whether threads exist is said here too: that build runs on one thread.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace fs::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace fs::co
#else
#include <experimental/coroutine>
namespace fs::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace fs::co
#endif

#if __has_include(<bit>)
#include <bit>
#endif

/// constinit on a std::vector, where the library's is constexpr (libc++ 13's is not; its empty
/// vector is all zeros, which static storage starts as anyway).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#define FS_CONSTINIT_VECTOR
#else
#define FS_CONSTINIT_VECTOR constinit
#endif

namespace fs {

/// Whether work may run on threads of its own (false: a WebAssembly build without threads,
/// where the scene build and the ads SDK stand-in run on the main thread).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

/// std::three_way_comparable<T, Cat>.
#if defined(__cpp_lib_three_way_comparison)
template <class T, class Cat>
concept ThreeWayComparableAs = std::three_way_comparable<T, Cat>;
#else
template <class T, class Cat>
concept ThreeWayComparableAs = requires(const std::remove_reference_t<T>& a, const std::remove_reference_t<T>& b) {
    { a <=> b } -> std::convertible_to<Cat>;
    { a == b } -> std::convertible_to<bool>;
    { a < b } -> std::convertible_to<bool>;
};
#endif

/// A number in [0, range) from a 32-bit engine (std::mt19937), drawn as libstdc++'s
/// uniform_int_distribution draws it (a 64-bit product, redrawn below a threshold). Every
/// library's distribution is its own, and a seeded run must play the same on every build.
template <class Engine32>
std::uint32_t UniformBelow(Engine32& engine, std::uint32_t range) {
    static_assert(Engine32::max() - Engine32::min() == 0xffffffffu, "a 32-bit engine");
    std::uint64_t product = static_cast<std::uint64_t>(engine() - Engine32::min()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(engine() - Engine32::min()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

/// std::bit_cast.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    BitCast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

namespace compat {

#if defined(__cpp_lib_to_chars)
inline constexpr bool kFloatCharconv = true;
#else
inline constexpr bool kFloatCharconv = false;
#endif

/// from_chars of a float or double by strtod: the same text accepted (no blanks or '+' in
/// front, no hexadecimal), the C locale being the only one a WebAssembly program has.
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    // "0x1" reads as 0 followed by other text, as from_chars's general format does.
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T v = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

/// to_chars of a float or double: the shortest text that reads back as the same value, fixed
/// or scientific whichever is shorter (fixed on a tie).
template <class T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
    char sci[40];
    if (std::isnan(value) || std::isinf(value)) {
        std::snprintf(sci, sizeof sci, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
    } else {
        constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            const T back = std::is_same_v<T, float> ? std::strtof(sci, nullptr) : std::strtod(sci, nullptr);
            if (back == value) break;
        }
        // sci is "-d.ddde±XX": its digits and exponent give the fixed form too.
        std::string mantissa(sci, std::strchr(sci, 'e'));
        const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
        const bool negative = mantissa[0] == '-';
        std::string digits;
        for (char c : mantissa)
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        std::string fixed = negative ? "-" : "";
        const int point = exponent + 1;  // digits before the decimal point
        if (point <= 0)
            fixed += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        else if (point >= static_cast<int>(digits.size()))
            fixed += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
        else
            fixed += digits.substr(0, static_cast<std::size_t>(point)) + "." +
                     digits.substr(static_cast<std::size_t>(point));
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        const std::string scientific = mantissa + exp;
        const std::string& out = fixed.size() <= scientific.size() ? fixed : scientific;
        std::snprintf(sci, sizeof sci, "%s", out.c_str());
    }
    const std::size_t n = std::strlen(sci);
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, sci, n);
    return {first + n, std::errc()};
}

}  // namespace compat

/// std::from_chars, for integers and (in the general format) floating point.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T> && !compat::kFloatCharconv)
        return compat::FloatFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

/// std::to_chars in its plain form, for integers and floating point.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T> && !compat::kFloatCharconv)
        return compat::FloatToChars(first, last, value);
    else
        return std::to_chars(first, last, value);
}

}  // namespace fs
