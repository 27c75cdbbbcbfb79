/*
 * Checks the JSON reader and writer: which texts parse_json refuses, how a document is walked from
 * its root in source order, how floats convert to and from text, and how output is escaped and
 * laid out. Writer tests let a JsonWriter append to a string and compare the whole string, either
 * with literal text or with what an equivalent series of calls writes. The last test joins parsing
 * with read_record, which matches an object's members to a table of fields and passes the values
 * to a callback.
 */
#include "model/json_reader.h"
#include "model/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pentilay {
namespace {

// A depth of 2 gives [[]]. The brackets balance, so depth is the one thing a reader can object to.
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseJson, RefusesBadTextWithAReadingFailure) {
    struct Row {
        const char* name;
        std::string text;
    };
    // The UTF-8 rows break different rules: C0 AF spells a slash in two bytes instead of one, ED
    // A0 80 encodes the surrogate U+D800, and E2 82 lacks its third byte. The row with 100000
    // levels would put a reader that recurses without a cap at risk of running out of stack.
    const Row rows[] = {
        {"nesting beyond the cap", nested_arrays(kMaxJsonDepth + 1)},
        {"nesting thousands deep", nested_arrays(100000)},
        {"objects nested beyond the cap", [] {
             std::string text;
             // The condition is <=, so this opens kMaxJsonDepth + 1 objects, one too many, and the
             // same number of braces closes them.
             for (std::size_t i = 0; i <= kMaxJsonDepth; ++i) text += "{\"a\":";
             return text + "1" + std::string(kMaxJsonDepth + 1, '}');
         }()},
        {"invalid UTF-8 byte", "[\"a\xFF\"]"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]"},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]"},
        {"truncated UTF-8", "[\"\xE2\x82\"]"},
        {"lone high surrogate", R"(["\ud83d"])"},
        {"high surrogate then text", R"(["\ud83dx"])"},
        {"lone low surrogate", R"(["\ude00"])"},
        {"raw control character", "[\"a\nb\"]"},
        {"comment", "[1] // note"},
        {"two values", "1 2"},
        {"NaN", "[NaN]"},
        {"beyond the double range", "[1e400]"},
    };
    for (const Row& row : rows) {
        Result<JsonDocument> document = parse_json(row.text);
        EXPECT_FALSE(document.ok()) << row.name;
    }
}

TEST(ParseJson, AcceptsNestingUpToTheCap) {
    // Together with the refused kMaxJsonDepth + 1 above, this fixes the cap to the exact level.
    EXPECT_TRUE(parse_json(nested_arrays(kMaxJsonDepth)).ok());
}

TEST(ParseJson, KeepsEveryMemberInOrderWithRepeatedKeys) {
    // The key b comes twice with different values. Storing members in a map by key would lose one
    // of them, and sorting would move a to the front.
    Result<JsonDocument> document = parse_json(R"({"b":1,"a":[true,null,{}],"b":"two"})");
    ASSERT_TRUE(document.ok()) << document.error();
    const JsonValue root = document->root();
    ASSERT_EQ(root.size(), 3u);
    std::vector<std::string> keys;
    for (const JsonMember member : root.members()) keys.emplace_back(member.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "b"}));
    // A second walk over the same members, this time checking the values: 1, then the array, then
    // "two" under the repeated key.
    auto member = root.members().begin();
    EXPECT_EQ((*member).value.as_integer<int>().value(), 1);
    ++member;
    const JsonValue array = (*member).value;
    ASSERT_TRUE(array.is_array());
    std::vector<JsonType> types;
    for (const JsonValue element : array.elements()) types.push_back(element.type());
    EXPECT_EQ(types, (std::vector<JsonType>{JsonType::Boolean, JsonType::Null, JsonType::Object}));
    ++member;
    EXPECT_EQ((*member).value.as_string().value(), "two");
}

TEST(ParseJson, SkipsOneByteOrderMark) {
    EXPECT_TRUE(parse_json("\xEF\xBB\xBF[]").ok());
}

