/*
 * Checks how input records are built, sent and timed, using a fake platform that notes what it
 * accepts on a tape with virtual times. Records for buttons, keys, wheel, motion and typed
 * characters are compared field by field with ones written out here. The later tests send such
 * records and look at the outcome, the key state, the cursor or the tape. Clicks let the virtual
 * clock run on, so their pauses can be compared exactly. The platform is reset before each test,
 * but within a test its tape, clock and key state build up from call to call.
 */
#include "player/input_injection.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;
using Tape = std::vector<FakePlatform::TapeEntry>;

// Writes the expected record out by hand, without the functions under test. The marker belongs in
// each of them, since comparison covers that field too.
InputRecord mouse(std::uint32_t flags, std::uint32_t data = 0, std::int32_t dx = 0, std::int32_t dy = 0) {
    return {InputRecord::Type::Mouse, dx, dy, data, 0, 0, flags, own_input_marker};
}
// The keyboard counterpart: dx, dy and data stay 0, and vk and scan take the two fields that a
// mouse record leaves at 0.
InputRecord key(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags) {
    return {InputRecord::Type::Keyboard, 0, 0, 0, vk, scan, flags, own_input_marker};
}

class InputInjection : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }
    FakePlatform platform; // a US layout
};

// Left, right and middle have flags of their own. X1 and X2 share one pair of flags and are told
// apart by the data field alone, so losing it would make them the same button.
TEST_F(InputInjection, ButtonRecordsCarryTheButtonsFlagsAndTheMarker) {
    struct Row {
        InputButton button;
        InputDirection direction;
        InputRecord record;
    };
    const Row rows[] = {
        {InputButton::Left, InputDirection::Down, mouse(mouse_flags::left_down)},
        {InputButton::Left, InputDirection::Up, mouse(mouse_flags::left_up)},
        {InputButton::Right, InputDirection::Down, mouse(mouse_flags::right_down)},
        {InputButton::Right, InputDirection::Up, mouse(mouse_flags::right_up)},
        {InputButton::Middle, InputDirection::Down, mouse(mouse_flags::middle_down)},
        {InputButton::Middle, InputDirection::Up, mouse(mouse_flags::middle_up)},
        {InputButton::X1, InputDirection::Down, mouse(mouse_flags::x_down, xbutton1)},
        {InputButton::X1, InputDirection::Up, mouse(mouse_flags::x_up, xbutton1)},
        {InputButton::X2, InputDirection::Down, mouse(mouse_flags::x_down, xbutton2)},
        {InputButton::X2, InputDirection::Up, mouse(mouse_flags::x_up, xbutton2)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mouse_button_record(row.button, row.direction), row.record)
            << static_cast<int>(row.button) << " " << static_cast<int>(row.direction);
    }
}

TEST_F(InputInjection, KeyRecordsTakeTheLayoutsScanCodeAndTheExtendedFlagOnlyWhereDue) {
    struct Row {
        VirtualKey vk;
        InputDirection direction;
        InputRecord record;
    };
    constexpr std::uint32_t ext = key_flags::extended_key;
    constexpr std::uint32_t up = key_flags::key_up;
    // Some pairs share a scan code and differ in the extended flag: 163 and 17 both have 0x1D, 165
    // and 18 both have 0x38. The flag must survive on a release as well, which the row for 37
    // checks with both bits set.
    const Row rows[] = {
        {65, InputDirection::Down, key(65, 0x1E, 0)},
        {65, InputDirection::Up, key(65, 0x1E, up)},
        {165, InputDirection::Down, key(165, 0x38, ext)}, // right Alt is extended
        {18, InputDirection::Down, key(18, 0x38, 0)},     // Alt is not
        {164, InputDirection::Up, key(164, 0x38, up)},
        {163, InputDirection::Down, key(163, 0x1D, ext)},
        {17, InputDirection::Down, key(17, 0x1D, 0)},
        {37, InputDirection::Up, key(37, 0x4B, ext | up)},
        {111, InputDirection::Down, key(111, 0x35, ext)},
        {106, InputDirection::Down, key(106, 0x37, 0)},
        {0xE8, InputDirection::Down, key(0xE8, 0, 0)}, // no scan code on the layout
    };
    for (const Row& row : rows) EXPECT_EQ(key_record(platform, row.vk, row.direction), row.record) << row.vk;
}

TEST_F(InputInjection, ExtendedKeysAreExactlyTheListedOnes) {
    // Goes through all 65,536 codes, so a key that wrongly gains the flag is caught as surely as
    // one that loses it. ASSERT stops at the first difference instead of reporting thousands.
    for (int code = 0; code <= 0xFFFF; ++code) {
        // A second copy of the list, kept apart from is_extended_key() on purpose of comparison: a
        // change to the set of extended keys has to be made in both places.
        const bool listed = (code >= 33 && code <= 40) || code == 44 || code == 45 || code == 46 || code == 91 ||
                            code == 92 || code == 93 || code == 111 || code == 144 || code == 163 || code == 165 ||
                            (code >= 173 && code <= 179);
        ASSERT_EQ(is_extended_key(static_cast<VirtualKey>(code)), listed) << code;
    }
}

