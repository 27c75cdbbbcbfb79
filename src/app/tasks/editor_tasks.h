#pragma once
// What the action editor's background tasks run on: the text-search test
// (text_test.h), the screen-area capture (screen_clip.h) and the sound monitor
// (sound_monitor.h).
//
// Each task is a short-lived, unnamed, detached thread. It owns its recognition,
// capture and audio objects and reports only through a result slot of its own,
// followed by a repaint request; the window reads the slots once per frame and never
// waits for a task. Every system service a task uses comes in through
// EditorTaskServices, so the thread bodies run natively over fakes.
//
//   editor (UI thread)                 task thread
//   claim busy (exchange)
//   minimise the main window
//   start_thread(body) ───────────────> sleep, work, fill the slot,
//                                       restore the window, clear busy (release),
//   next frame: busy clear (acquire) <── request_ui_repaint
//   take the slot's value

#include "audio/capture_stream.h"
#include "engine/engine.h"
#include "ocr/text_recognizer.h"
#include "platform/platform.h"
#include "platform/result.h"
#include "vision/stored_picture.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace pentilay {

// The clipboard as the area capture watches it. Safe to call from any thread.
class ClipboardWatch {
public:
    virtual ~ClipboardWatch() = default;
    // Changes whenever the clipboard's content changes (GetClipboardSequenceNumber).
    virtual std::uint32_t sequence_number() = 0;
    // The picture on the clipboard; none when it holds no picture or cannot be opened.
    virtual std::optional<PixelImage> read_picture() = 0;
};

// Runs `body` on a new detached thread; the failure is the system's text when no
// thread could be made.
using ThreadStarter = std::function<Result<void>(std::function<void()> body)>;

// The real starter: a detached std::thread.
Result<void> start_detached_thread(std::function<void()> body);

// Everything a task reaches outside itself. The referenced services live until the
// process ends (the tasks are detached and may outlive the editor).
struct EditorTaskServices {
    Platform& platform;           // clock and sleep, cursor, windows, the shell
    TextRecognizer& recognizer;   // the text test's engine
    AudioDevices& audio;          // the sound monitor's devices
    ClipboardWatch& clipboard;    // the area capture's clipboard
    GuiContext gui;               // the tasks' repaint requests go here, not to the Engine
    std::uintptr_t main_window = 0;
    ThreadStarter start_thread = start_detached_thread;
};

// The services of the engine's platform, detection devices and main window; a device
// the engine was not given stands in as missing (the text test then reports that
// recognition is not available, the monitor that there is no device).
EditorTaskServices editor_task_services(const Engine& engine, ClipboardWatch& clipboard, GuiContext gui);

// Asks the GUI toolkit to draw a new frame; nothing while the context has no function.
void request_ui_repaint(const GuiContext& gui);

} // namespace pentilay
