#pragma once
// What the modal windows' contents are given and what they answer. The App's show_
// functions (dialogs/<window>.cpp) draw each content inside its modal frame
// (dialog_host.h) and carry the answer out once drawing is over and no Engine lock is
// held any more: a content only draws and reports.
//
// Every content is `width` wide (the window's content width) and ends with its bottom
// row of buttons. The Settings and Shortcuts contents edit the settings in place; the
// App draws them under the settings lock, so nothing in them may lock the settings
// again or call anything that does.

#include "app/key_picking.h"
#include "lang/languages.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pentilay {

// --- Language -----------------------------------------------------------------------------

struct LanguageWindowView {
    std::span<const LanguageEntry> installed; // English first
    std::span<const LanguageEntry> available; // built-in packs not installed yet
    std::string_view current_code;
    std::optional<std::string_view> message; // the report of the last install, import or removal
};

struct LanguageWindowRequests {
    std::optional<std::string> activate; // make this code current
    std::optional<std::string> install;  // install this built-in code (and make it current)
    std::optional<std::string> remove;   // remove this installed code
    bool add_files = false;              // "Install a language…": choose pack files to import
    bool close = false;
};

LanguageWindowRequests draw_language_window(const LanguageWindowView& view, float width);

// --- About and the terms of use -----------------------------------------------------------

struct AboutWindowView {
    ImTextureID logo = nullptr;
    std::optional<std::string_view> message; // the last update check's line
    bool checking = false;                    // an update check runs
};

struct AboutWindowRequests {
    bool check_for_updates = false;
    bool show_terms = false;
    std::optional<std::string> open_link; // the website or the support mail address
    bool close = false;
};

AboutWindowRequests draw_about_window(const AboutWindowView& view, float width);

// The terms viewer: the terms in a box `text_height` high and "Close"; answers the close.
bool draw_terms_viewer(float width, float text_height);

// --- Settings and shortcuts (under the settings lock) -------------------------------------

struct SettingsWindowRequests {
    std::optional<bool> run_at_startup; // "Launch at startup" was changed to this
    bool close = false;
};

SettingsWindowRequests draw_settings_window(Settings& settings, bool run_at_startup, float width);

struct ShortcutsWindowView {
    std::optional<std::size_t> assigning; // the shortcut being assigned: 0 record, 1 play, 2 stop, 3 capture
    std::optional<std::string_view> hint; // the assignment's warning
    const Platform& platform;             // the keys' names on this keyboard layout
};

struct ShortcutsWindowRequests {
    std::optional<std::size_t> assign; // start assigning this shortcut (a key capture)
    bool cancel_assignment = false;    // the pending assignment's button was clicked again
    bool close = false;
};

ShortcutsWindowRequests draw_shortcuts_window(Settings& settings, const ShortcutsWindowView& view, float width);

// --- Key macros ------------------------------------------------------------------------------

struct KeyMacrosWindowRequests {
    bool close = false;
};

KeyMacrosWindowRequests draw_key_macros_window(const KeyPickState& pick, float width);

// --- The first-start screens ---------------------------------------------------------------

enum class TermsGateAnswer : std::uint8_t { None, Accept, Decline };

// The request to accept, the terms in a box `text_height` high, "Accept" and "Decline".
TermsGateAnswer draw_terms_gate(float width, float text_height);

struct LanguageGateAnswer {
    std::optional<std::size_t> picked; // the row of `entries` chosen in this frame
    bool proceed = false;              // "Continue"
};

LanguageGateAnswer draw_language_gate(std::span<const LanguageEntry> entries, std::string_view current_code,
                                      float width);

} // namespace pentilay