TEST_F(InputInjection, WheelMotionAndTypedRecords) {
    // One notch is 120 units, so 3 gives 360.
    EXPECT_EQ(wheel_record(3), mouse(mouse_flags::wheel, 360));
    // The amount is signed but travels in an unsigned field: -240 is stored as 4294967056.
    EXPECT_EQ(wheel_record(-2), mouse(mouse_flags::wheel, static_cast<std::uint32_t>(-240)));
    // Counts beyond what a wheel amount holds saturate rather than wrap round to
    // the other direction.
    EXPECT_EQ(wheel_record(std::numeric_limits<std::int32_t>::max()),
              mouse(mouse_flags::wheel, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
    // The lower limit saturates in the same way, so a huge turn towards negative counts keeps its
    // direction.
    EXPECT_EQ(wheel_record(std::numeric_limits<std::int32_t>::min()),
              mouse(mouse_flags::wheel, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::min())));
    EXPECT_EQ(motion_record(-7, 12), mouse(mouse_flags::move, 0, -7, 12));
    // A typed character has no virtual key: vk is 0 and the scan field carries the UTF-16 unit,
    // 0xE9 here. The first record is the press, the second the release.
    const auto typed = typed_unit_records(u'\u00E9');
    EXPECT_EQ(typed[0], key(0, 0xE9, key_flags::unicode));
    EXPECT_EQ(typed[1], key(0, 0xE9, key_flags::unicode | key_flags::key_up));
}

TEST_F(InputInjection, SendReportsCompletePartialOrNothing) {
    const InputRecord batch[] = {motion_record(1, 0), motion_record(2, 0), motion_record(3, 0)};
    EXPECT_EQ(send_inputs(platform, batch), SendOutcome::Complete);
    // An empty batch counts as complete, since nothing was left unsent.
    EXPECT_EQ(send_inputs(platform, {}), SendOutcome::Complete);
    // The fake now takes two records from a batch of three, which must read as Partial and not as
    // a failure of the whole batch.
    platform.limit_sends(2);
    EXPECT_EQ(send_inputs(platform, batch), SendOutcome::Partial);
    platform.limit_sends(0);
    EXPECT_EQ(send_inputs(platform, batch), SendOutcome::Nothing);
    EXPECT_EQ(inject_key(platform, 65, InputDirection::Down), SendOutcome::Nothing);
    platform.limit_sends(std::nullopt);
    EXPECT_EQ(inject_key(platform, 65, InputDirection::Down), SendOutcome::Complete);
    // Three motions from the full batch, two from the cut one and the last key press.
    EXPECT_EQ(platform.tape().size(), 3u + 2u + 1u); // what was refused never happened
}

TEST_F(InputInjection, InjectedKeysAndButtonsShowInTheKeyState) {
    inject_key(platform, 17, InputDirection::Down);
    inject_mouse_button(platform, InputButton::X2, InputDirection::Down);
    EXPECT_TRUE(platform.is_key_down(17));
    EXPECT_TRUE(platform.is_key_down(162)); // a generic Ctrl goes down as left Ctrl
    // 6 is the virtual key of the X2 button; mouse buttons share the key state with the keyboard.
    EXPECT_TRUE(platform.is_key_down(6));
    inject_key(platform, 17, InputDirection::Up);
    inject_mouse_button(platform, InputButton::X2, InputDirection::Up);
    EXPECT_FALSE(platform.is_key_down(17));
    EXPECT_FALSE(platform.is_key_down(6));
}

TEST_F(InputInjection, ClicksKeepTheirPausesOnTheTape) {
    click_button(platform, InputButton::Left, ClickCount::Single);
    click_button(platform, InputButton::Right, ClickCount::Double);
    // The left click ends with its release at 15 ms and the right one starts at that same moment,
    // so a single click adds no pause after itself.
    const Tape expected = {
        {0ms, mouse(mouse_flags::left_down)},    {15ms, mouse(mouse_flags::left_up)},
        {15ms, mouse(mouse_flags::right_down)},  {30ms, mouse(mouse_flags::right_up)},
        {70ms, mouse(mouse_flags::right_down)},  {85ms, mouse(mouse_flags::right_up)},
    };
    EXPECT_EQ(platform.tape(), expected);
    // In a double click 40 ms follow each release: 30 + 40 = 70 for the second press, and 85 + 40
    // = 125 for the return.
    EXPECT_EQ(platform.elapsed(), 125ms);
}

TEST_F(InputInjection, ClickAtPointPlacesTheCursorFirst) {
    // A negative y is a valid place, on a monitor above the primary one, and must arrive
    // unchanged. The button goes down 15 ms after the cursor was placed.
    click_at_point(platform, {640, -20}, InputButton::Left, ClickCount::Single);
    const Tape expected = {
        {0ms, FakePlatform::CursorPlacement{{640, -20}}},
        {15ms, mouse(mouse_flags::left_down)},
        {30ms, mouse(mouse_flags::left_up)},
    };
    EXPECT_EQ(platform.tape(), expected);
    EXPECT_EQ(platform.cursor_pos(), (ScreenPoint{640, -20}));
}

TEST_F(InputInjection, HeldButtonsAreListedOnceAndReleasedEvenWhenNotHeld) {
    HeldButtons held;
    press_and_hold(platform, held, InputButton::Left);
    press_and_hold(platform, held, InputButton::Middle);
    press_and_hold(platform, held, InputButton::Left);
    // The second press of Left was sent, as the tape below shows, but did not add a second entry;
    // the list keeps the order of the first presses.
    EXPECT_EQ(held.buttons(), (std::vector<InputButton>{InputButton::Left, InputButton::Middle}));
    // One release takes Left off the list although it was pressed twice: presses are not counted.
    release_held(platform, held, InputButton::Left);
    release_held(platform, held, InputButton::Right); // not held: the release still goes out
    EXPECT_EQ(held.buttons(), (std::vector<InputButton>{InputButton::Middle}));
    const Tape expected = {
        {0ms, mouse(mouse_flags::left_down)}, {0ms, mouse(mouse_flags::middle_down)},
        {0ms, mouse(mouse_flags::left_down)}, {0ms, mouse(mouse_flags::left_up)},
        {0ms, mouse(mouse_flags::right_up)},
    };
    EXPECT_EQ(platform.tape(), expected);
}

} // namespace
} // namespace pentilay
