// The Language window through the App: its rows, installing, removing, making a
// language current and importing pack files.

#include "contents_fixture.h"

#include "lang/current_language.h"
#include "lang/tr.h"

#include <algorithm>
#include <fstream>

namespace pentilay::testing {
namespace {

namespace fs = std::filesystem;

// Opens the Language window on a temporary set of pack files and checks that three things stay in
// step: the files in the languages folder, the current language with its setting, and the rows
// drawn. Packs get there by a click on Install, by an import through the file dialog, or by a test
// writing the file before the window opens. Once a click has changed the language, the window's
// labels change too, so later lookups use the translated text.
class LanguageWindowTest : public ContentsFixture {
protected:
    void open() {
        start();
        app->language_open = true;
        ui->until_idle();
    }
    // Writes the file into a folder apart from the installed packs, so it can become a language
    // only through the import.
    fs::path chosen(std::string_view file_name, std::string_view text) const {
        fs::create_directories(root_ / "chosen");
        const fs::path path = root_ / "chosen" / file_name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The smallest pack these tests need, with no texts of its own. Code and name are pasted in
    // unescaped, so neither may contain a quote or a backslash.
    static std::string pack(std::string_view code, std::string_view name) {
        return R"({"app": "Pentilay", "code": ")" + std::string(code) + R"(", "name": ")" + std::string(name) +
               R"(", "texts": {}})";
    }
};

TEST_F(LanguageWindowTest, ListsTheInstalledLanguagesWithEnglishBuiltInAndTheOthersRemovable) {
    ASSERT_TRUE(install_builtin_language("cs"));
    ASSERT_TRUE(install_builtin_language("de"));
    open();
    EXPECT_TRUE(ui->item("English").checked()) << "the current language";
    EXPECT_FALSE(ui->item("Deutsch").checked());
    // in_row_of() throws when the row has no such item, so not throwing is the check itself.
    EXPECT_NO_THROW(in_row_of("English", "built-in"));
    EXPECT_EQ(ui->items("built-in").size(), 1u);
    EXPECT_EQ(ui->items("Remove this language").size(), 2u) << "one for each pack, none for English";
    const UiItem trash = in_row_of("Čeština", "Remove this language");
    EXPECT_EQ(ui->shape_colours(trash.rect), std::vector<Color>{current_palette().text_secondary});
    ui->hover(trash);
    ui->until_idle();
    // Read two pixels inside the left edge at half height, beside the bin icon, so that the hover
    // background is measured and not the icon's own colour.
    EXPECT_EQ(ui->fill_at(trash.rect.Min + ImVec2(2, trash.rect.GetHeight() / 2)), current_palette().bg_shade);
    const std::vector<Color> hovered = ui->shape_colours(trash.rect);
    EXPECT_NE(std::find(hovered.begin(), hovered.end(), danger_red), hovered.end()) << "red while hovered";
    EXPECT_LT(ui->item("English").rect.Min.y, ui->item("Čeština").rect.Min.y);
    // Names are not ordered by their bytes: in UTF-8 "Č" starts with 0xC4, above the 0x44 of "D",
    // and still comes first.
    EXPECT_LT(ui->item("Čeština").rect.Min.y, ui->item("Deutsch").rect.Min.y);

    EXPECT_TRUE(ui->has("Available languages"));
    // Eighteen built-in packs less the two installed above.
    EXPECT_EQ(ui->items("Install").size(), 16u) << "every built-in pack not installed";
}

TEST_F(LanguageWindowTest, WithEveryPackInstalledTheAvailableListIsAbsent) {
    for (const LanguageEntry& entry : available_languages()) ASSERT_TRUE(install_builtin_language(entry.code));
    open();
    // The heading goes along with its last row, so no empty section is left behind.
    EXPECT_FALSE(ui->has("Available languages"));
    EXPECT_FALSE(ui->has("Install"));
    EXPECT_EQ(ui->items("Remove this language").size(), 18u);
}

