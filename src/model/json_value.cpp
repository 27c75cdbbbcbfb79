/*
 * Turns nodes of the parsed tree into typed values, or into failures that name what was wanted and
 * what was found. The accessors check the node's type, and for numbers its form, before touching
 * the union, because these decide which union member holds data. Every rejection goes through
 * expected(), which adds describe(). The integer template in the header passes its type's limits
 * to unsigned_up_to or signed_within, so one 64-bit check serves all widths.
 */
#include "model/json_value.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pentilay {

namespace json_detail {

// `bits` counts the sign bit too: as_integer passes 15 + 1 = 16 for std::int16_t.
std::string integer_type_text(bool is_signed, int bits) {
    return std::string(is_signed ? "a signed " : "an unsigned ") + std::to_string(bits) + "-bit integer";
}

} // namespace json_detail

using json_detail::Node;
using json_detail::NumberForm;

std::string JsonValue::describe() const {
    const Node& n = node();
    switch (n.type) {
    case JsonType::Null: return "null";
    case JsonType::Boolean: return n.boolean ? "true" : "false";
    case JsonType::Number:
        switch (n.number) {
        case NumberForm::NonNegative: return std::to_string(n.unsigned_value);
        case NumberForm::Negative: return std::to_string(n.signed_value);
        // The buffer is shared by all strings and keys, so the stored size alone marks where this
        // text ends.
        case NumberForm::Text: return std::string(document_->texts_.data() + n.text.offset, n.text.size);
        }
        return "a number";
    case JsonType::String: return "a string";
    case JsonType::Array: return "an array";
    case JsonType::Object: return "an object";
    }
    return "a value";
}

Failure JsonValue::expected(std::string_view what) const {
    std::string text = "expected ";
    text += what;
    text += ", got ";
    text += describe();
    return Failure{std::move(text)};
}

Result<bool> JsonValue::as_bool() const {
    if (!is_boolean()) return expected("true or false");
    return node().boolean;
}

Result<std::string_view> JsonValue::as_string() const {
    if (!is_string()) return expected("a string");
    const Node& n = node();
    return std::string_view(document_->texts_.data() + n.text.offset, n.text.size);
}

// The range test runs in 64 bits before as_integer narrows the result, so that cast cannot drop
// bits.
Result<std::uint64_t> JsonValue::unsigned_up_to(std::uint64_t max, int bits) const {
    const Node& n = node();
    if (n.type == JsonType::Number) {
        // "-0" is a whole number that fits every type.
        if (n.number == NumberForm::NonNegative && n.unsigned_value <= max) return n.unsigned_value;
        if (n.number == NumberForm::Negative && n.signed_value == 0) return std::uint64_t{0};
    }
    return expected(json_detail::integer_type_text(false, bits));
}

Result<std::int64_t> JsonValue::signed_within(std::int64_t min, std::int64_t max, int bits) const {
    const Node& n = node();
    if (n.type == JsonType::Number) {
        // Comparing as unsigned keeps values above the signed 64-bit maximum from wrapping to
        // negative ones. With `max` 32767, 40000 fails here.
        if (n.number == NumberForm::NonNegative && n.unsigned_value <= static_cast<std::uint64_t>(max))
            return static_cast<std::int64_t>(n.unsigned_value);
        if (n.number == NumberForm::Negative && n.signed_value >= min) return n.signed_value;
    }
    return expected(json_detail::integer_type_text(true, bits));
}

Result<float> JsonValue::as_float() const {
    const Node& n = node();
    if (n.type != JsonType::Number) return expected("a number");
    switch (n.number) {
    // Integer to float conversion rounds to the nearest float.
    case NumberForm::NonNegative: return static_cast<float>(n.unsigned_value);
    case NumberForm::Negative: return static_cast<float>(n.signed_value);
    case NumberForm::Text: break;
    }
    // Fractions, exponents and whole numbers beyond 64 bits arrive here as text.
    const char* first = document_->texts_.data() + n.text.offset;
    const char* last = first + n.text.size;
    float value = 0.0f;
    const std::from_chars_result parsed = std::from_chars(first, last, value);
    // Success alone could mean that only a leading part was read, so the end must match too.
    if (parsed.ec == std::errc() && parsed.ptr == last) return value;
    if (parsed.ec == std::errc::result_out_of_range) {
        // Below the smallest subnormal the nearest float is a zero; beyond the largest
        // finite float there is none.
        double wide = 0.0;
        const std::from_chars_result again = std::from_chars(first, last, wide);
        // The double only tells which end of the range was passed: -1e-60 gives -0.0f, while 1e39
        // falls through to the failure.
        if (again.ec == std::errc() && std::fabs(wide) < 1.0) return std::signbit(wide) ? -0.0f : 0.0f;
    }
    return expected("a number within the 32-bit float range");
}

} // namespace pentilay
