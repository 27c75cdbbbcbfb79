/*
 * Builds an on-screen keyboard in two stages: keyboard_layout lists the caps of each row with
 * widths in key units, and keyboard_geometry turns those rows into rectangles in points. A cap
 * stores no position: its left edge is the sum of the widths before it, gaps included, so changing
 * one width shifts everything to its right. Which key a cap stands for and what its label says are
 * worked out separately from the geometry, through the platform's current key mapping and a table
 * of short names.
 */
#include "app/keyboard_layout.h"

#include "engine/key_names.h"
#include "lang/tr.h"
#include "lang/utf8.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pentilay {

namespace {

KeyCap by_scan(std::uint32_t code, float width = 1.0f) { return {KeyCap::Kind::Scan, code, width}; }
KeyCap by_vk(std::uint32_t code, float width = 1.0f) { return {KeyCap::Kind::Vk, code, width}; }
KeyCap tall_vk(std::uint32_t code) { return {KeyCap::Kind::TallVk, code, 1.0f}; }
KeyCap gap(float width) { return {KeyCap::Kind::Gap, 0, width}; }

void append(KeyboardRow& row, const KeyboardRow& caps) { row.insert(row.end(), caps.begin(), caps.end()); }

float row_width(const KeyboardRow& row) {
    return std::accumulate(row.begin(), row.end(), 0.0f, [](float sum, const KeyCap& cap) { return sum + cap.width; });
}

// Where every full row ends, and where the keypad starts.
constexpr float navigation_end = 18.5f;
constexpr float keypad_start = 19.0f;

// The keypad's caps for rows 1 to 5 (row 0 has none).
const std::array<KeyboardRow, keyboard_row_count> keypad_rows = {{
    {},
    {by_vk(0x90), by_vk(0x6F), by_vk(0x6A), by_vk(0x6D)},
    {by_vk(0x67), by_vk(0x68), by_vk(0x69), tall_vk(0x6B)},
    {by_vk(0x64), by_vk(0x65), by_vk(0x66)},
    {by_vk(0x61), by_vk(0x62), by_vk(0x63), tall_vk(0x0D)},
    {by_vk(0x60, 2.0f), by_vk(0x6E)},
}};

// `text` is kept untranslated; key_cap_label passes it through tr at each call when `translated`
// is set.
struct CapLabel {
    VirtualKey key;
    std::string_view text;
    bool translated;
};

// The lookup compares exact codes without normalising, which is why generic, left and right
// modifiers each need their own entry.
constexpr CapLabel cap_labels[] = {
    {8, tr_noop("Backspace"), true}, {9, "Tab", false},      {13, tr_noop("Enter"), true},
    {16, tr_noop("Shift"), true},    {160, tr_noop("Shift"), true}, {161, tr_noop("Shift"), true},
    {17, "Ctrl", false},             {162, "Ctrl", false},   {163, "Ctrl", false},
    {18, "Alt", false},              {164, "Alt", false},    {19, "Pause", false},
    {20, "Caps", false},             {27, "Esc", false},     {32, "", false},
    {33, "PgUp", false},             {34, "PgDn", false},    {35, "End", false},
    {36, "Home", false},             {37, "\u2190", false},  {38, "\u2191", false},
    {39, "\u2192", false},           {40, "\u2193", false},  {44, "PrtSc", false},
    {45, "Ins", false},              {46, "Del", false},     {91, "Win", false},
    {93, "\u2261", false},           {106, "*", false},      {107, "+", false},
    {109, "-", false},               {110, ".", false},      {111, "/", false},
    {144, "Num", false},             {145, "ScrLk", false},  {165, "AltGr", false},
};

} // namespace

KeyboardRow scan_code_run(std::uint32_t first, std::uint32_t last) {
    KeyboardRow run;
    // Needed because the loop below stops only on reaching `last` exactly and would otherwise run
    // on past it.
    if (last < first) return run;
    for (std::uint32_t code = first;; ++code) {
        run.push_back(by_scan(code));
        if (code == last) return run; // also when `last` is the largest code
    }
}

