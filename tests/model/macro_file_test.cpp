/*
 * Covers macro files from text to disk: the exact text written, the shapes the reader takes, the
 * errors it reports, the default extension and the whole save operation. A save uses the current
 * file or asks a dialog for one, adds the extension if the chosen name has none, fetches the
 * actions through a callback, writes the file and describes the result in an outcome. The save
 * tests replace the dialog with a scripted one and work in a temporary folder, so they can check
 * both what was asked and what reached the disk.
 */
#include "model/macro_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

// Compared byte for byte with written files, so the indentation of two spaces and the missing line
// break at the end are part of the expected form.
constexpr std::string_view kSample = R"({
  "app": "Pentilay",
  "version": 1,
  "actions": [
    {
      "type": "Wait",
      "ms": 500,
      "random_ms": 0
    },
    {
      "type": "LoopEnd"
    }
  ]
})";

// Must describe the same two actions as kSample, since the tests save this list and expect that
// text.
const ActionList kSampleActions{Action{Action::Wait{500, 0}}, Action{Action::LoopEnd{}}};

TEST(MacroFileText, IsTheIndentedMacroFileObject) {
    EXPECT_EQ(macro_file_text(kSampleActions), kSample);
    // An empty list still writes its "actions" key. Without it the reader would refuse the file.
    const std::string empty = macro_file_text({});
    EXPECT_NE(empty.find("\"actions\": []"), std::string::npos) << empty;
    Result<ActionList> read = read_macro_text(empty);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->empty());
}

TEST(ReadMacroText, ReadsTheObjectOrABareArray) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t actions;
    };
    // The object form needs app, version and actions, but the app text and the version number are
    // free, and unknown keys such as "x" are skipped. A Wait may leave out random_ms. Repeated
    // byte order marks at the start are skipped as well.
    const Row rows[] = {
        {"the written form", std::string(kSample), 2},
        {"two byte order marks first", "\xEF\xBB\xBF\xEF\xBB\xBF" + std::string(kSample), 2},
        {"any app text and version", R"({"version":7,"app":"Other","actions":[{"type":"LoopEnd"}],"x":1})", 1},
        {"a bare array", R"([{"type":"LoopEnd"},{"type":"Wait","ms":1}])", 2},
        {"an empty array", "[]", 0},
        {"white space after", "[] \r\n\t", 0},
    };
    for (const Row& row : rows) {
        Result<ActionList> read = read_macro_text(row.text);
        ASSERT_TRUE(read) << row.name << ": " << read.error();
        EXPECT_EQ(read->size(), row.actions) << row.name;
    }
}

TEST(ReadMacroFile, RefusesWhatIsNotAMacroWithOneMessage) {
    // Only white space may follow the JSON value, so both a stray "x" and a second object are
    // refused. A single bad action refuses the whole file, and nothing is returned from the part
    // that could be read.
    const char* rows[] = {
        "",
        "  \n",
        R"({"version":1,"actions":[]})",                   // no "app"
        R"({"app":"Pentilay","actions":[]})",              // no "version"
        R"({"app":"Pentilay","version":1})",               // no "actions"
        R"({"app":"Pentilay","version":-1,"actions":[]})",
        R"({"app":"Pentilay","version":1,"actions":[]} x)",
        R"({"app":"Pentilay","version":1,"actions":[]}{})",
        R"({"app":"Pentilay","app":"Pentilay","version":1,"actions":[]})",
        R"([{"type":"Wait"}])",                             // one bad action
        R"("actions")",
        "not JSON at all",
    };
    TempFolder folder;
    for (const char* row : rows) {
        write_bytes(folder / "m.ptl", row);
        Result<ActionList> read = read_macro_file(folder / "m.ptl");
        ASSERT_FALSE(read) << row;
        EXPECT_EQ(read.error(), "this file is not a Pentilay macro") << row;
    }
}

TEST(ReadMacroFile, ReportsReadErrorsAsThemselves) {
    TempFolder folder;
    // The JSON around it is well formed, so only the encoding can fail. The byte E9 is a Latin-1
    // letter, but in UTF-8 it opens a sequence of three bytes, and the quote after it cannot
    // continue one.
    write_bytes(folder / "latin1.ptl", "[{\"type\":\"Comment\",\"text\":\"caf\xE9\"}]");
    Result<ActionList> latin1 = read_macro_file(folder / "latin1.ptl");
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error(), "the file is not valid UTF-8 text");
    Result<ActionList> missing = read_macro_file(folder / "missing.ptl");
    ASSERT_FALSE(missing);
    // The wording for a missing file is left open. It only has to say something, and something
    // other than the message for a wrong format.
    EXPECT_NE(missing.error(), "this file is not a Pentilay macro");
    EXPECT_FALSE(missing.error().empty());
}

TEST(WithMacroExtension, AddsPtlOnlyToANameWithoutExtension) {
    struct Row {
        const char* chosen;
        const char* used;
    };
    // An extension that is already there stays, even an unrelated one like .txt. The dot in
    // "my.macros" belongs to a folder and does not count as an extension of the file name.
    const Row rows[] = {
        {"macro", "macro.ptl"},
        {"macro.json", "macro.json"},
        {"macro.txt", "macro.txt"},
        {"macro.ptl", "macro.ptl"},
        {"my.macros/macro", "my.macros/macro.ptl"},
    };
    for (const Row& row : rows) EXPECT_EQ(with_macro_extension(row.chosen), std::filesystem::path(row.used)) << row.chosen;
}

// The save dialog, as the tests script it.
struct ScriptedDialog {
    // Left empty, it plays the user who cancels the dialog.
    std::optional<std::filesystem::path> answer;
    // Each call adds one entry here and one to start_folders, so the same index in both lists
    // belongs to the same call.
    std::vector<SaveDialogRequest> requests;
    std::vector<std::optional<std::filesystem::path>> start_folders;

