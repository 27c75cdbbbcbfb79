/*
 * Runs install, run_command_line_install and run_uninstall against a small machine built in a
 * temporary folder, then checks the files, registry values, shortcuts, processes and messages they
 * leave behind. InstallTest lays out the folders and joins the fakes into one InstallSystem;
 * UninstallTest starts from a finished install on top of that. Time comes from the fake platform,
 * so retry and waiting times can be compared exactly. Tests steer a run by changing locations_ or
 * a member of a fake before the call.
 */
#include "shell/install.h"

#include "model/temp_folder.h"
#include "shell/install_fakes.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace pentilay {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::MemoryRegistry;
using testing::read_bytes;
using testing::write_bytes;

// One user's machine in a temporary folder: a downloaded Pentilay.exe beside a
// languages folder, the user's data folder, the Desktop and Start-menu folders.
class InstallTest : public ::testing::Test {
protected:
    // Only the paths are set here. The install folder itself is not created, so install has to
    // make it.
    InstallTest() {
        locations_.install_dir = root_ / "Local" / "Programs" / "Pentilay";
        locations_.shortcuts = {root_ / "Desktop" / "Pentilay.lnk", root_ / "Start" / "Pentilay.lnk"};
        locations_.data_dir = root_ / "Roaming" / "Pentilay";
        locations_.user_languages_dir = locations_.data_dir / "languages";
        locations_.temp_dir = root_ / "Temp";
        locations_.process_id = 4242;
        prepare_machine();
    }
    // Kept apart from the constructor because UninstallTest calls it again after an uninstall has
    // removed the data folder. It also points running_exe back to the download, which a following
    // install needs as its source.
    void prepare_machine() {
        locations_.running_exe = root_ / "Downloads" / "Pentilay.exe";
        for (const char* folder : {"Downloads", "Desktop", "Start", "Temp", "Roaming/Pentilay/languages"})
            fs::create_directories(root_ / folder);
        write_bytes(running_exe(), std::string(3000, 'P'));
        write_bytes(locations_.data_dir / "state.json", "{}");
    }

    // Valid only while running_exe holds a path; one test below puts a Failure there.
    const fs::path& running_exe() const { return locations_.running_exe.value(); }
    fs::path installed_exe() const { return locations_.installed_exe(); }
    Result<fs::path> install(Installer installer = Installer::command_line) {
        return pentilay::install(system_, locations_, installer);
    }
    // Asks through entry_kind, so a link whose target is gone still counts as present.
    bool exists(const fs::path& path) const { return files_.entry_kind(path).has_value(); }

    testing::TempFolder root_;
    InstallLocations locations_;
    MemoryRegistry registry_;
    testing::TempFolderFiles files_;
    testing::RecordingShortcuts shortcuts_;
    testing::ScriptedCopies copies_;
    testing::ScriptedDialog dialog_;
    testing::FakePlatform platform_;
    // Declared after the fakes it is built from, because members are constructed in the order of
    // their declaration.
    InstallSystem system_{registry_, files_, shortcuts_, copies_, dialog_, platform_};
};

TEST_F(InstallTest, FreshInstallCopiesTheExeWritesShortcutsAndTheUninstallEntry) {
    const Result<fs::path> installed = install();
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(installed.value(), installed_exe());
    EXPECT_EQ(read_bytes(installed_exe()), std::string(3000, 'P'));

    // Both shortcuts carry the same link and differ only in where they are written. The installed
    // exe appears twice in it, the second time followed by the index 0.
    const ShortcutLink link{installed_exe(), locations_.install_dir, installed_exe(), 0,
                            "Pentilay - mouse and keyboard macros"};
    ASSERT_EQ(shortcuts_.written.size(), 2u);
    EXPECT_EQ(shortcuts_.written[0], std::make_pair(link, locations_.shortcuts[0]));
    EXPECT_EQ(shortcuts_.written[1], std::make_pair(link, locations_.shortcuts[1]));

    // The entry as the registry holds it: names, order and types of uninstall_values.
    const auto expected = uninstall_values(installed_exe(), locations_.install_dir, 3000);
    const auto& written = registry_.keys.at(std::string(uninstall_key));
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i].name, expected[i].name);
        EXPECT_EQ(written[i].data, expected[i].data) << expected[i].name;
    }
    // Without a Run value the install does not start Pentilay with Windows.
    EXPECT_FALSE(run_value_present(registry_));
    // Goes further than the check above: install must not even leave an empty run key behind.
    EXPECT_FALSE(registry_.keys.contains(std::string(run_key)));
}

