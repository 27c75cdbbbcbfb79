/*
 * Gets a screen picture by way of the system's snipping tool, with the clipboard as the only route
 * back. The slot's busy flag admits one capture at a time: start_screen_clip claims it, and finish
 * clears it after a picture, after the timeout and when no thread could be started.
 */
#include "app/tasks/screen_clip.h"

#include <chrono>
#include <utility>

namespace pentilay {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds window_settle_delay{350};
constexpr milliseconds poll_interval{200};
// The snipping tool changes the sequence as it starts writing; its picture is
// complete a moment later.
constexpr milliseconds clipboard_settle_delay{150};
constexpr seconds give_up_after{90};

constexpr std::string_view snipping_tool_address = "ms-screenclip:";

// The window is restored before busy clears, so a new capture cannot minimise it in between.
void finish(ImageCaptureSlot& slot, const EditorTaskServices& services) {
    services.platform.show_and_focus_window(services.main_window);
    // Release: a frame that sees busy clear also finds the picture.
    slot.busy.store(false, std::memory_order_release);
    request_ui_repaint(services.gui);
}

} // namespace

void screen_clip_thread(std::shared_ptr<ImageCaptureSlot> slot, const EditorTaskServices& services,
                        std::uint32_t start_sequence) {
    Platform& platform = services.platform;
    platform.sleep_for(window_settle_delay);
    const Instant opened = platform.now();
    (void)platform.open_path_or_address(snipping_tool_address, "");

    // Starting from the number read before the tool opened means a change during the first sleep
    // still counts.
    std::uint32_t last_sequence = start_sequence;
    while (platform.now() - opened < give_up_after) {
        const std::uint32_t sequence = services.clipboard.sequence_number();
        if (sequence != last_sequence) {
            // Remembered before the delay, so content without a picture is not read again at each
            // poll, while a further change during the delay is still noticed.
            last_sequence = sequence;
            platform.sleep_for(clipboard_settle_delay);
            if (std::optional<PixelImage> picture = services.clipboard.read_picture()) {
                slot->picture.set(std::move(picture));
                break;
            }
        }
        platform.sleep_for(poll_interval);
    }
    finish(*slot, services);
}

bool start_screen_clip(std::shared_ptr<ImageCaptureSlot> slot, const EditorTaskServices& services) {
    // The exchange tests and claims in one step, so of two callers only one goes on.
    if (slot->busy.exchange(true, std::memory_order_acq_rel)) return false;
    const std::uint32_t start_sequence = services.clipboard.sequence_number();
    services.platform.minimize_window(services.main_window);
    const Result<void> started =
        services.start_thread([slot, services, start_sequence] { screen_clip_thread(slot, services, start_sequence); });
    if (started) return true;
    // Without this every capture button would stay disabled for the session.
    finish(*slot, services);
    return false;
}

} // namespace pentilay
