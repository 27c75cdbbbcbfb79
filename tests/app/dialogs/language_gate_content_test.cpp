// The first-start language screen through the App: the list, a pick, and Continue.

#include "contents_fixture.h"

#include "lang/current_language.h"

#include <fstream>

namespace pentilay::testing {
namespace {

// Starts the App with the language question still open and follows the first screen: the closed
// box, its opened list, a pick and Continue. A pick takes effect at once, in the pack file, the
// current language and the setting, while language_asked is set only by Continue, which also takes
// the screen away.
class LanguageGateTest : public ContentsFixture {
protected:
    void open() {
        State state = ready_state();
        state.settings.language_asked = false;
        start(std::move(state));
        ui->until_idle();
    }
    // The closed combo box, which reports the name it shows.
    bool combo_shows(std::string_view name) const {
        for (const UiItem& item : ui->items(name)) {
            // The same name can also be a row of the open list. Only the box carries the openable
            // flag, and the text drawn in its rectangle must be exactly the name.
            if ((item.status & ImGuiItemStatusFlags_Openable) && ui->text_in(item.rect) == name) return true;
        }
        return false;
    }
};

TEST_F(LanguageGateTest, APickedLanguageIsInstalledAndMadeCurrentAtOnce) {
    open();
    EXPECT_TRUE(ui->has("Choose the language of Pentilay. You can change it later in Other > Language."));
    EXPECT_TRUE(combo_shows("English"));
    ui->click(ui->item("English"));
    ui->until_idle();
    ASSERT_TRUE(ui->has("Deutsch")) << "the list is open";
    // One entry for English and eighteen packs make nineteen, with English first.
    EXPECT_EQ(app->gate_languages.size(), 19u) << "English and the eighteen built-in packs";
    EXPECT_EQ(app->gate_languages[0].code, "en");

    ui->click(ui->item("Deutsch"));
    EXPECT_TRUE(pack_file_exists("de"));
    EXPECT_EQ(current_language_code(), "de");
    EXPECT_EQ(settings().language, "de");
    ui->until_idle();
    EXPECT_TRUE(combo_shows("Deutsch"));
    EXPECT_TRUE(ui->has("Weiter")) << "the screen's own texts switch at once";

    ui->click(ui->item("Weiter"));
    EXPECT_TRUE(settings().language_asked);
    // The screen is gone only once a frame has been drawn after the click.
    ui->frame();
    EXPECT_FALSE(ui->has("Weiter"));
}

TEST_F(LanguageGateTest, ACurrentCodeWithoutAnEntryShowsTheCodeItself) {
    std::filesystem::create_directories(languages_dir());
    std::ofstream(languages_dir() / "xx.json", std::ios::binary)
        << R"({"app": "Pentilay", "code": "xx", "name": "Ixian", "texts": {}})";
    set_language("xx");
    open();
    // The list is replaced by one without "xx". The pack does name itself Ixian, but the box takes
    // its name from this list and falls back to the code.
    app->gate_languages = {{"en", "English"}, {"de", "Deutsch"}};
    ui->frame();
    EXPECT_TRUE(combo_shows("xx"));
}

} // namespace
} // namespace pentilay::testing
