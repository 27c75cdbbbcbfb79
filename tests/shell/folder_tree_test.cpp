/*
 * Checks recursive removal on real files in a temporary folder. Each test starts with a tree to
 * delete and a separate folder beside it that must survive. The link tests point from the first
 * into the second and then read a file there, so following a link would show up as lost data.
 * Removal goes through a file layer that can be told to refuse chosen paths, which lets the tests
 * provoke a partial failure.
 */
#include "shell/folder_tree.h"

#include "model/temp_folder.h"
#include "shell/install_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pentilay {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

class FolderTreeTest : public ::testing::Test {
protected:
    FolderTreeTest() {
        fs::create_directories(outside_ / "keep" / "deep");
        write_bytes(outside_ / "keep" / "deep" / "precious.ptl", "[]");
        fs::create_directories(tree_ / "a" / "b" / "c");
        write_bytes(tree_ / "a" / "b" / "c" / "file.bin", "x");
        write_bytes(tree_ / "top.json", "{}");
    }
    bool exists(const fs::path& path) const { return files_.entry_kind(path).has_value(); }

    // Must stay declared before the two paths below, whose initializers read it; members are
    // initialized in declaration order.
    testing::TempFolder root_;
    fs::path tree_ = root_ / "Pentilay";
    fs::path outside_ = root_ / "Elsewhere";
    testing::TempFolderFiles files_;
};

TEST_F(FolderTreeTest, RemovesANestedTreeAndAMissingOneIsAlreadyGone) {
    EXPECT_TRUE(remove_tree(files_, tree_));
    EXPECT_FALSE(exists(tree_));
    // Removing what is no longer there counts as success, so a repeated removal is harmless.
    EXPECT_TRUE(remove_tree(files_, tree_));
}

TEST_F(FolderTreeTest, NeverEntersALinkWhereverItIs) {
#ifdef _WIN32
    GTEST_SKIP() << "the C++ library makes no links on Windows; the end-to-end uninstall case covers links under Wine";
#endif
    // Covers a folder link at the top, a folder link three levels down and a link to a single
    // file.
    fs::create_directory_symlink(outside_ / "keep", tree_ / "link-at-top");
    fs::create_directory_symlink(outside_, tree_ / "a" / "b" / "link-deep");
    fs::create_symlink(outside_ / "keep" / "deep" / "precious.ptl", tree_ / "a" / "file-link");
    EXPECT_TRUE(remove_tree(files_, tree_));
    EXPECT_FALSE(exists(tree_));
    EXPECT_EQ(read_bytes(outside_ / "keep" / "deep" / "precious.ptl"), "[]");
}

TEST_F(FolderTreeTest, ARootThatIsALinkIsRemovedAsALink) {
#ifdef _WIN32
    GTEST_SKIP() << "the C++ library makes no links on Windows; the end-to-end uninstall case covers links under Wine";
#endif
    const fs::path root_link = root_ / "Pentilay-link";
    // Here the path passed in is itself the link, so the check for links has to cover the starting
    // path and not just the entries found below it.
    fs::create_directory_symlink(outside_, root_link);
    EXPECT_TRUE(remove_tree(files_, root_link));
    EXPECT_FALSE(exists(root_link));
    EXPECT_EQ(read_bytes(outside_ / "keep" / "deep" / "precious.ptl"), "[]");
}

TEST_F(FolderTreeTest, GoesOnPastWhatCannotBeRemovedAndSaysTheRootIsLeft) {
    // The refused file keeps its parent folders a, b and c from being emptied, so the root stays
    // and the result is false.
    files_.refuse_removal.insert(tree_ / "a" / "b" / "c" / "file.bin");
    EXPECT_FALSE(remove_tree(files_, tree_));
    EXPECT_TRUE(exists(tree_ / "a" / "b" / "c" / "file.bin"));
    // A sibling outside the blocked branch is still deleted, so one failure does not end the walk.
    EXPECT_FALSE(exists(tree_ / "top.json"));
}

} // namespace
} // namespace pentilay
