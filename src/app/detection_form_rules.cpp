/*
 * Answers the detection forms' questions from the arguments and constant tables alone, keeping no
 * state between calls. The tables feed the radio list; a value outside the chosen table gets an
 * extra row, with its label looked up across two of them. The remaining functions turn a ticked
 * box or a picture's size into starting numbers.
 */
#include "app/detection_form_rules.h"

#include "app/whole_number.h"
#include "lang/tr.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace pentilay {

namespace {

// The rows that the tables share, each label written once.
constexpr FoundOption click_row{OnFound::Click, tr_noop("Click on it")};
constexpr FoundOption move_row{OnFound::Move, tr_noop("Move the mouse there")};

constexpr std::array image_options{
    click_row,
    move_row,
    FoundOption{OnFound::Block, tr_noop("Play another macro")},
    FoundOption{OnFound::ExitLoop, tr_noop("Leave the loop")},
};
constexpr std::array text_options{
    click_row,
    FoundOption{OnFound::DoubleClick, tr_noop("Double-click")},
    FoundOption{OnFound::RightClick, tr_noop("Right-click")},
    move_row,
    FoundOption{OnFound::Nothing, tr_noop("Just continue")},
};
constexpr std::array other_image_options{
    click_row,
    move_row,
    FoundOption{OnFound::Nothing, tr_noop("Do nothing")},
};

const FoundOption* find_row(std::span<const FoundOption> rows, OnFound value) {
    // Compares the value member of the rows; the pointer leads into a constant table, so it
    // outlives the call.
    const auto row = std::ranges::find(rows, value, &FoundOption::value);
    return row == rows.end() ? nullptr : &*row;
}

} // namespace

std::span<const FoundOption> found_options(FoundTable table) {
    switch (table) {
    case FoundTable::Image: return image_options;
    case FoundTable::Text: return text_options;
    case FoundTable::OtherImage: return other_image_options;
    }
    return {};
}

std::string_view option_label(OnFound value) {
    // Searched before the text table, so Nothing reads "Do nothing" here and not "Just continue".
    if (const FoundOption* row = find_row(other_image_options, value)) return row->label;
    if (const FoundOption* row = find_row(text_options, value)) return row->label;
    return tr_noop("Do nothing");
}

std::vector<FoundOption> found_rows_shown(FoundTable table, OnFound value) {
    const std::span<const FoundOption> rows = found_options(table);
    std::vector<FoundOption> shown(rows.begin(), rows.end());
    // DoubleClick with the Image table gives five rows: its four and "Double-click".
    if (!find_row(rows, value)) shown.push_back({value, option_label(value)});
    return shown;
}

bool found_acts_at_point(OnFound value) {
    switch (value) {
    case OnFound::Move:
    case OnFound::Click:
    case OnFound::DoubleClick:
    case OnFound::RightClick: return true;
    case OnFound::Nothing:
    case OnFound::Block:
    case OnFound::ExitLoop: return false;
    }
    return false;
}

std::int32_t offset_minimum(bool random) { return random ? 0 : -offset_limit; }

Point default_random_spread(std::uint32_t w, std::uint32_t h) {
    // Whole division, so a 200 by 2 picture gives (66, 1): 2 / 3 is 0 and is raised to 1.
    const auto spread = [](std::uint32_t size) { return static_cast<std::int32_t>(std::max<std::uint32_t>(1, size / 3)); };
    return {spread(w), spread(h)};
}

Point offset_when_random_ticked(Point offset, Point default_spread) {
    // Both must be zero: (0, 40) stays as it is.
    if (offset == Point{}) return default_spread;
    // INT32_MIN has no positive counterpart; the spins hold it to 5000 anyway.
    const auto magnitude = [](std::int32_t v) {
        // The absolute value is taken in 64 bits, so -2147483648 becomes 2147483648 and is then
        // cut to 2147483647.
        return static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(v), INT32_MAX));
    };
    return {magnitude(offset.x), magnitude(offset.y)};
}

std::uint64_t timeout_after_toggle(bool ticked) { return ticked ? timeout_ticked_ms : 0; }

bool text_test_enabled(bool busy, std::string_view text) {
    return !busy && !trim_ascii_space(text).empty();
}

} // namespace pentilay
