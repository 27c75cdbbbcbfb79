#pragma once
// The user's preferences that survive between runs (`Settings`), the four global
// shortcuts (`Hotkeys`) and one shortcut (`Hotkey`).
//
// A default-constructed record holds every default; copies are deep and equality
// compares every field. The records are stored only inside the state file, under its
// key "settings"; their JSON form is settings_json.h. At run time one `Settings` lives
// in the Engine behind its own lock, and whoever needs a consistent set of values
// takes a copy under that lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pentilay {

// One global shortcut: a main key, the modifiers that must be held with it, and up to
// three further keys (0 marks an empty place). A disabled shortcut never fires.
struct Hotkey {
    std::uint16_t vk = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool win = false;
    bool enabled = false;
    std::array<std::uint16_t, 3> extra{};

    // Every field, the extra keys in place order: [65,66,0] and [66,65,0] differ.
    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

struct Hotkeys {
    Hotkey record{119, false, false, false, false, true, {}};  // F8
    Hotkey play{120, false, false, false, false, true, {}};    // F9
    Hotkey stop{121, false, false, false, false, true, {}};    // F10
    Hotkey capture{67, false, true, false, false, true, {}};   // Alt+C

    friend bool operator==(const Hotkeys&, const Hotkeys&) = default;
};

using Rgb = std::array<std::uint8_t, 3>;

// Fields in the order the writer puts their keys.
struct Settings {
    std::uint32_t repeat = 1;   // rounds of the main macro; 0 plays until stopped
    float speed = 1.0f;         // playback speed factor (the player clamps it)
    bool random_speed = false;  // each action at a speed between speed and speed_max
    float speed_max = 2.0f;
    bool hide_window = false;   // minimise the main window while the main macro runs
    bool close_to_tray = true;  // closing the window keeps the program in the tray
    Hotkeys hotkeys;
    std::string language = "en";
    Rgb theme_bg{243, 244, 246};
    Rgb accent{0, 103, 192};
    bool numpad_seen = false;   // a numeric-keypad key has been pressed on this computer
    std::optional<bool> numpad; // the user's own choice; none follows numpad_seen
    std::vector<std::filesystem::path> recent; // newest first
    std::uint32_t terms_accepted = 0; // version of the accepted terms of use, 0 for none
    bool language_asked = false;
    bool hide_hints = false;

    // Puts `file` first in `recent`: every entry that is the same path (see
    // same_recent_path) is removed first, and the list is cut to kMaxRecent entries.
    void add_recent(const std::filesystem::path& file);

    // Floats compare numerically; paths as they are stored.
    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::size_t kMaxRecent = 8;

// Whether two paths name the same recent entry: equal component by component, where
// "\" and "/" are the same separator and repeated or trailing separators make no
// difference (C:\Macros\a.ptl, C:/Macros//a.ptl and C:\Macros\a.ptl\ are one entry).
// A leading separator still counts: \a and a differ, as do C:\a and C:a. Letters
// compare exactly.
bool same_recent_path(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace pentilay
