/*
 * Builds marked mouse and keyboard records, hands them to the platform in batches and composes
 * clicks out of them. The record builders send nothing; a key's scan code is the one thing they
 * ask the platform for. The single-input functions wrap one record into a batch of one and go
 * through send_inputs, which turns the platform's count into an outcome. Clicks drop that outcome
 * and pace themselves with plain sleeps, so a refused press is still followed by its release. No
 * state is kept here: what is held down lives in the caller's HeldButtons.
 */
#include "player/input_injection.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace pentilay {

using namespace std::chrono_literals;

namespace {

constexpr auto click_hold = 15ms;
constexpr auto between_clicks = 40ms;
constexpr auto before_click_at_point = 15ms;

// Fields not set here keep the defaults of InputRecord. A mouse record built without this function
// would lack the marker, and the hooks could record it or take it for a shortcut.
InputRecord marked_mouse_record(std::uint32_t flags) {
    InputRecord record;
    record.type = InputRecord::Type::Mouse;
    record.flags = flags;
    record.extra_info = own_input_marker;
    return record;
}

InputRecord marked_key_record(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags) {
    InputRecord record;
    record.type = InputRecord::Type::Keyboard;
    record.vk = vk;
    record.scan = scan;
    record.flags = flags;
    record.extra_info = own_input_marker;
    return record;
}

} // namespace

// --- Records ----------------------------------------------------------------------

bool is_extended_key(VirtualKey key) {
    // In virtual key codes 163 and 165 are the right Ctrl and right Alt; their left twins, 162 and
    // 164, stay out.
    return (key >= 33 && key <= 40) || key == 44 || key == 45 || key == 46 || key == 91 || key == 92 ||
           key == 93 || key == 111 || key == 144 || key == 163 || key == 165 || (key >= 173 && key <= 179);
}

InputRecord mouse_button_record(InputButton button, InputDirection direction) {
    const bool down = direction == InputDirection::Down;
    switch (button) {
    case InputButton::Left: return marked_mouse_record(down ? mouse_flags::left_down : mouse_flags::left_up);
    case InputButton::Right: return marked_mouse_record(down ? mouse_flags::right_down : mouse_flags::right_up);
    case InputButton::Middle: return marked_mouse_record(down ? mouse_flags::middle_down : mouse_flags::middle_up);
    case InputButton::X1:
    case InputButton::X2: {
        // Both extra buttons share one pair of flags, so mouse_data has to tell which of the two
        // is meant.
        InputRecord record = marked_mouse_record(down ? mouse_flags::x_down : mouse_flags::x_up);
        record.mouse_data = button == InputButton::X1 ? xbutton1 : xbutton2;
        return record;
    }
    }
    return marked_mouse_record(0);
}

InputRecord key_record(const Platform& platform, VirtualKey key, InputDirection direction) {
    std::uint32_t flags = direction == InputDirection::Up ? key_flags::key_up : 0;
    if (is_extended_key(key)) flags |= key_flags::extended_key;
    const auto scan = static_cast<std::uint16_t>(platform.map_virtual_key(key, KeyMapping::VkToScan));
    return marked_key_record(key, scan, flags);
}

InputRecord wheel_record(std::int32_t notches) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Multiplied in 64 bits before limiting: at 120 per notch, 20,000,000 notches make
    // 2,400,000,000, which is cut to 2,147,483,647 instead of wrapping to a turn the other way.
    const auto amount = static_cast<std::int32_t>(std::clamp(std::int64_t{notches} * wheel_delta, lowest, highest));
    InputRecord record = marked_mouse_record(mouse_flags::wheel);
    record.mouse_data = static_cast<std::uint32_t>(amount); // mouseData is a signed amount in a DWORD
    return record;
}

InputRecord motion_record(std::int32_t dx, std::int32_t dy) {
    InputRecord record = marked_mouse_record(mouse_flags::move);
    record.dx = dx;
    record.dy = dy;
    return record;
}

std::array<InputRecord, 2> typed_unit_records(char16_t unit) {
    // For KEYEVENTF_UNICODE input the virtual key is 0 and the scan field carries the character
    // unit, so the keyboard layout is not consulted.
    return {marked_key_record(0, unit, key_flags::unicode),
            marked_key_record(0, unit, key_flags::unicode | key_flags::key_up)};
}

// --- Sending ----------------------------------------------------------------------

SendOutcome send_inputs(Platform& platform, std::span<const InputRecord> records) {
    if (records.empty()) return SendOutcome::Complete;
    const std::size_t sent = platform.send_inputs(records);
    // Of 4 records, 4 taken is Complete, 1 to 3 Partial and 0 Nothing. The rest of a partial batch
    // is not sent again.
    if (sent >= records.size()) return SendOutcome::Complete;
    return sent == 0 ? SendOutcome::Nothing : SendOutcome::Partial;
}

SendOutcome inject_mouse_button(Platform& platform, InputButton button, InputDirection direction) {
    const InputRecord record = mouse_button_record(button, direction);
    return send_inputs(platform, {&record, 1});
}

SendOutcome inject_key(Platform& platform, VirtualKey key, InputDirection direction) {
    const InputRecord record = key_record(platform, key, direction);
    return send_inputs(platform, {&record, 1});
}

SendOutcome inject_wheel(Platform& platform, std::int32_t notches) {
    const InputRecord record = wheel_record(notches);
    return send_inputs(platform, {&record, 1});
}

SendOutcome inject_motion(Platform& platform, std::int32_t dx, std::int32_t dy) {
    const InputRecord record = motion_record(dx, dy);
    return send_inputs(platform, {&record, 1});
}

void place_cursor(Platform& platform, ScreenPoint point) { platform.set_cursor_pos(point); }

// --- Clicks -----------------------------------------------------------------------

void HeldButtons::add(InputButton button) {
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) buttons_.push_back(button);
}

void HeldButtons::remove(InputButton button) { std::erase(buttons_, button); }

void click_button(Platform& platform, InputButton button, ClickCount count) {
    const int clicks = count == ClickCount::Double ? 2 : 1;
    for (int i = 0; i < clicks; ++i) {
        inject_mouse_button(platform, button, InputDirection::Down);
        platform.sleep_for(click_hold);
        inject_mouse_button(platform, button, InputDirection::Up);
        // Runs after the second click as well: a double click sleeps 2 * (15 + 40) = 110 ms, and
        // whatever follows it comes at least 40 ms after the last release.
        if (count == ClickCount::Double) platform.sleep_for(between_clicks);
    }
}

void press_and_hold(Platform& platform, HeldButtons& held, InputButton button) {
    inject_mouse_button(platform, button, InputDirection::Down);
    // Listed whatever became of the press, so a later clean-up sends a release for this button in
    // either case.
    held.add(button);
}

void release_held(Platform& platform, HeldButtons& held, InputButton button) {
    inject_mouse_button(platform, button, InputDirection::Up);
    held.remove(button);
}

void click_at_point(Platform& platform, ScreenPoint point, InputButton button, ClickCount count) {
    place_cursor(platform, point);
    platform.sleep_for(before_click_at_point);
    click_button(platform, button, count);
}

} // namespace pentilay