TEST_F(LanguageWindowTest, InstallingActivatingAndRemovingFollowTheFiles) {
    open();
    ui->click(in_row_of("Deutsch", "Install"));
    // Checked without drawing another frame: the file, the language, the setting and the status
    // have all changed by the time the click returns. Only the drawn texts need the frames that
    // follow.
    EXPECT_TRUE(pack_file_exists("de"));
    EXPECT_EQ(current_language_code(), "de") << "an installed pack becomes current";
    EXPECT_EQ(settings().language, "de");
    EXPECT_EQ(engine->status.get(), "Bereit") << "\"Ready\" in the new language";
    EXPECT_EQ(services().count("rebuild_tray_icon"), 1u) << "its menu in the new language";
    ui->until_idle();
    EXPECT_TRUE(ui->item("Deutsch").checked());
    EXPECT_TRUE(ui->has("Installierte Sprachen")) << "the window's own texts switch at once";

    // Going back to English leaves the German pack installed, so the next click can make it
    // current again without installing it.
    ui->click(ui->item("English"));
    EXPECT_EQ(current_language_code(), "en");
    EXPECT_EQ(settings().language, "en");
    ui->until_idle();
    ui->click(ui->item("Deutsch"));
    EXPECT_EQ(current_language_code(), "de");
    ui->until_idle();

    // The window is in German here, so the English label would not be found and tr() supplies the
    // current one.
    ui->click(in_row_of("Deutsch", tr("Remove this language")));
    EXPECT_FALSE(pack_file_exists("de"));
    EXPECT_EQ(current_language_code(), "en") << "the removed language was current";
    ui->until_idle();
    // English is current again, so the plain label is the right one to look for. No pack is left
    // to remove.
    EXPECT_FALSE(ui->has("Remove this language"));
    EXPECT_NO_THROW(in_row_of("Deutsch", "Install")) << "back among the available ones";
}

TEST_F(LanguageWindowTest, ImportingReportsOneLinePerFileAndListsTheNewLanguage) {
    open();
    // One answer with two files, a valid pack and a text that is no pack. The bad file must not
    // keep the good one from being installed.
    services().open_choices.push_back(
        {chosen("frisian.json", pack("fy", "Frysk")), chosen("notes.json", "not a language")});
    ui->click(ui->item("Install a language…"));
    ASSERT_EQ(services().dialogs.size(), 1u);
    const FileDialogRequest& dialog = services().dialogs[0];
    EXPECT_TRUE(dialog.multiple);
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(dialog.filters[0].name, "Language file");
    EXPECT_EQ(dialog.filters[0].extensions, std::vector<std::string>{"json"});

    // One line for each file, in the order chosen. The failed one has a cross and its file name in
    // front, since no language name could be read from it.
    const std::string report =
        "Language installed: Frysk\n\u2716 notes.json: This file is not a Pentilay language file.";
    EXPECT_EQ(app->language_message, report);
    ui->frame();
    EXPECT_TRUE(ui->has(report)) << "the report under the button";
    EXPECT_NO_THROW(in_row_of("Frysk", "Remove this language"));

    // The only queued answer was used up by the first click, so this dialog returns nothing.
    ui->click(ui->item("Install a language…")); // cancelled
    EXPECT_EQ(app->language_message, report) << "a cancelled dialog leaves the report";
}

// A pack's name is text from a file: drawn as it is, never a format or an identifier.
TEST_F(LanguageWindowTest, APacksNameIsDrawnAsItIs) {
    // Dear ImGui hides a label's text from "##" on, and a printf format would take "%s" and "%n"
    // as conversions. Both must appear as plain characters.
    const std::string name = "Fr%s%n ##ysk";
    fs::create_directories(languages_dir());
    std::ofstream(languages_dir() / "fy.json", std::ios::binary) << pack("fy", name);
    // As an ordinary label this name would draw nothing at all. It must still have a visible row,
    // with an id of its own.
    std::ofstream(languages_dir() / "nl.json", std::ios::binary) << pack("nl", "##ysk");
    open();
    ASSERT_TRUE(ui->has(name));
    ASSERT_TRUE(ui->has("##ysk"));
    EXPECT_NE(ui->item(name).id, ui->item("##ysk").id);
    ui->click(ui->item(name));
    EXPECT_EQ(current_language_code(), "fy");
}

TEST_F(LanguageWindowTest, APackStoredUnderAnotherNameCanBeRemoved) {
    fs::create_directories(languages_dir());
    // The file name does not follow from the code. Removal has to delete the file the pack was
    // read from; looking for fy.json would find nothing.
    std::ofstream(languages_dir() / "my-frisian.json", std::ios::binary) << pack("fy", "Frysk");
    open();
    ui->click(in_row_of("Frysk", "Remove this language"));
    EXPECT_FALSE(fs::exists(languages_dir() / "my-frisian.json"));
    ui->frame();
    EXPECT_FALSE(ui->has("Frysk"));
}

} // namespace
} // namespace pentilay::testing
