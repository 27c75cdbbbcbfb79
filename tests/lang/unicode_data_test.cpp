/*
 * Checks the case mapping and white space tables one code point at a time. A mapping can yield
 * several characters, so chars_of turns it into a vector that is compared as a whole. The rows
 * cover several scripts, characters without case, and the special mappings that a one-to-one table
 * could not hold.
 */
#include "lang/unicode_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pentilay {
namespace {

// A vector can be compared with the expected list and printed by the test library when they
// differ.
std::vector<char32_t> chars_of(const CaseMapping& mapping) { return {mapping.begin(), mapping.end()}; }

TEST(FullUpperCase, MapsEveryScriptWithCaseAndKeepsTheRest) {
    struct Row {
        char32_t c;
        std::vector<char32_t> upper;
    };
    // The result can grow: U+00DF gives two characters and U+0390 gives three. U+0130 is already a
    // capital and stays as it is.
    const Row rows[] = {
        {U'a', {U'A'}},       {0x00E0, {0x00C0}},  {0x00FF, {0x0178}},  {0x0131, {U'I'}},    // Latin
        {0x0107, {0x0106}},   {0x0219, {0x0218}},  {0x021B, {0x021A}},  {0x0259, {0x018F}},  // ć ș ț ə
        {0x01B0, {0x01AF}},   {0x1EF9, {0x1EF8}},                                            // Vietnamese
        {0x03C2, {0x03A3}},   {0x03AC, {0x0386}},  {0x0451, {0x0401}},  {0x0491, {0x0490}},  // Greek, Cyrillic
        {0x0561, {0x0531}},   {0x0586, {0x0556}},  {0x2C30, {0x2C00}},  {0xFF41, {0xFF21}},  // Armenian, Glagolitic, ａ
        {0x10428, {0x10400}},                                                                // Deseret, beyond 16 bits
        {0x00DF, {U'S', U'S'}}, {0x0149, {0x02BC, U'N'}}, {0x0587, {0x0535, 0x0552}},        // full mappings
        {0x0390, {0x0399, 0x0308, 0x0301}}, {0x1F88, {0x1F08, 0x0399}},
        {U'A', {U'A'}},       {0x00F7, {0x00F7}},  {u'1', {U'1'}},     {0x05D0, {0x05D0}},   // no case
        {0x4E2D, {0x4E2D}},   {0x0130, {0x0130}},
    };
    for (const Row& row : rows) EXPECT_EQ(chars_of(full_upper_case(row.c)), row.upper) << std::hex << static_cast<std::uint32_t>(row.c);
}

TEST(FullLowerCase, MapsUpperLettersAndLeavesConditionalMappingsOut) {
    struct Row {
        char32_t c;
        std::vector<char32_t> lower;
    };
    // U+0130 becomes "i" plus a combining dot, so lower case can grow as well.
    const Row rows[] = {
        {U'A', {U'a'}},      {0x0130, {U'i', 0x0307}}, {0x03A3, {0x03C3}}, // no final-sigma rule
        {0x0531, {0x0561}},  {0x1E9E, {0x00DF}},       {U'a', {U'a'}},     {0x3000, {0x3000}},
    };
    for (const Row& row : rows) EXPECT_EQ(chars_of(full_lower_case(row.c)), row.lower) << std::hex << static_cast<std::uint32_t>(row.c);
}

TEST(IsWhiteSpace, FollowsTheWhiteSpaceProperty) {
    for (const char32_t c : {U' ', U'\t', U'\n', char32_t{0x85}, char32_t{0xA0}, char32_t{0x2028}, char32_t{0x3000}})
        EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);
    // These zero-width characters and the Mongolian separator lack the property, so they must not
    // be treated as blanks.
    for (const char32_t c : {U'a', char32_t{0x200B}, char32_t{0x180E}, char32_t{0xFEFF}})
        EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);
}

} // namespace
} // namespace pentilay
