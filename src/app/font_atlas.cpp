// The Dear ImGui atlas baked from the font set: per context, the set in use and the one
// waiting, the characters wanted, and the fonts of each family at each size.
//
// The state lives with its ImGui context: it is the user data of a shutdown hook on the
// context (which frees it) and of a new-frame hook (which bakes for contexts whose
// frames the window host does not draw).
//
// Dear ImGui copies a font file for every font it adds unless the atlas owns the data.
// The set holds each file once; its bytes are lent to the atlas as "owned" for the
// build and taken back right after it, so the atlas never frees or copies them. A
// baked atlas no longer reads the files.

#include "app/fonts.h"

#include "lang/current_language.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>

namespace pentilay {

namespace {

// The sizes, in points, that the window draws each family at (its text styles, labels,
// titles and headings); other sizes take the nearest. The proportional ones come first:
// a family at the size of a proportional font takes its CJK glyphs from it instead of
// rasterising them again (the same CJK files at the same size).
struct BakedSize {
    FontFamily family;
    float points;
};
constexpr BakedSize baked_sizes[] = {
    {FontFamily::Proportional, 11}, {FontFamily::Proportional, 12}, {FontFamily::Proportional, 13},
    {FontFamily::Proportional, 14}, {FontFamily::Proportional, 15}, {FontFamily::Bold, 13},
    {FontFamily::Bold, 14},         {FontFamily::Bold, 15},         {FontFamily::Bold, 16},
    {FontFamily::Bold, 22},         {FontFamily::Monospace, 13},
};
constexpr float default_points = 14; // body text

bool is_cjk_font(std::string_view name) { return name.starts_with("cjk-"); }

// Always baked: Latin-1, the common punctuation (dashes, quotes, ellipsis, guillemets),
// the replacement character and an empty box for characters no font has.
constexpr std::array<std::pair<char16_t, char16_t>, 6> base_ranges{
    {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x2027}, {0x2030, 0x203A}, {0x25A1, 0x25A1}, {0xFFFD, 0xFFFD}}};
// The symbols the window draws in its texts.
constexpr std::u16string_view drawn_symbols = u"●▶■▾♪⏎✔✖⚠✚←↑→↓≡∞≈≥×−—“”…·±";

constexpr char16_t replacement_character = 0xFFFD;
constexpr char16_t empty_box = 0x25A1;
constexpr char16_t ellipsis = 0x2026;

// At most this many characters seen in text are baked besides the language's: with them
// the atlas stays within 4096 x 4096 pixels at twice the normal DPI, and a bake within a
// quarter of a second. Characters seen beyond them show as the replacement glyph.
constexpr std::size_t most_seen_characters = 2000;

constexpr ImGuiID hook_owner = 0x666F6E74; // marks this file's hooks on a context

using GlyphBits = std::bitset<0x10000>;

struct BakedFont {
    FontFamily family;
    float points;
    ImFont* font;
};

struct ContextFonts {
    ImGuiContext* context = nullptr;
    float scale = 1.0f;

    FontSet current;              // the set the atlas is baked from
    std::optional<FontSet> waiting; // installed, taken into use before the next frame
    bool installed = false;

    GlyphBits seen;     // reported by note_text_seen, kept for the context's life
    std::size_t seen_count = 0;
    GlyphBits language; // the current language's texts
    std::string_view language_texts;
    bool language_read = false;

    GlyphBits baked;
    float baked_scale = 0.0f;
    bool rebuild_due = true;
    bool atlas_changed = false; // since the host last asked

    ImVector<ImWchar> ranges; // read by the atlas while it bakes
    std::vector<BakedFont> fonts;
};

bool is_drawable(unsigned int codepoint) {
    if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0)) return false; // control characters
    if (codepoint >= 0xD800 && codepoint <= 0xDFFF) return false; // halves of surrogate pairs
    return codepoint < 0x10000; // the atlas has 16-bit characters
}

template <typename Visit> void for_each_codepoint(std::string_view utf8, Visit visit) {
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end) {
        unsigned int codepoint = 0;
        at += ImTextCharFromUtf8(&codepoint, at, end); // invalid sequences give U+FFFD
        if (is_drawable(codepoint)) visit(codepoint);
    }
}

GlyphBits glyphs_of(std::string_view utf8) {
    GlyphBits bits;
    for_each_codepoint(utf8, [&](unsigned int codepoint) { bits.set(codepoint); });
    return bits;
}

const GlyphBits& base_glyphs() {
    static const GlyphBits bits = [] {
        GlyphBits result;
        for (const auto& [first, last] : base_ranges)
            for (unsigned int c = first; c <= last; ++c) result.set(c);
        for (const char16_t symbol : drawn_symbols) result.set(symbol);
        return result;
    }();
    return bits;
}

