#pragma once
// A parsed JSON document as an order-preserving tree of values.
//
// The model's records are read strictly (a repeated key, a wrong type or a number out
// of range fails the whole document), so the tree keeps everything the text said:
// object members in their order, repeated keys included, and the text of every number
// that has a fraction or an exponent, so that 32-bit float fields are converted from
// the text itself and not through a double.
//
// The tree is stored flat: one vector of nodes in document order and one buffer for
// every string and key. `JsonValue` is a small view into a `JsonDocument`; it and every
// string_view it hands out stay valid while the document lives and is not moved.
//
// Typed accessors (`as_bool`, `as_string`, `as_integer<T>`, `as_float`) return the
// value or a reading failure whose text says what was expected and what was found, for
// example: expected an unsigned 16-bit integer, got 70000. These texts describe a
// problem to a developer; no caller shows them to the user.
//
// Parsing is json_reader.h (`parse_json`); record helpers built on these accessors are
// there too.

#include "platform/result.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pentilay {

enum class JsonType : std::uint8_t { Null, Boolean, Number, String, Array, Object };

class JsonDocument;
class JsonValue;

// One member of an object: its key and its value.
struct JsonMember;

namespace json_detail {

// How a number was written: a whole number that fits a 64-bit integer keeps its value;
// anything else (a fraction, an exponent, or a whole number beyond 64 bits) keeps its
// text.
enum class NumberForm : std::uint8_t { NonNegative, Negative, Text };

struct Node {
    JsonType type = JsonType::Null;
    NumberForm number = NumberForm::NonNegative;
    bool boolean = false;
    std::uint32_t key_offset = 0; // the member's key, when the parent is an object
    std::uint32_t key_size = 0;
    // Strings and number texts: offset and size in the text buffer. Arrays and objects:
    // `end` is the index past the last node of the subtree, `count` the direct children.
    union {
        std::uint64_t unsigned_value;
        std::int64_t signed_value;
        struct {
            std::uint32_t offset;
            std::uint32_t size;
        } text;
        struct {
            std::uint32_t end;
            std::uint32_t count;
        } children;
    };
    Node() : unsigned_value(0) {}
};

std::string integer_type_text(bool is_signed, int bits);

} // namespace json_detail

class JsonValue {
public:
    JsonType type() const { return node().type; }
    bool is_null() const { return type() == JsonType::Null; }
    bool is_boolean() const { return type() == JsonType::Boolean; }
    bool is_number() const { return type() == JsonType::Number; }
    bool is_string() const { return type() == JsonType::String; }
    bool is_array() const { return type() == JsonType::Array; }
    bool is_object() const { return type() == JsonType::Object; }

    // Number of elements of an array or members of an object; 0 for other values.
    std::size_t size() const;

    // A true or false; anything else fails.
    Result<bool> as_bool() const;
    // A string's text (valid UTF-8, escapes resolved), a view into the document.
    Result<std::string_view> as_string() const;
    // A number written without fraction and exponent whose value fits T: 1.0, 1e3, -1
    // for an unsigned T and 70000 for a 16-bit T fail.
    template <std::integral T>
        requires(!std::is_same_v<T, bool>)
    Result<T> as_integer() const;
    // Any number, converted to the nearest 32-bit float from its own text. A number
    // beyond the largest finite float fails; one too small for the smallest subnormal
    // reads as 0 of its sign.
    Result<float> as_float() const;

    // Iteration over the elements of an array (nothing for any other value) and over
    // the members of an object, in document order, repeated keys included.
    template <typename Item> class Range;
    Range<JsonValue> elements() const;
    Range<JsonMember> members() const;

    // A short description of this value for failure texts: a number's text, "a string",
    // "an object", "null"...
    std::string describe() const;
    // "expected <what>, got <describe()>".
    Failure expected(std::string_view what) const;

private:
    friend class JsonDocument;
    JsonValue(const JsonDocument* document, std::uint32_t index) : document_(document), index_(index) {}
    const json_detail::Node& node() const;
    std::uint32_t next_index() const;
    std::string_view key() const;
    Result<std::uint64_t> unsigned_up_to(std::uint64_t max, int bits) const;
    Result<std::int64_t> signed_within(std::int64_t min, std::int64_t max, int bits) const;

    const JsonDocument* document_;
    std::uint32_t index_;
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// Elements (JsonValue) or members (JsonMember) of one array or object, in order.
template <typename Item> class JsonValue::Range {
public:
    class iterator {
    public:
        Item operator*() const {
            if constexpr (std::is_same_v<Item, JsonMember>) {
                return {current_.key(), current_};
            } else {
                return current_;
            }
        }
        iterator& operator++() {
            current_.index_ = current_.next_index();
            return *this;
        }
        bool operator==(const iterator& other) const { return current_.index_ == other.current_.index_; }

    private:
        friend class Range;
        explicit iterator(JsonValue current) : current_(current) {}
        JsonValue current_;
    };
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(end_); }

private:
    friend class JsonValue;
    Range(JsonValue first, JsonValue end) : first_(first), end_(end) {}
    JsonValue first_;
    JsonValue end_;
};

// Owns a parsed tree. Made by `parse_json` (json_reader.h).
class JsonDocument {
public:
    JsonValue root() const { return JsonValue(this, 0); }

private:
    friend class JsonValue;
    friend class JsonTreeBuilder;
    std::vector<json_detail::Node> nodes_;
    std::string texts_;
};

// ---------------------------------------------------------------------------------
// Inline parts

inline const json_detail::Node& JsonValue::node() const { return document_->nodes_[index_]; }

inline std::uint32_t JsonValue::next_index() const {
    const json_detail::Node& n = node();
    return (n.type == JsonType::Array || n.type == JsonType::Object) ? n.children.end : index_ + 1;
}

inline std::string_view JsonValue::key() const {
    const json_detail::Node& n = node();
    return {document_->texts_.data() + n.key_offset, n.key_size};
}

inline std::size_t JsonValue::size() const {
    const json_detail::Node& n = node();
    return (n.type == JsonType::Array || n.type == JsonType::Object) ? n.children.count : 0;
}

inline JsonValue::Range<JsonValue> JsonValue::elements() const {
    if (!is_array()) return {*this, *this};
    return {JsonValue(document_, index_ + 1), JsonValue(document_, node().children.end)};
}

inline JsonValue::Range<JsonMember> JsonValue::members() const {
    if (!is_object()) return {*this, *this};
    return {JsonValue(document_, index_ + 1), JsonValue(document_, node().children.end)};
}

template <std::integral T>
    requires(!std::is_same_v<T, bool>)
Result<T> JsonValue::as_integer() const {
    constexpr int bits = std::numeric_limits<T>::digits + (std::is_signed_v<T> ? 1 : 0);
    if constexpr (std::is_signed_v<T>) {
        Result<std::int64_t> value =
            signed_within(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), bits);
        if (!value) return Failure{value.error()};
        return static_cast<T>(value.value());
    } else {
        Result<std::uint64_t> value = unsigned_up_to(std::numeric_limits<T>::max(), bits);
        if (!value) return Failure{value.error()};
        return static_cast<T>(value.value());
    }
}

} // namespace pentilay
