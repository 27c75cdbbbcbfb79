// The cost of the window's fonts with Japanese current: baking the atlas again (after a
// new set, a DPI change or new characters) and building the set from the font files.
// Goals at 100 % scale: the atlas stays within 4096 x 4096 and a bake takes under 100 ms.
//
// The fonts are the Debian packages' free ones under the Windows names (DejaVu Sans for
// the Latin faces, WenQuanYi Micro Hei for the CJK one), in a temporary fonts folder.
// Arguments: the DPI scale in percent, and how many further ideographs the atlas holds:
// 0, the Japanese pack's texts as they are; 500, about what the texts of the whole
// program will add (four to five times today's texts, whose distinct characters grow
// more slowly than their number); 2000, that and a lot of typed or loaded text.
// Counters: atlas_width and atlas_height in pixels, glyphs over all baked fonts.

#include "app/font_files.h"
#include "app/fonts.h"
#include "lang/builtin_packs.h"
#include "lang/current_language.h"
#include "lang/pack.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

void make_japanese_current() {
    static const Pack japanese = [] {
        for (const std::string& text : builtin_packs())
            if (std::optional<Pack> pack = parse_pack(text); pack && pack->code == "ja") return *pack;
        return Pack{};
    }();
    make_current(&japanese);
}

std::string ideographs(int count) {
    std::string text;
    char utf8[5];
    for (int i = 0; i < count; ++i) text += ImTextCharToUtf8(utf8, 0x4E00 + static_cast<unsigned int>(i) * 3);
    return text;
}

void BM_BakeAtlasJapanese(benchmark::State& state) {
    testing::FakeFontsFolder folder;
    folder.add_all();
    make_japanese_current();
    ImGuiContext* context = ImGui::CreateContext();
    set_font_scale(context, static_cast<float>(state.range(0)) / 100.0f);
    install_font_set(context, build_font_set(folder.folder(), std::vector<std::string>{"ja"}));
    note_text_seen(ideographs(static_cast<int>(state.range(1))));
    prepare_fonts_for_frame(context);
    for (auto _ : state) {
        request_font_rebuild(context);
        benchmark::DoNotOptimize(prepare_fonts_for_frame(context));
    }
    const FontAtlasFacts facts = font_atlas_facts(context);
    int glyphs = 0;
    for (const ImFont* font : context->IO.Fonts->Fonts) glyphs += font->Glyphs.Size;
    state.counters["atlas_width"] = facts.width;
    state.counters["atlas_height"] = facts.height;
    state.counters["glyphs"] = glyphs;
    ImGui::DestroyContext(context);
    make_current(nullptr);
}
BENCHMARK(BM_BakeAtlasJapanese)
    ->ArgsProduct({{100, 150, 200}, {0, 500, 2000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What install_fonts costs the frame that asks for it: every file read again and the
// set compared with the one in use.
void BM_BuildFontSetJapanese(benchmark::State& state) {
    testing::FakeFontsFolder folder;
    folder.add_all();
    const std::vector<std::string> codes{"ja"};
    const FontSet in_use = build_font_set(folder.folder(), codes);
    for (auto _ : state) {
        const FontSet set = build_font_set(folder.folder(), codes);
        benchmark::DoNotOptimize(set == in_use);
    }
}
BENCHMARK(BM_BuildFontSetJapanese)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pentilay
