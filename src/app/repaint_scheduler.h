#pragma once
// When the next frame of the main window is due.
//
// The window is drawn on demand: when input arrives, when any thread asks for a
// repaint, and when a requested delay ("repaint after 200 ms") runs out. Between
// frames the UI thread sleeps. This class holds the earliest pending request and
// wakes the UI thread when a request from another thread moves that moment earlier.
//
//   any thread:  request_repaint()              a frame as soon as possible
//                request_repaint_after(delay)   a frame at the latest after `delay`
//   UI thread:   time_until_frame()             how long it may sleep (none: until input)
//                begin_frame()                  a frame starts: drops what it satisfies
//
// Requests are merged: only the earliest one is kept, so a frame that asks for
// "after 200 ms" and then "after 30 ms" gets its next frame after 30 ms. A request
// made while a frame is drawn is kept for the next frame.

#include "platform/platform.h"

#include <functional>
#include <mutex>
#include <optional>

namespace pentilay {

class RepaintScheduler {
public:
    explicit RepaintScheduler(const Platform& clock) : clock_(clock) {}

    RepaintScheduler(const RepaintScheduler&) = delete;
    RepaintScheduler& operator=(const RepaintScheduler&) = delete;

    // Sets the function that wakes the UI thread from its sleep. It is called from the
    // requesting thread, without any lock held, and must not block.
    void set_waker(std::function<void()> waker);

    // Any thread.
    void request_repaint();
    void request_repaint_after(Duration delay);

    // UI thread. Zero when a frame is due now; empty when no frame is requested.
    std::optional<Duration> time_until_frame() const;
    bool frame_due() const;
    // Called as a frame starts: forgets the requests that this frame satisfies.
    void begin_frame();

private:
    void request_at(Instant deadline);

    const Platform& clock_;
    mutable std::mutex mutex_;
    std::optional<Instant> deadline_;  // earliest pending request
    std::function<void()> waker_;      // set once, before other threads request
};

// The scheduler of the frame being drawn on this thread, for drawing code that asks
// for more frames (a held arrow keeps the window repainting). Whoever runs frames
// (the window host, the UI test driver) holds one of these around each frame.
class FrameRepaintTarget {
public:
    explicit FrameRepaintTarget(RepaintScheduler& scheduler);
    ~FrameRepaintTarget();
    FrameRepaintTarget(const FrameRepaintTarget&) = delete;
    FrameRepaintTarget& operator=(const FrameRepaintTarget&) = delete;

private:
    RepaintScheduler* previous_;
};

// UI thread, inside a frame; nothing happens outside one.
void request_frame_repaint();
void request_frame_repaint_after(Duration delay);

} // namespace pentilay
