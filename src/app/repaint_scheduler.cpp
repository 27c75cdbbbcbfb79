/*
 * Merges repaint requests from several threads into one earliest deadline, guarded by a mutex,
 * which the UI thread reads to know how long to sleep. Drawing code reaches the scheduler through
 * a thread-local pointer that FrameRepaintTarget sets and puts back, so nested targets must end in
 * reverse order.
 */
#include "app/repaint_scheduler.h"

namespace pentilay {

namespace {
thread_local RepaintScheduler* frame_scheduler = nullptr;
} // namespace

FrameRepaintTarget::FrameRepaintTarget(RepaintScheduler& scheduler) : previous_(frame_scheduler) {
    frame_scheduler = &scheduler;
}

FrameRepaintTarget::~FrameRepaintTarget() { frame_scheduler = previous_; }

void request_frame_repaint() {
    if (frame_scheduler) frame_scheduler->request_repaint();
}

void request_frame_repaint_after(Duration delay) {
    if (frame_scheduler) frame_scheduler->request_repaint_after(delay);
}

void RepaintScheduler::set_waker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

void RepaintScheduler::request_repaint() { request_at(clock_.now()); }

void RepaintScheduler::request_repaint_after(Duration delay) {
    if (delay < Duration::zero()) delay = Duration::zero();
    request_at(clock_.now() + delay);
}

void RepaintScheduler::request_at(Instant deadline) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        if (deadline_ && *deadline_ <= deadline) return; // an earlier frame is already due
        deadline_ = deadline;
        wake = waker_; // the UI thread may be sleeping towards a later moment
    }
    // Called on a copy after the lock is released, so a waker that calls back into the scheduler
    // does not deadlock on the mutex.
    if (wake) wake();
}

std::optional<Duration> RepaintScheduler::time_until_frame() const {
    std::lock_guard lock(mutex_);
    if (!deadline_) return std::nullopt;
    const Duration left = *deadline_ - clock_.now();
    return left > Duration::zero() ? left : Duration::zero();
}

bool RepaintScheduler::frame_due() const {
    const std::optional<Duration> left = time_until_frame();
    return left && *left == Duration::zero();
}

void RepaintScheduler::begin_frame() {
    std::lock_guard lock(mutex_);
    // A deadline still ahead survives a frame started early, for example by input.
    if (deadline_ && *deadline_ <= clock_.now()) deadline_.reset();
}

} // namespace pentilay
