/*
 * Checks the JSON form of the key macro list and of the key edit record in both directions: the
 * exact text the writers emit, the defaults and older shapes the readers accept, and the input
 * they refuse. Text goes through parse_json first and then through the record reader, and two
 * helpers fold a failure of either step into one Result, so a refused row does not tell which step
 * refused it. The expected texts hold no white space because they are written with the compact
 * layout.
 */
#include "model/key_macros_json.h"

#include "invalid_path.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

// The parsed document is a local that ends with this call, so the KeyMacros handed back has to own
// its data and must not refer into the document.
Result<KeyMacros> key_macros_from(std::string_view text) {
    Result<JsonDocument> document = parse_json(text);
    if (!document) return Failure{document.error()};
    return read_key_macros(document->root());
}

Result<std::optional<KeyEdit>> key_edit_from(std::string_view text) {
    Result<JsonDocument> document = parse_json(text);
    if (!document) return Failure{document.error()};
    return read_key_edit(document->root());
}

constexpr std::string_view kWait = R"({"type":"Wait","ms":500,"random_ms":0})";

TEST(KeyMacrosJson, WritesTheCurrentFormOnlyAndReadsItBack) {
    KeyMacros key_macros;
    KeyMacro macro;
    macro.keys = {17, 80};
    macro.macros = {NamedMacro{"Macro 1", {Action{Action::Wait{500, 0}}}}};
    macro.vk = 65;     // older form: never written
    macro.name = "x";
    macro.turn = 4;    // run time: never written
    key_macros.list.push_back(macro);
    std::string out;
    JsonWriter json(out, JsonLayout::Compact);
    write_key_macros(json, key_macros);
    // The keys come out in a fixed order, and enabled, mode and pass_through are written even
    // though the test leaves them at their defaults.
    EXPECT_EQ(out, std::string(R"({"enabled":true,"list":[{"keys":[17,80],"macros":[{"name":"Macro 1","actions":[)") +
                       std::string(kWait) + R"(]}],"mode":"Next","pass_through":false}]})");

    Result<KeyMacros> read = key_macros_from(out);
    ASSERT_TRUE(read) << read.error();
    // Fields that are not written come back as defaults, so the expected macro is reset in just
    // those three fields before the comparison.
    macro.vk = 0;
    macro.name.clear();
    macro.turn = 0;
    EXPECT_EQ(read->list, std::vector<KeyMacro>{macro});
}

