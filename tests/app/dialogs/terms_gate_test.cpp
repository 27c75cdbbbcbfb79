// The terms screen of a first start: Accept uncovers the window; Decline (or the
// title bar's cross) asks whether to quit, No keeps the screen and Yes ends the program
// with nothing accepted.

#include "dialog_fixture.h"

#include "lang/tr.h"
#include "model/state.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pentilay::testing {
namespace {

constexpr std::string_view kQuitQuestion =
    "Pentilay cannot be used without accepting the terms of use. Quit Pentilay?";

class TermsScreenTest : public DialogTest {
protected:
    static State language_chosen() {
        State state;
        state.settings.language_asked = true;
        return state;
    }

    std::optional<State> saved_state() const {
        std::ifstream file(data_folder() / "Pentilay" / "state.json", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        Result<State> read = read_state(text.str());
        if (!read) return std::nullopt;
        return std::move(read).value();
    }
};

TEST_F(TermsScreenTest, AcceptShowsTheWindowWithoutTheDimmedLayer) {
    start(language_chosen());
    ui->until_idle();
    EXPECT_TRUE(shown("terms-gate"));
    EXPECT_EQ(ui->fill_at(ImVec2(5, 5)), black.with_alpha(70));
    ui->click(ui->item("Accept"));
    ui->frames(2);
    EXPECT_EQ(settings().terms_accepted, 2u);
    EXPECT_FALSE(shown("terms-gate"));
    EXPECT_NE(ui->fill_at(ImVec2(5, 5)), black.with_alpha(70));
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(TermsScreenTest, DeclineOrTheCrossAsksAndNoKeepsTheScreen) {
    for (const char* button : {"Decline", "\xC3\x97"}) {
        reset();
        start(language_chosen());
        ui->until_idle();
        services().answers = {false};
        ui->click(ui->item(button));
        ui->frames(2);
        ASSERT_EQ(services().messages.size(), 1u) << button;
        EXPECT_EQ(services().messages[0].text, kQuitQuestion);
        EXPECT_EQ(services().messages[0].kind, MessageKind::Question);
        EXPECT_TRUE(shown("terms-gate")) << button;
        EXPECT_EQ(settings().terms_accepted, 0u);
        ui->press_key(vk_escape);
        ui->frame();
        EXPECT_TRUE(shown("terms-gate")) << button;
    }
}

// Yes quits: the tray icon goes first, then the Engine saves and ends the process with
// code 0. The state it saved has the language asked and nothing accepted.
TEST_F(TermsScreenTest, DeclineThenYesQuitsWithNothingAccepted) {
    EXPECT_EXIT(
        {
            start(language_chosen());
            engine->set_quit_step(QuitStep::BeforeExit, [this] {
                std::fputs(services().count("remove_tray_icon") == 1 ? "tray icon removed" : "tray icon kept", stderr);
            });
            ui->until_idle();
            services().answers = {true};
            ui->click(ui->item("Decline"));
            std::fputs("still running", stderr);
        },
        ::testing::ExitedWithCode(0), "tray icon removed");
    const std::optional<State> saved = saved_state();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->settings.language_asked);
    EXPECT_EQ(saved->settings.terms_accepted, 0u);
}

} // namespace
} // namespace pentilay::testing
