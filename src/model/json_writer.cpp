#include "model/json_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <emmintrin.h>

namespace pentilay {

void JsonWriter::new_line() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

// Puts the separator and line break that come before a value or key.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_containers_ == 0) return;
    if (!first_in_container_) out_ += ',';
    first_in_container_ = false;
    if (layout_ == JsonLayout::Indented) new_line();
}

void JsonWriter::open(char bracket) {
    before_value();
    out_ += bracket;
    ++open_containers_;
    ++depth_;
    first_in_container_ = true;
}

void JsonWriter::close(char bracket) {
    --depth_;
    --open_containers_;
    if (!first_in_container_ && layout_ == JsonLayout::Indented) new_line();
    out_ += bracket;
    first_in_container_ = false; // the container just closed is a member of its parent
}

void JsonWriter::key(std::string_view key) {
    before_value();
    append_string(key);
    if (layout_ == JsonLayout::Indented) {
        out_.append(": ", 2);
    } else {
        out_ += ':';
    }
    after_key_ = true;
}

void JsonWriter::null_value() {
    before_value();
    out_ += "null";
}

void JsonWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void JsonWriter::integer(std::int64_t value) {
    before_value();
    char buffer[24];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end.ptr);
}

void JsonWriter::unsigned_integer(std::uint64_t value) {
    before_value();
    char buffer[24];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end.ptr);
}

void JsonWriter::integer_array(std::span<const std::int64_t> values) {
    constexpr std::size_t most_in_one_piece = 8;
    if (layout_ == JsonLayout::Indented || values.size() > most_in_one_piece) {
        begin_array();
        for (const std::int64_t value : values) integer(value);
        end_array();
        return;
    }
    before_value();
    char buffer[2 + most_in_one_piece * 21]; // brackets, and a sign, 19 digits and a comma each
    char* at = buffer;
    *at++ = '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) *at++ = ',';
        at = std::to_chars(at, buffer + sizeof buffer, values[i]).ptr;
    }
    *at++ = ']';
    out_.append(buffer, at);
}

void JsonWriter::float32(float value) {
    before_value();
    if (std::isnan(value)) value = 0.0f;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    char buffer[32];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, end.ptr);
    bool whole = true;
    for (const char* c = buffer; c != end.ptr; ++c) {
        if (*c == '.' || *c == 'e') whole = false;
    }
    if (whole) out_ += ".0";
}

void JsonWriter::string(std::string_view text) {
    before_value();
    append_string(text);
}

// The longest key and text that a member writes in one piece.
constexpr std::size_t kMemberKeyRoom = 32;
constexpr std::size_t kMemberTextRoom = 48;
static std::size_t plain_prefix(std::string_view text);

// In the compact layout, inside an object: the comma before the member, the key in
// quotes and the colon in `buffer` (room for kMemberKeyRoom + 4 bytes); answers their
// end, or none when the member is to be written the usual way.
char* JsonWriter::begin_compact_member(char* buffer, std::string_view key) {
    if (layout_ != JsonLayout::Compact || after_key_ || open_containers_ == 0 || key.size() > kMemberKeyRoom ||
        plain_prefix(key) != key.size())
        return nullptr;
    char* at = buffer;
    if (!first_in_container_) *at++ = ',';
    first_in_container_ = false;
    *at++ = '"';
    for (const char c : key) *at++ = c;
    *at++ = '"';
    *at++ = ':';
    return at;
}

template <typename Number> void JsonWriter::number_member(std::string_view key, Number value) {
    char buffer[kMemberKeyRoom + 4 + 20];
    char* at = begin_compact_member(buffer, key);
    if (at == nullptr) {
        this->key(key);
        if constexpr (std::is_signed_v<Number>) {
            integer(value);
        } else {
            unsigned_integer(value);
        }
        return;
    }
    at = std::to_chars(at, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, at);
}

void JsonWriter::member(std::string_view key, std::int64_t value) { number_member(key, value); }
void JsonWriter::member(std::string_view key, std::uint64_t value) { number_member(key, value); }

void JsonWriter::member(std::string_view key, std::string_view text) {
    char buffer[kMemberKeyRoom + 4 + kMemberTextRoom + 2];
    char* at = text.size() <= kMemberTextRoom && plain_prefix(text) == text.size()
                   ? begin_compact_member(buffer, key)
                   : nullptr;
    if (at == nullptr) {
        this->key(key);
        string(text);
        return;
    }
    *at++ = '"';
    for (const char c : text) *at++ = c;
    *at++ = '"';
    out_.append(buffer, at);
}

// Bytes that a JSON string cannot hold as they are.
static constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 0x20; ++c) table[c] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

// How many bytes at the start of `text` a JSON string holds as they are: sixteen at a
// time with SSE2 (part of every x86-64 processor), the rest one by one.
static std::size_t plain_prefix(std::string_view text) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i last_control = _mm_set1_epi8(0x1F);
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(chunk, last_control), chunk); // at most 0x1F
        const __m128i escaped = _mm_or_si128(
            control, _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(escaped));
        if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
    for (; i < size; ++i) {
        if (kNeedsEscape[static_cast<unsigned char>(bytes[i])]) return i;
    }
    return size;
}

void JsonWriter::append_string(std::string_view text) {
    // The common case, a text without escapes, goes out in one copy from the text.
    const std::size_t plain = plain_prefix(text);
    out_ += '"';
    out_.append(text.data(), plain);
    if (plain == text.size()) {
        out_ += '"';
        return;
    }
    text.remove_prefix(plain);
    // Each escape, then the plain run after it.
    static constexpr char kHex[] = "0123456789abcdef";
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        char escape[6] = {'\\', 0, 0, 0, 0, 0};
        std::size_t size = 2;
        switch (c) {
        case '"': escape[1] = '"'; break;
        case '\\': escape[1] = '\\'; break;
        case '\n': escape[1] = 'n'; break;
        case '\r': escape[1] = 'r'; break;
        case '\t': escape[1] = 't'; break;
        case '\b': escape[1] = 'b'; break;
        case '\f': escape[1] = 'f'; break;
        default:
            escape[1] = 'u';
            escape[2] = '0';
            escape[3] = '0';
            escape[4] = kHex[c >> 4];
            escape[5] = kHex[c & 0xF];
            size = 6;
        }
        out_.append(escape, size);
        text.remove_prefix(1);
        const std::size_t run = plain_prefix(text);
        out_.append(text.data(), run);
        text.remove_prefix(run);
    }
    out_ += '"';
}

} // namespace pentilay