GlyphBits wanted_glyphs(const ContextFonts& fonts) { return base_glyphs() | fonts.language | fonts.seen; }

void build_ranges(const GlyphBits& glyphs, ImVector<ImWchar>& ranges) {
    ranges.resize(0);
    unsigned int c = 1;
    while (c < glyphs.size()) {
        if (!glyphs.test(c)) {
            ++c;
            continue;
        }
        const unsigned int first = c;
        while (c + 1 < glyphs.size() && glyphs.test(c + 1)) ++c;
        ranges.push_back(static_cast<ImWchar>(first));
        ranges.push_back(static_cast<ImWchar>(c));
        ++c;
    }
    ranges.push_back(0);
}

// Faces that draw ordinary text; a family without one starts with the built-in font.
bool has_text_face(const std::vector<std::string>& family) {
    constexpr std::string_view text_faces[] = {"segoe-sb", "segoe", "arial", "tahoma", "consolas"};
    return std::any_of(family.begin(), family.end(), [&](const std::string& name) {
        return std::find(std::begin(text_faces), std::end(text_faces), name) != std::end(text_faces);
    });
}

const std::vector<std::string>& family_list(const FontSet& set, FontFamily family) {
    switch (family) {
    case FontFamily::Proportional: return set.proportional;
    case FontFamily::Bold: return set.bold;
    case FontFamily::Monospace: return set.monospace;
    }
    return set.proportional;
}

ImFont* add_builtin_font(ImFontAtlas& atlas, float pixels, const ImWchar* ranges) {
    ImFontConfig config;
    config.SizePixels = pixels;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true; // a bitmap design
    config.GlyphRanges = ranges;
    return atlas.AddFontDefault(&config);
}

enum class CjkFonts { Baked, FromTwin };

// Adds one family at one size: its fonts in order, each later one filling in only the
// characters the earlier ones lack.
ImFont* add_family(ImFontAtlas& atlas, const ContextFonts& fonts, FontFamily family, float points, CjkFonts cjk) {
    const float pixels = points * fonts.scale;
    const std::vector<std::string>& names = family_list(fonts.current, family);
    ImFont* font = nullptr;
    if (!has_text_face(names)) font = add_builtin_font(atlas, pixels, fonts.ranges.Data);
    for (const std::string& name : names) {
        if (cjk == CjkFonts::FromTwin && is_cjk_font(name)) continue;
        const auto found = fonts.current.data.find(name);
        if (found == fonts.current.data.end() || !found->second.bytes || found->second.bytes->empty()) continue;
        const NamedFontData& data = found->second;
        ImFontConfig config;
        config.FontData = const_cast<unsigned char*>(data.bytes->data()); // never written
        config.FontDataSize = static_cast<int>(data.bytes->size());
        config.FontDataOwnedByAtlas = true; // no copy; taken back after the build
        config.FontNo = data.face_index;
        config.SizePixels = pixels * data.tweak.scale;
        config.GlyphOffset.y = std::round(data.tweak.offset_fraction * pixels + data.tweak.offset_fixed * fonts.scale);
        // Ideographs are dense and many: no horizontal oversampling keeps the atlas small.
        config.OversampleH = is_cjk_font(name) ? 1 : 2;
        config.OversampleV = 1;
        config.GlyphRanges = fonts.ranges.Data;
        config.MergeMode = font != nullptr;
        std::snprintf(config.Name, sizeof(config.Name), "%s %.1fpx", name.c_str(), static_cast<double>(pixels));
        ImFont* added = atlas.AddFont(&config);
        if (!font) font = added;
    }
    return font;
}

// Dear ImGui lays text out in the units of its font's metrics. The glyphs are
// rasterised at pixels (points x scale) but every metric is given in points, so text
// is measured and placed in points like everything else, and the window host's
// scaling of the draw data to pixels puts each glyph back on the pixels it was
// rasterised for.
void measure_in_points(ImFont& font, float points, float scale) {
    if (scale == 1.0f) return;
    font.FontSize = points;
    font.Ascent /= scale;
    font.Descent /= scale;
    for (ImFontGlyph& glyph : font.Glyphs) {
        glyph.X0 /= scale;
        glyph.Y0 /= scale;
        glyph.X1 /= scale;
        glyph.Y1 /= scale;
        glyph.AdvanceX /= scale;
    }
    font.BuildLookupTable();
}

// The set's bytes go back to the set: the atlas must neither free nor keep them.
void take_back_font_data(ImFontAtlas& atlas, const FontSet& set) {
    for (ImFontConfig& config : atlas.ConfigData) {
        const bool ours = std::any_of(set.data.begin(), set.data.end(), [&](const auto& entry) {
            return entry.second.bytes && config.FontData == entry.second.bytes->data();
        });
        if (!ours) continue;
        config.FontData = nullptr;
        config.FontDataSize = 0;
    }
}

