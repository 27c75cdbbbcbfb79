// The first start: the language screen comes first, a pick switches the language at
// once, Continue (or Enter) moves on to the terms screen.

#include "dialog_fixture.h"

#include "lang/current_language.h"
#include "lang/tr.h"

#include <algorithm>

namespace pentilay::testing {
namespace {

class LanguageScreenTest : public DialogTest {};

TEST_F(LanguageScreenTest, FirstStartShowsTheLanguageScreenAloneOverADimmedWindow) {
    start(first_start_state());
    ui->until_idle();
    EXPECT_TRUE(shown("language-gate"));
    EXPECT_FALSE(shown("terms-gate"));
    EXPECT_EQ(ui->fill_at(ImVec2(5, 5)), black.with_alpha(70));
    // English first, every other language after it by name.
    ASSERT_FALSE(app->gate_languages.empty());
    EXPECT_EQ(app->gate_languages.front().code, "en");
    EXPECT_TRUE(std::is_sorted(app->gate_languages.begin() + 1, app->gate_languages.end(),
                               [](const LanguageEntry& a, const LanguageEntry& b) {
                                   return compare_language_names(a.name, b.name);
                               }));
    EXPECT_EQ(app->gate_languages.size(), 19u);
}

TEST_F(LanguageScreenTest, PickingALanguageInstallsItAndSwitchesTheScreenAtOnce) {
    start(first_start_state());
    ui->until_idle();
    ui->click(ui->item("English")); // the list opens under its box
    ui->until_idle();
    ui->click(ui->item("Deutsch"));
    ui->until_idle();
    EXPECT_EQ(current_language_code(), "de");
    EXPECT_EQ(settings().language, "de");
    EXPECT_TRUE(pack_file_exists("de"));
    EXPECT_EQ(services().count("rebuild_tray_icon"), 1u); // its menu in the new language
    EXPECT_EQ(engine->status.get(), tr("Ready"));
    EXPECT_TRUE(ui->has("Weiter"));
    EXPECT_FALSE(settings().language_asked);
    EXPECT_TRUE(shown("language-gate"));

    ui->click(ui->item("Deutsch"));
    ui->until_idle();
    ui->click(ui->item("English"));
    ui->until_idle();
    EXPECT_EQ(current_language_code(), "en");
    EXPECT_TRUE(ui->has("Continue"));
}

TEST_F(LanguageScreenTest, ContinueOrEnterMovesOnToTheTermsAndEscapeDoesNothing) {
    for (const bool by_enter : {false, true}) {
        reset();
        start(first_start_state());
        ui->until_idle();
        ui->press_key(vk_escape);
        ui->frame();
        EXPECT_TRUE(shown("language-gate"));
        EXPECT_FALSE(settings().language_asked);

        if (by_enter) ui->press_key(vk_enter);
        else ui->click(ui->item("Continue"));
        ui->frames(2);
        EXPECT_TRUE(settings().language_asked) << by_enter;
        EXPECT_FALSE(shown("language-gate")) << by_enter;
        EXPECT_TRUE(shown("terms-gate")) << by_enter;
    }
}

} // namespace
} // namespace pentilay::testing
