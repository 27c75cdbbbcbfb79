#include "lang/utf8.h"

namespace pentilay {

namespace {

// The length of the valid sequence that starts at `at`, or the length of its maximal
// invalid subpart (at least 1) negated.
int sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (at + i >= text.size()) return -i;
        const unsigned char next = byte(at + i);
        const unsigned char min = i == 1 ? low : 0x80, max = i == 1 ? high : 0xBF;
        if (next < min || next > max) return -i;
    }
    return length;
}

} // namespace

std::string replace_invalid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const int length = sequence_length(text, at);
        if (length > 0) {
            out.append(text, at, static_cast<std::size_t>(length));
            at += static_cast<std::size_t>(length);
        } else {
            out += "\xEF\xBF\xBD";
            at += static_cast<std::size_t>(-length);
        }
    }
    return out;
}

// Each step passes one valid sequence or one maximal invalid subpart: one character.
std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            ++at; // the common case, without the full check
            continue;
        }
        const int length = sequence_length(text, at);
        at += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    return count;
}

std::size_t utf8_prefix_size(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count) {
        const int length = sequence_length(text, at);
        at += static_cast<std::size_t>(length > 0 ? length : -length);
    }
    return at;
}

} // namespace pentilay
