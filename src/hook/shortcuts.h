#pragma once
// The four global shortcuts: the match test, the keyboard hook's decision on a key
// press, and the in-window poller's edge detection.
//
// The hook (thread "hooks") decides on every key press, in this order:
//
//   point capture armed and the capture shortcut hits -> Capture  (store the cursor)
//   record, play, stop: the first that hits           -> its command, fresh press only
//   nothing hits                                      -> go on with key macros
//
// and on any hit swallows the press (and, through `key_swallowed`, its release), and
// asks for a tap of the mask key when the modifiers hold Alt or Win, auto-repeats
// included: a lone Alt or Win release would otherwise open a menu in the program in
// front. So shortcut keys never reach other programs and are never recorded.
//
// The poller (thread "raccourcis-fenetre") sees keys only while a window of this
// process is in front, when the hook may not (the window's own keyboard handling):
// it fires a shortcut once per press, on the up-to-down edge, and stays quiet while
// the hook has just handled a shortcut itself.
//
// Everything here is a pure function of small values, cheap enough for the hook.

#include "keys/key_codes.h"
#include "engine/key_tables.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pentilay {

// Ctrl | Alt << 8 | Shift << 16 | Win << 24, each 1 when held.
using PackedModifiers = std::uint32_t;

struct ModifierState {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool win = false;

    PackedModifiers packed() const {
        return PackedModifiers{ctrl} | PackedModifiers{alt} << 8 | PackedModifiers{shift} << 16 |
               PackedModifiers{win} << 24;
    }
    bool alt_or_win() const { return alt || win; }
};

// A shortcut on F7 to F12 also answers to the media key some keyboards send there.
std::optional<VirtualKey> media_key_alias(VirtualKey key);

// The modifiers a shortcut needs.
inline ModifierState hotkey_modifiers(const Hotkey& hotkey) {
    return {hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win};
}

// The shortcut test: enabled, `key` is its key or that key's media alias, the
// modifiers equal `state` exactly, and every extra key is down by `is_down`.
template <typename KeyIsDown>
bool hotkey_matches_with(const Hotkey& hotkey, VirtualKey key, PackedModifiers state, const KeyIsDown& is_down) {
    if (!hotkey.enabled) return false;
    if (key != hotkey.vk && media_key_alias(hotkey.vk) != key) return false;
    if (hotkey_modifiers(hotkey).packed() != state) return false;
    for (const VirtualKey extra : hotkey.extra) {
        if (extra != 0 && !is_down(extra)) return false;
    }
    return true;
}

// The window's and the poller's form: extra keys by the system's key state.
bool hotkey_matches(const Hotkey& hotkey, VirtualKey key, PackedModifiers state, const Platform& platform);

// --- The keyboard hook ------------------------------------------------------------

// The held modifiers by the hook's own key table: Ctrl by 17 or right Ctrl, or left
// Ctrl without right Alt (AltGr reports both); Alt by 18 or either Alt; Shift by 16 or
// either Shift; Win by either Windows key.
ModifierState table_modifiers(const KeyTable& down);

enum class ShortcutHit : std::uint8_t { None, Capture, Record, Play, Stop };

struct ShortcutDecision {
    ShortcutHit hit = ShortcutHit::None;
    // Queue a tap of the mask key before anything else (every hit with Alt or Win).
    bool tap_mask_key = false;
};

// The hook's decision for one key press; swallow the press whenever `hit` is not None.
ShortcutDecision decide_shortcut(const Hotkeys& hotkeys, VirtualKey key, ModifierState modifiers,
                                 bool point_capture_armed, KeyTables tables, const Platform& platform);

// --- The in-window poller ---------------------------------------------------------

// The held modifiers by the system's key state, left and right keys only.
ModifierState polled_modifiers(const Platform& platform);

// Which of record, play and stop to fire at one poll.
struct PollerFires {
    bool record = false;
    bool play = false;
    bool stop = false;
    friend bool operator==(const PollerFires&, const PollerFires&) = default;
};

class ShortcutPollerEdges {
public:
    // One poll while a window of this process is in front: a shortcut fires when it is
    // matched now, was not at the previous poll, and the hook is not `quiet`. The edge
    // state follows the keys while quiet too, so a press the hook handled never fires
    // again here once the quiet time ends.
    PollerFires poll(const Hotkeys& hotkeys, bool quiet, const Platform& platform);
    // No window of the process in front, or a key capture running.
    void clear() { matched_ = {}; }

private:
    std::array<bool, 3> matched_{};
};

} // namespace pentilay
