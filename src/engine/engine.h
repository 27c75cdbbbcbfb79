#pragma once
// The Engine: the one object that every thread of the program shares.
//
// It holds the macro being edited, the settings, the key macros, the shortcuts, the
// run state and the status line. It is built once at start-up (`Engine::create`, one
// shared allocation), every thread keeps a shared reference, and it is never
// replaced or dropped: the process ends through `Engine::quit` or when the UI loop
// returns, with the other threads still holding it.
//
// Guards. Every value that more than one thread uses is either
//   - a `Guarded<T>` (engine/guarded.h): its own lock, held only for a copy or a short
//     update, never while input is injected, a thread sleeps or a search runs; or
//   - an atomic, read and written with sequentially consistent ordering; the flags
//     are set and cleared by exchange.
// The hook procedures read `key_down`, `key_swallowed` and the flags for every event,
// which is why those are lock-free.
//
// Lock order. Code that holds more than one lock takes them in this order:
//   settings -> actions -> current_file -> key_macros -> key_edit      (Engine::snapshot)
//   actions -> current_file -> key_macros -> key_edit                   (key-edit mode, app/key_edit.h)
//   key_macros -> key_macro_index's pointer                              (storing the key macros)
//   actions -> insert_at, released, then recorded_range                 (end of a recording)
//   capture_held -> capture_seen -> captured_keys                        (the hook's key capture)
//   capture_held -> capture_polled, captured_keys                        (begin_key_capture)
//   capture_polled -> captured_keys                                      (the frame's key poll)
//   settings -> hotkeys                                                  (the frame's shortcut sync)
//   run_reports -> status, run_started, last_run_time                    (a run's first and last report)
// Nothing takes two of them the other way round; everything else holds one lock at a
// time. The window learns what happened only by reading these values each frame;
// the engine asks for a frame with `request_repaint`.
//
// Who calls what:
//   any thread     set_status, request_repaint, show_window, stop_hint, quit, send_command
//   run control    announce_run (right after claiming `playing`), mark_start
//   the player     report_run_end, mark_elapsed (through it), set_status
//   start-up       set_quit_step, main_window, store_gui_context (win/startup.cpp)
//   hook, poller   modifier_down; editors begin_key_capture
//   hook, frame    deliver_key_capture; the windows take_key_capture, abandon_key_capture

#include "engine/command_queue.h"
#include "engine/guarded.h"
#include "engine/input_event.h"
#include "engine/key_macro_snapshot.h"
#include "keys/key_codes.h"
#include "model/action.h"
#include "model/key_macros.h"
#include "model/settings.h"
#include "model/state.h"
#include "platform/platform.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pentilay {

// What lets any thread ask the main window for a frame: the window's repaint
// scheduler behind a function (so that this module does not depend on the window's),
// and the GUI toolkit's context. Stored once by start-up, before the App is made:
//   engine.store_gui_context({[scheduler] { scheduler->request_repaint(); }, ImGui::GetCurrentContext()});
// where `scheduler` is the window's std::shared_ptr<RepaintScheduler>.
struct GuiContext {
    std::function<void()> request_repaint; // must not block; called without any lock held
    void* imgui_context = nullptr;
};

// A recorded range: the actions that the last recording inserted.
struct RecordedRange {
    std::size_t first = 0;
    std::size_t count = 0;
    friend bool operator==(const RecordedRange&, const RecordedRange&) = default;
};

// The time and position of the last absolute mouse move that was recorded.
struct LastMove {
    Instant time;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The parts of `Engine::quit` that belong to the layers above the engine, installed
// at start-up (win/startup.cpp). Each runs on the quitting thread, so it must be safe
// from any thread.
enum class QuitStep : std::uint8_t {
    StopRuns,   // ends a recording as the stop shortcut does (hook/run_control.h)
    BeforeExit, // after the save: takes the notification-area icon away
    EndProcess, // ends the process with exit code 0 and does not return (the system's
                // own immediate end); without it, std::_Exit(0)
};

// A run's place in the order of runs (see `Engine::announce_run`).
struct RunTicket {
    std::uint64_t generation = 0;
};

class TextRecognizer;
class AudioDevices;

// What the player's detection waits look and listen through (ocr/text_recognizer.h,
// audio/capture_stream.h). Either may be absent: a text wait then reports that no
// recognition is available and a sound wait that there is no device. Both must
// outlive the engine, as its platform does.
struct DetectionDevices {
    TextRecognizer* text_recognizer = nullptr;
    AudioDevices* audio_devices = nullptr;
};

class Engine {
    struct PrivateTag {};

public:
    // The engine and the receiving end of its command queue, for the controller.
    struct Created {
        std::shared_ptr<Engine> engine;
        CommandReceiver commands;
    };
    // Built from the loaded state: status "Ready", current action -1, the run-state
    // flags clear, the keypad flag as saved, a new command queue. `platform` must
    // outlive the engine (it lives until the process ends).
    static Created create(Platform& platform, State state, DetectionDevices detection = {});

