// Undo and redo through the App: the frame's check records every change of the real
// list, Ctrl+Z and Ctrl+Y put whole lists back with their statuses, a recording is one
// step, and switching into or out of key edit starts afresh.

#include "app/app.h"

#include "app_fixture.h"

#include "hook/run_control.h"
#include "lang/tr.h"
#include "support/action_builders.h"

#include <chrono>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t vk_z = 'Z', vk_y = 'Y', vk_delete = 46, vk_down = 40;

class UndoStepsTest : public AppFixture {
protected:
    ActionList list() const { return engine->actions.get(); }
    std::string status() const { return engine->status.get(); }
};

TEST_F(UndoStepsTest, CtrlZAndCtrlYWalkThroughTheEditsOfTheList) {
    const ActionList original{wait(10), wait(20), wait(30)};
    start_with(original);
    ui->press_key(vk_down);
    ui->press_key(vk_down); // row 1
    ui->press_key(vk_delete);
    ui->frame();
    const ActionList deleted{wait(10), wait(30)};
    ASSERT_EQ(list(), deleted);
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(99)); });
    ui->frame();
    const ActionList appended{wait(10), wait(30), wait(99)};

    ui->press_key(vk_z, Ctrl);
    EXPECT_EQ(list(), deleted);
    EXPECT_EQ(status(), tr("Undone"));
    ui->press_key(vk_z, Ctrl);
    EXPECT_EQ(list(), original);
    engine->set_status("Ready");
    ui->press_key(vk_z, Ctrl); // nothing left: no status either
    EXPECT_EQ(list(), original);
    EXPECT_EQ(status(), "Ready");

    ui->press_key(vk_y, Ctrl);
    EXPECT_EQ(list(), deleted);
    EXPECT_EQ(status(), tr("Redone"));
    ui->press_key(vk_z, Ctrl | Shift); // redoes, and does not undo as well
    EXPECT_EQ(list(), appended);
    ui->press_key(vk_y, Ctrl);
    EXPECT_EQ(list(), appended);
}

TEST_F(UndoStepsTest, UndoClearsASelectionBeyondTheRestoredList) {
    start_with({wait(10)});
    engine->actions.with_locked([](ActionList& actions) { actions.insert(actions.end(), {wait(20), wait(30)}); });
    ui->frame();
    app->selected = 2;
    ui->press_key(vk_z, Ctrl);
    EXPECT_EQ(list(), ActionList{wait(10)});
    EXPECT_FALSE(app->selected.has_value());
}

// The recording's 20 key presses arrive together when it ends: one Ctrl+Z takes them
// all away and one Ctrl+Y brings them back.
TEST_F(UndoStepsTest, ARecordingIsUndoneAndRedoneInOneStep) {
    const ActionList before{wait(500)};
    start_with(before);
    start_recording(*engine);
    ui->frame();
    for (int i = 0; i < 20; ++i) {
        const Instant at = platform.now();
        engine->events.with_locked([&](std::vector<InputEvent>& events) {
            events.push_back({at, InputKind::KeyDown, MouseButton::Left, 'A', 0, 0});
            events.push_back({at + 30ms, InputKind::KeyUp, MouseButton::Left, 'A', 0, 0});
        });
        ui->advance(100ms);
        ui->frame();
    }
    stop_recording(*engine, StopFrom::Window);
    ui->frames(2);
    const ActionList recorded = list();
    ASSERT_GE(recorded.size(), before.size() + 20);

    ui->press_key(vk_z, Ctrl);
    EXPECT_EQ(list(), before);
    ui->press_key(vk_z, Ctrl);
    EXPECT_EQ(list(), before); // nothing older: the recording was the only step
    ui->press_key(vk_y, Ctrl);
    EXPECT_EQ(list(), recorded);
}

TEST_F(UndoStepsTest, EnteringAndLeavingKeyEditStartAFreshHistory) {
    start_with({wait(10)});
    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(20)); });
    ui->frame();
    EXPECT_EQ(app->history.undo_steps(), 1u);

    engine->key_edit.set(KeyEdit{});
    ui->frame();
    EXPECT_EQ(app->history.undo_steps(), 0u);
    ui->press_key(vk_z, Ctrl);
    EXPECT_EQ(list(), (ActionList{wait(10), wait(20)}));

    engine->actions.with_locked([](ActionList& actions) { actions.push_back(wait(30)); });
    ui->frame();
    engine->key_edit.set(std::nullopt);
    ui->frame();
    EXPECT_EQ(app->history.undo_steps(), 0u);
    EXPECT_EQ(app->history.redo_steps(), 0u);
}

} // namespace
} // namespace pentilay::testing
