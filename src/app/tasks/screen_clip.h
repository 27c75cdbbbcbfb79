#pragma once
// The screen-area capture behind "Capture an area": the system's snipping tool is
// opened while the main window is out of the way, and the picture it puts on the
// clipboard is taken.
//
//   start_screen_clip (UI thread)        screen_clip_thread
//     busy: exchange, refuse when set      sleep 350 ms, open "ms-screenclip:" (a failure
//     read the clipboard's sequence          is ignored: the wait ends after 90 s)
//     minimise the main window             every 200 ms while fewer than 90 s passed:
//     start the thread                       sequence changed -> remember it, 150 ms,
//       refused: busy cleared, window          read the picture; one -> slot, stop
//       restored                               (text copied meanwhile is passed over)
//                                          restore and raise the main window,
//                                          busy cleared (release), request_ui_repaint
//
// Which picture of the edited action the capture fills is the window's record; the
// slot only carries the picture.

#include "app/tasks/editor_tasks.h"
#include "engine/guarded.h"
#include "vision/stored_picture.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace pentilay {

// Created with the window and shared with each capture thread.
struct ImageCaptureSlot {
    Guarded<std::optional<PixelImage>> picture; // the thread puts, the window takes
    std::atomic<bool> busy{false};              // set by the button, cleared by the thread

    // The window's side: the captured picture, if one came. Also drains a picture
    // that no editor is waiting for any more.
    std::optional<PixelImage> take_picture() { return picture.exchange(std::nullopt); }
};

// The capture's thread body; `start_sequence` is the clipboard's sequence number read
// before the window was minimised.
void screen_clip_thread(std::shared_ptr<ImageCaptureSlot> slot, const EditorTaskServices& services,
                        std::uint32_t start_sequence);

// The button's click: true when this call started a capture (the window then records
// the slot the picture is for); false when one already runs or no thread could be
// started (busy is then clear again and the window restored).
bool start_screen_clip(std::shared_ptr<ImageCaptureSlot> slot, const EditorTaskServices& services);

} // namespace pentilay
