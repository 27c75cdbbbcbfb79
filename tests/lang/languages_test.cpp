/*
 * Exercises choosing, installing and listing interface languages against a throwaway data folder.
 * The fixture points APPDATA at a temporary folder, so the tests can place pack files under
 * languages_dir(), through install_builtin_language or by hand, before they call set_language.
 * What tr returns and what current_language_code reports then show which source was used: a
 * built-in pack, a file, or plain English. The current language outlives a single test, so the
 * fixture puts English back each time. The last two tests check name folding and name comparison,
 * which need no folder.
 */
#include "lang/languages.h"

#include "lang/builtin_packs.h"
#include "lang/current_language.h"
#include "lang/tr.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace pentilay {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty data folder of its own and ends with English current.
class LanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.emplace("APPDATA", app_data_.path().string());
    }
    void TearDown() override {
        set_language("en");
        environment_.reset();
    }

    static void write(const fs::path& path, std::string_view text) {
        // Creates the missing folders first, so a test can place a pack before anything was
        // installed. The temporary stream closes at the end of its statement, so the text is on
        // disk before the next call reads it.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static std::string custom_pack(std::string_view code, std::string_view name, std::string_view yes) {
        // The arguments go into the JSON unescaped, so a quote or backslash in them would break
        // the pack.
        return R"({"app": "Pentilay", "code": ")" + std::string(code) + R"(", "name": ")" + std::string(name) +
               R"(", "texts": {"Yes": ")" + std::string(yes) + R"("}})";
    }
    std::vector<fs::path> files_in_data_folder() const {
        std::vector<fs::path> files;
        // Folders are listed too, so the emptiness checks also fail when only an empty folder was
        // left behind.
        for (const auto& entry : fs::recursive_directory_iterator(app_data_.path())) files.push_back(entry.path());
        return files;
    }

    // Declared before environment_, so the folder object is destroyed after the one that points
    // APPDATA at it.
    testing::TempFolder app_data_;
    std::optional<testing::ScopedEnvironment> environment_;
};

TEST_F(LanguagesTest, BuiltInLanguageIsUsedOnlyOnceItsFileExists) {
    set_language("de");
    EXPECT_EQ(tr("Yes"), "Yes");
    EXPECT_EQ(current_language_code(), "en");

    ASSERT_TRUE(install_builtin_language("de"));
    // Ties index 1 of the built-in packs to German, so reordering the packs breaks this line.
    EXPECT_EQ(read(languages_dir() / "de.json"), builtin_packs()[1]); // written byte for byte
    set_language("de");
    EXPECT_EQ(tr("Yes"), "Ja");
    EXPECT_EQ(current_language_code(), "de");

    // A hand-edited file only marks the language installed: the built-in texts win.
    write(languages_dir() / "de.json", custom_pack("de", "Mein Deutsch", "Jo"));
    // Selecting the current language again is not skipped: "Jo" would appear here if the file's
    // texts were used.
    set_language("de");
    EXPECT_EQ(tr("Yes"), "Ja");

    set_language("en");
    EXPECT_EQ(tr("Yes"), "Yes");
    EXPECT_EQ(current_language_code(), "en");
}

TEST_F(LanguagesTest, PackOfAnotherCodeIsUsedFromItsFile) {
    write(languages_dir() / "eo.json", custom_pack("eo", "Esperanto", "Jes"));
    set_language("eo");
    EXPECT_EQ(tr("Yes"), "Jes");
    EXPECT_EQ(current_language_code(), "eo");

    // The broken file replaces a pack that is in use. The next set_language must drop Esperanto
    // and give English, not keep the old texts.
    write(languages_dir() / "eo.json", "{not json");
    set_language("eo");
    EXPECT_EQ(tr("Yes"), "Yes");
    EXPECT_EQ(current_language_code(), "en");
}

TEST_F(LanguagesTest, FileNamedAfterOneCodeHoldingAnotherGivesTheInnerCode) {
    write(languages_dir() / "xx.json", custom_pack("yy", "Inner", "Yy"));
    set_language("xx");
    EXPECT_EQ(current_language_code(), "yy");
    EXPECT_EQ(tr("Yes"), "Yy");
    // The list takes code and name from inside the file too, so "xx" appears nowhere.
    EXPECT_EQ(installed_languages(), (std::vector<LanguageEntry>{{"en", "English"}, {"yy", "Inner"}}));
}

