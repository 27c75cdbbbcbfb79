/*
 * Checks reading action lists from JSON and writing them back, compact or indented. Input goes
 * through read_action_list, which yields either a whole ActionList or an error text that says
 * where the problem is; write_actions appends JSON to a string. Most good inputs are tested by
 * reading and rewriting them, so a single expected text shows both the values read and the
 * defaults filled in. Other tests start from actions built in code and compare the lists after a
 * round trip. The rest fix the exact layout and the handling of floats that JSON cannot express.
 */
#include "model/action_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pentilay {
namespace {

std::string compact(const ActionList& actions) {
    std::string out;
    // The zero is the nesting depth, which matters only to the indented layout; the writer appends
    // to out and does not clear it.
    write_actions(actions, JsonLayout::Compact, 0, out);
    return out;
}

std::string indented(const ActionList& actions) {
    std::string out;
    write_actions(actions, JsonLayout::Indented, 0, out);
    return out;
}

// Each input is one list; the output is what the compact writer makes of what was read.
TEST(ActionJson, ReadsAcceptedFormsAndWritesThemBackCompact) {
    struct Row {
        const char* name;
        // May use any accepted spelling: keys in another order, optional keys left out, or names
        // in object form such as {"Tap":null}.
        const char* input;
        // The one form the writer uses, with "type" first and the remaining keys in a fixed order.
        // Defaults such as "hold_ms":0 are written out, but an empty "rel", an empty "others" and
        // flags that are off are left out.
        const char* output;
    };
    const Row rows[] = {
        {"click as written", R"([{"type":"Click","button":"Left","mode":"Double","pos":[640,360],"hold_ms":0}])",
         R"([{"type":"Click","button":"Left","mode":"Double","pos":[640,360],"hold_ms":0}])"},
        {"tag after the fields, optional keys absent", R"([{"mode":"Click","type":"Click","button":"Right"}])",
         R"([{"type":"Click","button":"Right","mode":"Click","pos":null,"hold_ms":0}])"},
        {"pos null", R"([{"type":"Click","button":"X2","mode":"Release","pos":null,"hold_ms":7}])",
         R"([{"type":"Click","button":"X2","mode":"Release","pos":null,"hold_ms":7}])"},
        {"members in object form", R"([{"type":"Key","keys":[17,65],"mode":{"Tap":null}},)"
                                   R"({"type":"Click","button":{"Middle":{}},"mode":{"Press":null}}])",
         R"([{"type":"Key","keys":[17,65],"mode":"Tap","hold_ms":0},)"
         R"({"type":"Click","button":"Middle","mode":"Press","pos":null,"hold_ms":0}])"},
        {"move with negative coordinates", R"([{"type":"Move","x":-1920,"y":-5,"duration_ms":250}])",
         R"([{"type":"Move","x":-1920,"y":-5,"duration_ms":250}])"},
        {"scroll down", R"([{"type":"Scroll","amount":-3}])", R"([{"type":"Scroll","amount":-3}])"},
        {"path without rel", R"([{"type":"Path","points":[[10,10,0],[14,12,16]]}])",
         R"([{"type":"Path","points":[[10,10,0],[14,12,16]]}])"},
        {"path with rel", R"([{"type":"Path","points":[],"rel":[[1,-1,8]]}])",
         R"([{"type":"Path","points":[],"rel":[[1,-1,8]]}])"},
        {"empty rel is not written", R"([{"type":"Path","points":[[1,2,3]],"rel":[]}])",
         R"([{"type":"Path","points":[[1,2,3]]}])"},
        {"text escapes", R"([{"type":"Text","text":"a\"b\\c\n\t\u0001\u00e9\ud83d\ude00/"}])",
         "[{\"type\":\"Text\",\"text\":\"a\\\"b\\\\c\\n\\t\\u0001\xC3\xA9\xF0\x9F\x98\x80/\",\"delay_ms\":0}]"},
        {"wait with an unknown key", R"([{"type":"Wait","ms":500,"note":{"x":[1,2]}}])",
         R"([{"type":"Wait","ms":500,"random_ms":0}])"},
        {"largest 64-bit wait", R"([{"type":"Wait","ms":18446744073709551615,"random_ms":0}])",
         R"([{"type":"Wait","ms":18446744073709551615,"random_ms":0}])"},
        {"minus zero is a whole number", R"([{"type":"Wait","ms":-0}])", R"([{"type":"Wait","ms":0,"random_ms":0}])"},
        {"image with defaults", R"([{"type":"Image","threshold":1,"timeout_ms":0,"on_found":"Block","on_fail":"Continue"}])",
         R"([{"type":"Image","png":"","w":0,"h":0,"threshold":1.0,"timeout_ms":0,"on_found":"Block","offset":[0,0],"on_fail":"Continue"}])"},
        {"image with others and flags",
         R"([{"type":"Image","png":"","w":0,"h":0,"threshold":0.85,"timeout_ms":5000,"on_found":"Click","offset":[0,0],"random":true,"any_color":true,"on_fail":"Stop",)"
         R"("others":[{"on_found":"Nothing","then":{"Goto":3}},{"png":"QQ==","w":4,"h":5,"on_found":"ExitLoop","then":{"Stop":null}},)"
         R"({"on_found":"Move","then":"Continue"}]}])",
         R"([{"type":"Image","png":"","w":0,"h":0,"threshold":0.85,"timeout_ms":5000,"on_found":"Click","offset":[0,0],"random":true,"any_color":true,"on_fail":"Stop",)"
         R"("others":[{"png":"","w":0,"h":0,"on_found":"Nothing","then":{"Goto":3}},{"png":"QQ==","w":4,"h":5,"on_found":"ExitLoop","then":"Stop"},)"
         R"({"png":"","w":0,"h":0,"on_found":"Move","then":"Continue"}]}])"},
        {"goto 0 and the largest number",
         R"([{"type":"Image","threshold":0.5,"timeout_ms":1,"on_found":"Nothing","on_fail":"Stop","others":[{"on_found":"Nothing","then":{"Goto":0}},{"on_found":"Nothing","then":{"Goto":4000000000}}]}])",
         R"([{"type":"Image","png":"","w":0,"h":0,"threshold":0.5,"timeout_ms":1,"on_found":"Nothing","offset":[0,0],"on_fail":"Stop","others":[{"png":"","w":0,"h":0,"on_found":"Nothing","then":{"Goto":0}},{"png":"","w":0,"h":0,"on_found":"Nothing","then":{"Goto":4000000000}}]}])"},
        {"find text", R"([{"type":"FindText","text":"OK","timeout_ms":0,"on_found":"DoubleClick","offset":[3,-4],"on_fail":"Stop"}])",
         R"([{"type":"FindText","text":"OK","timeout_ms":0,"on_found":"DoubleClick","offset":[3,-4],"on_fail":"Stop"}])"},
        {"sound with the default match level", R"([{"type":"Sound","source":"Microphone","level":0.25,"on_fail":"Continue"}])",
         R"([{"type":"Sound","source":"Microphone","level":0.25,"specific":false,"sample":"","match_level":0.6,"timeout_ms":0,"on_fail":"Continue"}])"},
        {"float from an exponent, nearest float", R"([{"type":"Sound","source":"Computer","level":1e-1,"match_level":0.30000001192092896,"on_fail":"Stop"}])",
         R"([{"type":"Sound","source":"Computer","level":0.1,"specific":false,"sample":"","match_level":0.3,"timeout_ms":0,"on_fail":"Stop"}])"},
        {"a float too small for any float is zero", R"([{"type":"Sound","source":"Computer","level":1e-60,"on_fail":"Stop"}])",
         R"([{"type":"Sound","source":"Computer","level":0.0,"specific":false,"sample":"","match_level":0.6,"timeout_ms":0,"on_fail":"Stop"}])"},
        {"loop end skips every key", R"([{"type":"LoopStart","count":0},{"count":5,"type":"LoopEnd","x":[]}])",
         R"([{"type":"LoopStart","count":0},{"type":"LoopEnd"}])"},
        {"run and comment", R"([{"type":"Run","path":"C:\\Tools\\a.exe"},{"type":"Comment","text":""}])",
         R"([{"type":"Run","path":"C:\\Tools\\a.exe","args":""},{"type":"Comment","text":""}])"},
        {"empty list with white space", " [ ] \n", "[]"},
        {"a repeated unknown key is skipped", R"([{"type":"Wait","ms":1,"x":1,"x":2}])",
         R"([{"type":"Wait","ms":1,"random_ms":0}])"},
    };
    for (const Row& row : rows) {
        Result<ActionList> actions = read_action_list(std::string_view(row.input));
        // Stops the test at the first refused row, because there is no list to write after a
        // failure.
        ASSERT_TRUE(actions.ok()) << row.name << ": " << actions.error();
        EXPECT_EQ(compact(actions.value()), row.output) << row.name;
    }
}

