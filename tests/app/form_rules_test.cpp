/*
 * Checks the small rules behind the forms: what a field, button or picture shows for a stored
 * value, and what is written back after an edit. Most tests are tables of inputs and expected
 * results for functions that need no window, and the wheel test also sends its values through both
 * directions. Only the shortcut button needs a fixture, because its text depends on the platform
 * and on the current language.
 */
#include "app/form_rules.h"

#include "lang/current_language.h"
#include "lang/pack.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

// The lowest value has no positive counterpart in 32 bits, which is why the wheel test treats it
// apart.
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

// The text is read as a signed 64-bit whole number, or as 0 if that fails, then moved by one step
// and kept between 0 and the largest value. So "abc" goes up to "1" and down to "0", and "007"
// comes back without its zeros as "8" or "6".
TEST(WaitFieldArrow, ReadsASignedNumberAndNeverGoesBelowZero) {
    struct Row {
        const char* text;
        std::string up;
        std::string down;
    };
    const Row rows[] = {
        {"5", "6", "4"},
        {"0", "1", "0"},
        {"", "1", "0"},
        {"abc", "1", "0"},
        {"-5", "0", "0"}, // -4 and -6 are raised to 0
        {"+7", "8", "6"},
        {" 7", "1", "0"}, // no trimming: a space makes it unreadable
        {"1.5", "1", "0"},
        {"+", "1", "0"},
        {"007", "8", "6"},
        {"9223372036854775807", "9223372036854775807", "9223372036854775806"}, // the top stays
        {"9223372036854775808", "1", "0"},                                      // beyond 64 bits reads 0
        {"-9223372036854775808", "0", "0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(wait_field_arrow(row.text, +1), row.up) << row.text;
        EXPECT_EQ(wait_field_arrow(row.text, -1), row.down) << row.text;
    }
}

TEST(LoopCountShown, AStoredZeroShowsAsOne) {
    EXPECT_EQ(loop_count_shown(0), 1u);
    EXPECT_EQ(loop_count_shown(1), 1u);
    EXPECT_EQ(loop_count_shown(25), 25u);
}

TEST(WheelAmount, SplitsIntoDirectionAndNotchesAndWritesBack) {
    struct Row {
        std::int32_t amount;
        WheelTurn turn;
        // What comes back after splitting and joining again. It differs from amount only for 0,
        // which the form cannot show as a turn.
        std::int32_t written;
    };
    const Row rows[] = {
        {0, {1, false}, 1}, // one notch up: the form writes 1 back
        {3, {3, false}, 3},
        {-3, {3, true}, -3},
        {int32_max, {int32_max, false}, int32_max},
        {int32_min, {2'147'483'648LL, true}, int32_min},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(split_wheel_amount(row.amount), row.turn) << row.amount;
        EXPECT_EQ(wheel_amount(split_wheel_amount(row.amount)), row.written) << row.amount;
    }
    // Turning the lowest amount up: 2^31 notches up does not fit, the largest does.
    EXPECT_EQ(wheel_amount({2'147'483'648LL, false}), int32_max);
    EXPECT_EQ(wheel_amount({5, true}), -5);
}

class CaptureShortcutButton : public ::testing::Test {
protected:
    // The translated test makes a pack current that lives only in its own body; the reset keeps
    // later tests from depending on it.
    void TearDown() override { make_current(nullptr); }
    testing::FakePlatform platform;
};

TEST_F(CaptureShortcutButton, ShowsTheShortcutInUpperCase) {
    const Hotkey alt_c{67, false, true, false, false, true, {}};
    Hotkey disabled = alt_c;
    disabled.enabled = false;
    // Extra keys stand between the modifiers and the main key, so Q comes before the semicolon,
    // which is the main key 0xBA.
    const Hotkey ctrl_shift_semicolon{0xBA, true, false, true, false, true, {'Q', 0, 0}};
    EXPECT_EQ(capture_shortcut_button_text(platform, alt_c, false), "ALT + C");
    EXPECT_EQ(capture_shortcut_button_text(platform, ctrl_shift_semicolon, false), "CTRL + SHIFT + Q + ;");
    EXPECT_EQ(capture_shortcut_button_text(platform, disabled, false), "DISABLED");
    EXPECT_EQ(capture_shortcut_button_text(platform, alt_c, true), "Press the key\u2026");
    // Waiting for a key wins over everything else, even over a disabled shortcut, and the prompt
    // is not put in upper case.
    EXPECT_EQ(capture_shortcut_button_text(platform, disabled, true), "Press the key\u2026");
}

TEST_F(CaptureShortcutButton, UpperCasesTranslatedNamesBeyondAscii) {
    // The names are looked up as "Shift" and "Ctrl", so translation has to come before
    // upper-casing. The capitals must also work for letters that take more than one byte in UTF-8.
    Pack pack{"Pentilay", "xx", "Test", {{"Shift", "\u0428\u0438\u0444\u0442"}, {"Ctrl", "Str\u00e9"}}};
    make_current(&pack);
    const Hotkey shortcut{'X', true, false, true, false, true, {}};
    EXPECT_EQ(capture_shortcut_button_text(platform, shortcut, false), "STR\u00c9 + \u0428\u0418\u0424\u0422 + X");
}

TEST(FormatPercent, RoundsTheHundredfoldValue) {
    struct Row {
        float value;
        const char* text;
    };
    // The result is the nearest whole percent: 0.333 gives 33.3 and shows as 33.
    const Row rows[] = {{0.85f, "85 %"}, {1.0f, "100 %"}, {0.1f, "10 %"}, {0.333f, "33 %"}, {0.0f, "0 %"}};
    for (const Row& row : rows) EXPECT_EQ(format_percent(row.value), row.text) << row.value;
}

// A stored choice beats the contents in both directions; only without one do the options decide.
TEST(ImageMoreOptionsOpen, TheUsersChoiceElseOpenWhenAnOptionIsSet) {
    const Action::Image plain;
    Action::Image any_color;
    any_color.any_color = true;
    Action::Image timed;
    timed.timeout_ms = 2'000;
    Action::Image others;
    others.others.push_back(OtherImage{});
    struct Row {
        const char* why;
        std::optional<bool> stored;
        // A reference, so the images above must outlive the table.
        const Action::Image& image;
        bool open;
    };
    const Row rows[] = {
        {"defaults: closed", std::nullopt, plain, false},
        {"colours ignored", std::nullopt, any_color, true},
        {"a time limit", std::nullopt, timed, true},
        {"another image", std::nullopt, others, true},
        {"opened by the user", true, plain, true},
        {"closed by the user", false, others, false},
    };
    for (const Row& row : rows) EXPECT_EQ(image_more_options_open(row.stored, row.image), row.open) << row.why;
}

// Every band at -100 dB. Beside a value of 0 dB this lies far below what is drawn, so only the
// bands a test sets appear.
SoundFrame quiet_frame() {
    SoundFrame frame;
    frame.fill(-100.0f);
    return frame;
}

// A level is 1 at the loudest value and falls to 0 over 45 dB: -22.5 dB gives 0.5, and -42 dB
// gives 3/45. A column is at least 3 wide, so a width of 7 makes two of 3.5.
TEST(FingerprintPicture, EachCellIsAsBrightAsItsLoudestFrame) {
    // Four frames in two columns of two; the loudest value of the recording is 0 dB.
    std::vector<SoundFrame> frames(4, quiet_frame());
    frames[1][0] = 0.0f;     // column 0, band 0: level 1
    frames[0][0] = -30.0f;   // quieter than its neighbour in the same column
    frames[3][1] = -22.5f;   // column 1, band 1: level 0.5
    frames[2][5] = -43.0f;   // level 0.044: too dark to draw
    frames[2][23] = -42.0f;  // level 0.067: drawn, at the top
    const FingerprintPicture picture = fingerprint_picture(frames, 7.0f, 48.0f);
    EXPECT_EQ(picture.columns, 2u);
    EXPECT_FLOAT_EQ(picture.column_width, 3.5f);
    // Bands 0, 1 and 23 remain. It must be an ASSERT, as the loop below indexes three cells.
    ASSERT_EQ(picture.cells.size(), 3u);
    struct Cell {
        float x, y, width, height, level;
    };
    // A band is 48 / 24 = 2 high, so band 1 starts at 48 - 2 * 2 = 44. Each cell is drawn 0.5
    // wider and higher than its share, so it overlaps its neighbours.
    const Cell cells[] = {
        {0.0f, 46.0f, 4.0f, 2.5f, 1.0f},               // band 0 at the bottom
        {3.5f, 44.0f, 4.0f, 2.5f, 0.5f},
        {3.5f, 0.0f, 4.0f, 2.5f, 3.0f / 45.0f},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(picture.cells[i].x, cells[i].x) << i;
        EXPECT_FLOAT_EQ(picture.cells[i].y, cells[i].y) << i;
        EXPECT_FLOAT_EQ(picture.cells[i].width, cells[i].width) << i;
        EXPECT_FLOAT_EQ(picture.cells[i].height, cells[i].height) << i;
        EXPECT_FLOAT_EQ(picture.cells[i].level, cells[i].level) << i;
    }
}

TEST(FingerprintPicture, FewerFramesThanColumnsRepeatFrames) {
    // Two frames over ten columns: columns 0 to 4 show the first, 5 to 9 the second.
    std::vector<SoundFrame> frames(2, quiet_frame());
    frames[0][0] = 0.0f;
    frames[1][1] = 0.0f;
    const FingerprintPicture picture = fingerprint_picture(frames, 30.0f, 24.0f);
    ASSERT_EQ(picture.columns, 10u);
    ASSERT_EQ(picture.cells.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ(picture.cells[k].x, 3.0f * static_cast<float>(k));
        // With 24 bands in a height of 24, band 0 lies at 23 and band 1 at 22, which tells the two
        // frames apart.
        EXPECT_FLOAT_EQ(picture.cells[k].y, k < 5 ? 23.0f : 22.0f) << k;
    }
}

TEST(FingerprintPicture, AnyWidthGivesAtLeastOneColumn) {
    const std::vector<SoundFrame> frames(3, quiet_frame());
    EXPECT_EQ(fingerprint_picture(frames, 2.0f, 10.0f).columns, 1u);
    // A negative width, too, is raised to one column, and no frames at all give no cells.
    EXPECT_EQ(fingerprint_picture(frames, -4.0f, 10.0f).columns, 1u);
    EXPECT_TRUE(fingerprint_picture({}, 30.0f, 10.0f).cells.empty());
}

TEST(FadedChannel, ScalesAndRounds) {
    // 127.5 rounds up to 128, and below 10 * 0.06 = 0.6 becomes 1; cutting off the fraction would
    // give 127 and 0.
    EXPECT_EQ(faded_channel(255, 0.5f), 128);
    EXPECT_EQ(faded_channel(200, 1.0f), 200);
    EXPECT_EQ(faded_channel(10, 0.06f), 1);
    EXPECT_EQ(faded_channel(255, 0.0f), 0);
}

} // namespace
} // namespace pentilay
