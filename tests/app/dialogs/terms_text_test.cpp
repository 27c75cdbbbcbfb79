/*
 * Checks how the terms become headed paragraphs and which text counts as the current terms.
 * Splitting is tested on small strings and then on the real English terms. The current terms are
 * tested with language packs written into a temporary folder that APPDATA points to, so each pack
 * has to be on disk before its language is set.
 */
#include "app/dialogs/terms_text.h"

#include "lang/languages.h"
#include "lang/terms.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pentilay {
namespace {

namespace fs = std::filesystem;

TEST(SplitTerms, TakesEachParagraphsFirstLineAsItsHeading) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<TermsParagraph> paragraphs;
    };
    // Two line breaks end a paragraph, and single ones stay in the body. Of three, the third
    // begins the next paragraph, so "A\n\n\nB" gives an empty heading with the body "B". An empty
    // text still gives one paragraph.
    const Case cases[] = {
        {"heading and lines", "Title\nintro\n\nPart\none\ntwo", {{"Title", "intro"}, {"Part", "one\ntwo"}}},
        {"a paragraph of one line", "Only\n\nNext\ntext", {{"Only", ""}, {"Next", "text"}}},
        {"no blank line", "One\nline", {{"One", "line"}}},
        {"an empty text", "", {{"", ""}}},
        {"three line breaks", "A\n\n\nB", {{"A", ""}, {"", "B"}}},
    };
    for (const Case& row : cases) EXPECT_EQ(split_terms(row.text), row.paragraphs) << row.name;
}

TEST(SplitTerms, TheEnglishTermsHaveATitleAndHeadedParagraphs) {
    const std::vector<TermsParagraph> paragraphs = split_terms(english_terms);
    ASSERT_GE(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].heading, "Pentilay terms of use");
    for (const TermsParagraph& paragraph : paragraphs) {
        // A stray third line break in the terms would give an empty heading here, and a heading
        // cut off from its text an empty body.
        EXPECT_FALSE(paragraph.heading.empty());
        EXPECT_FALSE(paragraph.body.empty()) << paragraph.heading;
    }
}

// A pack file with or without "@terms", made current for the test.
class CurrentTermsTest : public ::testing::Test {
protected:
    // APPDATA is redirected before languages_dir() is asked for, so the packs land in the
    // temporary folder. The folder has to be made first, since a file stream does not create it.
    void SetUp() override {
        environment_.emplace("APPDATA", root_.path().string());
        fs::create_directories(languages_dir());
    }
    // The current language outlives the test, so it goes back to English before the environment is
    // restored.
    void TearDown() override {
        set_language("en");
        environment_.reset();
    }
    static void use_pack(std::string_view texts) {
        // The stream is a temporary, closed at the end of this statement, so the pack is complete
        // on disk when set_language reads it.
        std::ofstream(languages_dir() / "xx.json", std::ios::binary)
            << R"({"app": "Pentilay", "code": "xx", "name": "X", "texts": {)" << texts << "}}";
        set_language("xx");
    }

    testing::TempFolder root_;
    std::optional<testing::ScopedEnvironment> environment_;
};

TEST_F(CurrentTermsTest, AreTheTranslationOrElseTheEnglishText) {
    EXPECT_EQ(current_terms(), english_terms) << "English";
    use_pack(R"("Yes": "Ja")");
    EXPECT_EQ(current_terms(), english_terms) << "a pack without the terms";
    // The same code is loaded a second time, so the new file has to replace the earlier texts. In
    // the raw string \n stays a JSON escape and becomes a line break only when the pack is read.
    use_pack(R"("@terms": "Titel\nEinleitung\n\nTeil\nText")");
    EXPECT_EQ(split_terms(current_terms()),
              (std::vector<TermsParagraph>{{"Titel", "Einleitung"}, {"Teil", "Text"}}));
}

} // namespace
} // namespace pentilay
