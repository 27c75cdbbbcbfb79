#pragma once
// Strict JSON reading for the model's records.
//
//   Result<JsonDocument> document = parse_json(text);   // the tree, json_value.h
//   if (!document) return Failure{document.error()};
//   constexpr std::array<RecordField, 2> kHotkeyFields{{{"vk", true}, {"ctrl"}}};
//   Hotkey hotkey;
//   PENTILAY_TRY(read_record_fields(document->root(), kHotkeyFields, hotkey.vk, hotkey.ctrl));
//
// Each field is read by the `read_value` overload for its type; a record adds
// overloads for its own value types in namespace pentilay (argument lookup finds them).
// A field read in a way of its own (a narrower range, a form of its own) is read with
// `read_record`, which hands each member to a callback. A JSON object used as a map
// rather than a record is walked with JsonValue::members(), which also shows repeated
// keys.
//
// Rules every record follows: an absent optional key takes the record's default,
// unknown keys are skipped whatever they hold (repeated too), and a repeated field, a wrong JSON type,
// a number out of range, a missing required key or an unknown member name fails the
// whole document. A failure's text describes the first problem found with the path to
// it, for example:
//     action 3: "keys": [1]: expected an unsigned 16-bit integer, got 70000
// The texts are for developers and tests; callers that report to the user replace
// them with their own message.

#include "model/json_value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// Arrays and objects nested deeper than this are refused: no record comes close, and
// a hostile document must not exhaust the stack of any code that walks the tree.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses `text` as exactly one JSON value with nothing but white space around it.
// Refused: anything that is not JSON (the failure says where), invalid UTF-8 and lone
// surrogate escapes in strings, nesting deeper than kMaxJsonDepth, and texts of 4 GiB
// or more. One UTF-8 byte order mark at the start is skipped.
Result<JsonDocument> parse_json(std::string_view text);

// Failure texts, composed as a failure travels outwards.
Failure with_key_context(std::string_view key, const std::string& inner); // "key": inner
Failure with_index_context(std::size_t index, const std::string& inner);  // [index]: inner

// ---------------------------------------------------------------------------------
// Records

struct RecordField {
    std::string_view key;
    bool required = false;
};

// Reads an object as a record whose keys are `fields`. For each member in order, a key
// of `fields` calls read_field(field index, value), which returns Result<void>; a field
// given twice fails; any other key is skipped. After the last member the first missing
// required field, in field order, fails.
template <std::size_t N, typename ReadField>
Result<void> read_record(JsonValue object, const std::array<RecordField, N>& fields, ReadField&& read_field);

// The same, for a record whose fields are each read by `read_value` into the matching
// reference, in the order of `fields`:
//     read_record_fields(object, kMoveFields, move.x, move.y, move.duration_ms)
template <std::size_t N, typename... Fields>
Result<void> read_record_fields(JsonValue object, const std::array<RecordField, N>& fields, Fields&... values);

// The writing side of a record table: each key of `fields` with its value, in order.
// Records that leave keys out under some condition write those members one by one.
template <std::size_t N, typename Writer, typename... Fields>
void write_record_fields(Writer& json, const std::array<RecordField, N>& fields, const Fields&... values) {
    static_assert(sizeof...(Fields) == N, "one value per field");
    std::size_t index = 0;
    (write_member(json, fields[index++].key, values), ...);
}

// ---------------------------------------------------------------------------------
// Plain values, in the forms every record uses

Result<void> read_value(JsonValue value, bool& out);        // true or false only
Result<void> read_value(JsonValue value, float& out);       // any number, nearest float
Result<void> read_value(JsonValue value, std::string& out); // a string
template <std::integral T>
    requires(!std::is_same_v<T, bool>)
Result<void> read_value(JsonValue value, T& out); // a whole number that fits T

// An array of any length, each element read with read_value into a new T.
template <typename T> Result<void> read_value(JsonValue value, std::vector<T>& out);

// An array of exactly `count` elements, each handed to read_element(index, element).
template <typename ReadElement>
Result<void> read_fixed_array(JsonValue value, std::size_t count, ReadElement&& read_element);

// A member of a value list written as its name; `names` lists the members in
// declaration order and the result is the index of the one given. Names compare
// exactly. Accepted forms: the name as a string and, unless `tagged` is None, an
// object with exactly one key, the name, whose value is null (TaggedForm::Null) or
// null or an empty object (TaggedForm::NullOrEmpty).
enum class TaggedForm { None, Null, NullOrEmpty };
Result<std::size_t> read_member_index(JsonValue value, std::span<const std::string_view> names, TaggedForm tagged);

// ---------------------------------------------------------------------------------
// Inline parts

namespace json_detail {
Failure repeated_key(std::string_view key);
Failure missing_key(std::string_view key);
Failure wrong_array_length(JsonValue value, std::size_t count);
} // namespace json_detail

template <std::size_t N, typename ReadField>
Result<void> read_record(JsonValue object, const std::array<RecordField, N>& fields, ReadField&& read_field) {
    static_assert(N <= 64, "a record's fields are tracked in one 64-bit mask");
    if (!object.is_object()) return object.expected("an object");
    std::uint64_t seen = 0;
    for (const JsonMember member : object.members()) {
        std::size_t field = 0;
        while (field < N && fields[field].key != member.key) ++field;
        if (field == N) continue;
        const std::uint64_t bit = std::uint64_t{1} << field;
        if ((seen & bit) != 0) return json_detail::repeated_key(member.key);
        seen |= bit;
        Result<void> read = read_field(field, member.value);
        if (!read) return with_key_context(member.key, read.error());
    }
    for (std::size_t field = 0; field < N; ++field) {
        if (fields[field].required && (seen & (std::uint64_t{1} << field)) == 0)
            return json_detail::missing_key(fields[field].key);
    }
    return {};
}

template <std::size_t N, typename... Fields>
Result<void> read_record_fields(JsonValue object, const std::array<RecordField, N>& fields, Fields&... values) {
    static_assert(sizeof...(Fields) == N, "one reference per field");
    return read_record(object, fields, [&](std::size_t field, JsonValue value) {
        Result<void> result;
        std::size_t index = 0;
        // read_value is found by argument lookup: the model's own value readers live in
        // this namespace, next to their types.
        ((index++ == field ? static_cast<void>(result = read_value(value, values)) : static_cast<void>(0)), ...);
        return result;
    });
}

template <std::integral T>
    requires(!std::is_same_v<T, bool>)
Result<void> read_value(JsonValue value, T& out) {
    Result<T> number = value.as_integer<T>();
    if (!number) return Failure{number.error()};
    out = number.value();
    return {};
}

template <typename T> Result<void> read_value(JsonValue value, std::vector<T>& out) {
    if (!value.is_array()) return value.expected("an array");
    out.clear();
    out.reserve(value.size());
    std::size_t index = 0;
    for (const JsonValue element : value.elements()) {
        Result<void> read = read_value(element, out.emplace_back());
        if (!read) return with_index_context(index, read.error());
        ++index;
    }
    return {};
}

template <typename ReadElement>
Result<void> read_fixed_array(JsonValue value, std::size_t count, ReadElement&& read_element) {
    if (!value.is_array() || value.size() != count) return json_detail::wrong_array_length(value, count);
    std::size_t index = 0;
    for (const JsonValue element : value.elements()) {
        Result<void> read = read_element(index, element);
        if (!read) return with_index_context(index, read.error());
        ++index;
    }
    return {};
}

} // namespace pentilay