KeyboardLayout keyboard_layout(bool with_keypad) {
    KeyboardLayout rows;

    // The widths add up to the common row end: 1 + 1 + 4 + 0.5 + 4 + 0.5 + 4 + 0.5 + 3 = 18.5. A
    // change to one of them needs a matching change elsewhere in the row.
    KeyboardRow& functions = rows[0];
    functions = {by_scan(0x01), gap(1.0f)};
    append(functions, scan_code_run(0x3B, 0x3E));
    functions.push_back(gap(0.5f));
    append(functions, scan_code_run(0x3F, 0x42));
    append(functions, {gap(0.5f), by_scan(0x43), by_scan(0x44), by_scan(0x57), by_scan(0x58), gap(0.5f)});
    append(functions, {by_vk(0x2C), by_vk(0x91), by_vk(0x13)});

    // The main block is 1 + 12 + 2 = 15 units; the half-unit gap and three navigation caps bring
    // the row to 18.5.
    KeyboardRow& digits = rows[1];
    digits = {by_scan(0x29)};
    append(digits, scan_code_run(0x02, 0x0D));
    append(digits, {by_scan(0x0E, 2.0f), gap(0.5f), by_vk(0x2D), by_vk(0x24), by_vk(0x21)});

    KeyboardRow& upper = rows[2];
    upper = {by_scan(0x0F, 1.5f)};
    append(upper, scan_code_run(0x10, 0x1B));
    append(upper, {by_scan(0x2B, 1.5f), gap(0.5f), by_vk(0x2E), by_vk(0x23), by_vk(0x22)});

    // Ends with the main block, 1.75 + 11 + 2.25 = 15, as it has no navigation caps.
    KeyboardRow& home = rows[3];
    home = {by_scan(0x3A, 1.75f)};
    append(home, scan_code_run(0x1E, 0x28));
    home.push_back(by_scan(0x1C, 2.25f));

    KeyboardRow& lower = rows[4];
    lower = {by_scan(0x2A, 1.25f), by_scan(0x56)};
    append(lower, scan_code_run(0x2C, 0x35));
    // The gap of 1.5 starts the up arrow at 16.5 units, right above the down arrow of the next
    // row.
    append(lower, {by_scan(0x36, 2.75f), gap(1.5f), by_vk(0x26)});

    rows[5] = {by_scan(0x1D, 1.5f), by_vk(0x5B, 1.25f), by_scan(0x38, 1.25f), by_scan(0x39, 7.0f), by_vk(0xA5, 1.25f),
               by_vk(0x5D, 1.25f), by_vk(0xA3, 1.5f),   gap(0.5f),         by_vk(0x25),          by_vk(0x28),
               by_vk(0x27)};

    if (with_keypad) {
        for (std::size_t j = 1; j < keyboard_row_count; ++j) {
            // Fills each row up to 19 units whatever its own length, so the keypad columns line
            // up: the gap is 0.5 after a full row, 4 after row 3 (15 units) and 1 after row 4
            // (17.5 units).
            rows[j].push_back(gap(navigation_end - row_width(rows[j]) + (keypad_start - navigation_end)));
            // Rows 3 and 5 bring no cap for the last keypad column, because the tall cap of the
            // row above reaches down into it.
            append(rows[j], keypad_rows[j]);
        }
    }
    return rows;
}

std::optional<VirtualKey> key_cap_code(const Platform& platform, const KeyCap& cap) {
    switch (cap.kind) {
    case KeyCap::Kind::Vk:
    case KeyCap::Kind::TallVk: return static_cast<VirtualKey>(cap.code);
    case KeyCap::Kind::Gap: return std::nullopt;
    case KeyCap::Kind::Scan: {
        const std::uint32_t key = platform.map_virtual_key(cap.code, KeyMapping::ScanToVkEx);
        // Zero means the layout has no key for this scan code; returning it as a key would give
        // the cap a code that stands for nothing.
        if (key == 0) return std::nullopt;
        return static_cast<VirtualKey>(key);
    }
    }
    return std::nullopt;
}