TEST(ActionJson, RefusesTheWholeListOnTheFirstProblem) {
    struct Row {
        const char* name;
        const char* input;
        const char* failure; // a part of the failure text
    };
    // Actions are numbered from 1 and array elements from 0, so "action 2" is the second action
    // while "[0]" is the first element. Integers are judged by how they are written: 1.0 and 1e3
    // are whole numbers but are refused, and the message repeats the number as it stood. The range
    // rows sit just past the limits, such as 2147483648 for a signed 32-bit x. Names must match
    // exactly, including case and blanks, and "Goto" is accepted only as an object with a number.
    const Row rows[] = {
        {"not JSON", R"([{"type":"Wait","ms":1})", "parse error"},
        {"trailing text", R"([] x)", "parse error"},
        {"empty text", "", "parse error"},
        {"not an array", R"({"type":"Wait","ms":1})", "expected an array of actions"},
        {"an element that is not an object", R"([{"type":"LoopEnd"},"Wait"])", "action 2: expected an action object"},
        {"missing type", R"([{"ms":1}])", "\"type\" is missing"},
        {"type twice", R"([{"type":"Wait","ms":1,"type":"Wait"}])", "\"type\" is given twice"},
        {"type in another case", R"([{"type":"click","button":"Left","mode":"Click"}])", "\"click\" is not one of"},
        {"type as an object", R"([{"type":{"LoopEnd":null}}])", "expected a name"},
        {"missing mode", R"([{"type":"Click","button":"Left"}])", "\"mode\" is missing"},
        {"mode twice", R"([{"type":"Click","button":"Left","mode":"Click","mode":"Click"}])", "\"mode\" is given twice"},
        {"member with a blank", R"([{"type":"Click","button":"Left ","mode":"Click"}])", "\"button\": \"Left \" is not one of"},
        {"member in lower case", R"([{"type":"Click","button":"left","mode":"Click"}])", "is not one of"},
        {"object member with a value", R"([{"type":"Key","keys":[],"mode":{"Tap":1}}])", "\"Tap\": expected null"},
        {"object member empty", R"([{"type":"Key","keys":[],"mode":{}}])", "exactly one key"},
        {"object member with two keys", R"([{"type":"Key","keys":[],"mode":{"Tap":null,"Press":null}}])", "exactly one key"},
        {"fraction for an integer", R"([{"type":"Wait","ms":1.5}])", "\"ms\": expected an unsigned 64-bit integer, got 1.5"},
        {"1.0 for an integer", R"([{"type":"Wait","ms":1.0}])", "got 1.0"},
        {"exponent for an integer", R"([{"type":"Wait","ms":1e3}])", "got 1e3"},
        {"negative for unsigned", R"([{"type":"Wait","ms":-1}])", "got -1"},
        {"beyond 64 bits", R"([{"type":"Wait","ms":18446744073709551616}])", "unsigned 64-bit"},
        {"key code beyond 16 bits", R"([{"type":"Key","keys":[70000],"mode":"Tap"}])", "\"keys\": [0]: expected an unsigned 16-bit integer, got 70000"},
        {"x beyond 32 bits", R"([{"type":"Move","x":2147483648,"y":0}])", "signed 32-bit"},
        {"x below 32 bits", R"([{"type":"Move","x":-2147483649,"y":0}])", "signed 32-bit"},
        {"count as a string", R"([{"type":"LoopStart","count":"2"}])", "got a string"},
        {"flag as a number", R"([{"type":"Image","threshold":1,"timeout_ms":0,"on_found":"Nothing","on_fail":"Stop","random":1}])", "expected true or false"},
        {"threshold beyond the float range", R"([{"type":"Image","threshold":1e39,"timeout_ms":0,"on_found":"Nothing","on_fail":"Stop"}])", "32-bit float range"},
        {"threshold as a string", R"([{"type":"Image","threshold":"0.5","timeout_ms":0,"on_found":"Nothing","on_fail":"Stop"}])", "expected a number"},
        {"pair of three", R"([{"type":"Click","button":"Left","mode":"Click","pos":[1,2,3]}])", "array of 2 elements, got 3"},
        {"pair with a float", R"([{"type":"Click","button":"Left","mode":"Click","pos":[1,2.5]}])", "\"pos\": [1]:"},
        {"path point of two", R"([{"type":"Path","points":[[1,2]]}])", "array of 3 elements"},
        {"path point time negative", R"([{"type":"Path","points":[[1,2,-3]]}])", "unsigned 32-bit"},
        {"then Goto as a string", R"([{"type":"Image","threshold":1,"timeout_ms":0,"on_found":"Nothing","on_fail":"Stop","others":[{"on_found":"Nothing","then":"Goto"}]}])", "needs an action number"},
        {"then Goto null", R"([{"type":"Image","threshold":1,"timeout_ms":0,"on_found":"Nothing","on_fail":"Stop","others":[{"on_found":"Nothing","then":{"Goto":null}}]}])", "\"Goto\": expected an unsigned 32-bit"},
        {"then without on_found", R"([{"type":"Image","threshold":1,"timeout_ms":0,"on_found":"Nothing","on_fail":"Stop","others":[{"then":"Stop"}]}])", "\"others\": [0]: the required key \"on_found\""},
        {"second element bad", R"([{"type":"LoopEnd"},{"type":"Wait"}])", "action 2: the required key \"ms\" is missing"},
        {"pos as an object", R"([{"type":"Click","button":"Left","mode":"Click","pos":{"x":1}}])", "expected an array"},
    };
    for (const Row& row : rows) {
        Result<ActionList> actions = read_action_list(std::string_view(row.input));
        // A problem in a later action must not leave the earlier ones as a usable result.
        ASSERT_FALSE(actions.ok()) << row.name;
        // Looks for a part of the message only, so its other wording can change without breaking
        // the test.
        EXPECT_NE(actions.error().find(row.failure), std::string::npos) << row.name << ": " << actions.error();
    }
}

