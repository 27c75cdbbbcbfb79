/*
 * Checks the decisions around the action editor that need no window: whether a new move follows
 * the mouse, which title and size each form gets, what the keys do to the frame's result, and
 * where captured keys and pictures go. The functions are called directly with hand-made states, so
 * each rule can be seen alone. The rows also fix which rule wins when several apply at once, such
 * as Escape in the same frame as Apply.
 */
#include "app/editor_hosting.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

// All three conditions are needed: not an edit, a MoveEditor, and the shortcut enabled. Each
// EXPECT_FALSE breaks exactly one of them.
TEST(EditorFollowsMouse, OnlyANewMoveWithTheCaptureShortcutEnabled) {
    const Hotkey enabled{67, false, true, false, false, true, {}};
    Hotkey disabled = enabled;
    disabled.enabled = false;
    EXPECT_TRUE(editor_follows_mouse(false, MoveEditor{}, enabled));
    EXPECT_FALSE(editor_follows_mouse(false, MoveEditor{}, disabled));
    EXPECT_FALSE(editor_follows_mouse(true, MoveEditor{}, enabled)); // an edit keeps its position
    EXPECT_FALSE(editor_follows_mouse(false, ClickEditor{}, enabled));
}

TEST(EditorWindow, TitleAndWidthByState) {
    struct Row {
        EditorState state;
        std::string_view title;
        float width;
        float width_with_keypad;
    };
    // The key form is the one row whose width depends on the keypad, 840 without it and 960 with
    // it. The others must ignore the flag.
    const Row rows[] = {
        {ClickEditor{}, "Mouse click", 460, 460},
        {MoveEditor{}, "Cursor position", 500, 500},
        {WaitEditor{}, "Wait", 480, 480},
        {Action{Action::Key{}}, "Key press", 840, 960},
        {Action{Action::Text{}}, "Type text", 460, 460},
        {Action{Action::Run{}}, "Run a program", 460, 460},
        {Action{Action::Image{}}, "Detect image", 560, 560},
        {Action{Action::FindText{}}, "Detect text", 500, 500},
        {Action{Action::Sound{}}, "Detect sound", 500, 500},
        {Action{Action::Scroll{}}, "Mouse wheel", 420, 420},
        {Action{Action::LoopStart{2}}, "Repeat", 420, 420},
        {Action{Action::Comment{}}, "Note", 420, 420},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(editor_title(row.state), row.title) << row.title;
        EXPECT_FLOAT_EQ(editor_preferred_width(row.state, false), row.width) << row.title;
        EXPECT_FLOAT_EQ(editor_preferred_width(row.state, true), row.width_with_keypad) << row.title;
        // The expected answer is derived from the title: the image and sound forms scroll, the
        // rest do not.
        EXPECT_EQ(editor_uses_scroll_area(row.state), row.title == "Detect image" || row.title == "Detect sound")
            << row.title;
    }
}

TEST(EditorWindow, WidthAndHeightFitTheScreen) {
    EXPECT_FLOAT_EQ(editor_window_width(840, 1920), 840);
    EXPECT_FLOAT_EQ(editor_window_width(840, 800), 760); // the screen width - 40
    // 200 - 40 would be 160, so the lower bound of 300 wins even though it is wider than the
    // screen.
    EXPECT_FLOAT_EQ(editor_window_width(840, 200), 300); // but at least 300
    // 890 is 190 less than the screen's height. For a screen of 300 that would leave only 110, and
    // the lower bound of 200 is used.
    EXPECT_FLOAT_EQ(editor_body_max_height(1080), 890);
    EXPECT_FLOAT_EQ(editor_body_max_height(300), 200);
}

