#include "support/fake_platform.h"

namespace pentilay::testing {

void FakePlatform::advance(Duration duration) {
    if (duration > Duration::zero()) now_ns_ += duration.count();
}

void FakePlatform::sleep_for(Duration duration) {
    ++sleeps_;
    advance(duration);
}

void FakePlatform::yield() {
    ++yields_;
    advance(yield_step);
}

void FakePlatform::reset() {
    now_ns_ = start_ns;
    sleeps_ = 0;
    yields_ = 0;
    set_screen(std::nullopt);
}

std::optional<ScreenCapture> FakePlatform::capture_screen() {
    std::lock_guard lock(screen_mutex_);
    return screen_;
}

void FakePlatform::set_screen(std::optional<ScreenCapture> screen) {
    std::lock_guard lock(screen_mutex_);
    screen_ = std::move(screen);
}

} // namespace pentilay::testing