// Builds fourteen actions whose fields mostly differ from their defaults, so a field that the
// writer or the reader forgets shows up as a difference after the round trip. A new field should
// get a telling value here as well.
ActionList every_kind() {
    Action::Image image;
    image.png = "iVBORw0KGgo=";
    image.w = 3;
    image.h = 4;
    image.threshold = 0.6f;
    image.timeout_ms = 1500;
    image.on_found = OnFound::Block;
    image.offset = {-2, 9};
    image.random = true;
    image.on_fail = OnFail::Stop;
    // One entry jumps to an action number and the other is left nearly empty, so both are tried in
    // the same list.
    image.others = {{"QQ==", 1, 1, OnFound::RightClick, Then::go_to(7)}, {"", 0, 0, OnFound::Nothing, {}}};
    Action::Sound sound;
    sound.source = SoundSource::Microphone;
    // This value and 1e-7f below have no exact binary form, so they come back equal only if the
    // writer gives enough digits.
    sound.level = 0.123456789f;
    sound.specific = true;
    sound.sample = "AQI=";
    sound.match_level = 1e-7f;
    sound.timeout_ms = 10;
    // Several values sit at the top of their range: key code 65535, a loop count of 4294967295 and
    // the largest 64-bit wait. The texts hold quotes, a line break, a tab and a non-ASCII letter,
    // which need escaping or must pass through unchanged.
    return {
        {Action::Click{MouseButton::X1, ClickMode::Double, Point{-1, 2}, 30}},
        {Action::Move{100, -200, 5}},
        {Action::Scroll{-120}},
        {Action::Path{{{0, 0, 0}, {5, 6, 16}}, {{1, 1, 8}}}},
        {Action::Key{{0x11, 0xA5, 65535}, KeyMode::Release, 9}},
        {Action::Text{"h\xC3\xA9llo \"w\"\n\x7F", 20}},
        {Action::Wait{std::numeric_limits<std::uint64_t>::max(), 3}},
        {image},
        {Action::FindText{"Save", 100, OnFound::ExitLoop, {4, 4}, OnFail::Continue}},
        {sound},
        {Action::LoopStart{4294967295u}},
        {Action::LoopEnd{}},
        {Action::Run{"https://example.org/?a=1&b", "--x \"y\""}},
        {Action::Comment{"\t"}},
    };
}