std::string key_cap_label(const Platform& platform, VirtualKey key) {
    for (const CapLabel& label : cap_labels) {
        if (label.key == key) return std::string(label.translated ? tr(label.text) : label.text);
    }
    // The keypad digits follow one another, so 103 gives '0' + 7, which is "7".
    if (key >= 96 && key <= 105) return std::string(1, static_cast<char>('0' + (key - 96)));
    return key_name(platform, key);
}

float key_cap_font_size(std::string_view label, float cap_width, const MeasureTextAt& measure) {
    // Counts characters, not bytes: an arrow takes three bytes in UTF-8 but is one character and
    // starts at 13. The shrinking stops at 8.5 even if the text is still too wide, and `measure`
    // is called at least once, so it must not be empty.
    float size = utf8_length(label) <= 3 ? 13.0f : 12.0f;
    while (size > 8.5f && measure(label, size) > cap_width - 8.0f) size -= 0.5f;
    return size;
}

KeyboardGeometry keyboard_geometry(const KeyboardLayout& layout, float available_width) {
    KeyboardGeometry geometry;
    // Without the keypad the rows end at 18.5 units; the minimum of 20 leaves room for the keypad
    // toggle, which takes the unit from 19 to 20.
    geometry.units = 20.0f;
    for (const KeyboardRow& row : layout) geometry.units = std::max(geometry.units, row_width(row));
    const float fitting = available_width > 0 ? std::floor(available_width / geometry.units) : 0.0f;
    // The limit is applied before the conversion to int, so a very large width cannot overflow it.
    // With 23 units, 1000 points give 43 whole points per unit, cut to 40; with 20 units, 700
    // points give 35.
    const float whole_units = std::min(fitting, 40.0f);
    const int unit = static_cast<int>(whole_units);
    geometry.unit = static_cast<float>(unit);
    // round(0.9 x unit), halves up; the unit is whole, so whole numbers say it exactly.
    geometry.key_height = static_cast<float>((9 * unit + 5) / 10);
    // The 3 points are the space between rows. For a unit of 35 the height is (315 + 5) / 10 = 32,
    // the pitch 35 and the whole keyboard 6 x 35 + 6 = 216 high.
    const float pitch = geometry.key_height + 3.0f;
    geometry.width = geometry.units * geometry.unit;
    geometry.height = pitch * static_cast<float>(keyboard_row_count) + 6.0f;

    for (std::size_t j = 0; j < layout.size(); ++j) {
        // The function row stands apart from the others.
        const float top = static_cast<float>(j) * pitch + (j >= 1 ? 6.0f : 0.0f);
        float x = 0;
        for (const KeyCap& cap : layout[j]) {
            if (cap.kind != KeyCap::Kind::Gap) {
                // Two cap heights plus the space between them, so the tall cap's lower edge meets
                // that of the row below: 2 x 32 + 3 = 67.
                const float height = cap.kind == KeyCap::Kind::TallVk ? 2.0f * geometry.key_height + 3.0f
                                                                      : geometry.key_height;
                // Only the identifier is rounded; the rectangle keeps the exact left edge. Since
                // it comes from the position in points, a cap's identifier can change when the
                // unit does.
                geometry.caps.push_back({cap, j, static_cast<int>(std::lround(x)),
                                         {x, top, cap.width * geometry.unit - 3.0f, height}});
            }
            // Stands outside the test above because a gap draws nothing but must still move the
            // next cap along.
            x += cap.width * geometry.unit;
        }
    }
    // Placed whether or not the layout has the keypad, in row 0, where the keypad has no caps.
    geometry.numpad_toggle = {keypad_start * geometry.unit, 0, geometry.unit - 3.0f, geometry.key_height};
    return geometry;
}

} // namespace pentilay
