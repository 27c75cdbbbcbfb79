#pragma once
// The whole App on a headless window: a real Engine on the fake platform, the fake
// services, and the UI driver running App::update as its frame.
//
//   start(ready_state());                 the Engine from a state, then App::create
//   start_with(actions);                  the same with that macro, and two frames drawn
//   ui->frame();                          one App::update (the clock moves 16 ms)
//   request_close(); ui->frame();         the window's close button, as the host reports it
//   EXPECT_EQ(services().calls, ...);     what the App asked of the window
//   reset();                              everything new, for the next row of a table
//
// The first-start screens are not due in ready_state(), so the window's own keys work.

#include "app/app.h"
#include "app/numpad_state.h"
#include "app/widgets.h"
#include "engine/engine.h"
#include "support/fake_app_services.h"
#include "support/fake_platform.h"
#include "support/ready_state.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pentilay::testing {

class AppFixture : public ::testing::Test {
protected:
    static constexpr std::uintptr_t window_handle = 0x4711;

    // ready_state() with `count` waits of 10, 20, 30... ms.
    static State state_with_waits(std::size_t count) {
        State state = ready_state();
        for (std::size_t i = 0; i < count; ++i) state.actions.push_back(Action{Action::Wait{10 * (i + 1), 0}});
        return state;
    }

    void SetUp() override {
        platform.reset();
        reset_process_flags();
    }
    void TearDown() override {
        app.reset(); // before the driver's context goes
        ui.reset();
        reset_process_flags();
    }
    // The frame writes these process-wide flags: every test starts and ends with their
    // defaults.
    static void reset_process_flags() {
        numpad_shown.store(false);
        numpad_toggled.store(false);
        show_help_texts.store(true);
    }
    // A fresh platform, services and window for the next case of a table.
    void reset() {
        TearDown();
        fake_services = std::make_unique<FakeAppServices>();
        results.clear();
        font_requests.clear();
        frame_number = 0;
        SetUp();
    }

    FakeAppServices& services() { return *fake_services; }

    void start(State state = ready_state()) {
        auto created = Engine::create(platform, std::move(state));
        receiver.emplace(std::move(created.commands));
        engine = created.engine;
        ui = std::make_unique<UiDriver>(platform, [this] { run_frame(); }, display_size);
        // What start-up does before it makes the App.
        const GuiContext gui{[scheduler = &ui->scheduler()] { scheduler->request_repaint(); }, &ui->context()};
        engine->main_window.store(window_handle);
        engine->store_gui_context(gui);
        AppContext context;
        context.engine = engine;
        context.services = fake_services.get();
        context.gui = &ui->context();
        context.repaint = gui;
        context.load_fonts = [this](ImGuiContext*, std::string_view code, bool all_cjk) {
            font_requests.push_back({std::string(code), all_cjk});
        };
        app = App::create(std::move(context));
    }

    void start_with(ActionList actions) {
        State state = ready_state();
        state.actions = std::move(actions);
        start(std::move(state));
        ui->frames(2);
    }

    // The next frame gets the close request.
    void request_close() { close_pending = true; }

    // The state file's texts the autosave wrote, once its thread is idle.
    std::vector<std::string> saved_texts() {
        app->autosaver().wait_until_idle();
        return fake_services->state_writes();
    }

    std::size_t list_length() const {
        return engine->actions.with_locked([](const ActionList& actions) { return actions.size(); });
    }

    struct FontRequest {
        std::string code;
        bool all_cjk = false;
    };

    FakePlatform platform;
    std::unique_ptr<FakeAppServices> fake_services = std::make_unique<FakeAppServices>();
    std::shared_ptr<Engine> engine;
    std::optional<CommandReceiver> receiver;
    std::unique_ptr<UiDriver> ui;
    std::unique_ptr<App> app;
    std::vector<FrameResult> results;
    std::vector<FontRequest> font_requests;
    bool close_pending = false;
    std::uint64_t frame_number = 0;
    ImVec2 display_size{1100, 700}; // the window's client area, in points

private:
    void run_frame() {
        results.push_back(app->update({frame_number++, std::exchange(close_pending, false)}));
    }
};

} // namespace pentilay::testing
