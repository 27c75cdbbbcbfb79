/*
 * Checks how a State becomes JSON text and comes back, and how that text is kept in state.json.
 * The StateJson tests call to_json and read_state on strings alone, with no file involved. The
 * StateFileTest tests point APPDATA at a temporary folder and go through load_state,
 * load_state_for_engine and save_state, then compare the raw bytes on disk. Most of them start
 * from full_state, whose filled fields would show a value lost on the way. The order of load and
 * save matters in the file tests, since what a save does to the old file depends on what was
 * loaded before.
 */
#include "model/state.h"

#include "default_settings_text.h"
#include "invalid_path.h"
#include "support/environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

using testing::kDefaultSettingsText;
using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

// A state with something in every field.
State full_state() {
    State state;
    state.settings.repeat = 3;
    state.settings.add_recent("C:\\Macros\\a.ptl");
    state.actions = {Action{Action::Wait{500, 0}}, Action{Action::LoopEnd{}}};
    state.file = std::filesystem::path("C:\\Macros\\a.ptl");
    // The key macro and the key edit below use the same keys, 17 and 80, so the edit refers to a
    // macro that is in the list.
    add_to_key_macro(state.key_macros.list, KeyList{17, 80}, "Macro 1", {Action{Action::Comment{"hello"}}});
    // The values are the keys, the slot, the edited actions and the main file, in that order. A
    // default state has no key edit, so this is the one part that appears in the text only when
    // set.
    state.key_edit = KeyEdit{{17, 80}, 0, {Action{Action::Scroll{-2}}}, std::filesystem::path("C:\\Macros\\b.ptl")};
    return state;
}

TEST(StateJson, TheDefaultStateIsWrittenExactly) {
    // The whole string is compared, so the order of the keys counts too. An unset file is written
    // as null, while an unset key edit leaves no key behind.
    EXPECT_EQ(State{}.to_json(), "{\"settings\":" + std::string(kDefaultSettingsText) +
                                     R"(,"actions":[],"file":null,"key_macros":{"enabled":true,"list":[]}})");
}

TEST(StateJson, AFullStateReadsBackEqual) {
    const State state = full_state();
    const std::optional<std::string> text = state.to_json();
    ASSERT_TRUE(text);
    // Reading back alone would not notice a key renamed in both the writer and the reader, so the
    // written form is pinned here as well.
    EXPECT_NE(text->find(R"(,"key_edit":{"keys":[17,80],"slot":0,)"), std::string::npos) << *text;
    Result<State> read = read_state(*text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), state);
}

TEST(StateJson, ReadsWhatTheFileRulesAllow) {
    struct Row {
        const char* name;
        std::string text;
        std::uint32_t repeat;
    };
    const Row rows[] = {
        {"an empty object", "{}", 1},
        {"only the rounds", R"({"settings":{"repeat":3}})", 3},
        {"two byte order marks first", "\xEF\xBB\xBF\xEF\xBB\xBF{\"settings\":{\"repeat\":4}}", 4},
        {"white space after", "{\"settings\":{\"repeat\":5}} \t\r\n", 5},
        {"an unknown key", R"({"later":{"x":[1]},"settings":{"repeat":6}})", 6},
        {"a null key edit", R"({"key_edit":null,"settings":{"repeat":7}})", 7},
    };
    for (const Row& row : rows) {
        Result<State> read = read_state(row.text);
        ASSERT_TRUE(read) << row.name << ": " << read.error();
        EXPECT_EQ(read->settings.repeat, row.repeat) << row.name;
        // A key edit of null and a missing one both read as no key edit.
        EXPECT_FALSE(read->key_edit.has_value()) << row.name;
    }
}

TEST(StateJson, AnyFaultFailsTheWholeFile) {
    // The first row holds good actions and a good file path before its fault, so it would pass if
    // the reader kept what it had read so far. Others have a second object or stray text after the
    // first, a repeated key, an array on the outside, a fraction where whole milliseconds are
    // expected, or no object at all.
    const char* rows[] = {
        R"({"actions":[{"type":"Wait","ms":1}],"file":"C:\\a.ptl",)"
        R"("settings":{"hotkeys":{"stop":{"vk":121}}}})", // a shortcut without "enabled", deep inside
        R"({"settings":{}}{"settings":{}})",
        R"({"settings":{}} x)",
        R"({"settings":{},"settings":{}})",
        R"([{"settings":{}}])",
        R"({"file":3})",
        R"({"key_macros":{"list":[{"mode":"next"}]}})",
        R"({"key_edit":{"keys":[1]}})",
        R"({"actions":[{"type":"Wait","ms":1.5}]})",
        "",
        "\xEF\xBB\xBF",
        "null",
    };
    for (const char* row : rows) EXPECT_FALSE(read_state(row)) << row;
}

TEST(StateJson, APathThatIsNotUnicodeGivesNoText) {
    // The three turns cover the current file, the recent list and the key edit's main file. Each
    // turn starts from a new full_state, so exactly one path is bad and a failure names the field.
    for (int field = 0; field < 3; ++field) {
        State state = full_state();
        if (field == 0) state.file = testing::invalid_unicode_path();
        if (field == 1) state.settings.add_recent(testing::invalid_unicode_path());
        if (field == 2) state.key_edit->main_file = testing::invalid_unicode_path();
        EXPECT_FALSE(state.to_json().has_value()) << field;
    }
}

TEST(SnapshotState, CopiesTheLiveValues) {
    const State live = full_state();
    const State copy = snapshot_state(live.settings, live.actions, live.file, live.key_macros, live.key_edit);
    EXPECT_EQ(copy, live);
}

class StateFileTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the three below read this folder's
    // path directly or through folder_, so it must stay first. They are destroyed in reverse, so
    // the folder is removed last.
    TempFolder app_data_;
    testing::ScopedEnvironment environment_{"APPDATA", app_data_.path().string()};
    // Only a path is formed here. The folder itself does not exist until a test or a save creates
    // it.
    std::filesystem::path folder_ = app_data_ / "Pentilay";
    std::filesystem::path state_file_ = folder_ / "state.json";
};

TEST_F(StateFileTest, AMissingFileGivesTheDefaultsWithoutAFallBack) {
    const LoadedState loaded = load_state();
    EXPECT_EQ(loaded.state, State{});
    EXPECT_FALSE(loaded.fell_back);
}

TEST_F(StateFileTest, ASavedStateLoadsBack) {
    // Nothing has created folder_ yet, so the save has to do that too.
    save_state(full_state());
    const LoadedState loaded = load_state();
    EXPECT_EQ(loaded.state, full_state());
    EXPECT_FALSE(loaded.fell_back);
    EXPECT_EQ(read_bytes(state_file_).back(), '}'); // no line break at the end
}

TEST_F(StateFileTest, ARefusedFileFallsBackAndIsKeptAsideByTheFirstSave) {
    // The first row is well-formed JSON with usable actions, but its shortcut lacks "enabled", and
    // that alone must refuse the file.
    const std::string rows[] = {
        R"({"settings":{"hotkeys":{"play":{"vk":80}}},"actions":[{"type":"Wait","ms":500}]})",
        "{\"settings\":{\"language\":\"caf\xE9\"}}", // not UTF-8
    };
    for (const std::string& bytes : rows) {
        // Clears the state.json.bad left by the row before, which could otherwise be mistaken for
        // this row's. On the first turn there is nothing to remove, which is no error.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        write_bytes(state_file_, bytes);
        const LoadedState loaded = load_state();
        EXPECT_TRUE(loaded.fell_back);
        EXPECT_EQ(loaded.state, State{});
        EXPECT_EQ(read_bytes(state_file_), bytes); // reading never writes

        State changed;
        changed.settings.repeat = 9;
        save_state(changed);
        EXPECT_EQ(read_bytes(folder_ / "state.json.bad"), bytes);
        // The set-aside copy does not stand in the way: state.json now holds the new state and
        // loads normally.
        EXPECT_EQ(load_state().state, changed);
    }
}

// The start-up's load keeps the file's bytes until the state really changes, so that
// a run that changes nothing rewrites nothing (its final save included).
TEST_F(StateFileTest, ARunThatChangesNothingLeavesTheFileByteForByte) {
    // Neither row is what to_json would write: one starts with two byte order marks, the other has
    // a key macro in the older form with "vk". A rewrite would therefore change the bytes.
    const std::string rows[] = {
        "\xEF\xBB\xBF\xEF\xBB\xBF{\"settings\":{\"repeat\":4}}",
        R"({"key_macros":{"enabled":true,"list":[{"vk":76,"name":"Old","actions":[{"type":"Wait","ms":5}]}]}})",
    };
    for (const std::string& bytes : rows) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        write_bytes(state_file_, bytes);
        const State loaded = load_state_for_engine();
        save_state(loaded); // as quitting does
        EXPECT_EQ(read_bytes(state_file_), bytes);

        State changed = loaded;
        changed.settings.repeat = 9;
        StateFileWriter writer(folder_); // a writer of its own, which no final save ended
        // The writer is told the text of the loaded state, not the bytes on disk, which differ
        // from it in both rows.
        writer.holds(state_file_, *loaded.to_json());
        writer.write(*changed.to_json(), SaveKind::Ordinary);
        EXPECT_EQ(read_bytes(state_file_), *changed.to_json());
        writer.write(*loaded.to_json(), SaveKind::Ordinary); // back as it was: written, the file changed meanwhile
        EXPECT_EQ(read_bytes(state_file_), *loaded.to_json());
    }
}

TEST_F(StateFileTest, TheStartUpsLoadConvertsOlderKeyMacros) {
    std::filesystem::create_directories(folder_);
    // The entry with key 76 has its actions directly inside it and should come out as keys {76}
    // with one macro named "Old". The entry with key 77 has no actions.
    write_bytes(state_file_,
                R"({"key_macros":{"enabled":true,"list":[{"vk":76,"name":"Old","actions":[{"type":"Wait","ms":5}]},)"
                R"({"vk":77,"name":"Empty","actions":[]}]}})");
    const State loaded = load_state_for_engine();
    ASSERT_EQ(loaded.key_macros.list.size(), 1u); // a key macro without a macro is dropped
    EXPECT_EQ(loaded.key_macros.list[0].keys, (KeyList{76}));
    // Stops the test here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(loaded.key_macros.list[0].macros.size(), 1u);
    EXPECT_EQ(loaded.key_macros.list[0].macros[0].name, "Old");
}

TEST_F(StateFileTest, AStateThatCannotBeWrittenLeavesTheOldFile) {
    save_state(full_state());
    const std::string before = read_bytes(state_file_);
    State state = full_state();
    // With this path to_json gives no text, so the save has nothing to write and the file from the
    // first save must stay whole.
    state.file = testing::invalid_unicode_path();
    save_state(state);
    EXPECT_EQ(read_bytes(state_file_), before);
}

} // namespace
} // namespace pentilay