// A character no font has shows as an empty box when the fonts lack U+FFFD, never as
// "?"; elided text ends with "…" where the font has it.
void choose_fallbacks(ImFont& font) {
    bool changed = false;
    if (!font.FindGlyphNoFallback(replacement_character) && font.FindGlyphNoFallback(empty_box) &&
        font.FallbackChar != empty_box) {
        font.FallbackChar = empty_box;
        changed = true;
    }
    if (!font.FindGlyphNoFallback(font.EllipsisChar)) {
        font.EllipsisChar = font.FindGlyphNoFallback(ellipsis) ? ellipsis : static_cast<ImWchar>(-1);
        changed = true;
    }
    if (changed) font.BuildLookupTable();
}

// The proportional font baked at `points`, whose CJK glyphs a family of that size shares.
ImFont* proportional_twin(const ContextFonts& fonts, float points) {
    for (const BakedFont& baked : fonts.fonts)
        if (baked.family == FontFamily::Proportional && baked.points == points) return baked.font;
    return nullptr;
}

// Gives `font` every glyph of `twin` that it lacks: the CJK glyphs it left out, at the
// same place in the texture, moved to its own baseline.
void share_glyphs(ImFont& font, const ImFont& twin) {
    const float lower = std::round(font.Ascent) - std::round(twin.Ascent);
    for (const ImFontGlyph& glyph : twin.Glyphs) {
        const auto codepoint = static_cast<ImWchar>(glyph.Codepoint);
        if (codepoint == '\t' || font.FindGlyphNoFallback(codepoint)) continue;
        font.AddGlyph(nullptr, codepoint, glyph.X0, glyph.Y0 + lower, glyph.X1, glyph.Y1 + lower, glyph.U0, glyph.V0,
                      glyph.U1, glyph.V1, glyph.AdvanceX);
    }
    font.BuildLookupTable();
}

void bake(ContextFonts& fonts) {
    ImFontAtlas& atlas = *fonts.context->IO.Fonts;
    const GlyphBits wanted = wanted_glyphs(fonts);
    build_ranges(wanted, fonts.ranges);

    atlas.Clear();
    fonts.fonts.clear();
    std::vector<std::pair<ImFont*, float>> sharing; // fonts that take CJK glyphs from their twin
    for (const BakedSize& size : baked_sizes) {
        const bool twin = size.family != FontFamily::Proportional && proportional_twin(fonts, size.points);
        ImFont* font = add_family(atlas, fonts, size.family, size.points, twin ? CjkFonts::FromTwin : CjkFonts::Baked);
        fonts.fonts.push_back({size.family, size.points, font});
        if (twin) sharing.emplace_back(font, size.points);
    }
    const bool built = atlas.Build();
    take_back_font_data(atlas, fonts.current);

    if (built) {
        for (const auto& [font, points] : sharing) share_glyphs(*font, *proportional_twin(fonts, points));
    } else { // a font the checks let through still failed: the built-in font draws everything
        atlas.Clear();
        fonts.fonts.clear();
        for (const BakedSize& size : baked_sizes)
            fonts.fonts.push_back(
                {size.family, size.points, add_builtin_font(atlas, size.points * fonts.scale, fonts.ranges.Data)});
        atlas.Build();
    }
    for (const BakedFont& baked : fonts.fonts) measure_in_points(*baked.font, baked.points, fonts.scale);
    for (ImFont* font : atlas.Fonts) choose_fallbacks(*font);

    fonts.context->IO.FontDefault = nullptr;
    for (const BakedFont& baked : fonts.fonts)
        if (baked.family == FontFamily::Proportional && baked.points == default_points)
            fonts.context->IO.FontDefault = baked.font;
    fonts.baked = wanted;
    fonts.baked_scale = fonts.scale;
    fonts.rebuild_due = false;
    fonts.atlas_changed = true;
}

// Notes what changed since the last bake: a waiting set, a new language.
void refresh(ContextFonts& fonts) {
    if (fonts.waiting) {
        fonts.current = std::move(*fonts.waiting);
        fonts.waiting.reset();
        fonts.rebuild_due = true;
    }
    const std::string_view texts = current_language_texts();
    if (!fonts.language_read || texts.data() != fonts.language_texts.data() ||
        texts.size() != fonts.language_texts.size()) {
        fonts.language_read = true;
        fonts.language_texts = texts;
        fonts.language = glyphs_of(texts);
        if (wanted_glyphs(fonts) != fonts.baked) fonts.rebuild_due = true;
    }
    if (fonts.scale != fonts.baked_scale) fonts.rebuild_due = true;
}

