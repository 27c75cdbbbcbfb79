/*
 * Turns bytes into base64 text and back. Both directions work on groups of 24 bits, three bytes
 * against four digits, and share one alphabet, from which the decoding table is computed at
 * compile time. Decoding is strict: it accepts only the padded form that encode_base64 produces.
 */
#include "vision/base64.h"

#include <array>

namespace pentilay {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Digit values end at 63, so this mark cannot be mistaken for one.
constexpr std::uint8_t not_a_digit = 0xFF;

constexpr std::array<std::uint8_t, 256> make_digit_values() {
    std::array<std::uint8_t, 256> values{};
    for (std::uint8_t& value : values) value = not_a_digit;
    for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(alphabet[i])] = i;
    return values;
}
constexpr std::array<std::uint8_t, 256> digit_values = make_digit_values();

} // namespace

std::string encode_base64(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((count + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        // The bytes 77, 97, 110 form 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    // One byte left gives two digits and "==", two bytes give three digits and "=": 77 alone
    // becomes "TQ==".
    if (const std::size_t rest = count - i; rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // An empty text passes and decodes to an empty vector, not to none.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4; // "=" anywhere else is not a digit
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding counts as zero bits, so `group` always fills 24 bits and the shifts below
            // hold for short groups too.
            std::uint8_t value = 0;
            if (k < digits) {
                value = digit_values[static_cast<unsigned char>(text[i + k])];
                if (value == not_a_digit) return std::nullopt;
            }
            group = (group << 6) | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits >= 3) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (digits == 4) bytes.push_back(static_cast<std::uint8_t>(group));
        // The bits of the last digit that no byte takes must be zero (canonical form).
        if (digits == 2 && (group & 0xFFFF) != 0) return std::nullopt;
        // "TWE=" leaves 0x4D6100 and passes; "TWF=" leaves 0x4D6140 and is refused, though both
        // would give the same two bytes.
        if (digits == 3 && (group & 0xFF) != 0) return std::nullopt;
    }
    return bytes;
}

} // namespace pentilay
