/*
 * Bakes ImGui font atlases from a fake fonts folder and checks which fonts, sizes and glyphs they
 * end up with. A set is built from the folder, handed to install_font_set and baked by
 * prepare_fonts_for_frame or by NewFrame; the results are read back through ui_font and
 * font_atlas_facts. Characters passed to note_text_seen and a new DPI scale can ask for another
 * bake, font_rebuild_due tells whether one is waiting, and the result of prepare_fonts_for_frame
 * tells whether the atlas changed. A bake may replace the fonts, so the tests ask ui_font again
 * after each one. The current language is shared outside the context and is cleared after every
 * test.
 */
#include "app/fonts.h"

#include "app/font_files.h"
#include "lang/builtin_packs.h"
#include "lang/current_language.h"
#include "lang/pack.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace pentilay {

namespace testing {
extern const std::vector<std::string_view> program_texts; // generated from the sources
}

namespace {

using testing::FakeFontsFolder;
using testing::FontSource;
using Names = std::vector<std::string>;

constexpr std::string_view drawn_symbols = "●▶■▾♪⏎✔✖⚠✚←↑→↓≡∞≈≥×−—“”…·±";

// Decodes UTF-8 into code points and skips those below 0x20, since a line break in a text needs no
// glyph. For example "A\n●" gives 0x41 and 0x25CF.
std::vector<unsigned int> codepoints(std::string_view utf8) {
    std::vector<unsigned int> result;
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    while (at < end) {
        unsigned int c = 0;
        // The decoder returns the number of bytes it read, which moves the position to the next
        // character.
        at += ImTextCharFromUtf8(&c, at, end);
        if (c >= 0x20) result.push_back(c);
    }
    return result;
}

// The characters of `text` that `font` would draw with its fallback glyph.
std::string missing_glyphs(const ImFont* font, std::string_view text) {
    std::string missing;
    for (const unsigned int c : codepoints(text)) {
        if (font->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
        // Four bytes for the longest UTF-8 sequence plus the terminating zero.
        char utf8[5];
        missing += ImTextCharToUtf8(utf8, c);
    }
    return missing;
}

// The name of the font's first source, or an empty string when the font has none. The tests
// compare its start with a trailing space, as in "segoe ", so that "segoe-sb" does not pass for
// "segoe".
std::string font_name(const ImFont* font) { return font->ConfigData ? font->ConfigData->Name : ""; }

// Gives each test its own ImGui context with just enough display data for NewFrame to run without
// a window or a graphics backend.
class FontAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr; // no imgui.ini in the working folder
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60;
    }
    void TearDown() override {
        ImGui::DestroyContext(context_);
        // The current language outlives the context, and some tests point it at a pack held in a
        // local variable, so it must not carry over into the next test.
        make_current(nullptr);
    }

    // Installs the set of `folder` with `codes` and bakes it.
    void install(FakeFontsFolder& folder, const Names& codes) {
        install_font_set(context_, build_font_set(folder.folder(), codes));
        prepare_fonts_for_frame(context_);
    }

    // NewFrame and Render have to come in pairs; the draw data is not used.
    void frame() {
        ImGui::NewFrame();
        ImGui::Render();
    }

    ImGuiContext* context_ = nullptr;
};

TEST_F(FontAtlas, ANewSetIsTakenIntoUseFromTheNextFrame) {
    FakeFontsFolder folder;
    folder.add_all();
    install_font_set(context_, build_font_set(folder.folder(), {}));
    EXPECT_TRUE(font_atlas_facts(context_).set.data.empty()); // not yet
    frame(); // a context without a host bakes in NewFrame
    EXPECT_EQ(font_atlas_facts(context_).set.proportional, (Names{"segoe", "segoe-sym"}));
    EXPECT_EQ(font_name(ImGui::GetIO().FontDefault).substr(0, 6), "segoe ");
    EXPECT_EQ(ImGui::GetIO().FontDefault->FontSize, 14.0f);
    // The host is still told once that the atlas changed.
    EXPECT_TRUE(prepare_fonts_for_frame(context_));
    // The change is reported once: the call above used it up, and nothing has been installed
    // since.
    EXPECT_FALSE(prepare_fonts_for_frame(context_));
}

