/*
 * Checks the on-screen keyboard in stages: the rows of caps, the key each cap stands for on the
 * active layout, the pixel rectangles made from the rows, and the labels with their font size. The
 * rows from keyboard_layout feed key_cap_code, which asks the fake platform, and
 * keyboard_geometry, which needs only the widths. Widths are counted in key units until the
 * geometry multiplies them by a whole number of pixels. Tests that depend on the layout or the
 * current language use the fixture, which restores both around each test.
 */
#include "app/keyboard_layout.h"

#include "lang/current_language.h"
#include "lang/pack.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pentilay {
namespace {

class KeyboardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }
    // The label test makes a local German Pack current. Clearing it here keeps its labels, and a
    // pack that has gone out of scope, from reaching the tests that follow.
    void TearDown() override { make_current(nullptr); }

    // The row as the keys it shows on the current layout; 0 for a gap or an unmapped cap.
    std::vector<std::uint16_t> keys_of(const KeyboardRow& row) const {
        std::vector<std::uint16_t> keys;
        // A gap also gets an entry, so index i of the result is cap i of the row and a misplaced
        // gap shows up as a mismatch.
        for (const KeyCap& cap : row) keys.push_back(key_cap_code(platform, cap).value_or(0));
        return keys;
    }

    testing::FakePlatform platform; // a US layout, without a key at scan code 0x56
};

// Gaps count as well as keys, so the sum is the right edge of the row in units. The start value
// must be 0.0f: std::accumulate keeps its sum in the type of that argument, and an int would lose
// the fractions.
float total_width(const KeyboardRow& row) {
    return std::accumulate(row.begin(), row.end(), 0.0f, [](float sum, const KeyCap& cap) { return sum + cap.width; });
}

TEST_F(KeyboardLayoutTest, OnAUsLayoutTheRowsReadAsAUsKeyboard) {
    const KeyboardLayout layout = keyboard_layout(false);
    // The expected values are virtual keys. Letters and digits can be written as characters
    // because their virtual keys equal their ASCII codes.
    const std::vector<std::vector<std::uint16_t>> rows = {
        {0x1B, 0, 0x70, 0x71, 0x72, 0x73, 0, 0x74, 0x75, 0x76, 0x77, 0, 0x78, 0x79, 0x7A, 0x7B, 0, 0x2C, 0x91, 0x13},
        {0xC0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xBD, 0xBB, 0x08, 0, 0x2D, 0x24, 0x21},
        {0x09, 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD, 0xDC, 0, 0x2E, 0x23, 0x22},
        {0x14, 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE, 0x0D},
        // Left Shift, the key beside it (none on this layout), Z to /, right Shift, Up.
        {0xA0, 0, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBF, 0xA1, 0, 0x26},
        {0xA2, 0x5B, 0xA4, 0x20, 0xA5, 0x5D, 0xA3, 0, 0x25, 0x28, 0x27},
    };
    for (std::size_t j = 0; j < rows.size(); ++j) EXPECT_EQ(keys_of(layout[j]), rows[j]) << "row " << j;
    // The unmapped cap keeps its space: it is a Scan cap, not a gap.
    EXPECT_EQ(layout[4][1], (KeyCap{KeyCap::Kind::Scan, 0x56, 1.0f}));
}

TEST_F(KeyboardLayoutTest, RowsEndWhereTheKeyboardBlocksEnd) {
    const KeyboardLayout plain = keyboard_layout(false);
    const KeyboardLayout keypad = keyboard_layout(true);
    // Row 3 has no cursor block, so it ends with Enter: 1.75 for Caps Lock, 11 caps of 1 and 2.25
    // make 15. Row 4 ends one unit before its neighbours because Up stands above the middle one of
    // the three arrow keys.
    const float plain_widths[] = {18.5f, 18.5f, 18.5f, 15.0f, 17.5f, 18.5f};
    // Apart from row 0, each row is 19 units plus its keypad caps: four caps of 1 on row 1 give
    // 23, three on row 3 give 22, and 2 + 1 on row 5 give 22.
    const float keypad_widths[] = {18.5f, 23.0f, 23.0f, 22.0f, 23.0f, 22.0f};
    for (std::size_t j = 0; j < keyboard_row_count; ++j) {
        EXPECT_FLOAT_EQ(total_width(plain[j]), plain_widths[j]) << "row " << j;
        EXPECT_FLOAT_EQ(total_width(keypad[j]), keypad_widths[j]) << "row " << j;
    }
    // The wide caps.
    EXPECT_FLOAT_EQ(plain[1][13].width, 2.0f);  // Backspace
    EXPECT_FLOAT_EQ(plain[3][12].width, 2.25f); // Enter
    EXPECT_FLOAT_EQ(plain[4][12].width, 2.75f); // right Shift
    EXPECT_FLOAT_EQ(plain[5][3].width, 7.0f);   // Space
}