// A float field is read from the number's text: through a double this number would
// round to the midpoint between two floats and then to the wrong one.
TEST(JsonValueAsFloat, ConvertsFromTheTextNotThroughADouble) {
    // Floats just above 1 are 2^-23 apart, and the first number lies a hair below the midpoint of
    // the first and second steps, so it must round down to 1.00000011920929. As a double it
    // becomes the midpoint itself, and ties-to-even would then pick the upper float. 16777217 is
    // 2^24 + 1, a true midpoint, which goes to the even neighbour 16777216.
    Result<JsonDocument> document = parse_json("[1.000000178813934326171874, 0.6, 16777217, -3]");
    ASSERT_TRUE(document.ok());
    std::vector<float> values;
    for (const JsonValue element : document->root().elements()) values.push_back(element.as_float().value());
    EXPECT_EQ(values[0], 1.00000011920928955078125f);
    EXPECT_EQ(values[1], 0.6f);
    EXPECT_EQ(values[2], 16777216.0f);
    EXPECT_EQ(values[3], -3.0f);
}

std::string float_text(float value) {
    std::string out;
    JsonWriter(out, JsonLayout::Compact).float32(value);
    return out;
}

TEST(JsonWriterFloat32, WritesTheShortestTextThatReadsBackAsTheSameFloat) {
    const float max = std::numeric_limits<float>::max();
    // Whole numbers keep a ".0", and minus zero keeps its sign. JSON has no form for NaN or the
    // infinities, so NaN is written as 0.0 and an infinity as the largest finite float of its
    // sign; these do not read back as the value they came from.
    const std::pair<float, const char*> rows[] = {
        {0.6f, "0.6"},     {1.0f, "1.0"},        {0.0f, "0.0"},         {-0.0f, "-0.0"},
        {0.85f, "0.85"},   {-2.5f, "-2.5"},      {16777216.0f, "16777216.0"},
        {1e20f, "1e+20"},  {max, "3.4028235e+38"}, {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
        {std::numeric_limits<float>::infinity(), "3.4028235e+38"},
        {-std::numeric_limits<float>::infinity(), "-3.4028235e+38"},
    };
    for (const auto& [value, text] : rows) EXPECT_EQ(float_text(value), text) << text;
}

TEST(JsonWriter, LaysOutNestedValuesInBothLayouts) {
    // One series of calls serves both layouts, so the two outputs can differ in nothing but white
    // space. Empty arrays and objects stay closed up even when indented.
    auto write = [](JsonLayout layout) {
        std::string out;
        JsonWriter json(out, layout);
        json.begin_object();
        json.key("a");
        json.begin_array();
        json.integer(-1);
        json.begin_array();
        json.end_array();
        json.begin_object();
        json.end_object();
        json.end_array();
        json.key("b\"");
        json.boolean(false);
        json.key("c");
        json.null_value();
        json.end_object();
        return out;
    };
    EXPECT_EQ(write(JsonLayout::Compact), R"({"a":[-1,[],{}],"b\"":false,"c":null})");
    EXPECT_EQ(write(JsonLayout::Indented), "{\n  \"a\": [\n    -1,\n    [],\n    {}\n  ],\n  \"b\\\"\": false,\n  \"c\": null\n}");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
    std::string out;
    JsonWriter(out, JsonLayout::Compact).string(std::string("\"\\\b\f\n\r\t\x01\x1F\x7F\xC3\xA9", 12));
    EXPECT_EQ(out, "\"\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\x7F\xC3\xA9\"");
}

// Texts are searched for escapes sixteen bytes at a time: escapes at either edge of a
// block, in the tail after the last block, and in a row.
TEST(JsonWriter, EscapesAtEveryPlaceOfALongText) {
    const std::string a15(15, 'a');
    const std::string b16(16, 'b');
    struct Row {
        std::string text;
        std::string expected; // between the quotation marks
    };
    // Counting bytes from 0, the escapes fall on 0, on 15 (the end of the first block), on 16 (the
    // start of the second), on 31 (its end), and on 16, 17 and 34, the last lying in the tail
    // after 32 bytes. In the final row, C3 and A9 would count as less than 0x20 if bytes were
    // compared as signed values, and would be escaped wrongly.
    const Row rows[] = {
        {"\"" + a15 + b16, "\\\"" + a15 + b16},
        {a15 + "\\" + b16, a15 + "\\\\" + b16},
        {b16 + "\n" + a15, b16 + "\\n" + a15},
        {b16 + a15 + "\x01", b16 + a15 + "\\u0001"},
        {b16 + "\"\"" + b16 + "\t", b16 + "\\\"\\\"" + b16 + "\\t"},
        {b16 + b16 + "\xC3\xA9\x7F", b16 + b16 + "\xC3\xA9\x7F"}, // bytes above 0x7F stay
    };
    for (const Row& row : rows) {
        std::string out;
        JsonWriter(out, JsonLayout::Compact).string(row.text);
        EXPECT_EQ(out, "\"" + row.expected + "\"") << row.text;
    }
}