TEST_F(InstallTest, AnExistingRunValueIsRepointedToTheInstalledExe) {
    // Starts out naming the download, so the check after the install can only pass if the value
    // was rewritten.
    set_run_value(registry_, running_exe(), true);
    ASSERT_TRUE(install());
    EXPECT_EQ(registry_.read_string(run_key, run_value_name), run_value_data(installed_exe()));

    set_run_value(registry_, {}, false);
    EXPECT_FALSE(run_value_present(registry_));
    // A Run value that is not a string does not count as present.
    registry_.set_dword(run_key, run_value_name, 1);
    EXPECT_FALSE(run_value_present(registry_));
}

// The first install copies the exe, and the second one runs from that copy. Copying it onto itself
// would destroy it here, because the fake removes the target before it copies.
TEST_F(InstallTest, InstallingFromTheInstalledExeCopiesNothingButRefreshesTheRest) {
    ASSERT_TRUE(install());
    // Emptied so that whatever is found at the end must come from the second install.
    registry_.keys.clear();
    shortcuts_.written.clear();
    const int copies_before = files_.copy_attempts;
    copies_.running = true; // the installed copy itself, which must not be told to quit

    locations_.running_exe = installed_exe();
    ASSERT_TRUE(install());
    EXPECT_EQ(files_.copy_attempts, copies_before);
    EXPECT_EQ(copies_.quits, 0);
    EXPECT_EQ(shortcuts_.written.size(), 2u);
    EXPECT_EQ(registry_.keys.at(std::string(uninstall_key)).size(), 9u);
}

TEST_F(InstallTest, CommandLineInstallAsksARunningCopyToQuitButTheProgramItselfDoesNot) {
    // No on_quit is set, so the copy stays running throughout, and the command-line install has to
    // succeed even so.
    copies_.running = true;
    ASSERT_TRUE(install(Installer::running_program));
    EXPECT_EQ(copies_.quits, 0);
    ASSERT_TRUE(install(Installer::command_line));
    EXPECT_EQ(copies_.quits, 1);
}

// The first attempt plus twenty retries make 21 copies. There is a pause before each retry and
// none after the success: 20 x 250 ms = 5000 ms.
TEST_F(InstallTest, CopyIsRetriedTwentyTimesQuarterOfASecondApart) {
    files_.copy_failures = 20;
    ASSERT_TRUE(install());
    EXPECT_EQ(files_.copy_attempts, 21);
    EXPECT_EQ(platform_.sleeps(), 20);
    EXPECT_EQ(platform_.elapsed(), 5000ms);
}

// One failure more than the retries can absorb. The twenty sleeps show that nothing is waited for
// after the last attempt, and the empty shortcut list and missing key show that the copy comes
// before both.
TEST_F(InstallTest, TwentyOneFailedCopiesFailWithTheLastAttemptsText) {
    files_.copy_failures = 21;
    const Result<fs::path> installed = install();
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "copy failed: busy 21");
    EXPECT_EQ(platform_.sleeps(), 20);
    EXPECT_TRUE(shortcuts_.written.empty());
    EXPECT_FALSE(registry_.key_exists(uninstall_key));
}

