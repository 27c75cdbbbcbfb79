/*
 * Runs the screen clip task against a fake platform, whose clock lets ninety seconds pass without
 * real waiting, and a clipboard that changes by script. Most tests call the thread body directly
 * on the test's thread. Those for start_screen_clip replace the thread starter with one that keeps
 * the body for later or refuses it. The capture slot links both sides: its busy flag blocks a
 * second capture, and the picture is taken out of it afterwards.
 */
#include "app/tasks/screen_clip.h"

#include "task_fixture.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using testing::FakePlatform;
using testing::ScriptedClipboard;
using testing::small_picture;
using testing::TaskFixture;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Two missing pictures count as equal, so rows that expect none can use the same check.
bool same_picture(const std::optional<PixelImage>& a, const std::optional<PixelImage>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

class ScreenClip : public TaskFixture {
protected:
    std::shared_ptr<ImageCaptureSlot> slot = std::make_shared<ImageCaptureSlot>();
};

TEST_F(ScreenClip, TakesTheFirstPictureThatReachesTheClipboardWithinNinetySeconds) {
    struct Row {
        const char* what;
        std::vector<ScriptedClipboard::Change> changes;
        std::optional<PixelImage> stored;
        Duration ends_after; // at least
        Duration ends_before;
    };
    // The bounds follow from the polling. A picture at 5 s is noticed up to 200 ms later and read
    // 150 ms after that, so the task ends between 5.15 and 5.35 s. The ninety seconds begin only
    // after the first 350 ms, so an empty wait ends at about 90.35 s, too early for a picture at
    // 91 s.
    const Row rows[] = {
        {"a picture after 5 s", {{seconds(5), small_picture(1)}}, small_picture(1), seconds(5) + milliseconds(150),
         seconds(5) + milliseconds(351)},
        {"copied text is passed over", {{seconds(2), std::nullopt}, {seconds(10), small_picture(2)}}, small_picture(2),
         seconds(10), seconds(11)},
        {"only the new content counts",
         {{seconds(3), small_picture(3)}, {seconds(3) + milliseconds(100), small_picture(4)}}, small_picture(4),
         seconds(3), seconds(4)},
        {"nothing comes", {}, std::nullopt, milliseconds(350) + seconds(90), milliseconds(350) + seconds(91)},
        {"a picture too late", {{seconds(91), small_picture(5)}}, std::nullopt, seconds(90), seconds(91)},
    };
    for (const Row& row : rows) {
        // Sets the fake clock back, as the script and the limits count from the start of each row.
        platform.reset();
        clipboard.script(row.changes);
        // Normally set by start_screen_clip, which is bypassed here; the thread body has to clear
        // it.
        slot->busy = true;

        screen_clip_thread(slot, services(), 100); // the sequence at the button's click

        EXPECT_TRUE(same_picture(slot->take_picture(), row.stored)) << row.what;
        EXPECT_GE(platform.elapsed(), row.ends_after) << row.what;
        EXPECT_LT(platform.elapsed(), row.ends_before) << row.what;
        EXPECT_EQ(platform.windows_shown(), std::vector<std::uintptr_t>{main_window}) << row.what;
        EXPECT_FALSE(slot->busy) << row.what;
        // Must stop the test on failure, since the next lines read the first entry.
        ASSERT_EQ(platform.opens().size(), 1u);
        EXPECT_EQ(platform.opens()[0].target, "ms-screenclip:");
        EXPECT_EQ(platform.opens()[0].time, milliseconds(350)) << "the window had no time to go";
    }
    // One repaint per row, whether or not a picture came.
    EXPECT_EQ(repaints().size(), std::size(rows));
}

TEST_F(ScreenClip, ReadsThePicture150MsAfterTheSequenceChanged) {
    clipboard.script({{seconds(1) + milliseconds(10), small_picture(1)}});
    screen_clip_thread(slot, services(), 100);
    ASSERT_EQ(clipboard.picture_reads().size(), 1u);
    // Taking off the 150 ms gives the moment when the change was noticed, which can be at most one
    // poll after it happened.
    const Duration seen = clipboard.picture_reads()[0] - milliseconds(150);
    EXPECT_GE(seen, seconds(1) + milliseconds(10));
    EXPECT_LE(seen, seconds(1) + milliseconds(210)) << "polled every 200 ms";
}

TEST_F(ScreenClip, ASnippingToolThatCannotOpenStillEndsAndGivesTheWindowBack) {
    platform.fail_opens("no such program");
    clipboard.script({{seconds(4), small_picture(1)}});
    // The failed open must not cut the wait short, as the picture arrives only at 4 s.
    screen_clip_thread(slot, services(), 100);
    EXPECT_TRUE(slot->take_picture()) << "a picture pasted by other means is still taken";
    EXPECT_EQ(platform.windows_shown(), std::vector<std::uintptr_t>{main_window});
}

TEST_F(ScreenClip, StartReadsTheSequenceMinimisesAndRefusesASecondCapture) {
    std::vector<std::function<void()>> kept;
    // Keeps the thread body instead of running it, so the state between the start and the capture
    // can be checked.
    const EditorTaskServices task = services(keep_in(kept));
    // This change comes before the start, so the sequence read at the start already includes it
    // and it must not pass for a new capture.
    clipboard.script({{milliseconds(0), std::nullopt}}); // text already on the clipboard

    EXPECT_TRUE(start_screen_clip(slot, task));
    EXPECT_EQ(clipboard.sequence_reads(), 1);
    EXPECT_EQ(platform.windows_minimized(), std::vector<std::uintptr_t>{main_window});
    EXPECT_FALSE(start_screen_clip(slot, task)) << "one capture at a time";
    // The refused call handed over no second body.
    ASSERT_EQ(kept.size(), 1u);

    // Runs the whole wait in fake time; with no further change on the clipboard it ends at the
    // time limit.
    kept[0]();
    EXPECT_FALSE(slot->take_picture()) << "what was there before the click is not the capture";
    EXPECT_FALSE(slot->busy);
    EXPECT_TRUE(start_screen_clip(slot, task));
}

TEST_F(ScreenClip, AThreadThatCannotStartGivesTheWindowAndTheButtonsBack) {
    // No body will run to clean up, so the start itself has to undo the busy flag and the
    // minimising, and ask for a repaint.
    EXPECT_FALSE(start_screen_clip(slot, services(refuse("Resource temporarily unavailable"))));
    EXPECT_FALSE(slot->busy);
    EXPECT_EQ(platform.windows_shown(), std::vector<std::uintptr_t>{main_window});
    EXPECT_EQ(repaints().size(), 1u);
}

} // namespace
} // namespace pentilay
