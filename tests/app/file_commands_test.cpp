// New, open and save in the whole App, through the File tab and the fake dialogs.

#include "app_fixture.h"

#include "model/macro_file.h"
#include "model/temp_folder.h"
#include "support/action_builders.h"

namespace pentilay::testing {
namespace {

// Sets up the app with a scratch folder beside it and short readers for the state the tests
// compare. The folder's lifetime lies inside the order of SetUp and TearDown: it is made once the
// base fixture is ready and removed only after the base has torn down, so files the app used still
// exist while it shuts down.
class FileCommandsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        folder_.emplace();
    }
    void TearDown() override {
        AppFixture::TearDown();
        folder_.reset();
    }

    std::filesystem::path file(std::string_view name) const { return *folder_ / name; }
    // Writes the list with the program's own serializer and returns the path, so a test can open
    // exactly the list it later compares with. A file of that name is expected to be new in the
    // folder.
    std::filesystem::path macro_file(std::string_view name, const ActionList& actions) const {
        const std::filesystem::path path = file(name);
        write_bytes(path, macro_file_text(actions));
        return path;
    }
    // Tab 0 is the one holding the file buttons. The frame in between draws that tab, since
    // ui->item(label) can find a button only once it has been drawn.
    void click_file_button(std::string_view label) {
        app->ribbon_tab = 0;
        ui->frame();
        ui->click(ui->item(label));
    }
    ActionList actions() const { return engine->actions.get(); }
    std::optional<std::filesystem::path> current_file() const { return engine->current_file.get(); }
    std::vector<std::filesystem::path> recent() const { return engine->settings.get().recent; }
    std::string status() const { return engine->status.get(); }

    // Optional so that it can be emplaced again in the middle of a test: emplace destroys the old
    // folder before making the next one.
    std::optional<TempFolder> folder_;
};

const ActionList two_waits{wait(100), wait(200)};

// ---------------------------------------------------------------------------------
// New

