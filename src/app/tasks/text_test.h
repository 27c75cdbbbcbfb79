#pragma once
// The text-search test behind the FindText form's "Test now": find_text on the real
// screen while the main window is out of the way, then the outcome as one message.
//
//   start_text_test (UI thread)         text_test_thread
//     busy: exchange, refuse when set     sleep 450 ms (the window is minimising)
//     minimise the main window            find_text, timed in whole milliseconds
//     start the thread                    found: cursor onto the point, then the message
//       refused: busy cleared, window     restore and raise the main window
//       restored, the reason as the       result := message, busy cleared (release)
//       message                           request_ui_repaint

#include "app/tasks/editor_tasks.h"
#include "engine/guarded.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace pentilay {

// Created with the window and shared with each test thread.
struct TextTestSlot {
    Guarded<std::optional<std::string>> result; // the thread puts, the window takes
    std::atomic<bool> busy{false};              // set by the form, cleared by the thread

    // The window's side, once per frame: the message of a finished test, if one came.
    std::optional<std::string> take_result() { return result.exchange(std::nullopt); }
};

// The test's thread body. `text` is searched as typed (find_text normalises it).
void text_test_thread(std::string text, std::shared_ptr<TextTestSlot> slot, const EditorTaskServices& services);

// The form's click: true when this call started a test (the form then shows
// "Searching…"); false when one already runs, or when no thread could be started, in
// which case the slot holds the failure as the test's message.
bool start_text_test(std::string text, std::shared_ptr<TextTestSlot> slot, const EditorTaskServices& services);

} // namespace pentilay