TEST_F(InstallTest, EarlyFailuresNameWhatFailed) {
    // The text must come through unchanged, with no prefix. This also has to fail before any
    // folder is made, or the file named Local below could not be written.
    locations_.running_exe = Failure{"The specified module could not be found."};
    Result<fs::path> installed = install();
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "The specified module could not be found.");

    locations_.running_exe = root_ / "Downloads" / "Pentilay.exe";
    // Local is a parent of the install folder, so creating the folders fails. The system's own
    // text differs between platforms, so only the prefix is compared, plus the fact that something
    // follows it.
    write_bytes(root_ / "Local", "a file where the folder should be");
    installed = install();
    ASSERT_FALSE(installed);
    EXPECT_TRUE(installed.error().starts_with("could not create the folder: ")) << installed.error();
    EXPECT_GT(installed.error().size(), std::string("could not create the folder: ").size());
}

TEST_F(InstallTest, LanguageFilesAreCopiedByExactExtensionAndRefreshOnlyTheUsersOwn) {
    const fs::path source = root_ / "Downloads" / "languages";
    // A folder with the right extension, to show that the kind of entry is checked and not just
    // its name.
    fs::create_directories(source / "nested.json");
    write_bytes(source / "de.json", "new de");
    write_bytes(source / "fr.json", "new fr");
    write_bytes(source / "IT.JSON", "upper case");
    write_bytes(source / "nl.Json", "mixed case");
    write_bytes(source / "readme.txt", "text");
    // Already in the user's folder under the same name as a new pack, so this one is due for a
    // refresh, while fr.json has no counterpart there.
    write_bytes(locations_.user_languages_dir / "de.json", "old de");

    ASSERT_TRUE(install());
    const fs::path installed = locations_.installed_languages();
    EXPECT_EQ(read_bytes(installed / "de.json"), "new de");
    EXPECT_EQ(read_bytes(installed / "fr.json"), "new fr");
    for (const char* skipped : {"IT.JSON", "nl.Json", "readme.txt", "nested.json"})
        EXPECT_FALSE(exists(installed / skipped)) << skipped;
    // The user's pack is refreshed; a pack the user never installed is not added.
    EXPECT_EQ(read_bytes(locations_.user_languages_dir / "de.json"), "new de");
    EXPECT_FALSE(exists(locations_.user_languages_dir / "fr.json"));
}

// The prepared machine has no languages folder beside the download. That is no error, and no empty
// folder is created for it.
TEST_F(InstallTest, NoLanguagesFolderInstallsWithoutOne) {
    ASSERT_TRUE(install());
    EXPECT_FALSE(exists(locations_.installed_languages()));
}

TEST_F(InstallTest, CommandLineInstallLaunchesUnlessToldNotToAndReportsFailures) {
    run_command_line_install(system_, locations_, AfterInstall::no_launch);
    EXPECT_TRUE(copies_.launched.empty());
    EXPECT_TRUE(dialog_.notices.empty());

    run_command_line_install(system_, locations_, AfterInstall::launch);
    EXPECT_EQ(copies_.launched, std::vector<fs::path>{installed_exe()});

    // The message quotes the attempt number, and the two installs above have used up two. Without
    // this reset it would end in "busy 23".
    files_.copy_attempts = 0;
    files_.copy_failures = 21;
    run_command_line_install(system_, locations_, AfterInstall::launch);
    EXPECT_EQ(dialog_.notices, std::vector<std::string>{"Installation failed: copy failed: busy 21"});
    // Still the one launch from before: a failed install starts nothing.
    EXPECT_EQ(copies_.launched.size(), 1u);
}

