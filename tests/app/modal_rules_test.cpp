/*
 * Checks the rules for modal windows: which are shown, how large they are, where they stand and
 * which keys close them. The rules turn plain values into plain results, so no window has to be
 * drawn. ModalFlags decides the list of windows in drawing order, and a table supplies each
 * window's fixed data. Placement alone needs a memory: the caller asks for the position before
 * drawing a frame, then stores a new record made from what was drawn and passes it in for the
 * next.
 */
#include "app/modal_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace pentilay {
namespace {

using W = ModalWindow;

TEST(ModalRules, WidthIsTheCapWithinTheScreen) {
    struct Row {
        W window;
        float screen_width;
        bool numpad;
        float width;
    };
    // The width is the screen less 40, limited by the window's own cap. At 860 that leaves 820:
    // KeyMacros with the numpad may reach 900 and gets 820, while without it the cap of 800
    // decides. Settings ignores the numpad.
    const Row rows[] = {
        {W::KeyMacros, 860, true, 820},  {W::KeyMacros, 860, false, 800}, {W::KeyMacros, 1920, true, 900},
        {W::Settings, 860, false, 540},  {W::Settings, 860, true, 540},   {W::Shortcuts, 1100, false, 560},
        {W::Language, 1100, false, 400}, {W::Notice, 1100, false, 380},   {W::About, 1100, false, 520},
        {W::TermsView, 1100, false, 620}, {W::TermsGate, 500, false, 460}, {W::LanguageGate, 1100, false, 380},
        {W::Shortcuts, 320, false, 300}, // never narrower than 300, even past the screen
    };
    for (const Row& row : rows)
        EXPECT_EQ(modal_width(row.window, row.screen_width, row.numpad), row.width)
            << modal_window_info(row.window).id << " at " << row.screen_width;
}

TEST(ModalRules, TableHoldsEveryWindowInDrawingOrder) {
    const char* ids[] = {"shortcuts", "keymacros", "language", "settings", "notice",
                         "about", "terms-view", "terms-gate", "language-gate"};
    // The enumerator's value is the index into the table, so the order of the enum, the table and
    // the drawing must change together.
    for (std::size_t i = 0; i < kModalWindowCount; ++i)
        EXPECT_EQ(modal_window_info(static_cast<W>(i)).id, ids[i]);
    EXPECT_EQ(modal_title(W::Notice), "Pentilay");
    EXPECT_EQ(modal_title(W::TermsGate), "Terms of use");
    EXPECT_EQ(modal_window_info(W::About).icon_colour, std::nullopt) << "the accent";
    EXPECT_EQ(modal_window_info(W::Settings).icon_colour, (Rgb{0x76, 0x7C, 0x86}));
}

TEST(ModalRules, FirstStartShowsTheLanguageThenTheTerms) {
    struct Row {
        bool language_asked;
        std::uint32_t terms_accepted;
        std::vector<W> shown;
    };
    // Only one gate shows at a time, and the language comes first even when the terms are already
    // accepted. Version 2 of the terms is the one that counts as accepted; 0 and 1 bring the gate
    // back.
    const Row rows[] = {
        {false, 0, {W::LanguageGate}},
        {false, 2, {W::LanguageGate}},
        {true, 0, {W::TermsGate}},
        {true, 1, {W::TermsGate}}, // an older version of the terms
        {true, 2, {}},
    };
    for (const Row& row : rows) {
        const ModalFlags flags{.language_asked = row.language_asked, .terms_accepted = row.terms_accepted};
        EXPECT_EQ(shown_modal_windows(flags), row.shown) << row.language_asked << " " << row.terms_accepted;
        // No other window is open in these flags, so a list that isn't empty can hold only a gate.
        EXPECT_EQ(first_start_screen_due(flags), !row.shown.empty());
    }
}

TEST(ModalRules, OpenWindowsAreDrawnInOrderWithTheGatesOnTop) {
    const ModalFlags flags{.shortcuts_open = true, .key_macros_open = true, .language_open = true,
                           .settings_open = true, .notice = true, .about_open = true, .terms_open = true,
                           .language_asked = true, .terms_accepted = 0};
    EXPECT_EQ(shown_modal_windows(flags), (std::vector<W>{W::Shortcuts, W::KeyMacros, W::Language, W::Settings,
                                                          W::Notice, W::About, W::TermsView, W::TermsGate}));
    EXPECT_TRUE(dialog_window_open(flags));
    EXPECT_FALSE(dialog_window_open({.notice = true, .language_asked = true, .terms_accepted = 2}))
        << "the notice has a blocker of its own";
}

// Frames drawn one after another on a 700 px screen; the content grows from frame 5.
TEST(ModalRules, WindowIsCentredThenHeldByItsTop) {
    struct Frame {
        std::uint64_t number;
        float screen_height;
        float window_height;
        bool anchored;
        float top; // where it is drawn
    };
    // After three centred frames in a row the window is held by its top. A correction comes one
    // frame late, because the height is known only after drawing: frame 15 draws 500 px at 250,
    // past the limit of 690, and frame 16 moves up to 690 - 500 = 190. For 900 px the same sum is
    // negative, so frame 18 stops at 10.
    const Frame frames[] = {
        {10, 700, 200, false, 250}, {11, 700, 200, false, 250}, {12, 700, 200, false, 250},
        {13, 700, 200, true, 250},  {14, 700, 400, true, 250},  // grows downwards
        {15, 700, 500, true, 250},  {16, 700, 500, true, 190},  // bottom kept 10 px above the screen's
        {17, 700, 900, true, 190},  {18, 700, 900, true, 10},   // never above 10 px from the top
        {19, 700, 200, true, 10},                               // shrinking keeps the top
        {21, 700, 200, false, 250},                             // not shown in frame 20: centred again
        {22, 700, 200, false, 250}, {23, 700, 200, false, 250}, {24, 700, 200, true, 250},
        {25, 900, 200, false, 350},                             // the screen changed: centred again
    };
    ModalPlacement record;
    for (const Frame& frame : frames) {
        // The record comes from the last frame drawn. Going from 19 to 21 therefore shows that the
        // window was absent for a frame, and the hold is dropped.
        const ModalPosition position = modal_position(record, frame.number, frame.screen_height);
        EXPECT_EQ(position.anchored, frame.anchored) << "frame " << frame.number;
        // Without a hold the position carries no usable top, and the window is centred by its own
        // height: (900 - 200) / 2 = 350 in the last frame.
        const float top = position.anchored ? position.top : (frame.screen_height - frame.window_height) / 2;
        if (position.anchored) EXPECT_EQ(top, frame.top) << "frame " << frame.number;
        const float drawn_top = position.anchored ? top : frame.top;
        record = modal_placement_after(record, frame.number, 0, frame.screen_height, drawn_top, frame.window_height);
    }
}

TEST(ModalRules, KeysThatCloseEachWindow) {
    const CloseKeyContext escape{.escape = true};
    const CloseKeyContext enter{.enter = true};
    const CloseKeyContext escape_assigning{.escape = true, .assignment_pending = true};
    const CloseKeyContext escape_typing{.escape = true, .text_focus = true};
    struct Row {
        W window;
        bool on_escape, on_enter, escape_assigning, escape_typing;
    };
    // Escape has other work in two cases: in Shortcuts it must not close the window while an
    // assignment is pending, and in KeyMacros not while a text field has the focus. Enter closes
    // the notice alone. The two gates ignore both keys, so they can't be dismissed without an
    // answer.
    const Row rows[] = {
        {W::Shortcuts, true, false, false, true},  {W::KeyMacros, true, false, true, false},
        {W::Language, true, false, true, true},    {W::Settings, true, false, true, true},
        {W::Notice, true, true, true, true},       {W::About, true, false, true, true},
        {W::TermsView, true, false, true, true},   {W::TermsGate, false, false, false, false},
        {W::LanguageGate, false, false, false, false},
    };
    for (const Row& row : rows) {
        const std::string_view id = modal_window_info(row.window).id;
        EXPECT_EQ(closes_by_key(row.window, escape), row.on_escape) << id;
        EXPECT_EQ(closes_by_key(row.window, enter), row.on_enter) << id;
        EXPECT_EQ(closes_by_key(row.window, escape_assigning), row.escape_assigning) << id;
        EXPECT_EQ(closes_by_key(row.window, escape_typing), row.escape_typing) << id;
        EXPECT_FALSE(closes_by_key(row.window, {})) << id;
    }
}

TEST(ModalRules, TermsTextHeightFollowsTheScreen) {
    // At 700 neither limit is reached. At 1080 the height stops at its maximum of 560, and at 300
    // it is held at the minimum of 160.
    EXPECT_EQ(terms_text_height(W::TermsView, 700), 480);
    EXPECT_EQ(terms_text_height(W::TermsView, 1080), 560);
    EXPECT_EQ(terms_text_height(W::TermsView, 300), 160);
    EXPECT_EQ(terms_text_height(W::TermsGate, 700), 440);
    EXPECT_EQ(terms_text_height(W::TermsGate, 1080), 520);
    EXPECT_EQ(dim_alpha(true), 120);
    EXPECT_EQ(dim_alpha(false), 70);
}

} // namespace
} // namespace pentilay
