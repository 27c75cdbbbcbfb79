#pragma once
// The platform seam's real implementation, for Pentilay.exe and the Windows tests.

#include "platform/platform.h"

namespace pentilay {

class Win32Platform final : public Platform {
public:
    Win32Platform();

    Instant now() const override;
    void sleep_for(Duration duration) override;
    void yield() override;
    std::optional<ScreenCapture> capture_screen() override;

private:
    long long counts_per_second_;
};

} // namespace pentilay
