#pragma once
// Mouse and keyboard input that the program injects: the records, the one call that
// hands them to the system, and the clicks built from them.
//
// Every record carries `own_input_marker` (platform/input_record.h) in its extra
// information, so that the hooks pass it on without recording it or taking it for a
// shortcut. Cursor placement (`place_cursor`) is not input and carries nothing.
//
// The button type here is the injection's own: the action model's `MouseButton` maps
// to it one to one, in the same order.

#include "keys/key_codes.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pentilay {

enum class InputButton : std::uint8_t { Left, Right, Middle, X1, X2 };
enum class InputDirection : std::uint8_t { Down, Up };

// --- Records ----------------------------------------------------------------------

// Keys whose records get KEYEVENTF_EXTENDEDKEY: the navigation block and arrows,
// Print Screen, Insert, Delete, both Windows keys, Applications, keypad divide,
// Num Lock, right Ctrl, right Alt and the media keys. Not the generic modifiers.
bool is_extended_key(VirtualKey key);

InputRecord mouse_button_record(InputButton button, InputDirection direction);
// `scan` is what the layout gives for the key (MAPVK_VK_TO_VSC).
InputRecord key_record(const Platform& platform, VirtualKey key, InputDirection direction);
// Notches away from the user are positive; the amount saturates at the 32-bit range.
InputRecord wheel_record(std::int32_t notches);
InputRecord motion_record(std::int32_t dx, std::int32_t dy);
// One UTF-16 unit typed as itself, whatever the layout: its press and its release.
std::array<InputRecord, 2> typed_unit_records(char16_t unit);

// --- Sending ----------------------------------------------------------------------

// What the system took of one batch. The player goes on either way (input refused
// by, say, a window of higher integrity is lost), but it can say so.
enum class SendOutcome : std::uint8_t { Complete, Partial, Nothing };

// One SendInput call with every record, in order; an empty batch is complete.
SendOutcome send_inputs(Platform& platform, std::span<const InputRecord> records);

SendOutcome inject_mouse_button(Platform& platform, InputButton button, InputDirection direction);
SendOutcome inject_key(Platform& platform, VirtualKey key, InputDirection direction);
SendOutcome inject_wheel(Platform& platform, std::int32_t notches);
SendOutcome inject_motion(Platform& platform, std::int32_t dx, std::int32_t dy);
// SetCursorPos: the cursor jumps; no input record, so no marker.
void place_cursor(Platform& platform, ScreenPoint point);

// --- Clicks -----------------------------------------------------------------------
// Their pauses are plain sleeps: a click is short and always finished, even when a
// stop is requested in the middle of it.

// The buttons a run pressed and has not released; each at most once.
class HeldButtons {
public:
    void add(InputButton button);
    void remove(InputButton button);
    const std::vector<InputButton>& buttons() const { return buttons_; }

private:
    std::vector<InputButton> buttons_;
};

enum class ClickCount : std::uint8_t { Single, Double };

// Single: press, 15 ms, release. Double: that and 40 ms, twice.
void click_button(Platform& platform, InputButton button, ClickCount count);
// Press and list the button as held (once, however often it is pressed).
void press_and_hold(Platform& platform, HeldButtons& held, InputButton button);
// Release, whether or not the button is listed, and drop it from the list.
void release_held(Platform& platform, HeldButtons& held, InputButton button);
// Cursor to the point, 15 ms, then the click there.
void click_at_point(Platform& platform, ScreenPoint point, InputButton button, ClickCount count);

} // namespace pentilay
