#pragma once
// The rules of the main window's modal windows, apart from their drawing: which windows
// there are and in which order they lie, their ids, titles and widths, where a window
// stands from frame to frame, which keys close it, and the two first-start screens.
//
// Every dialog is drawn by the frame itself: a dimmed layer over the whole window
// (`dim_alpha`), and on top of it the framed window. A later window in `ModalWindow`
// lies on top of an earlier one. A click on the dimmed layer closes nothing.
//
// Placement, per window, from a small record kept under its id:
//
//   frame 1 (or after a gap, or when the screen height changed)   centred   count 1
//   frames 2 and 3                                                centred   count 2, 3
//   from frame 4 on                                               top held  count 3 + ...
//
// A held window keeps its top edge while its content grows or shrinks, and is moved up
// only as far as needed to keep its bottom 10 px above the screen's bottom (never higher
// than 10 px below the screen's top).

#include "model/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pentilay {

// In drawing order. The action editor lies below all of them; its title and size
// depend on the kind it edits and are not in this table.
enum class ModalWindow : std::uint8_t {
    Shortcuts,
    KeyMacros,
    Language,
    Settings,
    Notice,
    About,
    TermsView,   // opened from the About window or the ribbon
    TermsGate,   // first start: the terms must be accepted
    LanguageGate // first start: the choice of language
};
inline constexpr std::size_t kModalWindowCount = 9;

// The title bar's icon; named as the icon painter names them.
enum class ModalIcon : std::uint8_t { Keyboard, Language, Settings, About };

struct ModalWindowInfo {
    ModalWindow window;
    std::string_view id;    // the toolkit id; "modal-bg", "modal-top" and "modal" are prefixed to it
    std::string_view title; // English, marked for translation; the notice's is the product name
    ModalIcon icon;
    std::optional<Rgb> icon_colour; // none: the palette's accent
    float width_cap;                // the key-macros window: without the numeric keypad
};

const ModalWindowInfo& modal_window_info(ModalWindow window);

// The title as shown: translated, except the notice's product name.
std::string_view modal_title(ModalWindow window);

// The window's width on a screen `screen_width` wide: its cap, at most the screen width
// − 40 and at least 300. The key-macros window's cap is 900 while the on-screen keyboard
// shows its numeric keypad.
float modal_width(ModalWindow window, float screen_width, bool numpad_shown);

// The alpha of the black dimming layer.
constexpr std::uint8_t dim_alpha(bool dark_theme) { return dark_theme ? 120 : 70; }

// The height of the terms text: the screen height − 220 clamped to 160..560 in the terms
// window, − 260 clamped to 160..520 on the first-start screen.
float terms_text_height(ModalWindow window, float screen_height);

// ---------------------------------------------------------------------------------
// Which windows are shown

// The terms version that counts as accepted.
inline constexpr std::uint32_t kAcceptedTerms = 2;

// The first-start screens: the language first, then the terms.
constexpr bool needs_language_gate(bool language_asked) { return !language_asked; }
constexpr bool needs_terms_gate(bool language_asked, std::uint32_t terms_accepted) {
    return !needs_language_gate(language_asked) && terms_accepted < kAcceptedTerms;
}

// The App's open flags and the two settings that decide the first-start screens.
struct ModalFlags {
    bool shortcuts_open = false;
    bool key_macros_open = false;
    bool language_open = false;
    bool settings_open = false;
    bool notice = false; // a notice text is present
    bool about_open = false;
    bool terms_open = false;
    bool language_asked = false;
    std::uint32_t terms_accepted = 0;
};

// The windows to draw, in drawing order.
std::vector<ModalWindow> shown_modal_windows(const ModalFlags& flags);
// Settings, Shortcuts, Language, Key macros, About or the terms window is open (not the
// notice, not a first-start screen).
bool dialog_window_open(const ModalFlags& flags);
bool first_start_screen_due(const ModalFlags& flags);

// ---------------------------------------------------------------------------------
// Placement

// Kept in the toolkit's per-id memory for each window.
struct ModalPlacement {
    std::uint64_t last_frame = 0;
    float screen_height = 0.0f;
    float top = 0.0f;
    std::uint32_t frames = 0; // consecutive frames shown; 0: not shown yet
};

struct ModalPosition {
    bool anchored = false; // false: centred on the screen; true: top edge at `top`, centred across
    float top = 0.0f;
};

// Where to draw the window in frame number `frame`.
ModalPosition modal_position(const ModalPlacement& record, std::uint64_t frame, float screen_height);

// The record after drawing: `drawn_top` and `window_height` as the window was drawn,
// `screen_top` and `screen_height` the screen rectangle's top and height.
ModalPlacement modal_placement_after(const ModalPlacement& record, std::uint64_t frame, float screen_top,
                                     float screen_height, float drawn_top, float window_height);

// ---------------------------------------------------------------------------------
// Keys that close a window

struct CloseKeyContext {
    bool escape = false; // pressed this frame
    bool enter = false;
    bool assignment_pending = false; // a shortcut assignment runs: its Escape is its own
    bool text_focus = false;
};

// Escape closes every window except the first-start screens, but not the Shortcuts
// window during an assignment nor the key-macros window while a text field has the
// focus; the notice closes on Enter too.
bool closes_by_key(ModalWindow window, const CloseKeyContext& context);

} // namespace pentilay
