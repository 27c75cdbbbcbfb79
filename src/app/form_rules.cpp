/*
 * Turns stored action values into what the action editor's forms show, and edited values back
 * again. The functions keep no state between calls, so the same inputs can be passed again in
 * every frame. The wheel pair works as a round trip: split_wheel_amount feeds the form and
 * wheel_amount packs its result. fingerprint_picture produces cells whose level is meant for
 * faded_channel, which scales one colour channel by it.
 */
#include "app/form_rules.h"

#include "app/value_format.h"
#include "app/whole_number.h"
#include "engine/key_names.h"
#include "lang/tr.h"
#include "lang/unicode_data.h"
#include "lang/utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pentilay {

namespace {

// Works one code point at a time because a full upper-case mapping can yield several, as "ß" gives
// "SS". The loop advances by the decoded length, so that must never be 0.
std::string upper_case_text(std::string_view text) {
    std::string upper;
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        text.remove_prefix(c.length);
        for (const char32_t u : full_upper_case(c.code)) append_utf8(upper, u);
    }
    return upper;
}

} // namespace

std::string wait_field_arrow(std::string_view text, int step) {
    const std::int64_t value = parse_signed_whole(text).value_or(0);
    std::int64_t next = value;
    // At either 64-bit limit the value stays put, since stepping past it would be signed overflow.
    if (step > 0 && value < std::numeric_limits<std::int64_t>::max()) next = value + 1;
    if (step < 0 && value > std::numeric_limits<std::int64_t>::min()) next = value - 1;
    return std::to_string(std::max<std::int64_t>(next, 0));
}

std::uint32_t loop_count_shown(std::uint32_t count) { return std::max<std::uint32_t>(count, 1); }

WheelTurn split_wheel_amount(std::int32_t amount) {
    const std::int64_t notches = std::abs(static_cast<std::int64_t>(amount));
    // A stored 0 comes out as {1, false}, so wheel_amount writes it back as 1.
    return {notches == 0 ? 1 : notches, amount < 0};
}

std::int32_t wheel_amount(WheelTurn turn) {
    const std::int64_t amount = turn.down ? -turn.notches : turn.notches;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string capture_shortcut_button_text(const Platform& platform, const Hotkey& capture, bool capture_pending) {
    // Pending is tested first, so the prompt also shows while the shortcut is disabled.
    if (capture_pending) return std::string(tr("Press the key…"));
    if (!capture.enabled) return std::string(tr("DISABLED"));
    return upper_case_text(hotkey_display_text(platform, capture.vk,
                                               {capture.ctrl, capture.alt, capture.shift, capture.win},
                                               capture.extra));
}

std::string format_percent(float value) { return format_fixed(static_cast<double>(value) * 100.0, 0) + " %"; }

bool image_more_options_open(std::optional<bool> stored, const Action::Image& image) {
    if (stored) return *stored;
    return image.any_color || image.timeout_ms != 0 || !image.others.empty();
}

FingerprintPicture fingerprint_picture(std::span<const SoundFrame> frames, float content_width, float content_height) {
    FingerprintPicture picture;
    // Columns are about 3 units wide, stretched to fill the width: 100 gives 33 columns of about
    // 3.03.
    picture.columns = static_cast<std::size_t>(std::max(1.0f, std::floor(content_width / 3.0f)));
    picture.column_width = content_width / static_cast<float>(picture.columns);
    if (frames.empty()) return picture;

    float peak = -std::numeric_limits<float>::infinity();
    for (const SoundFrame& frame : frames) peak = std::max(peak, *std::max_element(frame.begin(), frame.end()));
    const float floor_db = peak - 45.0f;

    const std::size_t count = frames.size();
    const std::size_t n = picture.columns;
    const float band_height = content_height / static_cast<float>(sound_band_count);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t first = k * count / n;
        // With 10 frames in 4 columns the ranges are 0-2, 2-5, 5-7 and 7-10, ends excluded. With
        // fewer frames than columns, first + 1 keeps a range from being empty, so neighbouring
        // columns repeat a frame.
        const std::size_t end = std::min(std::max(count * (k + 1) / n, first + 1), count);
        for (std::size_t band = 0; band < sound_band_count; ++band) {
            float loudest = -std::numeric_limits<float>::infinity();
            for (std::size_t f = first; f < end; ++f) loudest = std::max(loudest, frames[f][band]);
            const float level = std::clamp((loudest - floor_db) / 45.0f, 0.0f, 1.0f);
            // Written as a negation so that NaN is skipped too; it arises when every band value is
            // minus infinity.
            if (!(level > 0.05f)) continue;
            const float x = static_cast<float>(k) * picture.column_width;
            // y is the cell's top edge, hence band + 1.
            const float y = content_height - static_cast<float>(band + 1) * band_height;
            picture.cells.push_back({x, y, picture.column_width + 0.5f, band_height + 0.5f, level});
        }
    }
    return picture;
}

std::uint8_t faded_channel(std::uint8_t channel, float level) {
    // Also stops NaN, which has no defined conversion to an integer.
    if (!(level > 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(static_cast<float>(channel) * level), 0.0f, 255.0f));
}

} // namespace pentilay