TEST_F(KeyboardLayoutTest, TheKeypadStartsAtNineteenUnitsOnRowsOneToFive) {
    const KeyboardLayout layout = keyboard_layout(true);
    // The keypad adds nothing to row 0; the geometry puts the numpad toggle in the space above it.
    EXPECT_EQ(layout[0], keyboard_layout(false)[0]);
    const std::vector<std::vector<std::uint16_t>> keypad = {
        {},
        {0x90, 0x6F, 0x6A, 0x6D},
        {0x67, 0x68, 0x69, 0x6B},
        {0x64, 0x65, 0x66},
        {0x61, 0x62, 0x63, 0x0D},
        {0x60, 0x6E},
    };
    for (std::size_t j = 1; j < keyboard_row_count; ++j) {
        const KeyboardRow& row = layout[j];
        // The keypad caps are the last of their row, so counting back from the end finds the first
        // one. What stands before it must end in a gap that fills up to 19: on row 3, whose keys
        // end at 15, that takes 4 units.
        const std::size_t first = row.size() - keypad[j].size();
        const KeyboardRow before(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_FLOAT_EQ(total_width(before), 19.0f) << "row " << j;
        EXPECT_EQ(before.back().kind, KeyCap::Kind::Gap) << "row " << j;
        const KeyboardRow caps(row.begin() + static_cast<std::ptrdiff_t>(first), row.end());
        EXPECT_EQ(keys_of(caps), keypad[j]) << "row " << j;
    }
    // A tall cap is listed on its upper row only. The row below it has no cap in the fourth keypad
    // column, which is why rows 3 and 5 hold fewer caps.
    EXPECT_EQ(layout[2].back().kind, KeyCap::Kind::TallVk); // Add
    // The keypad's Enter gives the same virtual key, 0x0D, as the main one, so the code alone
    // can't tell the two apart and the kind is checked.
    EXPECT_EQ(layout[4].back().kind, KeyCap::Kind::TallVk); // Enter
    EXPECT_FLOAT_EQ(layout[5][layout[5].size() - 2].width, 2.0f); // 0
}

TEST(ScanCodeRun, OneCapPerCodeBothEndsIncluded) {
    EXPECT_EQ(scan_code_run(0x10, 0x12), (KeyboardRow{{KeyCap::Kind::Scan, 0x10, 1.0f},
                                                      {KeyCap::Kind::Scan, 0x11, 1.0f},
                                                      {KeyCap::Kind::Scan, 0x12, 1.0f}}));
    EXPECT_EQ(scan_code_run(0x10, 0x10).size(), 1u);
    // A reversed range gives no caps.
    EXPECT_TRUE(scan_code_run(0x11, 0x10).empty());
    // With a 32-bit code, a loop that runs while code <= last would not end here, since adding 1
    // to 0xFFFFFFFF wraps to 0.
    EXPECT_EQ(scan_code_run(0xFFFFFFFF, 0xFFFFFFFF).size(), 1u); // ends at the largest code
}

TEST_F(KeyboardLayoutTest, CapsFollowTheLayoutAndVkCapsTheirCode) {
    // A Scan cap is looked up on the layout, which turns 0x1C into 13. The two Vk kinds return
    // their own code without a lookup.
    EXPECT_EQ(key_cap_code(platform, {KeyCap::Kind::Scan, 0x1C, 2.25f}), std::optional<VirtualKey>(13));
    EXPECT_EQ(key_cap_code(platform, {KeyCap::Kind::TallVk, 0x0D, 1.0f}), std::optional<VirtualKey>(13));
    EXPECT_EQ(key_cap_code(platform, {KeyCap::Kind::Vk, 0xA3, 1.5f}), std::optional<VirtualKey>(0xA3));
    // The same 0x1C gives a key as a Scan cap; the kind decides, and the code of a gap is ignored.
    EXPECT_EQ(key_cap_code(platform, {KeyCap::Kind::Gap, 0x1C, 1.0f}), std::nullopt);
    EXPECT_EQ(key_cap_code(platform, {KeyCap::Kind::Scan, 0x56, 1.0f}), std::nullopt);
}

// The plain keyboard counts 20 units although its widest row ends at 18.5, because the numpad
// toggle takes the unit from 19 to 20. With the keypad it is 19 + 4 = 23.
TEST(KeyboardGeometry, TheUnitFitsTheWidthUpToForty) {
    struct Row {
        bool keypad;
        float available;
        float units;
        float unit;
        float key_height;
    };
    // The unit is the available width divided by the units, rounded down and held between 0 and
    // 40: 804 / 20 = 40.2 gives 40. The key height is nine tenths of the unit, rounded.
    const Row rows[] = {
        {false, 300, 20, 15, 14},  // 300 / 20; round(13.5) = 14
        {true, 300, 23, 13, 12},   // floor(300 / 23); round(11.7) = 12
        {false, 804, 20, 40, 36},  // the Key editor, 840 wide
        {true, 924, 23, 40, 36},   // the Key editor with the keypad, 960 wide
        {false, 5000, 20, 40, 36}, // never beyond 40
        {false, 19, 20, 0, 0},     // too narrow for a unit
        {false, -5, 20, 0, 0},
    };
    for (const Row& row : rows) {
        const KeyboardGeometry geometry = keyboard_geometry(keyboard_layout(row.keypad), row.available);
        EXPECT_FLOAT_EQ(geometry.units, row.units) << row.available;
        EXPECT_FLOAT_EQ(geometry.unit, row.unit) << row.available;
        EXPECT_FLOAT_EQ(geometry.key_height, row.key_height) << row.available;
        EXPECT_FLOAT_EQ(geometry.width, row.units * row.unit) << row.available;
        // Six rows, each with 3 px of space, plus the 6 px that set the function row apart: with
        // keys 12 high that is 15 * 6 + 6 = 96. A unit of 0 still leaves a height of 24.
        EXPECT_FLOAT_EQ(geometry.height, (row.key_height + 3) * 6 + 6) << row.available;
    }
}

TEST(KeyboardGeometry, PlacesCapsRowByRowWithTheFunctionRowApart) {
    const KeyboardGeometry geometry = keyboard_geometry(keyboard_layout(true), 300); // unit 13, keys 12 high
    // From the top of one row to the next: a key of 12 px and 3 px of space. Rows below the
    // function row start another 6 px lower.
    const float pitch = 15;
    // Matches the row as well as the code, because scan codes and virtual keys share the code
    // field and one number can mean different keys.
    auto find = [&](std::size_t row, std::uint32_t code) {
        for (const PlacedCap& placed : geometry.caps) {
            if (placed.row == row && placed.cap.code == code) return placed;
        }
        // ADD_FAILURE doesn't end the test, so the empty cap returned after it lets the remaining
        // rows be checked.
        ADD_FAILURE() << "no cap " << code << " in row " << row;
        return PlacedCap{};
    };
    struct Row {
        const char* why;
        std::size_t row;
        std::uint32_t code;
        CapRect rect;
        int id_x;
    };
    // A cap starts at 13 times the units before it and is 3 px narrower than its share. Backspace
    // follows 13 units, so x is 169, and its 2 units give 26 - 3 = 23. A tall cap also covers the
    // space between its two rows: 12 + 3 + 12 = 27.
    const Row rows[] = {
        {"Esc", 0, 0x01, {0, 0, 10, 12}, 0},
        {"F1 after a gap of 1", 0, 0x3B, {26, 0, 10, 12}, 26},
        {"Backspace", 1, 0x0E, {13 * 13, pitch + 6, 2 * 13 - 3, 12}, 169},
        {"Caps Lock", 3, 0x3A, {0, 3 * pitch + 6, 1.75f * 13 - 3, 12}, 0},
        {"A after Caps Lock", 3, 0x1E, {1.75f * 13, 3 * pitch + 6, 10, 12}, 23}, // 22.75 rounded
        {"keypad Add, two rows high", 2, 0x6B, {22 * 13, 2 * pitch + 6, 10, 2 * 12 + 3}, 286},
        {"keypad 0", 5, 0x60, {19 * 13, 5 * pitch + 6, 2 * 13 - 3, 12}, 247},
    };
    for (const Row& row : rows) {
        const PlacedCap placed = find(row.row, row.code);
        EXPECT_EQ(placed.rect, row.rect) << row.why;
        EXPECT_EQ(placed.id_x, row.id_x) << row.why;
    }
    // A gap only pushes the caps after it to the right; it gets no rectangle.
    for (const PlacedCap& placed : geometry.caps) EXPECT_NE(placed.cap.kind, KeyCap::Kind::Gap);
    EXPECT_EQ(geometry.numpad_toggle, (CapRect{19 * 13, 0, 10, 12}));
}

TEST_F(KeyboardLayoutTest, CapLabelsAreShortNamesOrTheKeyName) {
    struct Row {
        VirtualKey key;
        const char* label;
    };
    // The general, left and right codes of a modifier share one label (16, 160 and 161 are all
    // Shift), but right Alt, 165, reads AltGr. Space is blank on purpose. 92 shows the fallback:
    // it has no short label, so the full key name appears.
    const Row rows[] = {
        {8, "Backspace"}, {9, "Tab"},      {13, "Enter"},     {16, "Shift"},  {160, "Shift"}, {161, "Shift"},
        {17, "Ctrl"},     {163, "Ctrl"},   {18, "Alt"},       {164, "Alt"},   {165, "AltGr"}, {19, "Pause"},
        {20, "Caps"},     {27, "Esc"},     {32, ""},          {33, "PgUp"},   {34, "PgDn"},   {35, "End"},
        {36, "Home"},     {37, "\u2190"},  {38, "\u2191"},    {39, "\u2192"}, {40, "\u2193"}, {44, "PrtSc"},
        {45, "Ins"},      {46, "Del"},     {91, "Win"},       {93, "\u2261"}, {96, "0"},      {105, "9"},
        {106, "*"},       {107, "+"},      {109, "-"},        {110, "."},     {111, "/"},     {144, "Num"},
        {145, "ScrLk"},   {65, "A"},       {112, "F1"},       {0xBA, ";"},    {92, "Right Windows"},
    };
    for (const Row& row : rows) EXPECT_EQ(key_cap_label(platform, row.key), row.label) << row.key;

    // The pack does offer a translation for Esc, so the last check shows that it is passed over
    // and not merely absent.
    Pack pack{"Pentilay", "de", "Deutsch", {{"Shift", "Umschalt"}, {"Enter", "Eingabe"}, {"Esc", "Escape"}}};
    make_current(&pack);
    EXPECT_EQ(key_cap_label(platform, 161), "Umschalt");
    EXPECT_EQ(key_cap_label(platform, 13), "Eingabe");
    EXPECT_EQ(key_cap_label(platform, 27), "Esc"); // a short label of its own is never translated
}

TEST(KeyCapFontSize, ShrinksLongLabelsByHalfPointsDownToEightAndAHalf) {
    // Every character is as wide as the font size, whatever its byte length.
    const MeasureTextAt measure = [](std::string_view text, float size) {
        std::size_t characters = 0;
        // In UTF-8 the bytes after the first of a character have 10 as their top bits. Counting
        // the other bytes counts characters, so the arrow's three bytes count as one.
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        return static_cast<float>(characters) * size;
    };
    struct Row {
        const char* label;
        float cap_width;
        float size;
    };
    // Labels of up to three characters start at 13 and longer ones at 12. The size then drops by
    // 0.5 until the text fits the cap less 8 px: Ctrl on a 48 px cap has 40, so 10.5 (42) is too
    // wide and 10 fits.
    const Row rows[] = {
        {"Esc", 100, 13},     // three characters
        {"\u2190", 37, 13},   // one character in three bytes
        {"Ctrl", 100, 12},    // four characters
        {"Esc", 44, 12},      // 3 x 13 > 36, 3 x 12 = 36 fits
        {"Ctrl", 48, 10},     // 4 x 10 = 40 fits a 48 cap
        {"PrtSc", 10, 8.5f},  // never below 8.5
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(key_cap_font_size(row.label, row.cap_width, measure), row.size) << row.label;
}

} // namespace
} // namespace pentilay
