/*
 * Checks a screen text search from the button press to the message, on a virtual clock and with a
 * scripted page of recognised words. The slot is the shared state: `start_text_test` claims `busy`
 * and minimises the window, then `text_test_thread` waits, reads the screen, may place the mouse,
 * shows the window and leaves a message. The order at the end matters, because a frame that sees
 * `busy` clear goes on to take the message. Thread starters decide whether the body runs at once,
 * later, not at all or on a real thread.
 */
#include "app/tasks/text_test.h"

#include "task_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace pentilay {
namespace {

using testing::FakePlatform;
using testing::TaskFixture;
using std::chrono::milliseconds;

// Takes its time like a real engine, and notes when it was asked.
class SlowRecognizer final : public TextRecognizer {
public:
    SlowRecognizer(TextRecognizer& inner, FakePlatform& platform, milliseconds takes)
        : inner_(inner), platform_(platform), takes_(takes) {}
    // The clock moves before the inner engine is created, so the delay counts as search time,
    // while `asked_at` keeps the moment before it.
    std::unique_ptr<TextRecognitionEngine> create_engine() override {
        asked_at = platform_.elapsed();
        platform_.advance(takes_);
        return inner_.create_engine();
    }
    std::optional<Duration> asked_at;

private:
    TextRecognizer& inner_;
    FakePlatform& platform_;
    milliseconds takes_;
};

ScreenCapture screen_at(std::int32_t left, std::int32_t top) {
    ScreenCapture capture;
    capture.width = 100;
    capture.height = 50;
    capture.left = left;
    capture.top = top;
    capture.pixels.assign(std::size_t{100} * 50 * 4, 0x80);
    return capture;
}

class TextTest : public TaskFixture {
protected:
    // The capture starts left of the primary screen, so its offset must be added to reach screen
    // coordinates. The centre of "Save" is (40 + 20/2, 10 + 10/2) = (50, 15) in the capture, and
    // with the origin (-100, 20) the cursor lands on (-50, 35).
    void SetUp() override {
        platform.set_screen(screen_at(-100, 20));
        recognition.max_dimension = 100; // read at the capture's own size
        recognition.page = RecognizedPage{{{"Save", 40, 10, 20, 10}}};
    }
    std::shared_ptr<TextTestSlot> slot = std::make_shared<TextTestSlot>();
};

TEST_F(TextTest, ReportsEachOutcomeAfterTheWindowHasGone) {
    struct Row {
        const char* text;
        Result<RecognizedPage> page;
        std::optional<ScreenPoint> cursor;
        std::string message;
    };
    const Row rows[] = {
        {"save", RecognizedPage{{{"Save", 40, 10, 20, 10}}}, ScreenPoint{-50, 35},
         "✔ Found at (-50, 35) (1234 ms). The mouse was placed on it."},
        // As typed, between curly quotes, not normalised.
        {"  Open  File ", RecognizedPage{{{"Save", 40, 10, 20, 10}}}, std::nullopt,
         "✖ \u201C  Open  File \u201D was not found on the screen (1234 ms)."},
        {"save", Failure{"The engine broke."}, std::nullopt, "✖ Search failed: The engine broke."},
    };
    for (const Row& row : rows) {
        platform.reset();
        platform.set_screen(screen_at(-100, 20));
        recognition.page = row.page;
        SlowRecognizer slow(recognizer, platform, milliseconds(1234));
        EditorTaskServices task = services();
        EditorTaskServices slow_task{platform, slow, audio, clipboard, task.gui, main_window, task.start_thread};
        // The thread body is called directly here, without `start_text_test`, so the claim on the
        // slot has to be made by hand for the last check to mean anything.
        slot->busy = true;

        text_test_thread(row.text, slot, slow_task);

        ASSERT_TRUE(slow.asked_at) << row.text;
        // The wait for the window comes before the search is timed: the engine is asked at 450 ms
        // or later, yet the message says 1234 ms. A timer that included the wait would report at
        // least 1684 ms.
        EXPECT_GE(*slow.asked_at, milliseconds(450)) << "the window had no time to go";
        std::vector<FakePlatform::TapeEntry> expected_tape;
        // The entry carries the clock's final reading, so the cursor must be placed after the
        // engine's delay and no virtual time may pass after that.
        if (row.cursor) expected_tape.push_back({platform.elapsed(), FakePlatform::CursorPlacement{*row.cursor}});
        EXPECT_EQ(platform.tape(), expected_tape) << row.text;
        EXPECT_EQ(platform.windows_shown(), std::vector<std::uintptr_t>{main_window}) << row.text;
        EXPECT_EQ(slot->take_result(), row.message);
        EXPECT_FALSE(slot->busy);
    }
    // `platform.reset()` does not touch the fixture's own repaint list, so the three rows add up
    // to one repaint for each outcome, failures included.
    EXPECT_EQ(repaints().size(), 3u);
}

TEST_F(TextTest, RecognitionThatIsNotAvailableIsASearchFailure) {
    recognition.available = false;
    text_test_thread("save", slot, services());
    const std::optional<std::string> message = slot->take_result();
    ASSERT_TRUE(message);
    // `rfind` with position 0 can match only at the start, so this is a prefix check and leaves
    // the rest of the message free.
    EXPECT_EQ(message->rfind("✖ Search failed: Windows text recognition is not available", 0), 0u) << *message;
}

TEST_F(TextTest, TheMessageAndTheWindowAreInPlaceBeforeBusyClearsAndTheRepaintComes) {
    EditorTaskServices task = services();
    bool checked = false;
    // This replaces the fixture's repaint counter and looks at the state at the very moment of the
    // request. The default starter runs the body inside `start_text_test`, so `checked` is settled
    // when that call returns; without it, a request that never came would pass unnoticed.
    task.gui.request_repaint = [&] {
        EXPECT_FALSE(slot->busy);
        EXPECT_TRUE(slot->result.get());
        EXPECT_EQ(platform.windows_shown().size(), 1u);
        EXPECT_EQ(platform.tape().size(), 1u) << "the cursor is placed before the message is shown";
        checked = true;
    };
    EXPECT_TRUE(start_text_test("save", slot, task));
    EXPECT_TRUE(checked);
}

TEST_F(TextTest, StartMinimisesClaimsBusyAndRefusesASecondTest) {
    // The starter holds a reference to this vector, so it must outlive `task`. Keeping the body
    // back freezes the test between claim and completion, where the refusal of a second start can
    // be seen.
    std::vector<std::function<void()>> kept;
    const EditorTaskServices task = services(keep_in(kept));

    EXPECT_TRUE(start_text_test("save", slot, task));
    EXPECT_TRUE(slot->busy);
    EXPECT_EQ(platform.windows_minimized(), std::vector<std::uintptr_t>{main_window});
    EXPECT_FALSE(start_text_test("other", slot, task)) << "a test runs already";
    // The refused start must not reach the thread starter, or a second body would be waiting here.
    ASSERT_EQ(kept.size(), 1u);

    kept[0]();
    EXPECT_FALSE(slot->busy);
    EXPECT_EQ(slot->take_result(), "✔ Found at (-50, 35) (0 ms). The mouse was placed on it.");
    EXPECT_TRUE(start_text_test("save", slot, task)) << "free again once the test is over";
}

TEST_F(TextTest, AThreadThatCannotStartGivesTheWindowAndTheButtonBack) {
    // The body never runs with this starter, so `start_text_test` itself has to undo the
    // minimising, clear `busy`, leave the message and ask for the repaint.
    EXPECT_FALSE(start_text_test("save", slot, services(refuse("Resource temporarily unavailable"))));
    EXPECT_FALSE(slot->busy);
    EXPECT_EQ(platform.windows_shown(), std::vector<std::uintptr_t>{main_window});
    EXPECT_EQ(slot->take_result(), "✖ Search failed: Resource temporarily unavailable");
    EXPECT_EQ(repaints().size(), 1u);
}

TEST_F(TextTest, AFrameThatSeesBusyClearFindsTheMessageOnARealThread) {
    // No result is read until an acquire load sees `busy` clear. The message must therefore be
    // stored before `busy` is released, or this thread could find the slot empty.
    ASSERT_TRUE(start_text_test("save", slot, services(start_detached_thread)));
    while (slot->busy.load(std::memory_order_acquire)) std::this_thread::yield();
    EXPECT_TRUE(slot->take_result());
}

} // namespace
} // namespace pentilay
