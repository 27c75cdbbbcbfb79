#pragma once
// A platform with the real monotonic clock of the machine that runs the native build;
// benchmarks use it. Everything beyond the clock belongs to Windows.

#include "platform/platform.h"

namespace pentilay {

class NativeClockPlatform final : public Platform {
public:
    Instant now() const override;
    void sleep_for(Duration duration) override;
    void yield() override;
    std::optional<ScreenCapture> capture_screen() override { return std::nullopt; }
};

} // namespace pentilay
