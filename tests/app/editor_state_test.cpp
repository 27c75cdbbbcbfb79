/*
 * Checks how the editor's state is made, both for a new action from the add menu and for an action
 * already in the list. Clicks, moves and waits become editor types with flags or text fields, and
 * the other editable kinds are passed on as the action itself. Actions without a form give no
 * state, and neither does an index outside the list. The splitting of a wait into hours, minutes,
 * seconds and milliseconds is also tested alone, up to the 64-bit limit.
 */
#include "app/editor_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

// Sets the flags of one button, given by its place in the display order, and leaves the other two
// at the editor's defaults.
ClickEditor click_editor(std::size_t position, bool pressed, bool released, bool double_click,
                         std::optional<Point> pos, std::uint32_t hold_ms) {
    ClickEditor editor;
    editor.pressed[position] = pressed;
    editor.released[position] = released;
    editor.double_click = double_click;
    editor.pos = pos;
    editor.hold_ms = hold_ms;
    return editor;
}

TEST(NewActionState, EachAddActionRowStartsFromItsOwnDefaults) {
    // The values that matter are written out here, so that a changed default in the action types
    // shows up as a failure instead of moving the expectation along with it.
    Action::Image image;
    image.threshold = 1.0f;
    image.on_found = OnFound::Click;
    Action::FindText find;
    find.on_found = OnFound::Click;
    Action::Sound sound;
    sound.specific = true;
    sound.level = 0.1f;
    sound.match_level = 0.6f;

    struct Row {
        NewActionRow row;
        EditorState state;
    };
    // A new move has empty coordinates and a new wait lasts one second. The repeat starts with a
    // count of 2, not 0, which could not be opened for editing later.
    const Row rows[] = {
        {NewActionRow::Click, click_editor(0, true, true, false, std::nullopt, 0)},
        {NewActionRow::Move, MoveEditor{"", "", true, 500}},
        {NewActionRow::Wheel, Action{Action::Scroll{0}}},
        {NewActionRow::TypeText, Action{Action::Text{"", 10}}},
        {NewActionRow::KeyPress, Action{Action::Key{{}, KeyMode::Tap, 0}}},
        {NewActionRow::Wait, WaitEditor{"0", "0", "1", "0", 0}},
        {NewActionRow::DetectImage, Action{image}},
        {NewActionRow::DetectText, Action{find}},
        {NewActionRow::DetectSound, Action{sound}},
        {NewActionRow::Repeat, Action{Action::LoopStart{2}}},
        {NewActionRow::RunProgram, Action{Action::Run{"", ""}}},
        {NewActionRow::Note, Action{Action::Comment{""}}},
    };
    // The number printed on a failure is the row's value in the enum.
    for (const Row& row : rows) EXPECT_EQ(new_action_state(row.row), row.state) << static_cast<int>(row.row);
}

TEST(EditorStateFor, BuildsTheFormOfEachKind) {
    const Point at{12, -4};
    const Action key{Action::Key{{17, 65}, KeyMode::Press, 30}};
    const Action text{Action::Text{"  hi ", 5}};
    const Action repeat{Action::LoopStart{3}};
    struct Row {
        const char* why;
        Action action;
        EditorState state;
    };
    // A duration of 0 marks a direct move, and the form then offers 500 ms in case the user
    // switches to an indirect one. The wait of 3'723'004 ms is 3'600'000 + 120'000 + 3'000 + 4, so
    // 1 h, 2 min, 3 s and 4 ms.
    const Row rows[] = {
        // The display order is Left, Middle, Right: Middle is position 1, Right 2.
        {"left click", {Action::Click{MouseButton::Left, ClickMode::Click, at, 80}},
         click_editor(0, true, true, false, at, 80)},
        {"middle double", {Action::Click{MouseButton::Middle, ClickMode::Double, std::nullopt, 0}},
         click_editor(1, true, true, true, std::nullopt, 0)},
        {"right press", {Action::Click{MouseButton::Right, ClickMode::Press, std::nullopt, 0}},
         click_editor(2, true, false, false, std::nullopt, 0)},
        {"right release", {Action::Click{MouseButton::Right, ClickMode::Release, at, 0}},
         click_editor(2, false, true, false, at, 0)},
        {"indirect move", {Action::Move{-25, 7, 800}}, MoveEditor{"-25", "7", false, 800}},
        {"direct move keeps 500 ms for an indirect one", {Action::Move{0, 0, 0}}, MoveEditor{"0", "0", true, 500}},
        {"extreme coordinates",
         {Action::Move{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 50}},
         MoveEditor{"-2147483648", "2147483647", false, 50}},
        {"wait", {Action::Wait{3'723'004, 250}}, WaitEditor{"1", "2", "3", "4", 250}},
        {"key", key, key},
        {"text keeps its spaces", text, text},
        {"counted loop", repeat, repeat},
    };
    for (const Row& row : rows) {
        const std::optional<EditorState> state = editor_state_for(row.action);
        // Without a state the comparison below would read an empty optional, so the test stops
        // here.
        ASSERT_TRUE(state) << row.why;
        EXPECT_EQ(*state, row.state) << row.why;
    }
}

TEST(EditorStateFor, OpensNothingForWhatHasNothingToEdit) {
    // The click form has places for Left, Middle and Right only, so X1 and X2 cannot be shown. A
    // loop with the count 0 is refused as well, while the counted loop above opens.
    const Action rows[] = {
        {Action::Click{MouseButton::X1, ClickMode::Click, std::nullopt, 0}},
        {Action::Click{MouseButton::X2, ClickMode::Press, std::nullopt, 0}},
        {Action::Path{{{1, 2, 0}}, {}}},
        {Action::LoopEnd{}},
        {Action::LoopStart{0}},
    };
    for (const Action& action : rows) EXPECT_FALSE(editor_state_for(action)) << static_cast<int>(action.kind());
}

TEST(EditorStateAt, AnIndexOutsideTheListOpensNothing) {
    const ActionList list = {Action{Action::Comment{"a"}}};
    EXPECT_TRUE(editor_state_at(list, 0));
    // Index 1 equals the size of the list, so it is the first one outside.
    EXPECT_FALSE(editor_state_at(list, 1));
    EXPECT_FALSE(editor_state_at({}, 0));
}

TEST(SplitWaitDuration, SplitsIntoWholeHoursAndWhatIsLeft) {
    struct Row {
        std::uint64_t ms;
        WaitEditor fields;
    };
    // Each field holds what the larger units leave over: 3'599'999 ms is one short of an hour and
    // gives 59, 59 and 999. For the largest value the hours, minutes and seconds take
    // 18446744073709551000 ms, and 615 remain.
    const Row rows[] = {
        {0, {"0", "0", "0", "0", 0}},
        {1'000, {"0", "0", "1", "0", 0}},
        {3'723'004, {"1", "2", "3", "4", 0}},
        {90'000'000, {"25", "0", "0", "0", 0}}, // hours have no upper bound
        {3'599'999, {"0", "59", "59", "999", 0}},
        {std::numeric_limits<std::uint64_t>::max(), {"5124095576030", "25", "51", "615", 0}},
    };
    for (const Row& row : rows) EXPECT_EQ(split_wait_duration(row.ms, 0), row.fields) << row.ms;
    // The random part is not split; it stays a number of milliseconds.
    EXPECT_EQ(split_wait_duration(1'500, 700).random_ms, 700u);
}

} // namespace
} // namespace pentilay
