/*
 * Checks how the font files in a folder become the ordered families of a FontSet, and how that set
 * reaches a Dear ImGui context. The FontSet tests call build_font_set on a FakeFontsFolder, whose
 * reader notes the names asked for, so the order of reads is checked along with the families. The
 * tests that use a context go through WINDIR instead: install_fonts chooses a set,
 * prepare_fonts_for_frame takes it up and tells whether there was a new one, and font_atlas_facts
 * shows the set in use. The list of loaded CJK codes belongs to the process and outlives a single
 * test.
 */
#include "app/fonts.h"

#include "app/font_files.h"
#include "support/environment.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <initializer_list>
#include <utility>

namespace pentilay {
namespace {

using testing::FakeFontsFolder;
using testing::FontSource;
using Names = std::vector<std::string>;

// A family is a chain of names in order of preference. Bold and monospace put their own face in
// front of the proportional chain, or are just that chain when their file is missing. The
// requested CJK fonts close all three chains in the order of the request, not in a fixed one.
TEST(FontSet, FamiliesAndReadOrderFollowWhichFilesExist) {
    struct Row {
        std::string_view what;
        std::vector<std::pair<std::string_view, FontSource>> files;
        Names request;
        // reads also lists files that are missing or damaged, because the reader notes the name
        // before it tries to open the file.
        Names bold, proportional, monospace, reads;
    };
    const std::vector<std::pair<std::string_view, FontSource>> latin = {
        {"seguisb.ttf", FontSource::SansBold}, {"segoeui.ttf", FontSource::Sans}, {"arial.ttf", FontSource::Sans},
        {"tahoma.ttf", FontSource::Sans},      {"consola.ttf", FontSource::Mono}, {"seguisym.ttf", FontSource::Sans}};
    // Appends to a copy, so the files added for one row do not show up in the next.
    auto with = [&](std::vector<std::pair<std::string_view, FontSource>> more) {
        auto files = latin;
        files.insert(files.end(), more.begin(), more.end());
        return files;
    };
    const std::vector<std::pair<std::string_view, FontSource>> all_cjk = {
        {"msyh.ttc", FontSource::Cjk}, {"YuGothM.ttc", FontSource::Cjk}, {"malgun.ttf", FontSource::Cjk}};

    // The reads show the fallback: arial is asked for only after segoeui has failed, and tahoma
    // only after arial. With tahoma alone, the three are tried in turn, then consola and seguisym,
    // and all families come out as just "tahoma". CJK files are read last, and only for requested
    // codes.
    const Row rows[] = {
        {"every file, request ja then zh", with(all_cjk), {"ja", "zh"},
         {"segoe-sb", "segoe", "segoe-sym", "cjk-ja", "cjk-zh"},
         {"segoe", "segoe-sym", "cjk-ja", "cjk-zh"},
         {"consolas", "segoe", "segoe-sym", "cjk-ja", "cjk-zh"},
         {"seguisb.ttf", "segoeui.ttf", "consola.ttf", "seguisym.ttf", "YuGothM.ttc", "msyh.ttc"}},
        {"no CJK request reads no CJK file", with(all_cjk), {},
         {"segoe-sb", "segoe", "segoe-sym"}, {"segoe", "segoe-sym"}, {"consolas", "segoe", "segoe-sym"},
         {"seguisb.ttf", "segoeui.ttf", "consola.ttf", "seguisym.ttf"}},
        {"a code without a CJK font adds nothing", with(all_cjk), {"de", "ko"},
         {"segoe-sb", "segoe", "segoe-sym", "cjk-ko"}, {"segoe", "segoe-sym", "cjk-ko"},
         {"consolas", "segoe", "segoe-sym", "cjk-ko"},
         {"seguisb.ttf", "segoeui.ttf", "consola.ttf", "seguisym.ttf", "malgun.ttf"}},
        {"segoeui missing: arial, and tahoma is not read",
         {{"arial.ttf", FontSource::Sans}, {"tahoma.ttf", FontSource::Sans}}, {},
         {"arial"}, {"arial"}, {"arial"},
         {"seguisb.ttf", "segoeui.ttf", "arial.ttf", "consola.ttf", "seguisym.ttf"}},
        {"only tahoma", {{"tahoma.ttf", FontSource::Sans}}, {},
         {"tahoma"}, {"tahoma"}, {"tahoma"},
         {"seguisb.ttf", "segoeui.ttf", "arial.ttf", "tahoma.ttf", "consola.ttf", "seguisym.ttf"}},
        {"no proportional file: the symbols lead", {{"seguisym.ttf", FontSource::Sans}, {"msyh.ttc", FontSource::Cjk}},
         {"zh"}, {"segoe-sym", "cjk-zh"}, {"segoe-sym", "cjk-zh"}, {"segoe-sym", "cjk-zh"},
         {"seguisb.ttf", "segoeui.ttf", "arial.ttf", "tahoma.ttf", "consola.ttf", "seguisym.ttf", "msyh.ttc"}},
        {"a missing CJK file is skipped", with({{"msyh.ttc", FontSource::Cjk}}), {"ko", "zh"},
         {"segoe-sb", "segoe", "segoe-sym", "cjk-zh"}, {"segoe", "segoe-sym", "cjk-zh"},
         {"consolas", "segoe", "segoe-sym", "cjk-zh"},
         {"seguisb.ttf", "segoeui.ttf", "consola.ttf", "seguisym.ttf", "malgun.ttf", "msyh.ttc"}},
        {"damaged files count as missing",
         {{"segoeui.ttf", FontSource::Garbage}, {"arial.ttf", FontSource::Truncated}, {"tahoma.ttf", FontSource::Sans},
          {"seguisb.ttf", FontSource::Truncated}, {"consola.ttf", FontSource::Garbage}},
         {}, {"tahoma"}, {"tahoma"}, {"tahoma"},
         {"seguisb.ttf", "segoeui.ttf", "arial.ttf", "tahoma.ttf", "consola.ttf", "seguisym.ttf"}},
        {"an empty folder", {}, {"ja"}, {}, {}, {},
         {"seguisb.ttf", "segoeui.ttf", "arial.ttf", "tahoma.ttf", "consola.ttf", "seguisym.ttf", "YuGothM.ttc"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Made anew for each row, since both the files and the recorded reads would otherwise pile
        // up.
        FakeFontsFolder folder;
        for (const auto& [name, source] : row.files) folder.add(name, source);
        const FontSet set = build_font_set(folder.folder(), row.request);
        EXPECT_EQ(set.bold, row.bold);
        EXPECT_EQ(set.proportional, row.proportional);
        EXPECT_EQ(set.monospace, row.monospace);
        EXPECT_EQ(folder.reads, row.reads);
        // A family holds only names, so each of them must have its font data in the set.
        for (const Names* family : {&set.bold, &set.proportional, &set.monospace})
            for (const std::string& name : *family) EXPECT_TRUE(set.data.contains(name)) << name;
    }
}

TEST(FontSet, CjkFontsSitLowerAndEverythingElseTakesTheDefaultTweak) {
    FakeFontsFolder folder;
    folder.add_all();
    const Names request{"ko", "ja", "zh"};
    const FontSet set = build_font_set(folder.folder(), request);
    // Three CJK fonts plus segoe-sb, segoe, consolas and segoe-sym. The arial and tahoma files are
    // in the folder too, but stay out because segoeui could be loaded.
    ASSERT_EQ(set.data.size(), 7u);
    for (const auto& [name, data] : set.data) {
        SCOPED_TRACE(name);
        // Holds for the .ttc collections as well: their first face is the one used.
        EXPECT_EQ(data.face_index, 0);
        ASSERT_TRUE(data.bytes);
        EXPECT_FALSE(data.bytes->empty());
        // The "cjk-" prefix of the name decides which tweak is expected, so a CJK font added under
        // another prefix would be held to the default.
        const FontTweak expected = name.starts_with("cjk-") ? FontTweak{1.0f, 0.12f, 0.0f} : FontTweak{};
        EXPECT_EQ(data.tweak, expected);
    }
    EXPECT_EQ(set.proportional, (Names{"segoe", "segoe-sym", "cjk-ko", "cjk-ja", "cjk-zh"}));
}

TEST(FontSet, EqualWhenBuiltFromTheSameFilesAgain) {
    FakeFontsFolder folder;
    folder.add_all();
    const Names ja{"ja"};
    const FontSet first = build_font_set(folder.folder(), ja);
    // Both sides come from their own pass over the folder, so equality must not depend on being
    // the same object.
    EXPECT_TRUE(first == build_font_set(folder.folder(), ja));
    EXPECT_FALSE(first == build_font_set(folder.folder(), Names{"ja", "zh"}));

    // The same names over other bytes are another set.
    folder.add("consola.ttf", FontSource::Sans);
    // The family names are unchanged here, so only the font data can make the difference; first
    // still stands for the monospace file that has since been replaced.
    EXPECT_FALSE(first == build_font_set(folder.folder(), ja));
}

TEST(FontSet, CjkFilesByCode) {
    EXPECT_EQ(cjk_font_file("zh"), "msyh.ttc");
    EXPECT_EQ(cjk_font_file("ja"), "YuGothM.ttc");
    EXPECT_EQ(cjk_font_file("ko"), "malgun.ttf");
    // The match is exact: a region suffix, upper case or an empty code finds no file.
    for (const std::string_view code : {"de", "en", "zh-TW", "", "JA"}) EXPECT_FALSE(cjk_font_file(code)) << code;
}

// An unset WINDIR and an empty one both lead to the default. The inner blocks end the life of one
// ScopedEnvironment before the next one is made.
TEST(FontsFolder, IsWindirFontsOrTheDefaultWindowsFolder) {
    {
        testing::ScopedEnvironment windir("WINDIR", std::nullopt);
        EXPECT_EQ(fonts_folder(), std::filesystem::path("C:\\Windows") / "Fonts");
    }
    {
        testing::ScopedEnvironment windir("WINDIR", "");
        EXPECT_EQ(fonts_folder(), std::filesystem::path("C:\\Windows") / "Fonts");
    }
    FakeFontsFolder folder;
    testing::ScopedEnvironment windir("WINDIR", folder.windows().string());
    EXPECT_EQ(fonts_folder(), folder.fonts());
}

TEST(InstallFonts, ReadsTheFolderThatWindirNames) {
    FakeFontsFolder folder;
    folder.add("segoeui.ttf", FontSource::Sans);
    folder.add("seguisym.ttf", FontSource::Sans);
    folder.add("YuGothM.ttc", FontSource::Cjk);
    // Must come before install_fonts, which finds its files through this variable.
    testing::ScopedEnvironment windir("WINDIR", folder.windows().string());

    ImGuiContext* context = ImGui::CreateContext();
    context->IO.IniFilename = nullptr; // no imgui.ini in the working folder
    const Names ja{"ja"};
    install_fonts(context, ja);
    // True because a newly installed set was waiting; with nothing new the same call returns
    // false.
    EXPECT_TRUE(prepare_fonts_for_frame(context));
    const FontSet set = font_atlas_facts(context).set;
    EXPECT_EQ(set.proportional, (Names{"segoe", "segoe-sym", "cjk-ja"}));
    // Neither seguisb.ttf nor consola.ttf was added, so bold is the same chain as proportional.
    // The checks after the context is created are EXPECTs, so a failed one still lets
    // DestroyContext run.
    EXPECT_EQ(set.bold, (Names{"segoe", "segoe-sym", "cjk-ja"}));
    ImGui::DestroyContext(context);
}

// update_font_codes edits the list in place and returns whether fonts must be installed again. A
// current CJK code moves to the front and the others keep their order; all_cjk then appends the
// missing ones in the order zh, ja, ko. A mere change of order counts as a change: ko, ja with ja
// current becomes ja, ko and returns true.
TEST(FontCodes, CodesAreAppendedOnceAndTheCurrentOneLeads) {
    struct Row {
        Names before;
        std::string_view current;
        bool all_cjk;
        Names after;
        bool install;
    };
    const Row rows[] = {
        {{}, "en", false, {}, false},
        {{}, "de", false, {}, false},
        {{}, "ja", false, {"ja"}, true},
        {{"ja"}, "ja", false, {"ja"}, false},
        {{"ja"}, "ko", false, {"ko", "ja"}, true},
        {{"ko", "ja"}, "ja", false, {"ja", "ko"}, true},
        {{"ko", "ja"}, "en", false, {"ko", "ja"}, false},       // never shortened
        {{}, "en", true, {"zh", "ja", "ko"}, true},             // Hangul typed while English is current
        {{"ja"}, "ja", true, {"ja", "zh", "ko"}, true},
        {{"zh", "ja", "ko"}, "en", true, {"zh", "ja", "ko"}, false}, // the language window again
        {{"zh", "ja", "ko"}, "ko", true, {"ko", "zh", "ja"}, true},
    };
    for (const Row& row : rows) {
        Names codes = row.before;
        EXPECT_EQ(update_font_codes(codes, row.current, row.all_cjk), row.install)
            << row.current << " after " << row.before.size() << " codes";
        EXPECT_EQ(codes, row.after) << row.current;
    }
}

TEST(FontCodes, TheFrameStepInstallsOnlyWhenTheListChanged) {
    FakeFontsFolder folder;
    folder.add_all();
    testing::ScopedEnvironment windir("WINDIR", folder.windows().string());
    ImGuiContext* context = ImGui::CreateContext();
    context->IO.IniFilename = nullptr; // no imgui.ini in the working folder
    install_fonts(context, {});
    // Takes up the first installation now, so that it cannot be mistaken for one caused by the
    // calls below.
    prepare_fonts_for_frame(context);
    const Names before = loaded_font_codes(); // the list is the process's: other tests may have grown it

    load_cjk_fonts_when_needed(context, "ja", false);
    load_cjk_fonts_when_needed(context, "en", true);
    // Replays the same two steps on a copy instead of naming a fixed result. From an empty list
    // they give ja, then ja, zh, ko; from a longer one the order may differ.
    Names expected = before;
    update_font_codes(expected, "ja", false);
    update_font_codes(expected, "en", true);
    EXPECT_EQ(loaded_font_codes(), expected);
    // Without this call the new set would still be waiting, and the later check for "nothing new"
    // would fail.
    prepare_fonts_for_frame(context);
    const FontSet set = font_atlas_facts(context).set;
    for (const std::string& code : expected) EXPECT_TRUE(set.data.contains("cjk-" + code)) << code;

    // Nothing new: the set in use stays, nothing is baked.
    load_cjk_fonts_when_needed(context, "en", true);
    EXPECT_FALSE(prepare_fonts_for_frame(context));
    EXPECT_EQ(loaded_font_codes(), expected);
    ImGui::DestroyContext(context);
}

} // namespace
} // namespace pentilay
