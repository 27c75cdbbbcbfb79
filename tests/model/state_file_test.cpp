/*
 * Tests how the state file is replaced without ever showing a half written text. A save writes
 * state.json.tmp and then renames it over state.json, so a failure at either step leaves what was
 * there before. Two pieces of state in the writer change later saves: a final save shuts out those
 * after it, and keep_refused makes the next save move an unreadable file to state.json.bad first.
 * Since the tests get no result from write, they judge it by the files it leaves.
 */
#include "model/state_file.h"

#include "platform/data_dir.h"
#include "model/file_io.h"
#include "support/environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using testing::read_bytes;
using testing::TempFolder;
using testing::write_bytes;

TEST(StateFileWriter, WritesTheTextAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // None of these three folders exists yet; the save has to create them.
    StateFileWriter writer(folder / "made" / "by" / "the save");
    writer.write("{\"a\":1}", SaveKind::Ordinary);
    EXPECT_EQ(read_bytes(folder / "made/by/the save/state.json"), "{\"a\":1}");
    EXPECT_FALSE(std::filesystem::exists(folder / "made/by/the save/state.json.tmp"));
}

TEST(StateFileWriter, AFailedWriteLeavesTheOldStateFile) {
    // chmod stops neither root nor Wine: folders in the way stage the failures.
    {
        TempFolder folder;
        StateFileWriter writer(folder.path());
        write_bytes(folder / "state.json", "old");
        // A folder with the temporary name stops the first step, so the rename is not reached.
        std::filesystem::create_directory(folder / "state.json.tmp");
        writer.write("new", SaveKind::Ordinary);
        EXPECT_EQ(read_bytes(folder / "state.json"), "old");
    }
    {
        TempFolder folder;
        StateFileWriter writer(folder.path());
        // Here the temporary file can be written, but the rename fails because a folder cannot be
        // replaced by a file.
        std::filesystem::create_directory(folder / "state.json");
        writer.write("new", SaveKind::Ordinary);
        EXPECT_TRUE(std::filesystem::is_directory(folder / "state.json"));
        EXPECT_EQ(read_bytes(folder / "state.json.tmp"), "new"); // complete, for the next save
    }
}

TEST(StateFileWriter, NoSaveWritesAfterTheFinalOne) {
    TempFolder folder;
    StateFileWriter writer(folder.path());
    writer.write("autosave", SaveKind::Ordinary);
    writer.write("final", SaveKind::Final);
    writer.write("late autosave", SaveKind::Ordinary);
    // The first final save closes the writer for good, so even another final one is ignored.
    writer.write("late final", SaveKind::Final);
    EXPECT_EQ(read_bytes(folder / "state.json"), "final");
}

TEST(StateFileWriter, ConcurrentSavesNeverMixTheirTextsAndNoneLandsAfterTheFinalOne) {
    TempFolder folder;
    StateFileWriter writer(folder.path());
    // Long texts of different lengths, so that interleaved writes of one temporary
    // file would show as a mixture or a cut.
    const std::string texts[] = {std::string(300000, 'a'), std::string(200000, 'b'), std::string(100000, 'c')};
    // One save before the threads start, so that the watching thread finds a file from its first
    // read.
    writer.write(texts[0], SaveKind::Ordinary);
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0};
    std::atomic<int> bad_reads{0};
    std::vector<std::thread> threads;
    for (const std::string& text : texts) {
        // The captured reference leads to an element of texts, which lives until after the join,
        // so it stays valid once the loop has moved on.
        threads.emplace_back([&] {
            while (!stop) {
                writer.write(text, SaveKind::Ordinary);
                ++saves;
            }
        });
    }
