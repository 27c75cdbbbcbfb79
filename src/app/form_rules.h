#pragma once
// What the action editor's forms decide, apart from drawing: the spins' ranges and
// steps, the wait fields' arrows, the loop count and wheel values written back, the
// Move form's shortcut button, the similarity text, the Image form's more-options
// state and the cells of a sound's fingerprint picture.

#include "audio/sound_analyser.h"
#include "model/action.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// ---------------------------------------------------------------------------------
// Spins: the range a value is kept in and the grid its arrows move on (an arrow first
// rounds the value to the grid, then moves one step: 75 ms goes up to 150 ms).

struct SpinRule {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t step = 1;
};

inline constexpr SpinRule move_duration_spin{50, 60'000, 50}; // " ms"
inline constexpr SpinRule wheel_notches_spin{1, 200, 1};
inline constexpr SpinRule key_hold_spin{0, 600'000, 10};    // " ms"
inline constexpr SpinRule char_delay_spin{0, 2'000, 5};     // " ms"
inline constexpr SpinRule loop_count_spin{1, 10'000'000, 1};

// ---------------------------------------------------------------------------------
// Wait form

// An arrow of a wait field: the text read as a signed whole number (an optional sign
// and digits; anything else, an empty text or a number beyond 64 bits reads as 0), one
// step up (+1) or down (-1), a negative result raised to 0, written back in decimal.
// "abc" goes up to "1"; "-5" goes up to "0".
std::string wait_field_arrow(std::string_view text, int step);

// ---------------------------------------------------------------------------------
// Loop form

// What the count spin shows, and what the form writes back into the action every frame:
// a stored 0 (for ever) shows as 1. The editor opens no endless loop, so that 0 is only
// ever a loop made elsewhere.
std::uint32_t loop_count_shown(std::uint32_t count);

// ---------------------------------------------------------------------------------
// Wheel form

// `amount` as the form shows it: the direction and the number of notches, 0 counting as
// one notch up. |INT32_MIN| needs the 64 bits.
struct WheelTurn {
    std::int64_t notches = 1;
    bool down = false;
    friend bool operator==(const WheelTurn&, const WheelTurn&) = default;
};
WheelTurn split_wheel_amount(std::int32_t amount);
// What the form writes back every frame: -notches when down, else +notches, kept inside
// 32 bits (a stored INT32_MIN turned up would not fit).
std::int32_t wheel_amount(WheelTurn turn);

// ---------------------------------------------------------------------------------
// Move form

// The capture-shortcut button: "Press the key…" while its capture is pending; else the
// shortcut's text in upper case when enabled, else "DISABLED". Translated.
std::string capture_shortcut_button_text(const Platform& platform, const Hotkey& capture, bool capture_pending);

// ---------------------------------------------------------------------------------
// Image form

// The similarity's value text: the value x 100 rounded, a space and "%" (0.85: "85 %").
std::string format_percent(float value);

// Whether the more-options part is open: as the user last left it, else open when one
// of its settings is not at its default (colours ignored, a time limit, another image).
bool image_more_options_open(std::optional<bool> stored, const Action::Image& image);

// ---------------------------------------------------------------------------------
// Sound form: the fingerprint picture, columns of frames by 24 bands (band 0 at the
// bottom), each cell as bright as its loudest frame within 45 dB below the loudest band
// value of the recording.

struct FingerprintCell {
    float x = 0; // from the content's top-left corner, widened by 0.5 to meet the next cell
    float y = 0;
    float width = 0;
    float height = 0;
    float level = 0; // 0.05 to 1: how much of the accent colour's channels to keep
};
struct FingerprintPicture {
    std::size_t columns = 1;
    float column_width = 0;
    std::vector<FingerprintCell> cells; // only those brighter than 0.05
};
FingerprintPicture fingerprint_picture(std::span<const SoundFrame> frames, float content_width, float content_height);

// One channel (alpha too) of the accent colour at a cell's level: rounded, kept in 0..255.
std::uint8_t faded_channel(std::uint8_t channel, float level);

} // namespace pentilay