// The installed program, started with Windows, with its state and a shortcut each.
class UninstallTest : public InstallTest {
protected:
    // Also called by hand for each row of a table below. The order matters: install needs
    // running_exe to be the download, and only afterwards does it become the installed exe. The
    // Run value is set separately because install does not create one.
    void SetUp() override {
        prepare_machine();
        ASSERT_TRUE(install());
        set_run_value(registry_, installed_exe(), true);
        locations_.running_exe = installed_exe();
    }
    UninstallReport uninstall() { return run_uninstall(system_, locations_); }
    // Uses value_exists and not run_value_present, so a leftover of another type would be noticed
    // too.
    void expect_everything_gone() {
        EXPECT_FALSE(registry_.value_exists(run_key, run_value_name));
        EXPECT_FALSE(registry_.key_exists(uninstall_key));
        for (const fs::path& file : locations_.shortcuts) EXPECT_FALSE(exists(file)) << file;
        EXPECT_FALSE(exists(locations_.data_dir));
        EXPECT_FALSE(exists(locations_.install_dir));
    }
};

TEST_F(UninstallTest, NoLeavesEverythingInPlace) {
    dialog_.answer_yes = false;
    EXPECT_FALSE(uninstall().confirmed);
    EXPECT_EQ(dialog_.questions,
              std::vector<std::string>{
                  "Do you want to uninstall Pentilay from this PC?\n\nYour macro files (.ptl) will not be deleted."});
    EXPECT_TRUE(dialog_.notices.empty());
    EXPECT_TRUE(run_value_present(registry_));
    EXPECT_TRUE(registry_.key_exists(uninstall_key));
    for (const fs::path& file : locations_.shortcuts) EXPECT_TRUE(exists(file));
    EXPECT_TRUE(exists(locations_.data_dir / "state.json"));
    EXPECT_TRUE(exists(installed_exe()));
}

// Windows does not let a running exe be deleted but does let it be renamed, so the file leaves the
// install folder under a name that contains the process id, here 4242. The current folder moves as
// well, because Windows will not remove a folder that a process is working in.
TEST_F(UninstallTest, YesRemovesEverythingAndMovesTheRunningExeToTheTemporaryFolder) {
    const UninstallReport report = uninstall();
    EXPECT_TRUE(report.confirmed);
    EXPECT_TRUE(report.left.empty());
    expect_everything_gone();
    EXPECT_EQ(read_bytes(locations_.temp_dir / "Pentilay-uninstalled-4242.exe"), std::string(3000, 'P'));
    EXPECT_EQ(files_.current_folder, locations_.temp_dir);
    EXPECT_EQ(dialog_.notices, std::vector<std::string>{"Pentilay has been uninstalled."});

    // A second uninstall finds nothing and says the same.
    dialog_.notices.clear();
    // running_exe still names the installed path, which no longer exists, and entries that are
    // already gone must not be reported as left over.
    EXPECT_TRUE(uninstall().left.empty());
    EXPECT_EQ(dialog_.notices, std::vector<std::string>{"Pentilay has been uninstalled."});
}

// Only an exe inside the install folder stands in the way of removing it. A download that runs the
// uninstall stays where it is, while the installed copy goes.
TEST_F(UninstallTest, AnExeRunFromElsewhereIsNotMoved) {
    locations_.running_exe = root_ / "Downloads" / "Pentilay.exe";
    EXPECT_TRUE(uninstall().left.empty());
    EXPECT_TRUE(exists(running_exe()));
    EXPECT_FALSE(exists(locations_.temp_dir / "Pentilay-uninstalled-4242.exe"));
}

TEST_F(UninstallTest, WaitsForTheQuittingCopyBeforeDeletingItsData) {
    // The running copy saves its state while it ends, 700 ms after the Quit event.
    copies_.running = true;
    // Runs inside signal_quit and only schedules the ending, so the copy still counts as running
    // when signal_quit returns. The state is written before running is cleared: deleting the data
    // any earlier would let the file come back.
    copies_.on_quit = [&] {
        platform_.at(platform_.now() + 700ms, [&] {
            write_bytes(locations_.data_dir / "state.json", "{\"last\":true}");
            copies_.running = false;
        });
    };
    EXPECT_TRUE(uninstall().left.empty());
    EXPECT_EQ(copies_.quits, 1);
    // The wait has to end once the copy does, and not run on to the limit.
    EXPECT_EQ(platform_.elapsed(), 700ms);
    expect_everything_gone();
}