TEST_F(LanguagesTest, InstalledLanguagesListsValidPackFilesByName) {
    EXPECT_EQ(installed_languages(), (std::vector<LanguageEntry>{{"en", "English"}})); // no folder at all
    ASSERT_TRUE(install_builtin_language("cs"));
    ASSERT_TRUE(install_builtin_language("id"));
    // A pack counts whatever its file extension. The literal is split because the "e" after \x8C
    // would be read as another hex digit.
    write(languages_dir() / "second-cs.txt", custom_pack("cs", "\xC4\x8C" "e\xC5\xA1tina", "Ano"));
    write(languages_dir() / "broken.json", "{}");
    write(languages_dir() / "eo.json", std::string(max_pack_file_size + 1, ' '));
    fs::create_directories(languages_dir() / "fr.json"); // a folder is not a pack
    const std::vector<LanguageEntry> installed = installed_languages();
    // English plus cs.json, id.json and second-cs.txt make four. The "{}" pack, the file one byte
    // over the size limit and the folder add no row. English leads although "E" sorts after "B"
    // and "C".
    ASSERT_EQ(installed.size(), 4u);
    EXPECT_EQ(installed[0], (LanguageEntry{"en", "English"}));
    EXPECT_EQ(installed[1].code, "id"); // "Bahasa Indonesia" before "Čeština"
    EXPECT_EQ(installed[2].code, "cs");
    EXPECT_EQ(installed[3].code, "cs"); // two files with one code give two rows
    EXPECT_FALSE(pack_file_exists("fr"));
}

TEST_F(LanguagesTest, AvailableLanguagesAreTheBuiltInOnesNotInstalled) {
    std::vector<std::string> codes;
    for (const LanguageEntry& entry : available_languages()) codes.push_back(entry.code);
    // The order is by language name, not by code: Bahasa Indonesia (id) comes before Čeština (cs),
    // and names in Latin letters come before the others.
    EXPECT_EQ(codes, (std::vector<std::string>{"id", "cs", "de", "es", "fr", "it", "nl", "pl", "pt", "ro", "sv",
                                               "vi", "tr", "ru", "uk", "zh", "ja", "ko"}));
    ASSERT_TRUE(install_builtin_language("cs"));
    for (const LanguageEntry& entry : available_languages()) EXPECT_NE(entry.code, "cs");
    // Eighteen built-in languages less the one just installed.
    EXPECT_EQ(available_languages().size(), 17u);
}

TEST_F(LanguagesTest, UnknownOrUnsafeCodesWriteNothing) {
    // English has no pack to install, "zz" is well formed but unknown, and the rest are empty,
    // paths or device names. They share one error text.
    for (const std::string_view code : {"en", "zz", "", "../de", "..\\de", "CON", "de/../../x"}) {
        const Result<void> result = install_builtin_language(code);
        ASSERT_FALSE(result) << code;
        EXPECT_EQ(result.error(), "unknown language");
        EXPECT_FALSE(pack_file_exists(code));
    }
    EXPECT_TRUE(files_in_data_folder().empty());
}

TEST_F(LanguagesTest, InstallReportsTheSystemErrorWhenTheFolderCannotBeMade) {
    // A plain file takes the name the data folder needs, so creating the folder fails.
    write(app_data_ / "Pentilay", "a file where the data folder should be");
    const Result<void> result = install_builtin_language("de");
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().empty());
}

TEST_F(LanguagesTest, StartUpInstallsTheSavedLanguageWhenItsFileIsMissing) {
    apply_saved_language("fr");
    EXPECT_TRUE(pack_file_exists("fr"));
    EXPECT_EQ(tr("Yes"), "Oui");

    // An existing file is left as it is.
    write(languages_dir() / "fr.json", "edited by hand");
    apply_saved_language("fr");
    // The edited text is not even JSON, yet French still works, because the file's presence is
    // enough for a built-in language.
    EXPECT_EQ(read(languages_dir() / "fr.json"), "edited by hand");
    EXPECT_EQ(tr("Yes"), "Oui");
}

TEST_F(LanguagesTest, StartUpWithAnEnglishOrUnsafeSavedCodeStaysEnglishAndWritesNothing) {
    for (const std::string_view code : {"en", "", "../../x", "nul", "COM3", "zz"}) {
        apply_saved_language(code);
        EXPECT_EQ(current_language_code(), "en") << code;
    }
    EXPECT_TRUE(files_in_data_folder().empty());
}

