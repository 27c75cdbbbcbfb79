/*
 * Feeds editor states to apply_editor_state and compares the outcome with either the actions to
 * store or the message that refuses them. Each test is a pair of tables: expect_accepted runs the
 * rows that must give actions, expect_refused those that must give an error. Clicks, moves and
 * waits have editor types of their own that are converted, while the other kinds are edited as an
 * Action and only checked or tidied. The last test covers the language of the message.
 */
#include "app/editor_apply.h"

#include "lang/current_language.h"
#include "lang/pack.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

// The value that a wait too long for 64 bits of milliseconds ends up with.
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

// The three flags stand for Left, Middle and Right, in this display order and not in the order of
// any enum.
ClickEditor buttons(std::array<bool, 3> pressed, std::array<bool, 3> released) {
    ClickEditor editor;
    editor.pressed = pressed;
    editor.released = released;
    return editor;
}

Action click(MouseButton button, ClickMode mode, std::optional<Point> pos, std::uint32_t hold_ms) {
    return {Action::Click{button, mode, pos, hold_ms}};
}

struct Accepted {
    const char* why;
    EditorState state;
    ActionList actions;
};

// value() is read only after the ASSERT has shown that there is one. A failing ASSERT leaves this
// helper, so the later rows of that table are skipped while the calling test goes on.
void expect_accepted(const std::vector<Accepted>& rows) {
    for (const Accepted& row : rows) {
        const Result<ActionList> result = apply_editor_state(row.state);
        ASSERT_TRUE(result) << row.why << ": " << result.error();
        EXPECT_EQ(result.value(), row.actions) << row.why;
    }
}

struct Refused {
    const char* why;
    EditorState state;
    std::string message;
};

// The counterpart for errors: the exact message is compared, because it is what the user reads.
void expect_refused(const std::vector<Refused>& rows) {
    for (const Refused& row : rows) {
        const Result<ActionList> result = apply_editor_state(row.state);
        ASSERT_FALSE(result) << row.why;
        EXPECT_EQ(result.error(), row.message) << row.why;
    }
}

TEST(ApplyClick, GivesOneClickPerTickedButtonInDisplayOrder) {
    const Point at{40, 50};
    // Left is both pressed and released, which makes a full click with the 120 ms hold. Right is
    // only released, so its action has a hold of 0.
    ClickEditor left_click_right_release = buttons({true, false, false}, {true, false, true});
    left_click_right_release.pos = at;
    left_click_right_release.hold_ms = 120;
    ClickEditor double_with_hold = buttons({true, false, false}, {true, false, false});
    double_with_hold.double_click = true;
    double_with_hold.hold_ms = 300;
    // Left is only pressed, Middle both and Right only released. The double flag can apply to
    // Middle alone, and the 90 ms hold is dropped for all three.
    ClickEditor all_halves = buttons({true, true, false}, {false, true, true});
    all_halves.hold_ms = 90;
    all_halves.double_click = true;

    expect_accepted({
        {"left clicked, right released: both at the same place",
         left_click_right_release,
         {click(MouseButton::Left, ClickMode::Click, at, 120), click(MouseButton::Right, ClickMode::Release, at, 0)}},
        {"a double click holds nothing", double_with_hold, {click(MouseButton::Left, ClickMode::Double, {}, 0)}},
        {"Left, Middle, Right; only a full click takes the double flag",
         all_halves,
         {click(MouseButton::Left, ClickMode::Press, {}, 0), click(MouseButton::Middle, ClickMode::Double, {}, 0),
          click(MouseButton::Right, ClickMode::Release, {}, 0)}},
    });
    // Empty braces leave all six flags false.
    expect_refused({{"no button", buttons({}, {}), "Tick at least one button."}});
}

TEST(ApplyMove, ReadsSignedThirtyTwoBitCoordinates) {
    // A direct move stores 0 ms even though its form still holds 500. An indirect one gets at
    // least 50 ms, so 10 becomes 50 and 750 stays.
    expect_accepted({
        {"spaces around, signs", MoveEditor{"  -25 ", "+7", true, 500}, {{Action::Move{-25, 7, 0}}}},
        {"a short indirect move lasts 50 ms", MoveEditor{"1", "2", false, 10}, {{Action::Move{1, 2, 50}}}},
        {"an indirect move keeps its time", MoveEditor{"1", "2", false, 750}, {{Action::Move{1, 2, 750}}}},
        {"the 32-bit limits", MoveEditor{"-2147483648", "2147483647", true, 0},
         {{Action::Move{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0}}}},
    });
    const std::string bad_x = "Enter a valid X value (whole number).";
    const std::string bad_y = "Enter a valid Y value (whole number).";
    // Both limits are tested one step outside: 2147483648 and -2147483649 are refused where their
    // neighbours were accepted above. Spaces are allowed around a number but not inside it.
    expect_refused({
        {"a fraction", MoveEditor{"12.5", "0", true, 0}, bad_x},
        {"empty", MoveEditor{"", "0", true, 0}, bad_x},
        {"a sign alone", MoveEditor{"-", "0", true, 0}, bad_x},
        {"two signs", MoveEditor{"+-3", "0", true, 0}, bad_x},
        {"a space inside", MoveEditor{"1 2", "0", true, 0}, bad_x},
        {"beyond 32 bits", MoveEditor{"2147483648", "0", true, 0}, bad_x},
        {"below 32 bits", MoveEditor{"-2147483649", "0", true, 0}, bad_x},
        {"X is checked first", MoveEditor{"x", "y", true, 0}, bad_x},
        {"then Y", MoveEditor{"5", "y", true, 0}, bad_y},
    });
}

