// The font set: which system font files go into which family, in which order; and the
// frame's list of CJK codes. The atlas that Dear ImGui draws from is in font_atlas.cpp.

#include "app/fonts.h"

// Dear ImGui's own copy of the font parser, the one that will bake the fonts, compiled
// here once more for checking files (Dear ImGui keeps its copy private).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <imstb_truetype.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace pentilay {

namespace {

constexpr FontTweak default_tweak{};
constexpr FontTweak cjk_tweak{1.0f, 0.12f, 0.0f};

struct CjkFont {
    std::string_view code;
    std::string_view file;
};
constexpr std::array<CjkFont, 3> cjk_fonts{{{"zh", "msyh.ttc"}, {"ja", "YuGothM.ttc"}, {"ko", "malgun.ttf"}}};

std::uint32_t read_u32(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// Whether `bytes` holds face `face_index` of a font that Dear ImGui can bake. The font
// parser trusts the file's offsets, and one file it cannot open fails the whole atlas,
// so the table directory is checked against the file's length first.
bool is_usable_font(const std::vector<unsigned char>& bytes, int face_index) {
    const std::size_t size = bytes.size();
    if (size < 12) return false;
    std::uint64_t offset = 0;
    if (bytes[0] == 't' && bytes[1] == 't' && bytes[2] == 'c' && bytes[3] == 'f') {
        const std::uint64_t faces = read_u32(bytes, 8);
        const std::uint64_t entry = 12 + 4 * static_cast<std::uint64_t>(face_index);
        if (static_cast<std::uint64_t>(face_index) >= faces || entry + 4 > size) return false;
        offset = read_u32(bytes, static_cast<std::size_t>(entry));
    }
    if (offset + 12 > size) return false;
    const std::uint64_t tables = (std::uint64_t{bytes[offset + 4]} << 8) | bytes[offset + 5];
    if (tables == 0 || offset + 12 + 16 * tables > size) return false;
    for (std::uint64_t i = 0; i < tables; ++i) {
        const auto record = static_cast<std::size_t>(offset + 12 + 16 * i);
        if (std::uint64_t{read_u32(bytes, record + 8)} + read_u32(bytes, record + 12) > size) return false;
    }
    const int font_offset = stbtt_GetFontOffsetForIndex(bytes.data(), face_index);
    if (font_offset < 0) return false;
    stbtt_fontinfo info;
    return stbtt_InitFont(&info, bytes.data(), font_offset) != 0;
}

// Adds a read font under `name`; false when the file was unreadable or no usable font.
bool add_font(FontSet& set, const FontFolder& folder, std::string_view file, std::string_view name,
              const FontTweak& tweak) {
    std::optional<std::vector<unsigned char>> bytes = folder.read(folder.path / file);
    if (!bytes || !is_usable_font(*bytes, 0)) return false;
    NamedFontData data;
    data.bytes = std::make_shared<const std::vector<unsigned char>>(std::move(*bytes));
    data.tweak = tweak;
    set.data.insert_or_assign(std::string(name), std::move(data));
    return true;
}

std::filesystem::path windows_folder() {
#ifdef _WIN32
    // The wide form keeps folder names outside the ANSI code page intact.
    const wchar_t* value = _wgetenv(L"WINDIR");
    if (value && *value) return std::filesystem::path(value);
#else
    const char* value = std::getenv("WINDIR");
    if (value && *value) return std::filesystem::path(value);
#endif
    return std::filesystem::path("C:\\Windows");
}

} // namespace

bool FontSet::operator==(const FontSet& other) const {
    if (proportional != other.proportional || monospace != other.monospace || bold != other.bold) return false;
    return std::equal(data.begin(), data.end(), other.data.begin(), other.data.end(),
                      [](const auto& a, const auto& b) {
                          if (a.first != b.first || a.second.face_index != b.second.face_index ||
                              a.second.tweak != b.second.tweak)
                              return false;
                          if (a.second.bytes == b.second.bytes) return true;
                          return a.second.bytes && b.second.bytes && *a.second.bytes == *b.second.bytes;
                      });
}

std::filesystem::path fonts_folder() { return windows_folder() / "Fonts"; }

std::optional<std::vector<unsigned char>> read_font_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

FontFolder system_font_folder() { return FontFolder{fonts_folder(), read_font_file}; }

std::optional<std::string_view> cjk_font_file(std::string_view code) {
    for (const CjkFont& font : cjk_fonts)
        if (font.code == code) return font.file;
    return std::nullopt;
}

bool load_font_file(FontSet& set, const FontFolder& folder, std::string_view file, std::string_view name) {
    return add_font(set, folder, file, name, default_tweak);
}

FontSet build_font_set(const FontFolder& folder, std::span<const std::string> codes) {
    FontSet set;
    if (load_font_file(set, folder, "seguisb.ttf", "segoe-sb")) set.bold.emplace_back("segoe-sb");

    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> proportional_files{
        {{"segoeui.ttf", "segoe"}, {"arial.ttf", "arial"}, {"tahoma.ttf", "tahoma"}}};
    for (const auto& [file, name] : proportional_files) {
        if (!load_font_file(set, folder, file, name)) continue;
        set.proportional.emplace_back(name);
        set.bold.emplace_back(name);
        break;
    }

    if (load_font_file(set, folder, "consola.ttf", "consolas")) set.monospace.emplace_back("consolas");

    if (load_font_file(set, folder, "seguisym.ttf", "segoe-sym")) {
        set.proportional.emplace_back("segoe-sym");
        set.bold.emplace_back("segoe-sym");
    }

    for (const std::string& code : codes) {
        const std::optional<std::string_view> file = cjk_font_file(code);
        const std::string name = "cjk-" + code;
        if (!file || set.data.contains(name)) continue; // a repeated code adds nothing twice
        if (!add_font(set, folder, *file, name, cjk_tweak)) continue;
        set.proportional.push_back(name);
        set.bold.push_back(name);
    }

    set.monospace.insert(set.monospace.end(), set.proportional.begin(), set.proportional.end());
    return set;
}

void install_fonts(ImGuiContext* context, std::span<const std::string> codes) {
    install_font_set(context, build_font_set(system_font_folder(), codes));
}

// --- The frame's list of CJK codes ----------------------------------------------------

bool update_font_codes(std::vector<std::string>& codes, std::string_view current_code, bool all_cjk_wanted) {
    bool appended = false;
    const auto append = [&](std::string_view code) {
        if (!cjk_font_file(code) || std::find(codes.begin(), codes.end(), code) != codes.end()) return;
        codes.emplace_back(code);
        appended = true;
    };
    append(current_code);
    if (all_cjk_wanted)
        for (const CjkFont& font : cjk_fonts) append(font.code);

    const auto current = std::find(codes.begin(), codes.end(), current_code);
    if (current != codes.end() && current != codes.begin()) {
        std::rotate(codes.begin(), current, current + 1);
        return true;
    }
    return appended;
}

namespace {

struct LoadedFontCodes {
    std::mutex lock;
    std::vector<std::string> codes; // never shortened
};

LoadedFontCodes& loaded_codes() {
    static LoadedFontCodes& codes = *new LoadedFontCodes; // lives until the process ends
    return codes;
}

} // namespace

void load_cjk_fonts_when_needed(ImGuiContext* context, std::string_view current_code, bool all_cjk_wanted) {
    LoadedFontCodes& loaded = loaded_codes();
    const std::lock_guard guard(loaded.lock);
    if (update_font_codes(loaded.codes, current_code, all_cjk_wanted)) install_fonts(context, loaded.codes);
}

std::vector<std::string> loaded_font_codes() {
    LoadedFontCodes& loaded = loaded_codes();
    const std::lock_guard guard(loaded.lock);
    return loaded.codes;
}

} // namespace pentilay
