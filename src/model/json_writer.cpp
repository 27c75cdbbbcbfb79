#include "model/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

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
    out_ += layout_ == JsonLayout::Indented ? ": " : ":";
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

// Bytes that a JSON string cannot hold as they are.
static constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 0x20; ++c) table[c] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

void JsonWriter::append_string(std::string_view text) {
    // The common case, a short text without escapes, goes out in one append.
    if (text.size() <= 62) {
        char buffer[64];
        buffer[0] = '"';
        std::size_t size = 1;
        bool plain = true;
        for (const char c : text) {
            plain = plain && !kNeedsEscape[static_cast<unsigned char>(c)];
            buffer[size++] = c;
        }
        if (plain) {
            buffer[size++] = '"';
            out_.append(buffer, size);
            return;
        }
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    const char* run = text.data(); // start of the bytes not yet copied
    const char* const end = text.data() + text.size();
    for (const char* at = run; at != end; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (!kNeedsEscape[c]) continue;
        out_.append(run, at);
        run = at + 1;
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
    }
    out_.append(run, end);
    out_ += '"';
}

} // namespace pentilay