// Baking is slow, so it must happen only when the outcome would differ. The comparison is with the
// set in use, not with the one installed last.
TEST_F(FontAtlas, ASetEqualToTheOneInUseIsIgnored) {
    FakeFontsFolder folder;
    folder.add_all();
    install(folder, {"ja"});
    install_font_set(context_, build_font_set(folder.folder(), Names{"ja"}));
    EXPECT_FALSE(font_rebuild_due(context_));
    EXPECT_FALSE(prepare_fonts_for_frame(context_));

    // Another set, then the one in use again before any frame: nothing to bake.
    install_font_set(context_, build_font_set(folder.folder(), Names{"ja", "zh"}));
    install_font_set(context_, build_font_set(folder.folder(), Names{"ja"}));
    EXPECT_FALSE(prepare_fonts_for_frame(context_));

    // The order of the codes counts. With "ko" first the Korean font comes ahead of the Japanese
    // one, and the fonts listed first win for characters they share, so this is a different set
    // from one with "ja" alone.
    install_font_set(context_, build_font_set(folder.folder(), Names{"ko", "ja"}));
    EXPECT_TRUE(font_rebuild_due(context_));
    EXPECT_TRUE(prepare_fonts_for_frame(context_));
    EXPECT_EQ(font_atlas_facts(context_).set.proportional, (Names{"segoe", "segoe-sym", "cjk-ko", "cjk-ja"}));
}

TEST_F(FontAtlas, FamiliesAreBakedAtTheirSizesWithTheirFirstFont) {
    FakeFontsFolder folder;
    folder.add_all();
    install(folder, {});
    struct Row {
        FontFamily family;
        float points;
        float size;
        std::string_view first_font;
    };
    // A request need not match a baked size: 12.4 points gives 12, bold at 40 gives 22 and
    // monospace at 9 gives 13. The caller then gets a font whose FontSize differs from what it
    // asked for.
    const Row rows[] = {
        {FontFamily::Proportional, 14, 14, "segoe "}, {FontFamily::Proportional, 11, 11, "segoe "},
        {FontFamily::Proportional, 12.4f, 12, "segoe "}, {FontFamily::Bold, 16, 16, "segoe-sb "},
        {FontFamily::Bold, 15, 15, "segoe-sb "},     {FontFamily::Bold, 40, 22, "segoe-sb "},
        {FontFamily::Monospace, 13, 13, "consolas "}, {FontFamily::Monospace, 9, 13, "consolas "},
    };
    for (const Row& row : rows) {
        const ImFont* font = ui_font(row.family, row.points);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FontSize, row.size) << row.points;
        EXPECT_TRUE(font_name(font).starts_with(row.first_font)) << font_name(font);
    }
}

