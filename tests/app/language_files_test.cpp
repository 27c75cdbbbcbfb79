/*
 * Checks that importing, listing and removing language packs leaves the right files on disk. Each
 * test points APPDATA into its own temporary folder, so the functions under test work there and
 * not in the user's profile. A pack is stored under the code written inside it and removed by that
 * code, whatever its file was called. Importing reports in text, one line per file, while removing
 * answers whether the interface has to go back to English.
 */
#include "app/language_files.h"

#include "lang/languages.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace pentilay {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty data folder of its own, and a folder of files to import.
class LanguageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "chosen");
        environment_.emplace("APPDATA", (root_ / "appdata").string());
    }
    void TearDown() override {
        // Ends the override while root_ still exists, since the members are destroyed only after
        // TearDown.
        environment_.reset();
    }

    fs::path chosen(std::string_view file_name, std::string_view text) const {
        const fs::path path = root_ / "chosen" / file_name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is used. Binary mode keeps line ends unchanged for comparisons byte by byte.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string pack(std::string_view code, std::string_view name) {
        // The code and name go into the JSON unescaped, so they must not contain quotes or
        // backslashes.
        return R"({"app": "Pentilay", "code": ")" + std::string(code) + R"(", "name": ")" + std::string(name) +
               R"(", "texts": {"Yes": "Ja"}})";
    }
    static std::string read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::vector<fs::path> everything_under_appdata() const {
        std::vector<fs::path> found;
        // SetUp names this folder without creating it, and the iterator throws on a missing path.
        // An import that writes nothing may leave it missing.
        if (fs::exists(root_ / "appdata"))
            for (const auto& entry : fs::recursive_directory_iterator(root_ / "appdata"))
                if (entry.is_regular_file()) found.push_back(entry.path());
        return found;
    }

    testing::TempFolder root_;
    std::optional<testing::ScopedEnvironment> environment_;
};

TEST_F(LanguageFilesTest, ReportsOneLinePerFileInOrder) {
    const std::string text = pack("fy", "Frysk");
    const std::vector<fs::path> files = {chosen("frisian.json", text), root_ / "chosen" / "missing.json"};
    EXPECT_EQ(import_language_files(files),
              "Language installed: Frysk\n\u2716 missing.json: This file is not a Pentilay language file.");
    EXPECT_EQ(read(languages_dir() / "fy.json"), text) << "stored under its code, as it was";
}

// The code inside the file names the stored file, so only a code that passed the pack
// checks may reach a path; nothing is written for any other.
TEST_F(LanguageFilesTest, WritesNothingForAFileThatIsNotAPack) {
    // The first three are well-formed packs whose code is refused: one would climb out of the
    // folder, one is a reserved Windows device name, and one is English, which is listed without
    // any file. The others fail as another program's file, as text that isn't JSON, and as a
    // folder.
    const std::vector<fs::path> files = {
        chosen("a.json", pack("../../escape", "Away")),
        chosen("b.json", pack("CON", "Device")),
        chosen("c.json", pack("en", "English")),
        chosen("d.json", R"({"app": "Other", "code": "xx", "name": "X", "texts": {}})"),
        chosen("e.json", "not json"),
        root_ / "chosen", // a folder
    };
    const std::string report = import_language_files(files);
    // Newlines stand between the lines and not after the last, so the count starts at 1: six files
    // give five newlines.
    std::size_t lines = 1;
    for (char c : report) lines += c == '\n';
    EXPECT_EQ(lines, files.size());
    EXPECT_EQ(report.find("Language installed"), std::string::npos) << report;
    EXPECT_TRUE(everything_under_appdata().empty());
}

TEST_F(LanguageFilesTest, RemovingTheCurrentLanguageAsksForEnglish) {
    import_language_files(std::vector<fs::path>{chosen("fy.json", pack("fy", "Frysk"))});
    ASSERT_TRUE(pack_file_exists("fy"));
    // The second argument is the language in use. The file goes in either case; the result is true
    // only when the removed language was that one.
    EXPECT_FALSE(remove_language_file("fy", "de"));
    EXPECT_FALSE(pack_file_exists("fy"));

    import_language_files(std::vector<fs::path>{chosen("fy.json", pack("fy", "Frysk"))});
    EXPECT_TRUE(remove_language_file("fy", "fy"));
    EXPECT_FALSE(pack_file_exists("fy"));
    EXPECT_FALSE(remove_language_file("xx", "fy")) << "a missing file is no error";
}

// A pack the user copied in by hand under another name is listed by its code; removing
// that code removes every file that makes it listed, and nothing of another code.
TEST_F(LanguageFilesTest, RemovingALanguageRemovesEveryFileListedUnderItsCode) {
    fs::create_directories(languages_dir());
    const auto put = [](std::string_view file_name, const std::string& text) {
        std::ofstream(languages_dir() / file_name, std::ios::binary) << text;
    };
    put("frisian.json", pack("fy", "Frysk"));
    put("fy.json", pack("fy", "Frysk"));
    put("nl-copy.json", pack("nl", "Nederlands"));
    put("notes.txt", "not a pack");
    // English, both Frisian files and the Dutch one: two files with the same code are listed
    // twice, and notes.txt is left out.
    ASSERT_EQ(installed_languages().size(), 4u);

    remove_language_file("fy", "en");
    EXPECT_EQ(installed_languages(), (std::vector<LanguageEntry>{{"en", "English"}, {"nl", "Nederlands"}}));
    EXPECT_TRUE(fs::exists(languages_dir() / "notes.txt"));

    remove_language_file("nl", "en");
    EXPECT_EQ(installed_languages(), (std::vector<LanguageEntry>{{"en", "English"}}));
}

} // namespace
} // namespace pentilay
