#pragma once
// The UI driver's surface on the real window host (Windows test binary only): input
// is posted to the window as Windows would send it, the pointer is placed with
// SetCursorPos (the host's platform backend reads it from there), and each frame is
// one turn of the host's loop, rendered and presented. Positions given in points are
// sent in pixels at the host's DPI scale, as the user's pointer would be.

#include "support/ui_driver.h"
#include "win/window_host.h"

namespace pentilay::testing {

class WindowHostSurface final : public UiSurface {
public:
    explicit WindowHostSurface(WindowHost& host) : host_(host) {}

    ImGuiContext& context() override { return *host_.gui_context(); }
    void set_pointer(ImVec2 position) override;
    void push_input(const WindowInput& input) override;
    bool input_pending() const override;
    void draw_frame(const std::function<void()>& frame, Duration period) override;
    void pass_time(Duration duration) override;
    RepaintScheduler& scheduler() override { return *host_.scheduler(); }
    float dpi_scale() const override { return host_.dpi_scale(); }

private:
    WindowHost& host_;
    POINT pointer_{0, 0}; // in the client area's pixels
};

} // namespace pentilay::testing
