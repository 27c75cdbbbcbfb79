#include "app/settings_sync.h"

#include "app/numpad_state.h"
#include "app/widgets.h"

namespace pentilay {

namespace {

bool numpad_key_down(const Platform& platform) {
    for (VirtualKey key = 96; key <= 111; ++key) {
        if (key != 108 && platform.is_key_down(key)) return true;
    }
    return false;
}

} // namespace

void sync_settings_with_engine(Engine& engine) {
    // Polled before the lock is taken: fifteen platform calls every frame stay out of a
    // lock that other threads wait for.
    const bool keypad_key_seen = !engine.numpad_seen.load() && numpad_key_down(engine.platform());
    engine.settings.with_locked([&](Settings& settings) {
        if (keypad_key_seen) engine.numpad_seen.exchange(true);
        if (engine.numpad_seen.load() && !settings.numpad_seen) settings.numpad_seen = true;

        if (numpad_toggled.exchange(false)) settings.numpad = numpad_shown.load();
        numpad_shown.store(settings.numpad.value_or(settings.numpad_seen));

        show_help_texts.store(!settings.hide_hints);

        // Settings -> hotkeys is the lock order; the hook and the poller read the copy.
        engine.hotkeys.with_locked([&](Hotkeys& published) {
            if (published != settings.hotkeys) published = settings.hotkeys;
        });
    });
}

} // namespace pentilay