    SaveDialog seam() {
        // The function keeps a pointer to this object, which must therefore outlive it and stay in
        // place. It gives the same answer until the test changes it.
        return [this](const SaveDialogRequest& request) {
            requests.push_back(request);
            start_folders.push_back(request.start_folder);
            return answer;
        };
    }
};

class SaveMacroTest : public ::testing::Test {
protected:
    SaveMacroOutcome save(const std::optional<std::filesystem::path>& current, SaveMode mode) {
        // The last argument is how save_macro gets the actions. Counting its calls shows whether a
        // save got as far as asking for them.
        return save_macro(current, mode, dialog_.seam(), [this] {
            ++copies_;
            return kSampleActions;
        });
    }

    TempFolder folder_;
    ScriptedDialog dialog_;
    int copies_ = 0;
};

TEST_F(SaveMacroTest, SaveWritesTheCurrentFileWithoutADialog) {
    // Old content of a different length shows that the file is replaced and not appended to.
    write_bytes(folder_ / "current.ptl", "old");
    const SaveMacroOutcome outcome = save(folder_ / "current.ptl", SaveMode::Save);
    EXPECT_TRUE(dialog_.requests.empty());
    ASSERT_EQ(outcome.kind, SaveMacroOutcome::Kind::Saved);
    EXPECT_EQ(read_bytes(folder_ / "current.ptl"), kSample);
    EXPECT_EQ(outcome.file, folder_ / "current.ptl");
    EXPECT_EQ(outcome.saved_actions, kSampleActions);
    // The status names the file alone, without its folder.
    EXPECT_EQ(outcome.status, "Saved: current.ptl");
}

TEST_F(SaveMacroTest, SaveAsAsksStartingInTheCurrentFolderAndAddsTheExtension) {
    // The answer has no extension, so the file written is macro.ptl. The current file is never
    // created here; its path only supplies the folder the dialog starts in.
    dialog_.answer = folder_ / "macro";
    const SaveMacroOutcome outcome = save(folder_ / "current.ptl", SaveMode::SaveAs);
    ASSERT_EQ(dialog_.requests.size(), 1u);
    EXPECT_EQ(dialog_.requests[0].title, "Save the macro");
    EXPECT_EQ(dialog_.requests[0].filter_name, "Pentilay macro");
    EXPECT_EQ(dialog_.requests[0].extension, "ptl");
    EXPECT_EQ(dialog_.start_folders[0], folder_.path());
    ASSERT_EQ(outcome.kind, SaveMacroOutcome::Kind::Saved);
    EXPECT_EQ(outcome.file, folder_ / "macro.ptl");
    EXPECT_EQ(outcome.status, "Saved: macro.ptl");
    EXPECT_EQ(read_bytes(folder_ / "macro.ptl"), kSample);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "current.ptl"));
}

TEST_F(SaveMacroTest, WithoutACurrentFileTheDialogStartsAtItsDefaultAndKeepsAnyExtension) {
    dialog_.answer = folder_ / "macro.json";
    // With no current file, a plain Save has to ask as well.
    const SaveMacroOutcome outcome = save(std::nullopt, SaveMode::Save);
    ASSERT_EQ(dialog_.requests.size(), 1u);
    EXPECT_EQ(dialog_.start_folders[0], std::nullopt);
    ASSERT_EQ(outcome.kind, SaveMacroOutcome::Kind::Saved);
    EXPECT_EQ(outcome.file, folder_ / "macro.json");
    EXPECT_EQ(outcome.status, "Saved: macro.json");

    // A current file with no folder part gives the dialog its default too.
    dialog_.answer.reset();
    (void)save(std::filesystem::path("bare.ptl"), SaveMode::SaveAs);
    // The parent of "bare.ptl" is an empty path, which must reach the dialog as no folder at all.
    // The answer was cleared before, so this second save ends as cancelled and writes nothing.
    EXPECT_EQ(dialog_.start_folders[1], std::nullopt);
}

TEST_F(SaveMacroTest, CancellingChangesAndReportsNothing) {
    const SaveMacroOutcome outcome = save(folder_ / "current.ptl", SaveMode::SaveAs);
    EXPECT_EQ(outcome.kind, SaveMacroOutcome::Kind::Cancelled);
    EXPECT_TRUE(outcome.notice.empty());
    EXPECT_TRUE(outcome.status.empty());
    // The actions are not fetched until there is a file to write, so a cancelled save costs no
    // copy.
    EXPECT_EQ(copies_, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(SaveMacroTest, AFailedSaveGivesTheNoticeAndLeavesTheOldFile) {
    // A folder where the file should be, and a folder that is gone.
    std::filesystem::create_directory(folder_ / "taken.ptl");
    // The first target cannot be written because a folder has its name. The second shows that a
    // save does not create missing parent folders.
    const std::filesystem::path targets[] = {folder_ / "taken.ptl", folder_ / "gone" / "m.ptl"};
    for (const std::filesystem::path& target : targets) {
        const SaveMacroOutcome outcome = save(target, SaveMode::Save);
        ASSERT_EQ(outcome.kind, SaveMacroOutcome::Kind::Failed) << target;
        EXPECT_TRUE(outcome.notice.starts_with("Could not save:\n")) << outcome.notice;
        // Some reason must follow the fixed first line of the notice.
        EXPECT_GT(outcome.notice.size(), std::string_view("Could not save:\n").size());
        EXPECT_TRUE(outcome.saved_actions.empty());
        EXPECT_TRUE(outcome.status.empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken.ptl"));
}

} // namespace
} // namespace pentilay