ContextFonts* find_fonts(ImGuiContext* context) {
    if (!context) return nullptr;
    for (const ImGuiContextHook& hook : context->Hooks)
        if (hook.Owner == hook_owner && hook.Type == ImGuiContextHookType_Shutdown)
            return static_cast<ContextFonts*>(hook.UserData);
    return nullptr;
}

ContextFonts& fonts_of(ImGuiContext* context) {
    IM_ASSERT(context && "fonts need an ImGui context");
    if (ContextFonts* fonts = find_fonts(context)) return *fonts;
    auto* fonts = new ContextFonts;
    fonts->context = context;

    ImGuiContextHook shutdown;
    shutdown.Type = ImGuiContextHookType_Shutdown;
    shutdown.Owner = hook_owner;
    shutdown.UserData = fonts;
    shutdown.Callback = [](ImGuiContext*, ImGuiContextHook* hook) {
        delete static_cast<ContextFonts*>(hook->UserData);
        hook->UserData = nullptr;
    };
    ImGui::AddContextHook(context, &shutdown);

    ImGuiContextHook new_frame;
    new_frame.Type = ImGuiContextHookType_NewFramePre;
    new_frame.Owner = hook_owner;
    new_frame.UserData = fonts;
    new_frame.Callback = [](ImGuiContext*, ImGuiContextHook* hook) {
        auto& fonts = *static_cast<ContextFonts*>(hook->UserData);
        refresh(fonts);
        if (fonts.rebuild_due) bake(fonts);
    };
    ImGui::AddContextHook(context, &new_frame);
    return *fonts;
}

} // namespace

void install_font_set(ImGuiContext* context, FontSet set) {
    ContextFonts& fonts = fonts_of(context);
    if (fonts.installed && set == (fonts.waiting ? *fonts.waiting : fonts.current)) return;
    if (fonts.installed && fonts.waiting && set == fonts.current) {
        fonts.waiting.reset(); // back to the set in use before anything was baked
        return;
    }
    fonts.installed = true;
    fonts.waiting = std::move(set);
}

void set_font_scale(ImGuiContext* context, float dpi_scale) {
    if (!(dpi_scale > 0.0f)) return;
    fonts_of(context).scale = dpi_scale;
}

void note_text_seen(std::string_view utf8) {
    ContextFonts* fonts = find_fonts(ImGui::GetCurrentContext());
    if (!fonts) return;
    for_each_codepoint(utf8, [fonts](unsigned int codepoint) {
        if (fonts->seen.test(codepoint) || base_glyphs().test(codepoint)) return; // always baked
        if (fonts->seen_count == most_seen_characters) return;
        fonts->seen.set(codepoint);
        ++fonts->seen_count;
        if (!fonts->baked.test(codepoint)) fonts->rebuild_due = true;
    });
}

bool prepare_fonts_for_frame(ImGuiContext* context) {
    ContextFonts* fonts = find_fonts(context);
    if (!fonts) return false;
    refresh(*fonts);
    if (fonts->rebuild_due) bake(*fonts);
    const bool changed = fonts->atlas_changed;
    fonts->atlas_changed = false;
    return changed;
}

bool font_rebuild_due(ImGuiContext* context) {
    ContextFonts* fonts = find_fonts(context);
    if (!fonts) return false;
    refresh(*fonts);
    return fonts->rebuild_due;
}

void request_font_rebuild(ImGuiContext* context) { fonts_of(context).rebuild_due = true; }

FontAtlasFacts font_atlas_facts(ImGuiContext* context) {
    FontAtlasFacts facts;
    if (!context) return facts;
    facts.width = context->IO.Fonts->TexWidth;
    facts.height = context->IO.Fonts->TexHeight;
    if (const ContextFonts* fonts = find_fonts(context)) {
        facts.dpi_scale = fonts->baked_scale > 0.0f ? fonts->baked_scale : fonts->scale;
        facts.set = fonts->current;
    }
    return facts;
}

ImFont* ui_font(FontFamily family, float points) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return nullptr;
    const ContextFonts* fonts = find_fonts(context);
    ImFont* best = nullptr;
    float best_distance = 0.0f;
    if (fonts)
        for (const BakedFont& baked : fonts->fonts) {
            const float distance = std::fabs(baked.points - points);
            if (baked.family != family || !baked.font || (best && distance >= best_distance)) continue;
            best = baked.font;
            best_distance = distance;
        }
    if (best) return best;
    if (context->IO.FontDefault) return context->IO.FontDefault;
    return context->IO.Fonts->Fonts.empty() ? nullptr : context->IO.Fonts->Fonts[0];
}

} // namespace pentilay