TEST_F(FileCommandsTest, NewAsksOnlyWhenTheListHoldsUnsavedChanges) {
    struct Row {
        const char* why;
        ActionList list;
        bool opened_from_file; // the list as it was opened
        bool changed_after;    // then one more action
        bool asks;
    };
    const Row rows[] = {
        {"an empty list", {}, false, false, false},
        {"a list just opened and not changed", two_waits, true, false, false},
        {"an opened list changed once", two_waits, true, true, true},
        {"a list never saved", two_waits, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        State state = ready_state();
        // A list that counts as opened must come in through open_file, because that is what marks
        // it as saved; putting it straight into the state gives a list that was never saved. So
        // the opened rows start empty here and get their list two lines below.
        state.actions = row.opened_from_file ? ActionList{} : row.list;
        start(std::move(state));
        if (row.opened_from_file) app->open_file(macro_file("opened.ptl", row.list));
        // The change goes straight into the engine and bypasses the app, so New can notice it only
        // by comparing the list with the one last opened.
        if (row.changed_after) engine->actions.with_locked([](ActionList& list) { list.push_back(wait(5)); });
        app->selected = 0;
        // The answer is queued for rows that expect no question too. Whether New asked is read
        // from the number of messages, and the outcome below must be the same either way.
        services().answers = {true};
        click_file_button("New");
        EXPECT_EQ(services().messages.size(), row.asks ? 1u : 0u);
        if (row.asks) EXPECT_EQ(services().messages[0].text, "Clear the current macro and start a new one?");
        EXPECT_TRUE(actions().empty());
        EXPECT_EQ(current_file(), std::nullopt);
        EXPECT_FALSE(app->selected.has_value());
        EXPECT_EQ(status(), "New macro");
        // The row's app has to end before its folder is replaced, and the fresh folder lets the
        // next row write opened.ptl again from nothing.
        reset();
        folder_.emplace();
    }
}

TEST_F(FileCommandsTest, NewAnsweredNoChangesNothingAndAClearedListCanBeUndone) {
    State state = ready_state();
    state.actions = two_waits;
    // This path is never read or written here; it only has to survive a refused New.
    state.file = "C:/macros/kept.ptl";
    start(std::move(state));
    // With the answer No both the list and the current file must stay. The second click below
    // repeats the question with Yes, so the same list then goes through the clearing path.
    services().answers = {false};
    click_file_button("New");
    EXPECT_EQ(actions(), two_waits);
    EXPECT_EQ(current_file(), std::optional<std::filesystem::path>("C:/macros/kept.ptl"));

    services().answers = {true};
    click_file_button("New");
    ASSERT_TRUE(actions().empty());
    ui->frame(); // the undo check records the cleared list
    // Undo brings back the actions as one step: both waits return together.
    app->undo_redo(UndoOrRedo::Undo);
    EXPECT_EQ(actions(), two_waits);
}

// ---------------------------------------------------------------------------------
// Open

TEST_F(FileCommandsTest, OpenShowsTheMacroDialogAndReplacesTheListInOrder) {
    State state = ready_state();
    state.actions = {wait(1)};
    // Fills the recent list to its limit with 0.ptl to 7.ptl. Opening a ninth file must put it in
    // front and push out the last entry, 7.ptl, which leaves 6.ptl at the back.
    for (int i = 0; i < 8; ++i) state.settings.recent.push_back("C:/old/" + std::to_string(i) + ".ptl");
    start(std::move(state));
    // The first frame records the starting list as the undo baseline. The change and the second
    // frame then add one step, so there is a history for the open to throw away.
    ui->frame();
    engine->actions.with_locked([](ActionList& list) { list.push_back(wait(2)); });
    ui->frame();
    ASSERT_EQ(app->history.undo_steps(), 1u);
    app->selected = 1;

    const std::filesystem::path opened = macro_file("login.ptl", two_waits);
    // The fake dialog hands out this choice when Open asks for a file; the request it received is
    // kept in dialogs for the checks below.
    services().open_choices = {{opened}};
    click_file_button("Open");
    ASSERT_EQ(services().dialogs.size(), 1u);
    const FileDialogRequest& request = services().dialogs[0];
    EXPECT_EQ(request.title, "Open a macro");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, "Pentilay macro");
    EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"ptl", "json"}));

    EXPECT_EQ(actions(), two_waits);
    // The saved copy equals the list, which is why a New straight after an open has nothing to
    // ask.
    EXPECT_EQ(app->saved_actions, std::optional<ActionList>(two_waits));
    EXPECT_EQ(current_file(), std::optional(opened));
    const std::vector<std::filesystem::path> files = recent();
    ASSERT_EQ(files.size(), 8u) << "at most eight";
    EXPECT_EQ(files.front(), opened);
    EXPECT_EQ(files.back(), std::filesystem::path("C:/old/6.ptl"));
    EXPECT_FALSE(app->selected.has_value());
    EXPECT_EQ(app->history.undo_steps(), 0u) << "the opened list is the new baseline";
    EXPECT_EQ(status(), "Opened: login.ptl");
    ui->press_key(0x5A /* Z */, Ctrl);
    EXPECT_EQ(actions(), two_waits) << "Ctrl+Z right after an open does nothing";
}

TEST_F(FileCommandsTest, ACancelledOpenDialogChangesNothing) {
    State state = ready_state();
    state.actions = two_waits;
    start(std::move(state));
    // No choice was queued, so the dialog comes back without a file. That counts as a cancel and
    // not as an error, hence no notice.
    click_file_button("Open");
    EXPECT_EQ(services().dialogs.size(), 1u);
    EXPECT_EQ(actions(), two_waits);
    EXPECT_FALSE(app->notice.has_value());
}

