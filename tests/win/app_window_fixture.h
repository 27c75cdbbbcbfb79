#pragma once
// The App in the real window host, as start-up builds it: an Engine on the Win32
// platform, Win32AppServices, the window's GUI context and repaints, in a data folder
// of its own. `draw()` turns the host's loop until a frame is drawn; `drive()` gives a
// UI driver whose frames are the App's.

#include "app/app.h"
#include "engine/engine.h"
#include "lang/languages.h"
#include "model/temp_folder.h"
#include "support/environment.h"
#include "support/ui_driver.h"
#include "support/window_host_surface.h"
#include "win/win32_app_services.h"
#include "win/win32_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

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
        app_ = App::create(std::move(context));
        frame_ = app_frame(app_);
    }
    // Turns of the host's loop until one draws a frame (at most about a second).
    bool draw() {
        host_.scheduler()->request_repaint();
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (host_.run_once(frame_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // A UI driver on the window whose every frame is the App's (after start).
    UiDriver& drive() {
        ui_.reset(); // a driver leaving takes its recorder off the window's context
        ui_ = std::make_unique<UiDriver>(std::make_unique<WindowHostSurface>(host_, frame_));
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
    std::unique_ptr<UiDriver> ui_;
};

} // namespace pentilay::testing
