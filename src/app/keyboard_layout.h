#pragma once
// The on-screen keyboard that the Key form and the key-macros window draw: its caps row
// by row, where each cap goes at a given width, which key each cap stands for on the
// user's keyboard layout, and the label on it.
//
// Widths are in key units (a letter key is 1). The main block is 15 units wide, the
// navigation block ends every full row at 18.5; with the numeric keypad, rows 1 to 5
// continue at 19 units. Row 0 (Esc and the function keys) stands 6 px apart from the
// rest, and the keypad toggle sits at 19 units in it.
//
// Caps given by scan code follow the layout (a French keyboard shows A where a US one
// shows Q) and tell left from right Shift, Ctrl and Alt; a scan code the layout does not
// map draws nothing but keeps its space.
//
// Both keyboards share all of this; what a click on a cap does and how caps are coloured
// differ (key_form_rules.h for the Key form).

#include "keys/key_codes.h"
#include "platform/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

struct KeyCap {
    enum class Kind : std::uint8_t {
        Scan,   // `code` is a scan code (0xE0 in the high byte for extended keys)
        Vk,     // `code` is a virtual-key code
        TallVk, // a virtual-key code, two rows high
        Gap,    // empty space; `code` unused
    };
    Kind kind = Kind::Gap;
    std::uint32_t code = 0;
    float width = 1.0f; // in key units
    friend bool operator==(const KeyCap&, const KeyCap&) = default;
};

inline constexpr std::size_t keyboard_row_count = 6;
using KeyboardRow = std::vector<KeyCap>;
using KeyboardLayout = std::array<KeyboardRow, keyboard_row_count>;

// The six rows, left to right, with the numeric keypad when asked.
KeyboardLayout keyboard_layout(bool with_keypad);

// One Scan cap of width 1 for every scan code from `first` to `last` (none when last <
// first).
KeyboardRow scan_code_run(std::uint32_t first, std::uint32_t last);

// The virtual key the cap stands for on the current layout; none for a gap and for a
// scan code the layout does not map.
std::optional<VirtualKey> key_cap_code(const Platform& platform, const KeyCap& cap);

// The text on the cap of `key`: short names for the named keys (Backspace, Enter and
// Shift translated), arrows, keypad symbols, else `key_name`.
std::string key_cap_label(const Platform& platform, VirtualKey key);

// The width of `text` drawn at a font size, in points.
using MeasureTextAt = std::function<float(std::string_view text, float size)>;
// The label's font size on a cap `cap_width` wide: 13 for at most three characters
// (code points), else 12, then 0.5 smaller while the text is wider than the cap minus 8
// and the size is above 8.5.
float key_cap_font_size(std::string_view label, float cap_width, const MeasureTextAt& measure);

// ---------------------------------------------------------------------------------
// Geometry, in points from the keyboard's top-left corner

struct CapRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const CapRect&, const CapRect&) = default;
};

// A cap (never a gap) in its place.
struct PlacedCap {
    KeyCap cap;
    std::size_t row = 0;
    int id_x = 0; // the cap's left edge rounded; with the row, the cap's click identifier
    CapRect rect;
};

struct KeyboardGeometry {
    float units = 0;      // the width laid out, in key units (at least 20)
    float unit = 0;       // points per key unit (at most 40)
    float key_height = 0; // one row's cap height
    float width = 0;      // the space to allocate
    float height = 0;
    std::vector<PlacedCap> caps; // row by row, left to right
    CapRect numpad_toggle;       // the keypad's show/hide button
};

KeyboardGeometry keyboard_geometry(const KeyboardLayout& layout, float available_width);

} // namespace pentilay
