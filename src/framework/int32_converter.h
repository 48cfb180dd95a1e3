#pragma once
// Four bytes read as one 32-bit integer or as a colour. Byte1 is always the least significant
// byte of Value, whatever the machine's byte order.

#include <concepts>
#include <cstdint>

/// A colour type of four 8-bit channels named r, g, b and a.
template <class C>
concept Color32Channels = requires(C colour) {
    { colour.r } -> std::convertible_to<std::uint8_t>;
    { colour.g } -> std::convertible_to<std::uint8_t>;
    { colour.b } -> std::convertible_to<std::uint8_t>;
    { colour.a } -> std::convertible_to<std::uint8_t>;
};

/// A plain four-byte value; converts to and from std::int32_t and any Color32Channels colour
/// (red is Byte1, green Byte2, blue Byte3, alpha Byte4).
struct Int32Converter {
    std::uint8_t Byte1 = 0;
    std::uint8_t Byte2 = 0;
    std::uint8_t Byte3 = 0;
    std::uint8_t Byte4 = 0;

    constexpr Int32Converter() = default;
    constexpr Int32Converter(std::int32_t value) { SetValue(value); }
    constexpr Int32Converter(std::uint8_t byte1, std::uint8_t byte2, std::uint8_t byte3, std::uint8_t byte4)
        : Byte1(byte1), Byte2(byte2), Byte3(byte3), Byte4(byte4) {}
    template <Color32Channels C>
    constexpr Int32Converter(const C& colour) : Byte1(colour.r), Byte2(colour.g), Byte3(colour.b), Byte4(colour.a) {}

    /// The four bytes as one signed integer, Byte4 the most significant.
    constexpr std::int32_t Value() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Byte1) | static_cast<std::uint32_t>(Byte2) << 8 |
                                         static_cast<std::uint32_t>(Byte3) << 16 |
                                         static_cast<std::uint32_t>(Byte4) << 24);
    }
    constexpr void SetValue(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        Byte1 = static_cast<std::uint8_t>(bits);
        Byte2 = static_cast<std::uint8_t>(bits >> 8);
        Byte3 = static_cast<std::uint8_t>(bits >> 16);
        Byte4 = static_cast<std::uint8_t>(bits >> 24);
    }

    constexpr operator std::int32_t() const { return Value(); }

    template <Color32Channels C>
    constexpr operator C() const {
        C colour{};
        colour.r = Byte1;
        colour.g = Byte2;
        colour.b = Byte3;
        colour.a = Byte4;
        return colour;
    }

    friend constexpr bool operator==(const Int32Converter&, const Int32Converter&) = default;
};

static_assert(sizeof(Int32Converter) == 4);