TEST(EditorResultAfterKeys, EnterAppliesOnlyWhenNothingElseWantsIt) {
    using R = EditorResult;
    // The flags in keys are, in order, the close button, Escape, Enter, and whether a field takes
    // Enter itself.
    struct Row {
        const char* why;
        R buttons;
        EditorKeys keys;
        bool key_capture;
        R result;
    };
    // Cancelling wins over applying: Escape overrides an Apply click, and Enter does not turn a
    // Cancel into an Apply. A key capture claims Escape and Enter, but not the close button, which
    // stays a way out.
    const Row rows[] = {
        {"nothing", R::None, {}, false, R::None},
        {"a button", R::Apply, {}, false, R::Apply},
        {"the close button", R::None, {true, false, false, false}, false, R::Cancel},
        {"the close button during a key capture", R::None, {true, false, false, false}, true, R::Cancel},
        {"Escape", R::None, {false, true, false, false}, false, R::Cancel},
        {"Escape is a key to capture", R::None, {false, true, false, false}, true, R::None},
        {"Escape over Apply", R::Apply, {false, true, false, false}, false, R::Cancel},
        {"Enter", R::None, {false, false, true, false}, false, R::Apply},
        {"Enter in a field", R::None, {false, false, true, true}, false, R::None},
        {"Enter during a key capture", R::None, {false, false, true, false}, true, R::None},
        {"Enter after Cancel", R::Cancel, {false, false, true, false}, false, R::Cancel},
    };
    for (const Row& row : rows)
        EXPECT_EQ(editor_result_after_keys(row.buttons, row.keys, row.key_capture), row.result) << row.why;
}

// The second argument is the list that arrived, if any, and the third tells whether the engine
// still captures. The capture ends with a list or as soon as the engine has stopped.
TEST(ReceiveCapturedKeys, AnArrivedListEndsTheCapture) {
    ActionEditor key_editor{true, 0, std::nullopt, Action{Action::Key{{65}, KeyMode::Tap, 0}}, true};
    receive_captured_keys(key_editor, std::nullopt, true);
    EXPECT_TRUE(key_editor.key_capture); // still waiting
    receive_captured_keys(key_editor, KeyList{17, 66}, false);
    EXPECT_FALSE(key_editor.key_capture);
    // The new list replaces the old key 65 and is not appended to it.
    EXPECT_EQ(std::get<Action::Key>(std::get<Action>(key_editor.state).value).keys, (KeyList{17, 66}));

    ActionEditor cancelled{true, 0, std::nullopt, Action{Action::Key{{65}, KeyMode::Tap, 0}}, true};
    receive_captured_keys(cancelled, std::nullopt, false); // the engine stopped without a result
    EXPECT_FALSE(cancelled.key_capture);
    // Without a result the keys from before the capture stay.
    EXPECT_EQ(std::get<Action::Key>(std::get<Action>(cancelled.state).value).keys, (KeyList{65}));

    // The form may no longer be a key form when a list arrives. The flag is cleared all the same,
    // and the text action must not change.
    ActionEditor text{false, 0, std::nullopt, Action{Action::Text{"a", 0}}, true};
    receive_captured_keys(text, KeyList{17}, false);
    EXPECT_FALSE(text.key_capture);
    EXPECT_EQ(std::get<Action>(text.state), (Action{Action::Text{"a", 0}}));
}

// No index means the main picture; a number is a position among the additional images, counted
// from 0. An empty PictureTarget means there is no place for the picture.
TEST(CapturedPictureTarget, GoesWhereTheCaptureWasStartedIfItStillExists) {
    Action::Image image;
    // With two additional images, index 1 is the last valid one and 2 is just past the end. They
    // hold no picture yet, which does not matter for a target.
    image.others.resize(2);
    using K = PictureTarget::Kind;
    EXPECT_EQ(captured_picture_target(Action{image}, std::nullopt), (PictureTarget{K::Main, 0}));
    EXPECT_EQ(captured_picture_target(Action{image}, 1), (PictureTarget{K::Other, 1}));
    EXPECT_EQ(captured_picture_target(Action{image}, 2), PictureTarget{}); // removed meanwhile
    EXPECT_EQ(captured_picture_target(Action{Action::FindText{}}, std::nullopt), PictureTarget{});
    // Neither a text search nor a move has a picture, so they give the empty target even with no
    // index set.
    EXPECT_EQ(captured_picture_target(MoveEditor{}, std::nullopt), PictureTarget{});
}

} // namespace
} // namespace pentilay
