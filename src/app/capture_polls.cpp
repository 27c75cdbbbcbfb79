/*
 * Each poll sets the system's present key state against state the engine keeps between calls, so
 * one call is one step. The first gathers keys until all are up again; the second acts only on the
 * change from up to down.
 */
#include "app/capture_polls.h"

#include "hook/shortcuts.h"

#include <algorithm>
#include <utility>

namespace pentilay {

void poll_key_capture(Engine& engine) {
    if (!engine.capturing_keys.load()) return;
    const Platform& platform = engine.platform();
    engine.capture_polled.with_locked([&](std::vector<VirtualKey>& polled) {
        bool any_down = false;
        for (VirtualKey key = 8; key <= 254; ++key) {
            // Left and right Shift, Ctrl and Alt have codes of their own (160 to 165), so a held
            // left Shift joins as 160 and not again as 16.
            if (key == 16 || key == 17 || key == 18 || !platform.is_key_down(key)) continue;
            any_down = true;
            if (std::find(polled.begin(), polled.end(), key) == polled.end()) polled.push_back(key);
        }
        // Finished once every key is up again; the list is moved out only when this
        // poll wins the capture.
        if (!any_down && !polled.empty()) {
            // Empties the list under the same lock, so later polls with no key down deliver
            // nothing.
            std::vector<VirtualKey> keys = std::exchange(polled, {});
            engine.deliver_key_capture(std::move(keys));
        }
    });
}

void poll_capture_shortcut(Engine& engine) {
    if (!engine.point_capture_armed.load()) return;
    const Platform& platform = engine.platform();
    const Hotkey shortcut = engine.hotkeys.get().capture;
    const PackedModifiers modifiers = polled_modifiers(platform).packed();
    const bool pressed =
        platform.is_key_down(shortcut.vk) && hotkey_matches(shortcut, shortcut.vk, modifiers, platform);
    if (!pressed) {
        engine.capture_key_was_down.exchange(false);
        return;
    }
    // Sets the flag and reads its former value in one step: the first pressed poll gets false and
    // goes on, the next ones get true.
    if (engine.capture_key_was_down.exchange(true)) return;
    if (const std::optional<ScreenPoint> point = platform.cursor_pos()) {
        engine.captured_point.set(std::pair{point->x, point->y});
    }
    engine.follow_mouse.exchange(false);
}

} // namespace pentilay