// At any DPI scale the glyphs are rasterised at the display's pixels while the fonts
// measure in points: the same size, the same text widths, taller glyphs in the texture.
TEST_F(FontAtlas, FontsAreRasterisedAtTheDpiScaleAndMeasureInPoints) {
    FakeFontsFolder folder;
    folder.add_all();
    install(folder, {});
    // V0 and V1 are fractions of the texture's height, so their difference times TexHeight is the
    // glyph's height in texture pixels. This must be read while the atlas it belongs to is still
    // in place.
    const auto glyph_texture_height = [](const ImFont* font) {
        const ImFontGlyph* glyph = font->FindGlyphNoFallback('M');
        return (glyph->V1 - glyph->V0) * static_cast<float>(ImGui::GetIO().Fonts->TexHeight);
    };
    constexpr std::string_view sample = "Pentilay plays 12 actions";
    // These are measured at the starting scale and kept as plain numbers, because the font itself
    // does not outlast the bakes in the loop.
    const ImFont* body = ui_font(FontFamily::Proportional, 14);
    const ImVec2 unscaled_size = body->CalcTextSizeA(14, FLT_MAX, 0, sample.data(), sample.data() + sample.size());
    const float unscaled_texture_height = glyph_texture_height(body);
    const float unscaled_ascent = body->Ascent;

    // The scales follow one another without a return to 1, so each must be applied to the point
    // sizes and not on top of the scale before it.
    for (const float scale : {1.25f, 1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        set_font_scale(context_, scale);
        EXPECT_TRUE(font_rebuild_due(context_));
        EXPECT_TRUE(prepare_fonts_for_frame(context_));
        EXPECT_EQ(font_atlas_facts(context_).dpi_scale, scale);
        for (const auto& [family, points] : {std::pair{FontFamily::Proportional, 14.0f},
                                             std::pair{FontFamily::Bold, 22.0f},
                                             std::pair{FontFamily::Monospace, 13.0f}}) {
            const ImFont* font = ui_font(family, points);
            EXPECT_EQ(font->FontSize, points);
            // SizePixels is the size used for rasterising, while FontSize stays in points: at
            // scale 1.25 the 14 point font is rasterised at 17.5 pixels.
            EXPECT_EQ(font->ConfigData->SizePixels, points * scale);
        }
        body = ui_font(FontFamily::Proportional, 14);
        const ImVec2 size = body->CalcTextSizeA(14, FLT_MAX, 0, sample.data(), sample.data() + sample.size());
        // Glyph advances may differ slightly after scaling back to points, so the width gets a
        // small tolerance. The height is the font size itself and must match exactly.
        EXPECT_NEAR(size.x, unscaled_size.x, 0.05f);
        EXPECT_EQ(size.y, unscaled_size.y);
        EXPECT_NEAR(body->Ascent, unscaled_ascent, 1.0f); // each rounded to whole pixels
        EXPECT_NEAR(glyph_texture_height(body), unscaled_texture_height * scale, 1.0f);
    }
    // This is the scale the loop ended with, so there is nothing to bake.
    set_font_scale(context_, 2.0f);
    EXPECT_FALSE(prepare_fonts_for_frame(context_));
}

// The fonts of every family hold every character of every language's texts while that
// language is current, and the symbols the window draws, so nothing falls back to a
// replacement glyph.
TEST_F(FontAtlas, EveryLanguagesTextsAndTheSymbolsHaveGlyphs) {
    FakeFontsFolder folder;
    folder.add_all();
    // English has no pack; its texts are the ones in the program's sources, joined into one string
    // because only the characters matter.
    std::string english;
    for (const std::string_view text : testing::program_texts) english += text;

    struct Language {
        std::string code;
        std::string texts;
    };
    std::vector<Language> languages{{"en", english}};
    for (const std::string& text : builtin_packs()) {
        const std::optional<Pack> pack = parse_pack(text);
        ASSERT_TRUE(pack);
        std::string texts;
        for (const auto& [key, translation] : pack->texts) texts += translation;
        languages.push_back({pack->code, texts});
    }
    // English plus 18 packs. A new built-in pack changes this number.
    ASSERT_EQ(languages.size(), 19u);

    for (const Language& language : languages) {
        SCOPED_TRACE(language.code);
        // make_current takes a pointer, so the pack is parsed again into a variable that lives
        // through the bake and the checks of this round.
        std::optional<Pack> pack;
        for (const std::string& text : builtin_packs())
            if (auto parsed = parse_pack(text); parsed && parsed->code == language.code) pack = std::move(parsed);
        make_current(pack ? &*pack : nullptr);
        // The language is made current before the bake, since the characters to bake depend on it.
        // A CJK code is passed only for languages that have such a font; the others get by with
        // the common fonts.
        install(folder, cjk_font_file(language.code) ? Names{language.code} : Names{});
        for (const FontFamily family : {FontFamily::Proportional, FontFamily::Bold, FontFamily::Monospace})
            for (const float points : {11.0f, 14.0f, 16.0f}) {
                const ImFont* font = ui_font(family, points);
                EXPECT_EQ(missing_glyphs(font, language.texts), "") << font_name(font);
                EXPECT_EQ(missing_glyphs(font, drawn_symbols), "") << font_name(font);
            }
    }
}

TEST_F(FontAtlas, CharactersSeenInTextAreBakedBeforeTheNextFrame) {
    FakeFontsFolder folder;
    folder.add_all();
    install(folder, {"ja"});
    const std::string_view typed = "Жёлтый 東京タワー 서울"; // not in the English texts
    // Makes sure the text really lacks glyphs at first; otherwise the checks after the bake would
    // prove nothing.
    EXPECT_NE(missing_glyphs(ui_font(FontFamily::Proportional, 14), typed), "");

    // Text whose characters are all in the atlas must not cause a bake, or ordinary typing would
    // rebuild it again and again.
    note_text_seen("plain ASCII and ● already baked");
    EXPECT_FALSE(font_rebuild_due(context_));
    note_text_seen(typed);
    EXPECT_TRUE(font_rebuild_due(context_));
    EXPECT_TRUE(prepare_fonts_for_frame(context_));
    for (const FontFamily family : {FontFamily::Proportional, FontFamily::Bold, FontFamily::Monospace})
        EXPECT_EQ(missing_glyphs(ui_font(family, 14), typed), "");

    // Seen once is enough: again, or under another language, they stay.
    note_text_seen(typed);
    EXPECT_FALSE(font_rebuild_due(context_));
    std::optional<Pack> german;
    for (const std::string& text : builtin_packs())
        if (auto parsed = parse_pack(text); parsed && parsed->code == "de") german = std::move(parsed);
    ASSERT_TRUE(german);
    // A change of language can change the characters to bake, so this checks that the seen ones
    // are added to those of the new language and not replaced by them.
    make_current(&*german);
    prepare_fonts_for_frame(context_);
    EXPECT_EQ(missing_glyphs(ui_font(FontFamily::Proportional, 14), typed), "");
}

TEST_F(FontAtlas, CharactersNoFontHasAskForOneBakeOnly) {
    FakeFontsFolder folder;
    // A single text face without ideographs, so no bake can ever supply the characters noted
    // below.
    folder.add("segoeui.ttf", FontSource::Sans);
    install(folder, {});
    const std::string_view ideographs = "東京";
    note_text_seen(ideographs);
    EXPECT_TRUE(prepare_fonts_for_frame(context_));
    // The characters are still missing after the bake. They must be remembered as seen, or each
    // frame showing them would ask for another bake.
    note_text_seen(ideographs);
    EXPECT_FALSE(font_rebuild_due(context_));
    // They show as the replacement glyph, never as "?".
    const ImFont* font = ui_font(FontFamily::Proportional, 14);
    EXPECT_EQ(font->FallbackChar, 0xFFFD);
    // 0x6771 is the first of the two ideographs. FindGlyph falls back where FindGlyphNoFallback
    // would return null, so the code point of the glyph shows which replacement is drawn.
    EXPECT_EQ(font->FindGlyph(static_cast<ImWchar>(0x6771))->Codepoint, 0xFFFDu);
}

// Pasting a whole book must not grow the atlas past what the graphics card takes.
TEST_F(FontAtlas, CharactersSeenInTextAreBakedUpToALimit) {
    FakeFontsFolder folder;
    folder.add("segoeui.ttf", FontSource::Sans); // no ideographs: quick to bake
    install(folder, {});
    std::string many;
    char utf8[5];
    // 2000 consecutive ideographs, 0x4E00 to 0x55CF, enough to use up the limit in one call.
    for (unsigned int c = 0x4E00; c < 0x4E00 + 2000; ++c) many += ImTextCharToUtf8(utf8, c);
    note_text_seen(many);
    EXPECT_TRUE(prepare_fonts_for_frame(context_));
    // None of these letters is among the 2000, yet they ask for no bake because the limit has been
    // reached. Characters beyond it keep the replacement glyph.
    note_text_seen("鿐 Жж");
    EXPECT_FALSE(font_rebuild_due(context_));
    note_text_seen(many); // the ones already seen ask for nothing
    EXPECT_FALSE(font_rebuild_due(context_));
}

TEST_F(FontAtlas, CjkGlyphsSitLowerByTheirTweakInEveryFamily) {
    FakeFontsFolder folder;
    folder.add_all();
    // The set is kept in a variable so that the same fonts can be installed a second time with
    // nothing but the tweak changed.
    FontSet set = build_font_set(folder.folder(), Names{"zh"});
    install_font_set(context_, set);
    note_text_seen("中");
    prepare_fonts_for_frame(context_);
    // Where the glyph's top sits below the font's baseline-to-top line.
    const auto top = [](FontFamily family, float points) {
        const ImFont* font = ui_font(family, points);
        // Y0 grows downwards, so a larger result means a glyph that sits lower. Taking off the
        // rounded ascent leaves the position relative to the baseline.
        return font->FindGlyphNoFallback(0x4E2D)->Y0 - std::round(font->Ascent);
    };
    const float proportional = top(FontFamily::Proportional, 14);
    const float bold = top(FontFamily::Bold, 14);       // shares the proportional font's glyphs
    const float monospace = top(FontFamily::Monospace, 13);
    const float bold_large = top(FontFamily::Bold, 22); // rasterises its own

    // The default tweak gives the untouched position to compare with. The changed tweak also makes
    // the set differ from the one in use, so it is not ignored and a new bake follows.
    set.data.at("cjk-zh").tweak = FontTweak{};
    install_font_set(context_, set);
    prepare_fonts_for_frame(context_);
    // Whole pixels keep the glyphs sharp.
    EXPECT_EQ(proportional - top(FontFamily::Proportional, 14), std::round(0.12f * 14));
    EXPECT_EQ(bold - top(FontFamily::Bold, 14), std::round(0.12f * 14));
    EXPECT_EQ(monospace - top(FontFamily::Monospace, 13), std::round(0.12f * 13));
    EXPECT_EQ(bold_large - top(FontFamily::Bold, 22), std::round(0.12f * 22));
    EXPECT_EQ(bold, proportional);
}

// Covers the ways to end up with no usable text face: no files, a symbol font alone, and files
// that cannot be loaded. In each case the families must still give a font at the requested size,
// and a damaged file must not stop the bake.
TEST_F(FontAtlas, WithoutATextFaceTheBuiltInFontDrawsText) {
    struct Row {
        std::string_view what;
        std::vector<std::pair<std::string_view, FontSource>> files;
        std::string_view text; // what must still have glyphs
    };
    const Row rows[] = {
        {"no font file at all", {}, "Ready 0123"},
        {"only the symbols", {{"seguisym.ttf", FontSource::Sans}}, "Ready ● ▶ ✔"},
        {"only damaged files", {{"segoeui.ttf", FontSource::Truncated}, {"arial.ttf", FontSource::Garbage}}, "Ready"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new folder for each row, so that no file of an earlier row can supply the glyphs.
        FakeFontsFolder folder;
        for (const auto& [name, source] : row.files) folder.add(name, source);
        install(folder, {});
        for (const auto& [family, points] : {std::pair{FontFamily::Proportional, 14.0f},
                                             std::pair{FontFamily::Bold, 16.0f},
                                             std::pair{FontFamily::Monospace, 13.0f}}) {
            const ImFont* font = ui_font(family, points);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->FontSize, points);
            EXPECT_EQ(missing_glyphs(font, row.text), "");
        }
        frame(); // and a frame draws
    }
}

TEST_F(FontAtlas, BeforeAnyInstallTheContextsOwnFontIsGiven) {
    // With neither an installed set nor a font in the context the result is null, so a caller this
    // early has to allow for it.
    EXPECT_EQ(ui_font(FontFamily::Bold, 16), nullptr); // the context has no font yet
    ImGui::GetIO().Fonts->AddFontDefault();
    // Once the context has a font of its own, that one is returned whatever family and size are
    // asked for here.
    EXPECT_EQ(ui_font(FontFamily::Bold, 16), ImGui::GetIO().Fonts->Fonts[0]);
    note_text_seen("東京"); // nothing to do without installed fonts
    EXPECT_FALSE(prepare_fonts_for_frame(context_));
}

} // namespace
} // namespace pentilay
