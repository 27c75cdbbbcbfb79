/*
 * Parses JSON text into a flat tree and provides the basic value readers and failure texts that
 * record readers build on. parse_json drives nlohmann's SAX parser with a JsonTreeBuilder, which
 * appends one node per value to the document's node array and puts keys, strings and some numbers
 * into one shared text buffer. Nodes refer to that buffer by offset and to each other by index, so
 * both can grow while parsing. A container's node comes before its contents and gets its end index
 * when it closes. The readers return a Result and assign their output only on success.
 */
#include "model/json_reader.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace pentilay {

using json_detail::Node;
using json_detail::NumberForm;

// Receives nlohmann's SAX events and appends nodes in document order. nlohmann's own
// DOM would keep only the last of two repeated keys; this tree keeps every member. The
// parser itself walks nesting with its own stack, so only the depth cap stands between
// a hostile document and the code that later walks the tree.
class JsonTreeBuilder {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    // The reserved sizes are estimates that save regrowing, not limits: a text of 800 bytes
    // reserves 101 nodes and 401 bytes of text.
    explicit JsonTreeBuilder(JsonDocument& document, std::size_t text_size) : document_(document) {
        document_.nodes_.reserve(text_size / 8 + 1);
        document_.texts_.reserve(text_size / 2 + 1);
        open_.reserve(16);
    }

    bool null() {
        append(JsonType::Null);
        return true;
    }
    bool boolean(bool value) {
        append(JsonType::Boolean).boolean = value;
        return true;
    }
    // The parser reports integers with a minus sign here and the others through number_unsigned,
    // which leaves the node's number form at its default.
    bool number_integer(number_integer_t value) {
        Node& node = append(JsonType::Number);
        node.number = NumberForm::Negative;
        node.signed_value = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) {
        append(JsonType::Number).unsigned_value = value;
        return true;
    }
    // The parsed double is ignored and the digits are kept as text, so no precision is lost at
    // this stage. Integers too large for 64 bits also arrive here.
    bool number_float(number_float_t, const string_t& text) {
        // The lexer writes the C library's current decimal point into the text; a JSON
        // number holds no other character outside digits, signs and exponents.
        const std::uint32_t offset = store(text);
        // Starting at offset limits the replacement to the number just stored. A "3,5" becomes
        // "3.5" with its length unchanged, so the size taken from text below still fits.
        for (std::size_t i = offset; i < document_.texts_.size(); ++i) {
            char& c = document_.texts_[i];
            if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E')) c = '.';
        }
        Node& node = append(JsonType::Number);
        node.number = NumberForm::Text;
        node.text = {offset, static_cast<std::uint32_t>(text.size())};
        return true;
    }
    bool string(string_t& text) {
        const std::uint32_t offset = store(text);
        append(JsonType::String).text = {offset, static_cast<std::uint32_t>(text.size())};
        return true;
    }
    bool binary(binary_t&) { return false; } // JSON text never holds binary values

    bool start_object(std::size_t) { return open(JsonType::Object); }
    // A key arrives before its value, so it is kept until append attaches it. One slot is enough
    // even with nesting: in {"a":{"b":1}} the key "a" is used when the inner object opens, before
    // "b" overwrites it.
    bool key(string_t& key) {
        key_offset_ = store(key);
        key_size_ = static_cast<std::uint32_t>(key.size());
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonType::Array); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 4: ..."
        std::string_view text = error.what();
        // Cuts the library's bracketed prefix so that the message begins with "parse error at
        // line". Text without that prefix is kept whole.
        if (const std::size_t bracket = text.find("] "); text.starts_with("[json.") && bracket != text.npos)
            text.remove_prefix(bracket + 2);
        failure_ = std::string(text);
        return false;
    }

    const std::string& failure() const { return failure_; }

private:
    // The narrowing to 32 bits relies on the size limit in parse_json: stored strings are never
    // longer than the input they were decoded from.
    std::uint32_t store(const std::string& text) {
        const std::uint32_t offset = static_cast<std::uint32_t>(document_.texts_.size());
        document_.texts_ += text;
        return offset;
    }

    // Adds a node and counts it in the innermost open container. The returned reference is valid
    // only until the next append, which may move the node array.
    Node& append(JsonType type) {
        std::vector<Node>& nodes = document_.nodes_;
        if (!open_.empty()) {
            Node& parent = nodes[open_.back()];
            // The parent must be updated and its type checked before emplace_back, which can
            // reallocate the array and leave this reference dangling.
            ++parent.children.count;
            if (parent.type == JsonType::Object) {
                Node& node = nodes.emplace_back();
                node.key_offset = key_offset_;
                node.key_size = key_size_;
                node.type = type;
                return node;
            }
        }
        Node& node = nodes.emplace_back();
        node.type = type;
        return node;
    }

    bool open(JsonType type) {
        // The check comes before the append, so exactly kMaxJsonDepth containers may be open at
        // once and the next one stops the parse, even if it is empty.
        if (open_.size() >= kMaxJsonDepth) {
            failure_ = "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        // The node is appended before its index is pushed, so that it is counted in its parent and
        // not in itself.
        append(type).children = {0, 0};
        open_.push_back(static_cast<std::uint32_t>(document_.nodes_.size() - 1));
        return true;
    }

    bool close() {
        // The end is one past the last descendant, which lets a walk jump over a whole subtree. In
        // {"a":[1,2],"b":3} the object is node 0 and the array node 1; the array ends at 4, where
        // the value of "b" stands, and the object at 5.
        document_.nodes_[open_.back()].children.end = static_cast<std::uint32_t>(document_.nodes_.size());
        open_.pop_back();
        return true;
    }

    JsonDocument& document_;
    std::vector<std::uint32_t> open_; // indexes of the arrays and objects not yet closed
    std::uint32_t key_offset_ = 0;
    std::uint32_t key_size_ = 0;
    std::string failure_;
};