TEST(ActionJson, EveryKindReadsBackEqualInBothLayouts) {
    const ActionList actions = every_kind();
    // Both texts are made before the loop starts and live until it ends, so the reference stays
    // valid.
    for (const std::string& text : {compact(actions), indented(actions)}) {
        Result<ActionList> read = read_action_list(std::string_view(text));
        ASSERT_TRUE(read.ok()) << read.error() << "\n" << text;
        // Compares the actions and not the text, so a value that was written wrongly and read back
        // wrongly still shows.
        EXPECT_TRUE(actions_equal(read.value(), actions)) << text;
    }
}

TEST(ActionJson, IndentedLayoutPutsEveryMemberOnItsOwnLine) {
    // The first two actions have plain members and a nested pair; the last two have no members and
    // an empty array.
    const ActionList actions{{Action::Wait{500, 0}}, {Action::Click{MouseButton::Left, ClickMode::Click, Point{1, 2}, 0}},
                             {Action::LoopEnd{}}, {Action::Path{}}};
    // Each level adds two spaces, and the numbers of "pos" get their own lines too. An empty array
    // stays "[]" on its key's line. The raw literal is compared byte for byte, so its indentation
    // is part of the expected text.
    EXPECT_EQ(indented(actions), R"([
  {
    "type": "Wait",
    "ms": 500,
    "random_ms": 0
  },
  {
    "type": "Click",
    "button": "Left",
    "mode": "Click",
    "pos": [
      1,
      2
    ],
    "hold_ms": 0
  },
  {
    "type": "LoopEnd"
  },
  {
    "type": "Path",
    "points": []
  }
])");
}