    Engine(PrivateTag, Platform& platform, State state, CommandSender commands, DetectionDevices detection = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() const { return platform_; }
    const DetectionDevices& detection() const { return detection_; }

    // --- Key tables (the keyboard hook writes them) ----------------------------------
    // Physical down state of each virtual key as the hook last saw it.
    std::array<std::atomic<std::uint8_t>, 256> key_down{};
    // Set when the hook swallowed a key's press, so that its release is swallowed too.
    std::array<std::atomic<std::uint8_t>, 256> key_swallowed{};

    // --- The macro, the settings, the key macros ---------------------------------------
    Guarded<Settings> settings;
    Guarded<ActionList> actions;
    Guarded<std::optional<std::filesystem::path>> current_file;
    Guarded<KeyMacros> key_macros;
    Guarded<std::optional<KeyEdit>> key_edit;
    // A copy of the settings' shortcuts, which the hook and the poller test; the
    // window publishes them when they change.
    Guarded<Hotkeys> hotkeys;

    // --- Status line and window -------------------------------------------------------
    Guarded<std::string> status;
    // The main window's native handle as an integer; 0 = none yet.
    std::atomic<std::uintptr_t> main_window{0};

    // --- Recording and capture (the hook and recording fill them) --------------------
    Guarded<std::optional<RecordedRange>> recorded_range;
    Guarded<LastMove> last_move;
    Guarded<std::vector<VirtualKey>> capture_seen;
    Guarded<std::vector<VirtualKey>> capture_held;
    Guarded<std::vector<VirtualKey>> capture_polled;
    Guarded<std::optional<std::vector<VirtualKey>>> captured_keys;
    Guarded<std::optional<std::pair<std::int32_t, std::int32_t>>> captured_point;
    Guarded<std::optional<std::size_t>> insert_at;
    Guarded<Instant> record_origin;
    // Times of low-level mouse moves not yet matched with raw motion; at most 4,096.
    Guarded<std::deque<Instant>> move_times;
    Guarded<std::optional<Instant>> last_relative_time;
    Guarded<std::optional<Instant>> last_hook_shortcut;

    // --- Run timing ------------------------------------------------------------------
    Guarded<std::optional<Instant>> run_started;
    Guarded<Duration> last_run_time;

    // --- Run state ---------------------------------------------------------------------
    std::atomic<std::int64_t> current_action{-1};      // the row being played; -1 = none
    std::atomic<std::uint64_t> playing_key_macro{0};   // index + 1 of the playing key macro; 0 = none
    std::atomic<bool> playing{false};
    std::atomic<bool> recording{false};
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> capturing_keys{false};
    std::atomic<bool> capture_key_was_down{false};
    std::atomic<bool> point_capture_armed{false};
    std::atomic<bool> follow_mouse{false};
    std::atomic<bool> numpad_seen{false};

    // --- Recording, the run claim and the key-macro index -----------------------------
    // (engine/run_claim.h, hook/run_control.h, hook/input_hooks.h)
    // Input captured by the hook procedures while a recording runs.
    Guarded<std::vector<InputEvent>> events;
    // Idle, recording, playing or ended (engine/run_claim.h's RunClaim): one
    // compare-and-swap claims a run, so two starts on two threads never both win.
    std::atomic<std::uint8_t> run_claim{0};
    // What the keyboard hook matches key presses against; republished on every change
    // of `key_macros`.
    KeyMacroSnapshot key_macro_index;

    // --- Operations --------------------------------------------------------------------

    // Replaces the status line, then asks for a frame.
    void set_status(std::string text);
    // A frame at once, once the window has stored its GUI context; nothing before.
    void request_repaint();
    // Set once, by start-up before the first frame; later calls change nothing.
    void store_gui_context(GuiContext context);
    // Restores and raises the main window (nothing while its handle is 0), then asks
    // for a frame. Any thread.
    void show_window();
    // "  (F10 to stop)" with the stop shortcut's text while it is enabled; else empty.
    std::string stop_hint() const;
    // `run_started` := now.
    void mark_start();
    // Takes `run_started`; when it held an instant, `last_run_time` := the time since.
    void mark_elapsed();
    // Puts the command on the controller's queue; dropped when the controller is gone.
    void send_command(EngineCommand command);

    // A run's first report, made by whoever claimed `playing`: the run becomes the
    // newest (a new generation), `mark_start`, and `status_text` on the status line.
    RunTicket announce_run(std::string status_text);
    // A run's last report: `mark_elapsed` and `status_text`, but only while no newer
    // run has been announced, so that an older run's end never lands after a newer
    // run's "Playing…". Then a frame either way. Answers whether it reported.
    bool report_run_end(RunTicket ticket, std::string status_text);

    // Whether a key counts as held for shortcuts and key macros: the hook saw it go
    // down, and either swallowed it (so the system never saw it) or the system still
    // reports it down (so a lost release does not count). Shift, Ctrl, Alt and Windows
    // stand for either side; Ctrl only for right Ctrl while right Alt is down, since
    // AltGr also reports left Ctrl.
    bool modifier_down(VirtualKey key) const;
    // Key capture. Two producers finish a capture: the keyboard hook when the last
    // held key goes up, and the frame's poll of the physical keys (the hook may miss a
    // release). One rule makes each capture end exactly once, and never in the hands of
    // a window that gave it up:
    //   - whoever finishes claims the capture by clearing `capturing_keys` by exchange,
    //     under the lock of `captured_keys`, and only the winner fills that slot;
    //   - the hook holds `capture_held` from reading its lists to the claim, and
    //     begin_key_capture holds it while it empties the lists and sets the flag, so a
    //     list gathered for an earlier capture can never be claimed by a later one;
    //   - a window takes the slot and reads the flag in one step (take_key_capture), so
    //     "nothing arrived and no capture runs" means the capture was really lost; a
    //     window that gives up (abandon_key_capture) clears the flag and the slot together.
    //
    // Starts a key capture: the capture lists emptied, no finished capture, then
    // `capturing_keys` set; the keyboard hook swallows and collects every key from then.
    void begin_key_capture();
    // A producer's finish: claims the running capture and stores `keys` as its result.
    // False (nothing stored) when no capture runs any more: another producer finished
    // it first, or its window gave it up.
    bool deliver_key_capture(std::vector<VirtualKey> keys);
    struct TakenKeyCapture {
        std::optional<std::vector<VirtualKey>> keys; // the finished capture, taken out
        bool capturing = false;                      // a capture still runs
    };
    // The consumer's side, once per frame while it waits.
    TakenKeyCapture take_key_capture();
    // Ends the capture without a result: the flag cleared and a result that arrived
    // meanwhile dropped.
    void abandon_key_capture();

    // The state of the live values: the five values copied under their locks, taken in
    // the lock order and all held together, then released before anything else.
    State snapshot() const;
    // Ends the program, from any thread:
    //   raise the stop request and run the StopRuns step, until the run claim is won
    //     for `Ended` (a run being stopped gives it back once the player has released
    //     every key and button it held) or kQuitRunWait has passed
    //   save the state as the final save
    //   the BeforeExit step
    //   end the process with exit code 0 (the EndProcess step, else std::_Exit),
    //     without waiting for other threads and without running static destructors
    [[noreturn]] void quit();
    // Replaces the step; an empty function removes it.
    void set_quit_step(QuitStep step, std::function<void()> action);
    // How long `quit` waits for a run to end before it saves and exits regardless.
    static constexpr Duration kQuitRunWait = std::chrono::seconds(3);

private:
    Platform& platform_;
    DetectionDevices detection_;
    Guarded<CommandSender> commands_;
    Guarded<std::uint64_t> run_reports_{0}; // the newest run's generation
    Guarded<std::shared_ptr<const GuiContext>> gui_context_; // set once; copied out to call it
    using QuitAction = std::shared_ptr<const std::function<void()>>;
    Guarded<std::array<QuitAction, 3>> quit_steps_; // copied out to call them
    void run_quit_step(QuitStep step) const;
};

} // namespace pentilay