Result<JsonDocument> parse_json(std::string_view text) {
    // Offsets into the text buffer and node indexes are 32-bit.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2)
        return Failure{"the JSON text is too large"};
    JsonDocument document;
    JsonTreeBuilder builder(document, text.size());
    // The parser requires the whole text to be one value, so anything but whitespace after it
    // fails. A false result covers syntax errors as well as the depth limit, and the builder's
    // text tells which.
    if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        return Failure{builder.failure().empty() ? std::string("not JSON") : builder.failure()};
    }
    return document;
}

// Puts the key in front of the inner message. Callers apply this from the inside out, so the
// finished text reads as a path from the outermost key to the fault.
Failure with_key_context(std::string_view key, const std::string& inner) {
    std::string text = "\"";
    text += key;
    text += "\": ";
    text += inner;
    return Failure{std::move(text)};
}

// Indexes count from 0 here, so the second element gives "[1]: ".
Failure with_index_context(std::size_t index, const std::string& inner) {
    return Failure{"[" + std::to_string(index) + "]: " + inner};
}

namespace json_detail {

Failure repeated_key(std::string_view key) {
    std::string text = "the key \"";
    text += key;
    text += "\" is given twice";
    return Failure{std::move(text)};
}

Failure missing_key(std::string_view key) {
    std::string text = "the required key \"";
    text += key;
    text += "\" is missing";
    return Failure{std::move(text)};
}

// Covers both ways a fixed array can be wrong: a value of another type is reported by type, an
// array by its length. For [1,2,3] and a count of 2 the text is "expected an array of 2 elements,
// got 3".
Failure wrong_array_length(JsonValue value, std::size_t count) {
    if (!value.is_array()) return value.expected("an array");
    return Failure{"expected an array of " + std::to_string(count) + " elements, got " +
                   std::to_string(value.size())};
}

} // namespace json_detail

Result<void> read_value(JsonValue value, bool& out) {
    Result<bool> flag = value.as_bool();
    if (!flag) return Failure{flag.error()};
    out = flag.value();
    return {};
}

Result<void> read_value(JsonValue value, float& out) {
    Result<float> number = value.as_float();
    if (!number) return Failure{number.error()};
    out = number.value();
    return {};
}

Result<void> read_value(JsonValue value, std::string& out) {
    Result<std::string_view> text = value.as_string();
    if (!text) return Failure{text.error()};
    // Copies the characters out of the view, so the string does not depend on the document.
    out.assign(text.value());
    return {};
}

// Finds a name in the list and returns its position, which callers convert to an enum. The name
// comes from a plain string or, if tagged allows it, from the single key of an object.
Result<std::size_t> read_member_index(JsonValue value, std::span<const std::string_view> names, TaggedForm tagged) {
    std::string_view name;
    if (value.is_string()) {
        name = value.as_string().value();
    } else if (value.is_object() && tagged != TaggedForm::None) {
        if (value.size() != 1) return value.expected("an object with exactly one key");
        const JsonMember member = *value.members().begin();
        // A null behind the key is accepted in both tagged forms, an empty object only with
        // NullOrEmpty; other contents fail, with the key named in the message.
        const bool empty_object = member.value.is_object() && member.value.size() == 0;
        if (!member.value.is_null() && !(tagged == TaggedForm::NullOrEmpty && empty_object))
            return with_key_context(member.key, member.value.expected("null").text);
        name = member.key;
    } else {
        return value.expected("a name");
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The comparison is exact and case-sensitive: "left" does not match "Left".
        if (names[index] == name) return index;
    }
    // The message lists the accepted names, for example: "Up" is not one of Tap Press Release.
    std::string text = "\"";
    text += name;
    text += "\" is not one of";
    for (const std::string_view known : names) {
        text += ' ';
        text += known;
    }
    return Failure{std::move(text)};
}

} // namespace pentilay