// With no on_quit the flag never clears, so only the limit can end the wait.
TEST_F(UninstallTest, ACopyThatNeverEndsIsWaitedForOnlySoLong) {
    copies_.running = true;
    uninstall();
    EXPECT_EQ(copies_.quits, 1);
    EXPECT_EQ(platform_.elapsed(), quit_wait_limit);
}

TEST_F(UninstallTest, WhatCouldNotBeRemovedIsNamedInsteadOfClaimingSuccess) {
    struct Row {
        const char* what;
        // Called after SetUp and after the resets, because either of them would undo what it sets.
        std::function<void()> obstruct;
        std::vector<std::string> left;
    };
    // One refusal in the registry blocks both deletions and so gives two lines, in this order. A
    // file that stays behind in the data or install folder is reported as the folder, not by its
    // own name.
    const std::vector<Row> rows{
        {"registry", [this] { registry_.refuse_deletes = true; },
         {"the entry that starts Pentilay with Windows", "the entry in the list of installed programs"}},
        {"shortcut", [this] { files_.refuse_removal.insert(locations_.shortcuts[1]); },
         {locations_.shortcuts[1].string()}},
        {"data file", [this] { files_.refuse_removal.insert(locations_.data_dir / "state.json"); },
         {locations_.data_dir.string()}},
        {"installed exe",
         [this] {
             // Run from the installed path, the exe would be moved away by rename, which
             // refuse_removal does not affect. From the download it has to be removed, and that
             // can be refused.
             locations_.running_exe = root_ / "Downloads" / "Pentilay.exe";
             files_.refuse_removal.insert(installed_exe());
         },
         {locations_.install_dir.string()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        registry_.refuse_deletes = false;
        files_.refuse_removal.clear();
        dialog_.notices.clear();
        row.obstruct();
        const UninstallReport report = uninstall();
        EXPECT_EQ(report.left, row.left);
        std::string lines;
        // Joins with line breaks between the lines only: the registry row gives two lines with one
        // break, the others a single line with none.
        for (const std::string& line : row.left) lines += (lines.empty() ? "" : "\n") + line;
        EXPECT_EQ(dialog_.notices,
                  std::vector<std::string>{
                      "Pentilay could not be removed completely. These are still there:\n\n" + lines});
    }
}

TEST_F(UninstallTest, LinksInsideThePentilayFoldersAreRemovedWithoutTouchingWhatTheyLeadTo) {
#ifdef _WIN32
    GTEST_SKIP() << "the C++ library makes no links on Windows; the end-to-end uninstall case covers links under Wine";
#endif
    // Lies outside both Pentilay folders, with a file at the top and one a level deeper, so
    // following a link at either level would cost something that is checked below.
    const fs::path elsewhere = root_ / "Documents";
    fs::create_directories(elsewhere / "macros");
    write_bytes(elsewhere / "macros" / "work.ptl", "[]");
    write_bytes(elsewhere / "notes.txt", "mine");
    // Covers a folder link in the data folder, and a folder link and a file link in the install
    // folder. Each has to be removed as an entry itself; otherwise its folder would not be empty
    // and would stay.
    fs::create_directory_symlink(elsewhere, locations_.data_dir / "documents");
    fs::create_directory_symlink(elsewhere / "macros", locations_.install_dir / "macros");
    fs::create_symlink(elsewhere / "notes.txt", locations_.install_dir / "notes.txt");

    EXPECT_TRUE(uninstall().left.empty());
    expect_everything_gone();
    EXPECT_EQ(read_bytes(elsewhere / "macros" / "work.ptl"), "[]");
    EXPECT_EQ(read_bytes(elsewhere / "notes.txt"), "mine");
}

} // namespace
} // namespace pentilay
