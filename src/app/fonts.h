#pragma once
// The window's fonts: the font set built from the system's font files, and the Dear
// ImGui atlas baked from it. The program carries no font of its own.
//
//   install_fonts(context, codes)            UI thread: before the first frame, and when
//     build_font_set(folder, codes)           the frame's loaded_font_codes changed
//       load_font_file ...                    every file is read again, in the order below
//     install_font_set(context, set)          kept for the next frame unless it equals
//                                             the set in use (or the one already waiting)
//
//   prepare_fonts_for_frame(context)          the window host, between frames, before the
//                                             renderer's new frame; true when the renderer
//                                             must make its font texture again
//     bakes the atlas again when a new set waits, the DPI scale changed, the current
//     language changed its characters, or note_text_seen met a character not baked yet
//
// Build order of the set (first font with a glyph draws it, later ones are fallbacks):
//
//   seguisb.ttf  "segoe-sb"                         bold
//   segoeui.ttf  "segoe"   | arial.ttf "arial"      proportional, bold   (first readable;
//                          | tahoma.ttf "tahoma"                          the others unread)
//   consola.ttf  "consolas"                         monospace
//   seguisym.ttf "segoe-sym"                        proportional, bold
//   CJK file per requested code, in request order   proportional, bold   (down 0.12 x size)
//   monospace += the whole proportional list
//
// Dear ImGui 1.86 bakes glyphs at fixed pixel sizes into one texture, so the atlas holds
// only what can be shown: Latin-1, the symbols the window draws, every character of the
// current language's texts, and every character the frame reported with note_text_seen
// (typed, pasted or loaded text). Each family is baked at the sizes the window uses:
// rasterised at points x the window's DPI scale in pixels, so glyphs are sharp on the
// display, and measured in points (FontSize, Ascent, the glyphs' boxes and advances),
// so Dear ImGui lays text out in points like everything else. A family whose list has no text face (no segoeui,
// arial, tahoma, seguisb or consola could be read) starts with Dear ImGui's own default
// font, so text still draws. A file that is not a usable font is skipped like a
// missing one.
//
// Everything here runs on the UI thread. The ImFont pointers that ui_font returns are
// valid until the next prepare_fonts_for_frame: fetch them in each frame, never keep them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImGuiContext;

namespace pentilay {

// --- The font set -----------------------------------------------------------------

using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;

// How a font is placed in its family: scale of its size, and a vertical offset as a
// fraction of the family's size plus a fixed part in points (positive moves glyphs down).
struct FontTweak {
    float scale = 1.0f;
    float offset_fraction = 0.0f;
    float offset_fixed = 0.0f;
    bool operator==(const FontTweak&) const = default;
};

struct NamedFontData {
    FontBytes bytes;
    int face_index = 0; // the first face of a collection (.ttc)
    FontTweak tweak;
};

struct FontSet {
    std::map<std::string, NamedFontData, std::less<>> data;
    std::vector<std::string> proportional;
    std::vector<std::string> monospace;
    std::vector<std::string> bold; // the family "bold"

    // Equal when every list and every font's face, tweak and file bytes are.
    bool operator==(const FontSet& other) const;
};

// The folder the fonts are read from and how its files are read (the tests count reads).
struct FontFolder {
    using Reader = std::function<std::optional<std::vector<unsigned char>>(const std::filesystem::path& file)>;
    std::filesystem::path path;
    Reader read;
};

// The fonts folder: WINDIR (or "C:\Windows" when it is unset or empty) followed by
// "\Fonts\". Read on every call.
std::filesystem::path fonts_folder();
// The whole file, none when it cannot be read.
std::optional<std::vector<unsigned char>> read_font_file(const std::filesystem::path& file);
// fonts_folder() with read_font_file.
FontFolder system_font_folder();

// The CJK font file of a language code ("zh", "ja", "ko"); none for other codes.
std::optional<std::string_view> cjk_font_file(std::string_view code);

// Reads `file` from `folder` and, when it is a usable font, adds it to `set` under
// `name` with the default tweak. Whether it was added.
bool load_font_file(FontSet& set, const FontFolder& folder, std::string_view file, std::string_view name);

// The complete set with the CJK fonts of `codes`, in their order (codes without a CJK
// font add nothing).
FontSet build_font_set(const FontFolder& folder, std::span<const std::string> codes);

// --- Handing the set to Dear ImGui ----------------------------------------------------

// build_font_set from the system's fonts folder, then install_font_set.
void install_fonts(ImGuiContext* context, std::span<const std::string> codes);
// The set is taken into use from the next frame; a set equal to the one in use (or the
// one already waiting) is ignored.
void install_font_set(ImGuiContext* context, FontSet set);

// The window's DPI scale (1 at 96 DPI): glyphs are rasterised at points times this
// scale in pixels; the fonts' sizes and metrics stay in points.
void set_font_scale(ImGuiContext* context, float dpi_scale);

// Reports text that is about to be drawn and did not come from the program's texts
// (typed, pasted, loaded from a file, a language pack's name). A character that is not
// baked yet is added before the next frame. Cheap enough to call for every such text in
// every frame. Acts on the current context; does nothing before fonts were installed.
void note_text_seen(std::string_view utf8);

// The window host, between frames and before the renderer's new frame: bakes the atlas
// again when needed. True when the atlas changed since the last call, so the renderer
// must make its font texture again. Contexts whose frames the host does not draw (tests
// without a renderer) are prepared by Dear ImGui's NewFrame itself.
bool prepare_fonts_for_frame(ImGuiContext* context);
// Whether the next prepare_fonts_for_frame will bake the atlas: the host asks for a frame.
bool font_rebuild_due(ImGuiContext* context);
// Bakes the atlas again before the next frame (e.g. the renderer lost its texture).
void request_font_rebuild(ImGuiContext* context);

// What the atlas holds now.
struct FontAtlasFacts {
    int width = 0;
    int height = 0;
    float dpi_scale = 1.0f;
    FontSet set; // the set in use
};
FontAtlasFacts font_atlas_facts(ImGuiContext* context);

// --- Families for the widgets ---------------------------------------------------------

enum class FontFamily {
    Proportional, // body, small and button texts
    Bold,         // the family "bold": headings, titles, table headers, strong text
    Monospace,
};

// The font of `family` baked nearest to `points` (the sizes the window uses are baked
// exactly), in the current context; the context's default font before fonts were
// installed. Push it with ImGui::PushFont, or draw and measure with it at `points`
// (AddText, CalcTextSizeA): its FontSize is its size in points at every DPI scale.
ImFont* ui_font(FontFamily family, float points);

// --- The frame's fonts step ------------------------------------------------------------

// The frame's list update on `codes` (the process-wide loaded_font_codes): the current
// language's code, then "zh", "ja" and "ko" when `all_cjk_wanted`, each appended when it
// is one of those three and not yet listed; then the current code moves to the front.
// True when the fonts must be installed again (a code was appended or moved).
bool update_font_codes(std::vector<std::string>& codes, std::string_view current_code, bool all_cjk_wanted);

// The frame's fonts step: update_font_codes on loaded_font_codes under its lock and, when
// it says so, install_fonts with the list (still under the lock).
void load_cjk_fonts_when_needed(ImGuiContext* context, std::string_view current_code, bool all_cjk_wanted);

// A copy of loaded_font_codes: the codes whose fonts are installed, never shortened.
std::vector<std::string> loaded_font_codes();

} // namespace pentilay