TEST_F(FileCommandsTest, AFailedOpenShowsTheNoticeAndDropsOnlyAFileThatIsGone) {
    struct Row {
        const char* why;
        std::string name;
        std::string contents; // empty: the file does not exist
        std::string reason;   // what the notice says after the first line
        bool dropped;
    };
    const Row rows[] = {
        {"a file deleted meanwhile", "gone.ptl", "", "", true},
        {"a file that is not a macro", "notes.ptl", "just some text", "this file is not a Pentilay macro", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const std::filesystem::path path = file(row.name);
        // A row with empty contents writes nothing, so its path stays missing and the open fails
        // at the file itself rather than at its contents.
        if (!row.contents.empty()) write_bytes(path, row.contents);
        State state = ready_state();
        state.actions = two_waits;
        state.file = "C:/macros/current.ptl";
        // The failing path stands at index 1 and again at index 3. A file that is gone must lose
        // both entries while its neighbours keep their order; an unreadable one keeps all four.
        state.settings.recent = {"C:/macros/first.ptl", path, "C:/macros/last.ptl", path};
        start(std::move(state));
        ui->frame();
        // Opens entry 1 of the recent list, the first copy of the failing path, without going
        // through a dialog.
        app->run_ribbon_command(RibbonCommand{RibbonCommand::Kind::OpenRecent, std::nullopt, 1});

        ASSERT_TRUE(app->notice.has_value());
        const std::string first_line = "Could not open this file:\n";
        EXPECT_EQ(app->notice->substr(0, first_line.size()), first_line);
        const std::string reason = app->notice->substr(first_line.size());
        // The wording for a missing file comes from the system and can differ between machines, so
        // it only has to be there. The program's own message is compared in full.
        if (row.reason.empty()) EXPECT_FALSE(reason.empty()) << "the system's text";
        else EXPECT_EQ(reason, row.reason);
        const std::vector<std::filesystem::path> expected =
            row.dropped ? std::vector<std::filesystem::path>{"C:/macros/first.ptl", "C:/macros/last.ptl"}
                        : std::vector<std::filesystem::path>{"C:/macros/first.ptl", path, "C:/macros/last.ptl", path};
        EXPECT_EQ(recent(), expected);
        EXPECT_EQ(actions(), two_waits);
        EXPECT_EQ(current_file(), std::optional<std::filesystem::path>("C:/macros/current.ptl"));
        reset();
    }
}

// ---------------------------------------------------------------------------------
// Save

TEST_F(FileCommandsTest, SaveAsAsksInTheCurrentFilesFolderAndReportsTheNameWritten) {
    // The file on disk holds an empty list while the app holds two waits, so a correct read-back
    // later can only come from a real save.
    const std::filesystem::path current = macro_file("current.ptl", {});
    State state = ready_state();
    state.actions = two_waits;
    state.file = current;
    start(std::move(state));
    // The chosen name has no extension; the save must add one, and the current file, the recent
    // list and the status must all show copy.ptl rather than copy.
    services().save_choices = {file("copy")};
    click_file_button("Save as");
    ASSERT_EQ(services().dialogs.size(), 1u);
    const FileDialogRequest& request = services().dialogs[0];
    EXPECT_EQ(request.title, "Save the macro");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].name, "Pentilay macro");
    EXPECT_EQ(request.filters[0].extensions, std::vector<std::string>{"ptl"});
    EXPECT_EQ(request.start_folder, std::optional(current.parent_path()));

    const std::filesystem::path written = file("copy.ptl");
    EXPECT_EQ(read_macro_file(written).value(), two_waits);
    EXPECT_EQ(current_file(), std::optional(written));
    EXPECT_EQ(recent().front(), written);
    EXPECT_EQ(status(), "Saved: copy.ptl");
    EXPECT_EQ(app->saved_actions, std::optional<ActionList>(two_waits));

    // With no answers left, the New below has to get by without a question, which shows that
    // saving cleared the unsaved state.
    services().answers.clear();
    click_file_button("Save");
    EXPECT_EQ(services().dialogs.size(), 1u) << "a current file is saved without a dialog";
    click_file_button("New");
    EXPECT_TRUE(services().messages.empty()) << "nothing unsaved";
}

TEST_F(FileCommandsTest, AFailedSaveOpensTheNoticeAndKeepsTheFileAndTheRecentList) {
    State state = ready_state();
    state.actions = two_waits;
    start(std::move(state));
    // The parent folder does not exist, so the write fails. Save asks for a path here because
    // there is no current file yet.
    services().save_choices = {file("no such folder") / "macro.ptl"};
    click_file_button("Save");
    ASSERT_TRUE(app->notice.has_value());
    // rfind with position 0 looks only at the start, so this checks the prefix and leaves the
    // system's reason open.
    EXPECT_EQ(app->notice->rfind("Could not save:\n", 0), 0u);
    EXPECT_EQ(current_file(), std::nullopt);
    EXPECT_TRUE(recent().empty());
    EXPECT_FALSE(app->saved_actions.has_value());
}

} // namespace
} // namespace pentilay::testing
