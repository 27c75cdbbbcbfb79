/*
 * Checks reading a file as UTF-8 text and replacing a file's contents, using real files in a
 * TempFolder that each test makes for itself. Separate helpers write the fixtures and read the
 * results back as bytes, so the functions under test do not vouch for themselves.
 */
#include "model/file_io.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

TEST(ReadFileText, FailsWithTheReadErrorOrOnBytesThatAreNotUtf8) {
    TempFolder folder;
    EXPECT_FALSE(read_file_text(folder / "missing.ptl"));
    // E9 is é in Latin-1. In UTF-8 it opens a three-byte sequence, which the quotation mark after
    // it cannot continue.
    write_bytes(folder / "latin1.ptl", "[\"caf\xE9\"]");
    Result<std::string> latin1 = read_file_text(folder / "latin1.ptl");
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error(), "the file is not valid UTF-8 text");
    write_bytes(folder / "good.ptl", "[\"caf\xC3\xA9\"]");
    Result<std::string> good = read_file_text(folder / "good.ptl");
    ASSERT_TRUE(good);
    EXPECT_EQ(good.value(), "[\"caf\xC3\xA9\"]");
}

TEST(ReplaceFileContents, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // Much longer than the new text, so overwriting in place without truncating would leave x's
    // behind "short".
    write_bytes(folder / "macro.ptl", std::string(10000, 'x'));
    ASSERT_TRUE(replace_file_contents(folder / "macro.ptl", "short"));
    EXPECT_EQ(read_bytes(folder / "macro.ptl"), "short");
    int files = 0;
    // Counts regular files instead of looking for one name, so a leftover is noticed whatever it
    // is called.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(ReplaceFileContents, NeverTouchesAFileThatHappensToHaveTheTemporaryName) {
    TempFolder folder;
    write_bytes(folder / "macro.ptl.tmp", "the user's own file");
    ASSERT_TRUE(replace_file_contents(folder / "macro.ptl", "new"));
    EXPECT_EQ(read_bytes(folder / "macro.ptl"), "new");
    EXPECT_EQ(read_bytes(folder / "macro.ptl.tmp"), "the user's own file");
}

TEST(ReplaceFileContents, AFailedReplacementKeepsTheTargetAndCleansUp) {
    TempFolder folder;
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directory(folder / "macro.ptl");
    Result<void> over_folder = replace_file_contents(folder / "macro.ptl", "new");
    ASSERT_FALSE(over_folder);
    EXPECT_FALSE(over_folder.error().empty());
    // The failed call must leave the folder standing in the target's place.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "macro.ptl"));
    EXPECT_FALSE(std::filesystem::exists(folder / "macro.ptl.tmp"));
    // A folder that does not exist: nothing can be created.
    EXPECT_FALSE(replace_file_contents(folder / "gone" / "macro.ptl", "new"));
}

} // namespace
} // namespace pentilay