TEST(KeyMacrosJson, ReadsTheOlderFormAndTheDefaults) {
    // Three entries: the older form with one macro directly in the entry, an empty object that
    // must equal a default KeyMacro, and a mode given as an object with one null member. The top
    // level has no "enabled", which therefore reads as true.
    Result<KeyMacros> read = key_macros_from(std::string(R"({"list":[{"vk":65,"name":"Hello","actions":[)") +
                                             std::string(kWait) + R"(]},{},{"mode":{"All":null}}]})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->enabled);
    ASSERT_EQ(read->list.size(), 3u);
    EXPECT_EQ(read->list[0].vk, 65);
    EXPECT_EQ(read->list[0].name, "Hello");
    EXPECT_EQ(read->list[0].actions.size(), 1u);
    EXPECT_TRUE(read->list[0].keys.empty());
    EXPECT_EQ(read->list[1], KeyMacro{});
    EXPECT_EQ(read->list[2].mode, KeyMacroMode::All);

    // A macro inside "macros" may leave out its name, which then reads as empty. Leaving out its
    // actions is refused, as the next test shows.
    Result<KeyMacros> unnamed = key_macros_from(R"({"enabled":false,"list":[{"keys":[65],"macros":[{"actions":[]}],)"
                                                R"("mode":"Random","pass_through":true}]})");
    ASSERT_TRUE(unnamed) << unnamed.error();
    EXPECT_FALSE(unnamed->enabled);
    EXPECT_EQ(unnamed->list[0].macros[0].name, "");
    EXPECT_EQ(unnamed->list[0].mode, KeyMacroMode::Random);
    EXPECT_TRUE(unnamed->list[0].pass_through);
}

TEST(KeyMacrosJson, RefusesWhatTheRecordRulesRefuse) {
    // Mode names match by exact case, and the object form takes a single member whose value is
    // null. Repeated keys, wrong types and key codes out of range (-1, or 70000, which does not
    // fit in 16 bits) fail too. One bad entry fails the whole list instead of being dropped from
    // it.
    const char* rows[] = {
        R"({"list":[{"mode":"next"}]})",
        R"({"list":[{"mode":{"All":{}}}]})",
        R"({"list":[{"mode":{"All":null,"Next":null}}]})",
        R"({"list":[{"mode":{"All":1}}]})",
        R"({"list":[{"mode":"Next","mode":"Next"}]})",
        R"({"list":[{"macros":[{"name":"no actions"}]}]})",
        R"({"list":[{"keys":[70000]}]})",
        R"({"list":[{"vk":-1}]})",
        R"({"list":[{"actions":[{"type":"Wait"}]}]})",
        R"({"list":[{"name":5}]})",
        R"({"list":{}})",
        R"({"enabled":"yes"})",
        R"([])",
    };
    for (const char* row : rows) EXPECT_FALSE(key_macros_from(row)) << row;
}

TEST(KeyEditJson, ReadsNullAsNoneAndRequiresKeysAndMainActions) {
    // Two layers: the Result tells whether the text could be read, the optional inside it whether
    // there is an edit at all.
    Result<std::optional<KeyEdit>> none = key_edit_from("null");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    struct Row {
        const char* text;
        bool reads;
        std::optional<std::uint64_t> slot;
    };
    // Slot and main_file may be absent or null with the same meaning, while keys and main_actions
    // must be present.
    const Row rows[] = {
        {R"({"keys":[17,80],"main_actions":[]})", true, std::nullopt},
        {R"({"keys":[17,80],"slot":null,"main_actions":[],"main_file":null})", true, std::nullopt},
        {R"({"keys":[17,80],"slot":2,"main_actions":[],"main_file":"C:\\m.ptl"})", true, 2},
        {R"({"keys":[17,80],"slot":-1,"main_actions":[]})", false, std::nullopt},
        {R"({"keys":[17,80],"slot":1.5,"main_actions":[]})", false, std::nullopt},
        {R"({"main_actions":[]})", false, std::nullopt},
        {R"({"keys":[17,80]})", false, std::nullopt},
        {R"({"keys":[17,80],"main_actions":[],"main_file":7})", false, std::nullopt},
    };
    for (const Row& row : rows) {
        Result<std::optional<KeyEdit>> read = key_edit_from(row.text);
        ASSERT_EQ(read.ok(), row.reads) << row.text;
        // A refused row has no value to look into, so only its refusal is checked.
        if (!read) continue;
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ(read.value()->slot, row.slot) << row.text;
        EXPECT_EQ(read.value()->keys, (KeyList{17, 80}));
    }
}

TEST(KeyEditJson, WritesAllFourKeysAndFailsOnAFileThatIsNotUnicode) {
    KeyEdit edit;
    edit.keys = {65};
    std::string out;
    JsonWriter json(out, JsonLayout::Compact);
    ASSERT_TRUE(write_key_edit(json, edit));
    // Empty optional fields are written as null and not left out, and an empty action list as [].
    EXPECT_EQ(out, R"({"keys":[65],"slot":null,"main_actions":[],"main_file":null})");

    // Only the path changes from the edit that was just written, so nothing else can cause the
    // failure.
    edit.main_file = testing::invalid_unicode_path();
    std::string failed;
    JsonWriter failing(failed, JsonLayout::Compact);
    EXPECT_FALSE(write_key_edit(failing, edit));
}

} // namespace
} // namespace pentilay
