#pragma once
// What the ribbon decides, apart from painting: which buttons are shown and enabled in
// the current run state, which one is the danger button, the Record button's label, the
// widths of the tabs, menus and group captions, and the names in the Recent menu.
//
// The enable matrix (busy = recording or playing):
//
//   button                          enabled when
//   New, Open, Save, Save as        not busy
//   Recent                          not busy and the recent list is not empty
//   Install on this PC              not busy (shown only while not installed)
//   Play                            not busy
//   Record / Stop rec.              not playing (so "Stop rec." works while recording)
//   Stop                            busy
//   the five ADD ACTION buttons     not busy
//   Undo / Redo                     not busy and a step to undo / redo exists
//   Delete all                      not busy and the list is not empty
//   Key macros                      not recording
//   Shortcuts, Language, Settings,
//   About                           always

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pentilay {

enum class RibbonButton : std::uint8_t {
    New, Open, Save, SaveAs, Recent, Install,                    // "File"
    Play, Record, Stop, AddAction, Undo, Redo, DeleteAll,        // "Record and edit" ("Playback": Play, Stop)
    Shortcuts, KeyMacros, Language, Settings, About,             // "Other"
};

// What the frame knows when it draws the ribbon.
struct RibbonState {
    bool recording = false;
    bool playing = false;
    bool installed = false;
    bool can_undo = false;
    bool can_redo = false;
    bool list_empty = true;
    bool recent_empty = true;
    bool busy() const { return recording || playing; }
};

bool ribbon_button_enabled(RibbonButton button, const RibbonState& state);

// Every button is drawn on its tab, except "Install on this PC" once installed.
bool ribbon_button_shown(RibbonButton button, const RibbonState& state);

// "Delete all" is drawn as the danger button (red while hovered).
bool ribbon_button_is_danger(RibbonButton button);

// "Stop rec." while recording, else "Record"; translated.
std::string_view record_button_label(bool recording);

// A tab is its label's width + 36 wide.
float ribbon_tab_width(float label_width);

// An ADD ACTION menu is max(150, widest label + 62) wide when any of its rows has an
// icon, else max(150, widest label + 36); a row's label starts 36 from its left with an
// icon, else 10.
float add_action_menu_width(float widest_label, bool any_icon);
float add_action_menu_label_x(bool has_icon);

// The Recent menu is max(180, widest name + 66) wide (room for the remove button).
float recent_menu_width(float widest_name);

// The PLAYBACK and OPTIONS captions are max(content width, 260) wide.
float ribbon_group_caption_width(float content_width);

// A Recent row shows the path's last component (its file name), or nothing for a path
// without one; invalid Unicode reads as U+FFFD. Not translated.
std::string recent_display_name(const std::filesystem::path& path);

} // namespace pentilay
