/*
 * Converts bytes to Base64 text and back around one alphabet string. Encoding indexes the string
 * directly, while decoding looks characters up in a reverse table built from it at compile time,
 * so the two directions cannot disagree. Both pass the data through a 24-bit group, three bytes or
 * four digits, with the first in the highest bits.
 */
#include "audio/base64.h"

#include <algorithm>
#include <array>

namespace pentilay::audio {
namespace {

constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int not_a_digit = -1;

constexpr std::array<int, 256> digit_table() {
    std::array<int, 256> table{};
    table.fill(not_a_digit);
    for (std::size_t i = 0; i < digits.size(); ++i) table[static_cast<unsigned char>(digits[i])] = static_cast<int>(i);
    return table;
}
constexpr std::array<int, 256> digit_of = digit_table();

} // namespace

std::string encode_base64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (count > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
        if (count > 2) group |= bytes[i + 2];
        // A group of count bytes fills count + 1 digits, and "=" takes the remaining places. The
        // single byte 0x4D gives digits 19 and 16, so "TQ==".
        for (std::size_t k = 0; k < 4; ++k) text += k <= count ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Counting stops at two, so a third "=" stays among the digits and fails the lookup below.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    const std::size_t digit_count = text.size() - padding;
    for (std::size_t i = 0; i < digit_count; ++i) {
        // The cast keeps characters above 127 from becoming a negative index where char is signed.
        const int digit = digit_of[static_cast<unsigned char>(text[i])];
        if (digit == not_a_digit) return std::nullopt; // also a "=" before the end
        group = (group << 6) | static_cast<std::uint32_t>(digit);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // Full groups have reset the value to 0, so it holds only the digits of a padded last group.
    // "TQ==" leaves 0x4D0, whose low four bits are 0, and yields 0x4D; "TR==" leaves 0x4D1 and is
    // refused.
    switch (padding) {
    case 0: break;
    case 1: // three digits: 18 bits, two bytes, two bits left over
        if ((group & 0x3) != 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
        break;
    case 2: // two digits: 12 bits, one byte, four bits left over
        if ((group & 0xF) != 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
        break;
    default: return std::nullopt;
    }
    return bytes;
}

} // namespace pentilay::audio
