/*
 * Answers key-mapping queries from fixed tables, so that tests get the same result whatever
 * keyboard the machine has. us_layout_map_virtual_key picks one of two searches: find_vk goes from
 * a virtual key to its scan code and character, and find_scan goes from a scan code back to a
 * virtual key. Both read the same data, a table of single keys and three arrays indexed by
 * position for digits, letters and function keys. Zero stands for no answer in both directions.
 */
#include "support/fake_us_layout.h"

#include <cstddef>

namespace pentilay::testing {
namespace {

// One key of the US layout: its virtual key, its scan code (set 1; `extended` keys
// carry the 0xE0 prefix), its unshifted character (0 for none), and whether the scan
// code maps back to this key (the generic Shift, Ctrl and Alt and the keypad digits
// share scan codes with keys that win the way back).
struct UsKey {
    std::uint16_t vk;
    std::uint16_t scan;
    bool extended;
    std::uint16_t character;
    bool maps_back;
};

// The last field keeps the way back unambiguous: 0x2A belongs to both 0x10 and 0xA0, and only 0xA0
// is found from it. Two rows with the same scan code and extended flag must not both set it, since
// the first one found wins.
constexpr UsKey us_keys[] = {
    {0x08, 0x0E, false, 0x08, true}, {0x09, 0x0F, false, 0x09, true}, {0x0D, 0x1C, false, 0x0D, true},
    {0x10, 0x2A, false, 0, false},   {0x11, 0x1D, false, 0, false},   {0x12, 0x38, false, 0, false},
    {0x13, 0x45, false, 0, false},   {0x14, 0x3A, false, 0, true},    {0x1B, 0x01, false, 0x1B, true},
    {0x20, 0x39, false, 0x20, true}, {0x21, 0x49, true, 0, true},     {0x22, 0x51, true, 0, true},
    {0x23, 0x4F, true, 0, true},     {0x24, 0x47, true, 0, true},     {0x25, 0x4B, true, 0, true},
    {0x26, 0x48, true, 0, true},     {0x27, 0x4D, true, 0, true},     {0x28, 0x50, true, 0, true},
    {0x2C, 0x37, true, 0, true},     {0x2D, 0x52, true, 0, true},     {0x2E, 0x53, true, 0, true},
    {0x5B, 0x5B, true, 0, true},     {0x5C, 0x5C, true, 0, true},     {0x5D, 0x5D, true, 0, true},
    {0x60, 0x52, false, '0', true},  {0x61, 0x4F, false, '1', true},  {0x62, 0x50, false, '2', true},
    {0x63, 0x51, false, '3', true},  {0x64, 0x4B, false, '4', true},  {0x65, 0x4C, false, '5', true},
    {0x66, 0x4D, false, '6', true},  {0x67, 0x47, false, '7', true},  {0x68, 0x48, false, '8', true},
    {0x69, 0x49, false, '9', true},  {0x6A, 0x37, false, '*', true},  {0x6B, 0x4E, false, '+', true},
    {0x6D, 0x4A, false, '-', true},  {0x6E, 0x53, false, '.', true},  {0x6F, 0x35, true, '/', true},
    {0x90, 0x45, true, 0, true},     {0x91, 0x46, false, 0, true},    {0xA0, 0x2A, false, 0, true},
    {0xA1, 0x36, false, 0, true},    {0xA2, 0x1D, false, 0, true},    {0xA3, 0x1D, true, 0, true},
    {0xA4, 0x38, false, 0, true},    {0xA5, 0x38, true, 0, true},     {0xBA, 0x27, false, ';', true},
    {0xBB, 0x0D, false, '=', true},  {0xBC, 0x33, false, ',', true},  {0xBD, 0x0C, false, '-', true},
    {0xBE, 0x34, false, '.', true},  {0xBF, 0x35, false, '/', true},  {0xC0, 0x29, false, '`', true},
    {0xDB, 0x1A, false, '[', true},  {0xDC, 0x2B, false, '\\', true}, {0xDD, 0x1B, false, ']', true},
    {0xDE, 0x28, false, '\'', true},
};

// Scan codes of the digit row, the letters and F1 to F12 in virtual-key order.
constexpr std::uint16_t digit_scans[] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
// Indexed by vk - 'A', so the order is alphabetical: 'B' is index 1 and gives 0x30.
constexpr std::uint16_t letter_scans[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The last two codes break the run: virtual key 0x7A, index 10, gives 0x57, not 0x45.
constexpr std::uint16_t function_scans[] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
                                            0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

struct Found {
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;
    bool extended = false;
    std::uint16_t character = 0;
};

// The three ranges are answered from the arrays and the rest by a table search. A letter's
// character is its own virtual key, so the capital.
Found find_vk(std::uint32_t vk) {
    if (vk >= '0' && vk <= '9') return {static_cast<std::uint16_t>(vk), digit_scans[vk - '0'], false, static_cast<std::uint16_t>(vk)};
    if (vk >= 'A' && vk <= 'Z') return {static_cast<std::uint16_t>(vk), letter_scans[vk - 'A'], false, static_cast<std::uint16_t>(vk)};
    if (vk >= 0x70 && vk <= 0x7B) return {static_cast<std::uint16_t>(vk), function_scans[vk - 0x70], false, 0};
    for (const UsKey& key : us_keys) {
        if (key.vk == vk) return {key.vk, key.scan, key.extended, key.character};
    }
    // All zeros, which callers read as no scan code and no character.
    return {};
}

std::uint16_t find_scan(std::uint32_t code) {
    // The prefix picks between keys that share a low byte: 0x1D gives 0xA2, 0xE01D gives 0xA3.
    const bool extended = (code & 0xFF00) == 0xE000;
    const auto scan = static_cast<std::uint16_t>(code & 0xFF);
    if (scan == 0 || ((code & 0xFF00) != 0 && !extended)) return 0;
    for (const UsKey& key : us_keys) {
        if (key.maps_back && key.scan == scan && key.extended == extended) return key.vk;
    }
    // The arrays hold plain codes only. Without this stop 0xE01E would come back as 'A'.
    if (extended) return 0;
    for (std::size_t i = 0; i < std::size(digit_scans); ++i)
        if (digit_scans[i] == scan) return static_cast<std::uint16_t>('0' + i);
    for (std::size_t i = 0; i < std::size(letter_scans); ++i)
        if (letter_scans[i] == scan) return static_cast<std::uint16_t>('A' + i);
    for (std::size_t i = 0; i < std::size(function_scans); ++i)
        if (function_scans[i] == scan) return static_cast<std::uint16_t>(0x70 + i);
    return 0;
}

} // namespace

std::uint32_t us_layout_map_virtual_key(std::uint32_t code, KeyMapping mapping) {
    switch (mapping) {
    // The 0xE0 prefix is not part of the answer: 0xA3 gives plain 0x1D, which maps back to 0xA2.
    case KeyMapping::VkToScan: return find_vk(code).scan;
    case KeyMapping::VkToChar: return find_vk(code).character;
    case KeyMapping::ScanToVkEx: return find_scan(code);
    }
    return 0;
}

} // namespace pentilay::testing
