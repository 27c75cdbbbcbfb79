#include "model/json_writer.h"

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

void JsonWriter::append_string(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    std::size_t run = 0; // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out_.append(text.data() + run, i - run);
        run = i + 1;
        out_ += '\\';
        switch (c) {
        case '"': out_ += '"'; break;
        case '\\': out_ += '\\'; break;
        case '\n': out_ += 'n'; break;
        case '\r': out_ += 'r'; break;
        case '\t': out_ += 't'; break;
        case '\b': out_ += 'b'; break;
        case '\f': out_ += 'f'; break;
        default:
            out_ += "u00";
            out_ += kHex[c >> 4];
            out_ += kHex[c & 0xF];
        }
    }
    out_.append(text.data() + run, text.size() - run);
    out_ += '"';
}

} // namespace pentilay
