#pragma once
// A colour of the window: red, green, blue and alpha, 8 bits each, written #RRGGBB
// when opaque.

#include <cstdint>
#include <ostream>

namespace pentilay {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // 0xRRGGBB, opaque.
    static constexpr Color hex(std::uint32_t rrggbb) {
        return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                static_cast<std::uint8_t>(rrggbb), 255};
    }
    // Dear ImGui's packed form (IM_COL32: red in the low byte).
    static constexpr Color from_packed(std::uint32_t packed) {
        return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24)};
    }
    constexpr std::uint32_t packed() const {
        return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
    }
    constexpr Color with_alpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }

    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color white = Color::hex(0xFFFFFF);
inline constexpr Color black = Color::hex(0x000000);
// Colours with a fixed meaning, whatever the theme.
inline constexpr Color danger_red = Color::hex(0xE8343A);  // errors, remove, close crosses, Record
inline constexpr Color success_green = Color::hex(0x22A046); // success, playing, Play, Install

// "#RRGGBB", or "#RRGGBBAA" when not opaque (test messages read these).
std::ostream& operator<<(std::ostream& out, Color color);

} // namespace pentilay
