#pragma once
// Streams JSON text into a std::string, in one of the two layouts the program writes.
//
//   std::string out;
//   JsonWriter json(out, JsonLayout::Indented);
//   json.begin_object();
//   json.key("app");     json.string("Pentilay");
//   json.key("version"); json.unsigned_integer(1);
//   json.key("actions"); write_actions(json, actions);
//   json.end_object();
//
// Compact: no white space at all. Indented: an array or object with members is its
// opening bracket, each member on a line of its own one step (two spaces) deeper than
// the line of the opening bracket, and the closing bracket on a line at the opening
// line's indentation; a member of an object is the key, a colon, one space and the
// value; an empty array is "[]" and an empty object "{}". No line break follows the
// last closing bracket.
//
// The writer does not check the calls: the caller puts a key before every value inside
// an object and closes what it opened.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pentilay {

enum class JsonLayout { Compact, Indented };

class JsonWriter {
public:
    // `depth` is the indentation level of the line on which the first value starts,
    // for a value written into a document that another writer lays out.
    JsonWriter(std::string& out, JsonLayout layout, int depth = 0)
        : out_(out), layout_(layout), depth_(depth) {}

    JsonLayout layout() const { return layout_; }
    // Makes room for `bytes` more bytes of output.
    void reserve(std::size_t bytes) { out_.reserve(out_.size() + bytes); }
    int depth() const { return depth_; }

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // The key of the next value inside an object.
    void key(std::string_view key);

    void null_value();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsigned_integer(std::uint64_t value);
    // An array of whole numbers, as begin_array, integer for each and end_array write
    // it; a short array in the compact layout goes out in one piece (a recording is
    // mostly path points).
    void integer_array(std::span<const std::int64_t> values);
    // The shortest text that reads back as the same 32-bit float, with ".0" added to a
    // whole number (0.6f is "0.6", 1.0f is "1.0"). A document must stay readable, so a
    // NaN is written as 0.0 and an infinity as the largest finite float of its sign.
    void float32(float value);
    // A string: the quotation mark, the reverse solidus and control characters below
    // U+0020 are escaped; every other byte is written as it is (texts are UTF-8).
    void string(std::string_view text);

    // A member of an object: key() and the value's own call in one, which the compact
    // layout writes in one piece when key and text are short and need no escapes
    // (most members of an action list are).
    void member(std::string_view key, std::int64_t value);
    void member(std::string_view key, std::uint64_t value);
    void member(std::string_view key, std::string_view text);

private:
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void new_line();
    void append_string(std::string_view text);
    char* begin_compact_member(char* buffer, std::string_view key);
    template <typename Number> void number_member(std::string_view key, Number value);

    std::string& out_;
    JsonLayout layout_;
    int depth_;
    bool first_in_container_ = false;
    bool after_key_ = false;
    int open_containers_ = 0;
};

// ---------------------------------------------------------------------------------
// Plain values, in the forms every record uses (the counterparts of json_reader.h)

inline void write_value(JsonWriter& json, bool value) { json.boolean(value); }
inline void write_value(JsonWriter& json, float value) { json.float32(value); }
inline void write_value(JsonWriter& json, std::string_view text) { json.string(text); }
template <std::integral T>
    requires(!std::is_same_v<T, bool>)
void write_value(JsonWriter& json, T value) {
    if constexpr (std::is_signed_v<T>) {
        json.integer(value);
    } else {
        json.unsigned_integer(value);
    }
}
// An array of the elements in order, each written by write_value.
template <typename T> void write_value(JsonWriter& json, const std::vector<T>& values) {
    json.begin_array();
    for (const T& value : values) write_value(json, value);
    json.end_array();
}

// A key and its value, the value written by write_value (found by argument lookup, so
// a record's own value writers live in this namespace next to their types); whole
// numbers and texts through JsonWriter::member.
template <typename T> void write_member(JsonWriter& json, std::string_view key, const T& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) {
        json.member(key, std::int64_t{value});
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        json.member(key, std::uint64_t{value});
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        json.member(key, std::string_view(value));
    } else {
        json.key(key);
        write_value(json, value);
    }
}

} // namespace pentilay
