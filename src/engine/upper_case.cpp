#include "engine/upper_case.h"

namespace pentilay {
namespace {

// A run of case pairs where the upper and the lower letter alternate: the lower
// letters are `first_lower`, `first_lower + 2`, ... up to `last_lower`.
struct AlternatingRun {
    char16_t first_lower;
    char16_t last_lower;
};
// Latin Extended-A and -B, Cyrillic supplements and Latin Extended Additional.
constexpr AlternatingRun alternating_runs[] = {
    {0x0101, 0x012F}, {0x0133, 0x0137}, {0x013A, 0x0148}, {0x014B, 0x0177}, {0x017A, 0x017E},
    {0x01A1, 0x01A5}, {0x0461, 0x0481}, {0x048B, 0x04BF}, {0x04C2, 0x04CE}, {0x04D1, 0x052F},
    {0x1E01, 0x1E95}, {0x1EA1, 0x1EFF},
};

// A run of lower letters that become the upper letters `offset` below them.
struct ShiftedRun {
    char16_t first_lower;
    char16_t last_lower;
    char16_t offset;
};
constexpr ShiftedRun shifted_runs[] = {
    {u'a', u'z', 0x20},    {0x00E0, 0x00F6, 0x20}, {0x00F8, 0x00FE, 0x20}, // Basic Latin, Latin-1
    {0x03B1, 0x03C1, 0x20}, {0x03C3, 0x03CB, 0x20}, {0x03AD, 0x03AF, 0x25}, // Greek
    {0x03CD, 0x03CE, 0x3F}, {0x0430, 0x044F, 0x20}, {0x0450, 0x045F, 0x50}, // Greek, Cyrillic
};

// Single letters outside the runs.
struct Single {
    char16_t lower;
    char16_t upper;
};
constexpr Single singles[] = {
    {0x00FF, 0x0178}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x01B0, 0x01AF}, {0x01B4, 0x01B3},
    {0x01B6, 0x01B5}, {0x03AC, 0x0386}, {0x03C2, 0x03A3}, {0x03CC, 0x038C}, {0x04CF, 0x04C0},
};

char32_t simple_upper_case(char16_t unit) {
    for (const ShiftedRun& run : shifted_runs) {
        if (unit >= run.first_lower && unit <= run.last_lower) return unit - run.offset;
    }
    for (const AlternatingRun& run : alternating_runs) {
        if (unit >= run.first_lower && unit <= run.last_lower && (unit - run.first_lower) % 2 == 0) return unit - 1;
    }
    for (const Single& single : singles) {
        if (unit == single.lower) return single.upper;
    }
    return unit;
}

} // namespace

std::string utf8_of(char32_t character) {
    if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) character = 0xFFFD;
    std::string out;
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
    return out;
}

std::string upper_case_utf8(char16_t unit) {
    // The letters whose upper case is longer than themselves: ß (SS), ŉ (ʼN), ΐ and ΰ.
    switch (unit) {
    case 0x00DF: return "SS";
    case 0x0149: return utf8_of(0x02BC) + "N";
    case 0x0390: return utf8_of(0x0399) + utf8_of(0x0308) + utf8_of(0x0301);
    case 0x03B0: return utf8_of(0x03A5) + utf8_of(0x0308) + utf8_of(0x0301);
    }
    return utf8_of(simple_upper_case(unit));
}

} // namespace pentilay