TEST_F(LanguagesTest, EmptyTranslationFallsBackToEnglish) {
    // An empty name does not make the pack invalid, and an empty text affects only its own entry:
    // "Saved: {}" is still translated, and its placeholder is filled after the translation.
    write(languages_dir() / "eo.json",
          R"({"app": "Pentilay", "code": "eo", "name": "", "texts": {"Yes": "", "Saved: {}": "Konservita: {}"}})");
    set_language("eo");
    EXPECT_EQ(tr("Yes"), "Yes");
    EXPECT_EQ(trf("Saved: {}", {"m.ptl"}), "Konservita: m.ptl");
}

TEST_F(LanguagesTest, ReturnedTranslationStaysValidAfterALanguageChange) {
    ASSERT_TRUE(install_builtin_language("de"));
    set_language("de");
    const std::string_view german = tr("Yes");
    set_language("en");
    // Loading yet another language gives freed memory a chance to be reused, which would spoil the
    // held view.
    ASSERT_TRUE(install_builtin_language("fr"));
    set_language("fr");
    EXPECT_EQ(german, "Ja"); // still readable: translations are never freed
}

TEST_F(LanguagesTest, ReadersOnOtherThreadsSeeWholeLanguagesDuringChanges) {
    ASSERT_TRUE(install_builtin_language("de"));
    ASSERT_TRUE(install_builtin_language("fr"));
    std::atomic<bool> stop{false};
    std::atomic<int> odd{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            while (!stop) {
                const std::string_view yes = tr("Yes");
                // Mismatches are only counted here and checked after the join, so the readers do
                // nothing but call tr and compare.
                if (yes != "Yes" && yes != "Ja" && yes != "Oui") ++odd;
            }
        });
    // Cycles de, fr, en twenty times; round 59 leaves English current.
    for (int round = 0; round < 60; ++round) set_language(round % 3 == 0 ? "de" : round % 3 == 1 ? "fr" : "en");
    // Must come before the joins, as the readers loop until they see it.
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(odd, 0);
}

TEST(FoldAccents, FoldsTheListedCapitalsOnly) {
    struct Row {
        std::string_view name, folded;
    };
    // The second row folds thirteen two-byte capitals to thirteen single letters, so the result
    // can be shorter than the input.
    const Row rows[] = {
        {"\xC4\x8C" "e\xC5\xA1tina", "Ce\xC5\xA1tina"}, // Č folds, š stays
        {"\xC3\x87\xC4\x86\xC3\x88\xC3\x89\xC3\x8A\xC3\x93\xC3\x96\xC3\x9A\xC3\x9C\xC5\x98\xC5\x9E\xC5\xA0\xC5\xBD",
         "CCEEEOOUURSSZ"},
        {"\xC3\xA7\xC3\xA9", "\xC3\xA7\xC3\xA9"}, // lower case stays
        {"Deutsch", "Deutsch"},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(fold_accents(row.name), row.folded) << row.name;
}

TEST(CompareLanguageNames, ComparesFoldedBytesWithPrefixFirst) {
    struct Row {
        std::string_view first, second;
        bool before;
    };
    // Without folding, Čeština would start with byte C4 and sort after the "D" of Deutsch. Equal
    // names give false both ways, as a sort needs, and a prefix such as "Tie" comes before the
    // longer name.
    const Row rows[] = {
        {"Bahasa Indonesia", "\xC4\x8C" "e\xC5\xA1tina", true},
        {"\xC4\x8C" "e\xC5\xA1tina", "Deutsch", true},
        {"Deutsch", "\xC4\x8C" "e\xC5\xA1tina", false},
        {"Svenska", "T\xC3\xBCrk\xC3\xA7" "e", true},
        {"Tie", "Ti\xE1\xBA\xBFng", true},
        {"Polski", "Pol", false},
        {"Pol", "Pol", false},
        {"\xD0\xA0", "\xE4\xB8\xAD", true}, // bytes, not code units
    };
    for (const Row& row : rows)
        EXPECT_EQ(compare_language_names(row.first, row.second), row.before) << row.first << " / " << row.second;
}

} // namespace
} // namespace pentilay
