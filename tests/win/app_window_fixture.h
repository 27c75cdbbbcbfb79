#pragma once
// The App in the real window host with the program's own services (Win32AppServices),
// after what start-up does: a data folder of the test's own, the Engine, the window
// handle and the GUI context stored in it.
//
//   start(state);                   the Engine from a state, then App::create
//   draw();                         one turn of the host's loop that draws a frame
//   driver();                       the UI driver on the window: input posted as
//                                   Windows sends it, App::update as its frame

#include "app/app.h"
#include "app/fonts.h"
#include "engine/engine.h"
#include "lang/languages.h"
#include "model/temp_folder.h"
#include "support/environment.h"
#include "support/ui_driver.h"
#include "support/window_host_surface.h"
#include "win/win32_app_services.h"
#include "win/win32_platform.h"
#include "win/window_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pentilay::testing {

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.emplace("APPDATA", data_.path().string());
        std::wstring error;
        ASSERT_TRUE(host_.create(error));
    }
    void TearDown() override {
        ui_.reset();
        app_.reset();
        set_language("en");
    }

    // What start-up does, then the App.
    void start(State state, DetectionDevices detection = {}) {
        engine_ = Engine::create(platform_, std::move(state), detection).engine;
        engine_->main_window.store(reinterpret_cast<std::uintptr_t>(host_.window()));
        const std::shared_ptr<RepaintScheduler> scheduler = host_.scheduler();
        const GuiContext gui{[scheduler] { scheduler->request_repaint(); }, host_.gui_context()};
        engine_->store_gui_context(gui);
        services_.emplace(host_, engine_);
        AppContext context;
        context.engine = engine_;
        context.services = &*services_;
        context.gui = host_.gui_context();
        context.repaint = gui;
        // The program's one window keeps the process's list of loaded fonts; each test
        // window is a context of its own, whose fonts follow a list of its own.
        context.load_fonts = [this](ImGuiContext* gui_context, std::string_view code, bool all_cjk) {
            if (update_font_codes(font_codes_, code, all_cjk)) install_fonts(gui_context, font_codes_);
        };
        app_ = App::create(std::move(context));
        frame_ = app_frame(app_);
    }
    // Turns of the host's loop until one draws a frame (at most about a second).
    bool draw() {
        using namespace std::chrono_literals;
        host_.scheduler()->request_repaint();
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (host_.run_once(frame_)) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // The UI driver on the window, whose frames are the App's; made on first use.
    UiDriver& driver() {
        if (!ui_) {
            ui_ = std::make_unique<UiDriver>(std::make_unique<WindowHostSurface>(host_),
                                             [this] { app_->update({frame_number_++, false}); });
        }
        return *ui_;
    }

    TempFolder data_;
    std::optional<ScopedEnvironment> environment_;
    Win32Platform platform_;
    WindowHost host_{platform_, WindowOptions{}};
    std::shared_ptr<Engine> engine_;
    std::optional<Win32AppServices> services_;
    std::shared_ptr<App> app_;
    WindowHost::FrameFunction frame_;

private:
    std::unique_ptr<UiDriver> ui_;
    std::vector<std::string> font_codes_;
    std::uint64_t frame_number_ = 1'000'000; // after any frame drawn through draw()
};

} // namespace pentilay::testing