#ifndef _WIN32
    // On Windows a reader that holds the file open makes the replacing rename fail (the
    // save is then lost, as the writer ignores a failed rename), so only the native
    // build watches the file while it is replaced.
    threads.emplace_back([&] {
        while (!stop) {
            // A read that fails is not counted as bad. Only bytes that equal none of the four
            // complete texts are, since they would show a mixture or a cut.
            Result<std::string> bytes = read_file_bytes(folder / "state.json");
            const bool saved = bytes && (bytes.value() == "final" || bytes.value() == texts[0] ||
                                         bytes.value() == texts[1] || bytes.value() == texts[2]);
            if (bytes && !saved) ++bad_reads;
        }
    });
#endif
    // The savers overlap for 200 ms before the final save, and then get another 50 ms in which a
    // late save could wrongly land on top of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    writer.write("final", SaveKind::Final); // Engine::quit, while the others keep saving
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    // Guards against a run with hardly any overlap, which would prove nothing. The count includes
    // calls that were ignored after the final save.
    EXPECT_GT(saves, 10);
    EXPECT_EQ(bad_reads, 0);
    EXPECT_EQ(read_bytes(folder / "state.json"), "final");
}

TEST(StateFileWriter, ARefusedStateFileIsKeptAsideBeforeTheFirstSaveReplacesIt) {
    TempFolder folder;
    StateFileWriter writer(folder.path());
    // A .bad file from an earlier time must not block the move; the newly refused file replaces
    // it.
    write_bytes(folder / "state.json.bad", "an older refused file");
    write_bytes(folder / "state.json", "{broken");
    writer.keep_refused(folder / "state.json");
    writer.write("first", SaveKind::Ordinary);
    EXPECT_EQ(read_bytes(folder / "state.json"), "first");
    EXPECT_EQ(read_bytes(folder / "state.json.bad"), "{broken");
    // If this save moved the file aside again, "first" would overwrite the refused text in
    // state.json.bad.
    writer.write("second", SaveKind::Ordinary); // once only
    EXPECT_EQ(read_bytes(folder / "state.json"), "second");
    EXPECT_EQ(read_bytes(folder / "state.json.bad"), "{broken");
}

TEST(StateFileWriter, ARefusedStateFileThatCannotBeKeptAsideIsNotReplaced) {
    TempFolder folder;
    StateFileWriter writer(folder.path());
    write_bytes(folder / "state.json", "{broken");
    // A folder with the .bad name makes the move fail. The save is then given up, because going on
    // would destroy the only copy of the refused text. The request stays pending for the next
    // save.
    std::filesystem::create_directory(folder / "state.json.bad");
    writer.keep_refused(folder / "state.json");
    writer.write("new", SaveKind::Ordinary);
    EXPECT_EQ(read_bytes(folder / "state.json"), "{broken");
    // Once the way is clear, the next save keeps it aside and goes through.
    std::filesystem::remove(folder / "state.json.bad");
    writer.write("newer", SaveKind::Ordinary);
    EXPECT_EQ(read_bytes(folder / "state.json.bad"), "{broken");
    EXPECT_EQ(read_bytes(folder / "state.json"), "newer");
}

TEST(StateFileWriter, OnlyTheRefusedFileItselfIsKeptAside) {
    TempFolder folder;
    StateFileWriter writer(folder.path());
    write_bytes(folder / "state.json", "fine");
    // The path is not the one this writer replaces, so the request has no effect on its saves.
    writer.keep_refused(folder / "elsewhere" / "state.json");
    writer.write("new", SaveKind::Ordinary);
    EXPECT_EQ(read_bytes(folder / "state.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "state.json.bad"));
}

TEST(StateFile, LivesInTheDataFolderNamedByAppData) {
    TempFolder folder;
    // state_file_path and write_state_file take no folder, so APPDATA is what leads them into the
    // temporary one.
    testing::ScopedEnvironment environment("APPDATA", folder.path().string());
    EXPECT_EQ(state_file_path(), folder / "Pentilay" / "state.json");
    // The Pentilay folder does not exist before this call, which has to create it.
    write_state_file("{}");
    EXPECT_EQ(read_bytes(folder / "Pentilay" / "state.json"), "{}");
}

} // namespace
} // namespace pentilay