TEST(ApplyWait, AddsTheFieldsWithoutWrapping) {
    // An empty field counts as 0, and 1 h + 30 s + 500 ms is 3'600'000 + 30'000 + 500 = 3'630'500.
    // In the last row the hours, minutes and seconds make 18446744073709551000 ms, which leaves
    // room for 615 more; 616 is one too many, so the sum stops at the maximum instead of wrapping
    // to 0.
    expect_accepted({
        {"1 h, nothing, +30 s, 500 ms", WaitEditor{"1", "", "+30", " 500 ", 0}, {{Action::Wait{3'630'500, 0}}}},
        {"all empty", WaitEditor{"", " ", "", "", 0}, {{Action::Wait{0, 0}}}},
        {"the random part passes through", WaitEditor{"0", "0", "1", "0", 400}, {{Action::Wait{1'000, 400}}}},
        {"huge hours saturate", WaitEditor{"99999999999999", "0", "0", "0", 0}, {{Action::Wait{u64_max, 0}}}},
        {"the largest number fits", WaitEditor{"0", "0", "0", "18446744073709551615", 0}, {{Action::Wait{u64_max, 0}}}},
        {"products that fit but whose sum does not",
         WaitEditor{"5124095576030", "25", "51", "616", 0},
         {{Action::Wait{u64_max, 0}}}},
    });
    const std::string message = "Enter whole numbers.";
    // A field whose own number exceeds 64 bits is refused, unlike a number that fits and only
    // overflows when turned into milliseconds. A lone plus is not treated as an empty field.
    expect_refused({
        {"a minus sign", WaitEditor{"-1", "0", "0", "0", 0}, message},
        {"a lone plus", WaitEditor{"0", "+", "0", "0", 0}, message},
        {"a letter", WaitEditor{"0", "0", "1s", "0", 0}, message},
        {"beyond 64 bits", WaitEditor{"0", "0", "0", "18446744073709551616", 0}, message},
        {"the last field too", WaitEditor{"0", "0", "0", "1.5", 0}, message},
    });
}

TEST(ApplyAction, ChecksEachKindAndKeepsTheStoredTexts) {
    Action::Image image;
    image.png = "iVBORw0KGgo=";
    // Two of the three additional images have no picture. Only the middle one may survive, with
    // its own settings unchanged.
    image.others = {OtherImage{"", 0, 0, OnFound::Click, {}}, OtherImage{"AAAA", 2, 2, OnFound::Move, {}},
                    OtherImage{"", 0, 0, OnFound::Nothing, {}}};
    Action::Image image_kept = image;
    image_kept.others = {image.others[1]};
    Action::Sound level_wait;
    // No sample is set: waiting for a sound level must be accepted without one.
    level_wait.specific = false;
    Action::Sound recorded;
    recorded.specific = true;
    recorded.sample = "AQ==";

    // Texts are stored as written. Spaces count as a text to type, while the tables below refuse
    // them as a text to look for or a program to open.
    expect_accepted({
        {"a key", Action{Action::Key{{65}, KeyMode::Tap, 0}}, {Action{Action::Key{{65}, KeyMode::Tap, 0}}}},
        {"a text of spaces is a text", Action{Action::Text{"   ", 10}}, {Action{Action::Text{"   ", 10}}}},
        {"additional images without a picture go", Action{image}, {Action{image_kept}}},
        {"a search keeps its spaces", Action{Action::FindText{" OK ", 0, OnFound::Click, {}, OnFail::Continue}},
         {Action{Action::FindText{" OK ", 0, OnFound::Click, {}, OnFail::Continue}}}},
        {"a level wait needs no recording", Action{level_wait}, {Action{level_wait}}},
        {"a recorded sound", Action{recorded}, {Action{recorded}}},
        {"a path keeps its spaces", Action{Action::Run{" notepad ", " a "}}, {Action{Action::Run{" notepad ", " a "}}}},
        {"a scroll", Action{Action::Scroll{-3}}, {Action{Action::Scroll{-3}}}},
        {"a loop", Action{Action::LoopStart{4}}, {Action{Action::LoopStart{4}}}},
        {"an empty note", Action{Action::Comment{""}}, {Action{Action::Comment{""}}}},
    });

    Action::Image no_picture;
    // An additional picture does not stand in for the missing main one.
    no_picture.others = {OtherImage{"AAAA", 2, 2, OnFound::Click, {}}};
    Action::Sound unrecorded;
    unrecorded.specific = true;
    expect_refused({
        {"no key", Action{Action::Key{}}, "Choose a key."},
        {"no text", Action{Action::Text{"", 10}}, "Write the text to type."},
        {"no main picture", Action{no_picture}, "Capture, paste or import an image first."},
        {"a search of spaces", Action{Action::FindText{" \t ", 0, OnFound::Click, {}, OnFail::Continue}},
         "Write the text to look for."},
        {"a specific sound not recorded", Action{unrecorded}, "Record the sound first."},
        {"a target of spaces", Action{Action::Run{"  ", "--go"}}, "Enter the program, file or website to open."},
    });
}

TEST(ApplyEditorState, TheRefusalFollowsTheCurrentLanguage) {
    // The pack is a local object and make_current gets its address, so it must stay alive until
    // another language is made current.
    Pack pack{"Pentilay", "de", "Deutsch", {{"Choose a key.", "Wählen Sie eine Taste."}}};
    make_current(&pack);
    const Result<ActionList> result = apply_editor_state(Action{Action::Key{}});
    // Reset before the assertions: a failing ASSERT leaves the test, and the current language
    // would then point to a destroyed pack. The message stays German after the reset, since it was
    // translated when the result was made.
    make_current(nullptr);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Wählen Sie eine Taste.");
}

} // namespace
} // namespace pentilay
