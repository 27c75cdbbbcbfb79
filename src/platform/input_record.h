#pragma once
// The records the program injects as mouse and keyboard input, and the marker that
// tells its own input apart from the user's.
//
// `InputRecord` mirrors one Win32 `INPUT` record field for field, so that Win32Platform
// only copies it and the fake's tape shows exactly what the system would be given.
// The flag values are the documented Win32 values (`MOUSEEVENTF_*`, `KEYEVENTF_*`);
// src/win checks them against <windows.h> at compile time.

#include <cstdint>
#include <ostream>

namespace pentilay {

// Placed in `dwExtraInfo` of every event the program injects (key presses, mouse
// buttons, the wheel, relative motion, typed characters). The low-level hooks and the
// raw-input window pass events that carry it straight on: they are the program's own
// and are never recorded or matched against shortcuts and key macros. The value is
// the ASCII text "PTLY"; any fixed value would do, as long as it is not 0 (what
// ordinary input and `SetCursorPos` carry).
inline constexpr std::uint32_t own_input_marker = 0x50544C59;

namespace mouse_flags {
inline constexpr std::uint32_t move = 0x0001;
inline constexpr std::uint32_t left_down = 0x0002;
inline constexpr std::uint32_t left_up = 0x0004;
inline constexpr std::uint32_t right_down = 0x0008;
inline constexpr std::uint32_t right_up = 0x0010;
inline constexpr std::uint32_t middle_down = 0x0020;
inline constexpr std::uint32_t middle_up = 0x0040;
inline constexpr std::uint32_t x_down = 0x0080;
inline constexpr std::uint32_t x_up = 0x0100;
inline constexpr std::uint32_t wheel = 0x0800;
} // namespace mouse_flags

// `mouseData` of an X-button record.
inline constexpr std::uint32_t xbutton1 = 0x0001;
inline constexpr std::uint32_t xbutton2 = 0x0002;
// One wheel notch in `mouseData`.
inline constexpr std::int32_t wheel_delta = 120;

namespace key_flags {
inline constexpr std::uint32_t extended_key = 0x0001;
inline constexpr std::uint32_t key_up = 0x0002;
inline constexpr std::uint32_t unicode = 0x0004;
} // namespace key_flags

struct InputRecord {
    enum class Type : std::uint8_t { Mouse, Keyboard };

    Type type = Type::Mouse;
    // Mouse records: the motion (relative), `mouseData` (wheel amount or X button) and
    // the `MOUSEEVENTF_*` flags.
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t mouse_data = 0;
    // Keyboard records: `wVk` and `wScan` (a UTF-16 unit with `key_flags::unicode`).
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;
    // `MOUSEEVENTF_*` or `KEYEVENTF_*` by the type.
    std::uint32_t flags = 0;
    // `dwExtraInfo`: `own_input_marker` in everything the program sends.
    std::uint64_t extra_info = 0;

    friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

// For test failure messages.
inline std::ostream& operator<<(std::ostream& out, const InputRecord& record) {
    switch (record.type) {
    case InputRecord::Type::Mouse:
        out << "mouse{dx " << record.dx << ", dy " << record.dy << ", data " << record.mouse_data;
        break;
    case InputRecord::Type::Keyboard: out << "key{vk " << record.vk << ", scan " << record.scan; break;
    }
    return out << ", flags 0x" << std::hex << record.flags << ", extra 0x" << record.extra_info << std::dec << "}";
}

// A point on the virtual screen (all monitors; the primary's top-left corner is 0, 0).
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// How `map_virtual_key` translates (the `MAPVK_*` modes of `MapVirtualKeyW`).
enum class KeyMapping : std::uint8_t {
    VkToScan,  // virtual key to scan code (MAPVK_VK_TO_VSC)
    VkToChar,  // virtual key to its unshifted character; bit 31 marks a dead key (MAPVK_VK_TO_CHAR)
    ScanToVkEx // scan code (0xE0 or 0xE1 in the high byte for extended keys) to a
               // side-specific virtual key (MAPVK_VSC_TO_VK_EX)
};

} // namespace pentilay