// JsonWriter::member writes what key() and the value's own call write, in either
// layout, short or long, with escapes or without.
TEST(JsonWriter, MembersReadAsKeyAndValue) {
    const std::string long_text(60, 'x');
    const std::string long_key(40, 'k');
    for (const JsonLayout layout : {JsonLayout::Compact, JsonLayout::Indented}) {
        std::string fused;
        std::string apart;
        {
            JsonWriter json(fused, layout);
            json.begin_object();
            json.member("n", std::int64_t{-42});
            // The largest 64-bit unsigned value; passing it through a signed integer would write
            // -1.
            json.member("u", std::uint64_t{18446744073709551615u});
            json.member("t", std::string_view("Left"));
            json.member("q\"", std::string_view("a\"b"));
            json.member(long_key, std::string_view(long_text));
            json.key("inner");
            json.begin_object();
            // The first member of an inner object takes no comma, although the outer object
            // already has members before it.
            json.member("first", std::int64_t{1});
            json.end_object();
            json.end_object();
        }
        {
            JsonWriter json(apart, layout);
            json.begin_object();
            json.key("n");
            json.integer(-42);
            json.key("u");
            json.unsigned_integer(18446744073709551615u);
            json.key("t");
            json.string("Left");
            json.key("q\"");
            json.string("a\"b");
            json.key(long_key);
            json.string(long_text);
            json.key("inner");
            json.begin_object();
            json.key("first");
            json.integer(1);
            json.end_object();
            json.end_object();
        }
        EXPECT_EQ(fused, apart);
    }
    std::string out;
    JsonWriter json(out, JsonLayout::Compact);
    json.begin_array();
    // 4294967295 does not fit a signed 32-bit integer, so the elements must stay 64 bits wide.
    const std::int64_t point[] = {-5, 7, 4294967295};
    json.integer_array(point);
    json.integer_array({});
    json.end_array();
    EXPECT_EQ(out, "[[-5,7,4294967295],[]]");
}

TEST(ReadRecord, SetsFieldsOnceSkipsOthersAndChecksRequiredInFieldOrder) {
    // A field's position here is the index the callback receives. The flag marks a required field;
    // ctrl has none and may be absent, as the accepted row shows.
    constexpr std::array<RecordField, 3> fields{{{"vk", true}, {"enabled", true}, {"ctrl"}}};
    struct Row {
        const char* text;
        const char* failure; // empty: accepted
    };
    // For an empty object the error names vk, the first required field in the table. Members may
    // come in another order than the table's, and unknown ones such as "other" are skipped.
    const Row rows[] = {
        {R"({"enabled":true,"vk":5,"other":[1]})", ""},
        {R"({})", "\"vk\" is missing"},
        {R"({"vk":5})", "\"enabled\" is missing"},
        {R"({"vk":5,"enabled":true,"vk":6})", "\"vk\" is given twice"},
        {R"({"vk":"5","enabled":true})", "\"vk\": expected an unsigned 16-bit integer, got a string"},
        {R"([])", "expected an object, got an array"},
    };
    for (const Row& row : rows) {
        Result<JsonDocument> document = parse_json(row.text);
        ASSERT_TRUE(document.ok());
        // Declared anew for each row, so a value read from one row cannot satisfy the check of the
        // next.
        std::uint16_t vk = 0;
        bool enabled = false;
        bool ctrl = false;
        // The type of the target variable decides what read_value accepts, hence the 16-bit
        // wording in the failure for vk. Both branches of the conditional are bool variables, so
        // it yields the variable itself and the value is stored there.
        Result<void> read = read_record(document->root(), fields, [&](std::size_t field, JsonValue value) {
            if (field == 0) return read_value(value, vk);
            return read_value(value, field == 1 ? enabled : ctrl);
        });
        if (*row.failure == '\0') {
            EXPECT_TRUE(read.ok()) << row.text << ": " << read.error();
            EXPECT_EQ(vk, 5);
        } else {
            ASSERT_FALSE(read.ok()) << row.text;
            // Searches for the expected words within the message, so text around them does not
            // matter.
            EXPECT_NE(read.error().find(row.failure), std::string::npos) << read.error();
        }
    }
}

} // namespace
} // namespace pentilay
