/*
 * Decides, without drawing anything, which modal windows a frame shows, how large they are, where
 * they stand and which keys close them. Answers come from the arguments and a constant table
 * indexed by the ModalWindow value; placement history stays with the caller. For each window the
 * caller asks modal_position where to draw, draws, then passes the same old record and frame
 * number to modal_placement_after and keeps the result for the next frame.
 */
#include "app/modal_rules.h"

#include "lang/tr.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace pentilay {
namespace {

constexpr Rgb kTeal{0x11, 0x80, 0x80};
constexpr Rgb kPurple{0x8E, 0x5B, 0xC9};
constexpr Rgb kGreen{0x18, 0x96, 0x54};
constexpr Rgb kGrey{0x76, 0x7C, 0x86};
constexpr Rgb kBlue{0x34, 0x62, 0xB0};

constexpr float kKeyMacrosCapWithNumpad = 900.0f;
constexpr float kScreenMargin = 10.0f;

// Rows must follow the enum's order, because modal_window_info uses the enum value as the index.
// Titles stay in English here and are translated on each modal_title call.
const std::array<ModalWindowInfo, kModalWindowCount> kWindows{{
    {ModalWindow::Shortcuts, "shortcuts", tr_noop("Shortcuts"), ModalIcon::Keyboard, kTeal, 560.0f},
    {ModalWindow::KeyMacros, "keymacros", tr_noop("Key macros"), ModalIcon::Keyboard, kPurple, 800.0f},
    {ModalWindow::Language, "language", tr_noop("Language"), ModalIcon::Language, kGreen, 400.0f},
    {ModalWindow::Settings, "settings", tr_noop("Settings"), ModalIcon::Settings, kGrey, 540.0f},
    {ModalWindow::Notice, "notice", "Pentilay", ModalIcon::About, kBlue, 380.0f},
    {ModalWindow::About, "about", tr_noop("About"), ModalIcon::About, std::nullopt, 520.0f},
    {ModalWindow::TermsView, "terms-view", tr_noop("Terms of use"), ModalIcon::About, std::nullopt, 620.0f},
    {ModalWindow::TermsGate, "terms-gate", tr_noop("Terms of use"), ModalIcon::About, std::nullopt, 620.0f},
    {ModalWindow::LanguageGate, "language-gate", tr_noop("Language"), ModalIcon::Language, kGreen, 380.0f},
}};

// The record must come from the frame just before this one, with the height changed by less than 1
// px. The count check keeps a fresh record, whose last_frame is 0, from passing as stable in frame
// 1.
bool is_stable(const ModalPlacement& record, std::uint64_t frame, float screen_height) {
    return record.frames > 0 && record.last_frame + 1 == frame &&
           std::fabs(screen_height - record.screen_height) < 1.0f;
}

} // namespace

const ModalWindowInfo& modal_window_info(ModalWindow window) {
    const ModalWindowInfo& info = kWindows[static_cast<std::size_t>(window)];
    assert(info.window == window && "the window table is in drawing order");
    return info;
}

std::string_view modal_title(ModalWindow window) {
    const ModalWindowInfo& info = modal_window_info(window);
    return window == ModalWindow::Notice ? info.title : tr(info.title);
}

float modal_width(ModalWindow window, float screen_width, bool numpad_shown) {
    float cap = modal_window_info(window).width_cap;
    if (window == ModalWindow::KeyMacros && numpad_shown) cap = kKeyMacrosCapWithNumpad;
    // The minimum of 300 is applied last, so it wins on a narrow screen: a width of 320 leaves
    // 280, which becomes 300.
    return std::max(300.0f, std::min(cap, screen_width - 40.0f));
}

float terms_text_height(ModalWindow window, float screen_height) {
    if (window == ModalWindow::TermsGate) return std::clamp(screen_height - 260.0f, 160.0f, 520.0f);
    return std::clamp(screen_height - 220.0f, 160.0f, 560.0f);
}

std::vector<ModalWindow> shown_modal_windows(const ModalFlags& flags) {
    std::vector<ModalWindow> shown;
    if (flags.shortcuts_open) shown.push_back(ModalWindow::Shortcuts);
    if (flags.key_macros_open) shown.push_back(ModalWindow::KeyMacros);
    if (flags.language_open) shown.push_back(ModalWindow::Language);
    if (flags.settings_open) shown.push_back(ModalWindow::Settings);
    if (flags.notice) shown.push_back(ModalWindow::Notice);
    if (flags.about_open) shown.push_back(ModalWindow::About);
    if (flags.terms_open) shown.push_back(ModalWindow::TermsView);
    // This gate needs the language question answered and the next one needs it unanswered, so at
    // most one of the two is in the list.
    if (needs_terms_gate(flags.language_asked, flags.terms_accepted)) shown.push_back(ModalWindow::TermsGate);
    if (needs_language_gate(flags.language_asked)) shown.push_back(ModalWindow::LanguageGate);
    return shown;
}

bool dialog_window_open(const ModalFlags& flags) {
    return flags.shortcuts_open || flags.key_macros_open || flags.language_open || flags.settings_open ||
           flags.about_open || flags.terms_open;
}

bool first_start_screen_due(const ModalFlags& flags) {
    return needs_language_gate(flags.language_asked) || needs_terms_gate(flags.language_asked, flags.terms_accepted);
}

ModalPosition modal_position(const ModalPlacement& record, std::uint64_t frame, float screen_height) {
    // The record still describes the previous frame, so a count of 3 is first seen while drawing
    // the fourth.
    if (is_stable(record, frame, screen_height) && record.frames >= 3) return {true, record.top};
    return {false, 0.0f};
}

ModalPlacement modal_placement_after(const ModalPlacement& record, std::uint64_t frame, float screen_top,
                                     float screen_height, float drawn_top, float window_height) {
    const bool stable = is_stable(record, frame, screen_height);
    ModalPlacement next;
    next.last_frame = frame;
    next.screen_height = screen_height;
    if (modal_position(record, frame, screen_height).anchored) {
        // With a screen 800 high from 0 and a window of 500, lowest is 290, so a top of 350 moves
        // to 290 and stays there if the window shrinks again. A window of 900 gives -110, and the
        // outer max holds it at 10.
        const float lowest = screen_top + screen_height - kScreenMargin - window_height;
        next.top = std::max(screen_top + kScreenMargin, std::min(record.top, lowest));
    } else {
        // While centred, the drawn top is recorded, so holding begins from the last centred
        // position without a jump.
        next.top = drawn_top;
    }
    // The unsigned sum wraps to 0 at its limit; max then keeps the old count, as 0 would centre
    // the window again.
    next.frames = stable ? std::max(record.frames, record.frames + 1) : 1; // stops at the largest count
    return next;
}

bool closes_by_key(ModalWindow window, const CloseKeyContext& context) {
    switch (window) {
    case ModalWindow::Shortcuts: return context.escape && !context.assignment_pending;
    case ModalWindow::KeyMacros: return context.escape && !context.text_focus;
    case ModalWindow::Language:
    case ModalWindow::Settings:
    case ModalWindow::About:
    case ModalWindow::TermsView: return context.escape;
    case ModalWindow::Notice: return context.escape || context.enter;
    case ModalWindow::TermsGate:
    case ModalWindow::LanguageGate: return false;
    }
    // Reached only by a value that is no enumerator, since each case above returns.
    return false;
}

} // namespace pentilay
