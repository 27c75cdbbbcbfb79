// The key-edit and install banners in the whole App.

#include "app/key_edit.h"

#include "app_fixture.h"

#include "model/temp_folder.h"
#include "support/action_builders.h"
#include "support/environment.h"

namespace pentilay::testing {
namespace {

using BannersTest = AppFixture;

constexpr VirtualKey f6 = 0x75;

TEST_F(BannersTest, TheKeyEditBannerNamesTheKeyAndItsButtonsWaitWhileBusy) {
    State state = ready_state();
    state.actions = {wait(1), wait(2)};
    start(std::move(state));
    // Entering the mode sets the user's two waits aside and puts the key's own macro, still empty,
    // in the list. From now on the list belongs to the key.
    ASSERT_TRUE(enter_key_edit(*engine, {{f6}, std::nullopt}).changed);
    ui->frames(2); // a banner sized by its content
    const ImGuiWindow* banner = ImGui::FindWindowByName("key-edit");
    ASSERT_NE(banner, nullptr);
    // Only the first 19 characters are compared, which is the length of the expected text. The
    // labels of the buttons follow in the same banner.
    EXPECT_EQ(ui->text_in(banner->Rect()).substr(0, 19), "Macro of the key F6");
    EXPECT_EQ(ui->fill_at(banner->Rect().Min + ImVec2(4, 4)), mix_color(current_palette().surface, success_green, 0.18f));

    engine->recording.store(true);
    ui->frame();
    EXPECT_TRUE(ui->item("Apply").disabled);
    EXPECT_TRUE(ui->item("Cancel").disabled);
    // The flag has to be off again before the click below, because a disabled button would ignore
    // it.
    engine->recording.store(false);
    ui->frame();

    engine->actions.with_locked([](ActionList& list) { list.push_back(wait(3)); });
    // This row belongs to the key's list. Apply swaps the user's list back in, where the same
    // index would point to an unrelated action, so the selection must go.
    app->selected = 0;
    ui->click(ui->item("Apply"));
    EXPECT_FALSE(engine->key_edit.get().has_value());
    EXPECT_EQ(engine->actions.get(), (ActionList{wait(1), wait(2)})) << "the user's own list is back";
    EXPECT_FALSE(app->selected.has_value());
    ui->frame();
    // ImGui keeps the window after its last use, so the lookup still finds it. Whether it was
    // drawn in this frame shows only in Active.
    EXPECT_EQ(ImGui::FindWindowByName("key-edit")->Active, false) << "no banner any more";
}

TEST_F(BannersTest, CancelAsksFirstWhenTheKeysMacroHoldsActions) {
    start();
    ASSERT_TRUE(enter_key_edit(*engine, {{f6}, std::nullopt}).changed);
    // An action has to be in the key's macro, since Cancel asks only when there is something to
    // lose.
    engine->actions.with_locked([](ActionList& list) { list.push_back(wait(3)); });
    ui->frames(2); // a banner sized by its content
    // The answer given to the next question, here No. It must be in place before the click that
    // asks.
    services().answers = {false};
    ui->click(ui->item("Cancel"));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text, "Cancel? The changes made to this key's macro will be lost.");
    EXPECT_TRUE(engine->key_edit.get().has_value()) << "No keeps the mode on";
}

TEST_F(BannersTest, LaterHidesOnlyTheBannerAndInstalledShowsNeither) {
    start();
    ui->frames(2); // a banner sized by its content
    ASSERT_TRUE(ui->has("Install now"));
    EXPECT_EQ(ui->text_colours(ui->item("Install now").rect),
              std::vector<Color>{readable_text_color(current_palette().accent, current_palette().control)});
    ui->click(ui->item("Later"));
    EXPECT_TRUE(app->install_banner_closed);
    // The ribbon's own install button is on this tab, so it has to be open for the check below to
    // find the button.
    app->ribbon_tab = 0;
    ui->frame();
    EXPECT_FALSE(ui->has("Install now"));
    EXPECT_TRUE(ui->has("Install on this PC")) << "the ribbon still offers it";
    reset();

    services().installed_copy = true;
    start();
    app->ribbon_tab = 0;
    ui->frame();
    EXPECT_FALSE(ui->has("Install now"));
    EXPECT_FALSE(ui->has("Install on this PC"));
}

TEST_F(BannersTest, AFailedInstallSaysWhyAndTheProgramGoesOn) {
    // Set before the click, which then gets this failure in place of a finished install. The
    // program must stay open and must not start a copy that is not there.
    services().install_result = Failure{"the folder is read-only"};
    start();
    ui->frames(2);
    ui->click(ui->item("Install now"));
    EXPECT_EQ(app->notice, "Installation failed: the folder is read-only");
    EXPECT_EQ(services().count("launch_installed_copy C:/Users/someone/Programs/Pentilay.exe"), 0u);
    ui->frame();
    EXPECT_TRUE(ui->has("Installation failed: the folder is read-only")) << "shown as the notice";
}

// The installed copy reads the state this process saved just before starting it, and
// this process ends (tray icon first) so the copy can take the single-instance mutex.
TEST_F(BannersTest, AnInstallSavesTheStateStartsTheInstalledCopyAndEnds) {
    // Ending saves the state in the data folder too.
    const DeathTestFolder data;
    // Points the data folder at a temporary one while the test runs, so the save at the end does
    // not touch the real state of whoever runs it.
    const ScopedEnvironment appdata("APPDATA", data.path().string());
    // The block runs in a child process that is expected to exit, so no variable set there reaches
    // this one. The proof is the exit code and what the child prints. The two texts must follow
    // each other directly, which also fixes their order.
    EXPECT_EXIT(
        {
            State state = ready_state();
            state.actions.push_back(wait(1));
            start(std::move(state));
            services().on_launch = [this] {
                // Reads the writes directly and not through saved_texts(), which would wait for
                // the saving thread and so hide a launch that came before the save was done.
                const std::vector<std::string> writes = services().state_writes();
                const bool saved = !writes.empty() && writes.back().find("\"Wait\"") != std::string::npos;
                std::fputs(saved ? "launched after saving;" : "launched before saving;", stderr);
            };
            engine->set_quit_step(QuitStep::BeforeExit, [this] {
                // Runs as the last step before the exit, so the icon must be gone by now, and
                // removed just once.
                std::fputs(services().count("remove_tray_icon") == 1 ? "tray icon removed" : "tray icon kept", stderr);
            });
            ui->frames(2);
            ui->click(ui->item("Install now"));
            std::fputs("still running", stderr);
        },
        ::testing::ExitedWithCode(0), "launched after saving;tray icon removed");
}

} // namespace
} // namespace pentilay::testing