TEST(ActionJson, ListWrittenAtADepthIndentsFromThatDepth) {
    std::string out = "{\n  \"actions\": ";
    // The text already in out stays in front, and the opening bracket follows it without an
    // indent. At depth 1 the closing bracket gets 2 spaces, the action's braces 4 and its members
    // 6.
    write_actions(ActionList{{Action::LoopEnd{}}}, JsonLayout::Indented, 1, out);
    EXPECT_EQ(out, "{\n  \"actions\": [\n    {\n      \"type\": \"LoopEnd\"\n    }\n  ]");
}

TEST(ActionJson, EmptyListIsBracketsInBothLayouts) {
    EXPECT_EQ(compact({}), "[]");
    // The indented layout must not put a line break between the brackets of an empty list.
    EXPECT_EQ(indented({}), "[]");
}

TEST(ActionJson, TwoWaitsCompact) {
    // The separators are bare commas and colons, with no blank or line break anywhere.
    EXPECT_EQ(compact({{Action::Wait{500, 0}}, {Action::Wait{20, 0}}}),
              R"([{"type":"Wait","ms":500,"random_ms":0},{"type":"Wait","ms":20,"random_ms":0}])");
}

// Mended: a NaN or an infinity written into the state file would make the next read
// fail and lose the user's whole state, so the writer writes readable numbers instead.
TEST(ActionJson, NonFiniteFloatsAreWrittenAsReadableNumbers) {
    const float infinity = std::numeric_limits<float>::infinity();
    Action::Sound sound;
    // NaN has no nearest number and becomes 0.0, while an infinity becomes the largest finite
    // float of the same sign.
    sound.level = std::numeric_limits<float>::quiet_NaN();
    sound.match_level = -infinity;
    Action::Image image;
    image.threshold = infinity;
    const ActionList actions{{sound}, {image}};
    const std::string text = compact(actions);
    // The comma in the searched text marks the end of the number, so a longer one such as 0.05
    // would not match.
    EXPECT_NE(text.find(R"("level":0.0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("match_level":-3.4028235e+38,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("threshold":3.4028235e+38,)"), std::string::npos) << text;
    Result<ActionList> read = read_action_list(std::string_view(text));
    ASSERT_TRUE(read.ok()) << read.error();
    // 3.4028235e+38 is slightly above the largest float but rounds to it, so the reader has to
    // accept it, although it refuses 1e39 as out of range.
    EXPECT_EQ(std::get<Action::Image>(read.value()[1].value).threshold, std::numeric_limits<float>::max());
    EXPECT_EQ(std::get<Action::Sound>(read.value()[0].value).match_level, -std::numeric_limits<float>::max());
}

} // namespace
} // namespace pentilay
