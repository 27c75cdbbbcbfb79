/*
 * Runs one text search at a time on a separate thread and turns its outcome into a message. The
 * busy flag guards the slot: start_text_test claims it, and finish clears it after a search as
 * well as after a failed start. Both paths therefore bring the window back and leave a message.
 */
#include "app/tasks/text_test.h"

#include "lang/tr.h"
#include "ocr/find_text.h"

#include <chrono>
#include <utility>

namespace pentilay {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds window_settle_delay{450};

std::string failure_message(std::string_view reason) { return trf("✖ Search failed: {}", {reason}); }

void finish(TextTestSlot& slot, std::string message, const EditorTaskServices& services) {
    services.platform.show_and_focus_window(services.main_window);
    slot.result.set(std::move(message));
    // Release: a frame that sees busy clear also finds the message.
    slot.busy.store(false, std::memory_order_release);
    request_ui_repaint(services.gui);
}

} // namespace

void text_test_thread(std::string text, std::shared_ptr<TextTestSlot> slot, const EditorTaskServices& services) {
    Platform& platform = services.platform;
    platform.sleep_for(window_settle_delay);

    // The clock starts after the settling sleep, so the time in the message is that of the search
    // alone.
    const Instant started = platform.now();
    const Result<std::optional<ScreenPoint>> found = find_text(platform, services.recognizer, text);
    const long long ms = std::chrono::duration_cast<milliseconds>(platform.now() - started).count();

    std::string message;
    if (!found) {
        message = failure_message(found.error());
    } else if (const std::optional<ScreenPoint>& point = found.value()) {
        // The mouse is on the text before the message says so.
        platform.set_cursor_pos(*point);
        message = trf("✔ Found at ({}, {}) ({} ms). The mouse was placed on it.", {point->x, point->y, ms});
    } else {
        message = trf("✖ {} was not found on the screen ({} ms).", {"\u201C" + text + "\u201D", ms});
    }
    finish(*slot, std::move(message), services);
}

bool start_text_test(std::string text, std::shared_ptr<TextTestSlot> slot, const EditorTaskServices& services) {
    // Test and claim are one atomic step: a second click during a test reads true and leaves
    // before it touches the window.
    if (slot->busy.exchange(true, std::memory_order_acq_rel)) return false;
    services.platform.minimize_window(services.main_window);
    // The slot and the services are copied into the lambda, because the thread runs on after this
    // function returns.
    const Result<void> started = services.start_thread(
        [text = std::move(text), slot, services]() mutable { text_test_thread(std::move(text), slot, services); });
    if (started) return true;
    // Without this the busy flag and the minimised window would stay for the session.
    finish(*slot, failure_message(started.error()), services);
    return false;
}

} // namespace pentilay
