#pragma once
// A fonts folder for one test: real font files copied under the names the program looks
// for, and a reader that records which files were read.
//
// Natively the files come from the Debian font packages (fonts-dejavu-core and
// fonts-wqy-microhei, installed by scripts/setup.sh); in the Windows test binary from
// the system's fonts folder, which the Wine harness fills with the same files.

#include "app/fonts.h"
#include "model/temp_folder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay::testing {

enum class FontSource {
    Sans,      // a proportional face with Latin, Cyrillic and the drawn symbols
    SansBold,  // its semibold or bold cut
    Mono,      // a monospace face
    Cjk,       // a collection with kana, Hangul and ideographs
    Garbage,   // not a font
    Truncated, // a font cut off after its first kilobytes
};

inline std::filesystem::path source_font_file(FontSource source) {
#ifdef _WIN32
    static const std::filesystem::path folder = fonts_folder(); // before any test moves WINDIR
    switch (source) {
    case FontSource::SansBold: return folder / "seguisb.ttf";
    case FontSource::Mono: return folder / "consola.ttf";
    case FontSource::Cjk: return folder / "msyh.ttc";
    case FontSource::Sans: case FontSource::Garbage: case FontSource::Truncated: break;
    }
    return folder / "segoeui.ttf";
#else
    switch (source) {
    case FontSource::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontSource::Mono: return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    case FontSource::Cjk: return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    case FontSource::Sans: case FontSource::Garbage: case FontSource::Truncated: break;
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

class FakeFontsFolder {
public:
    FakeFontsFolder() { std::filesystem::create_directories(fonts()); }

    // The folder that WINDIR names.
    const std::filesystem::path& windows() const { return temp_.path(); }
    std::filesystem::path fonts() const { return temp_ / "Fonts"; }

    void add(std::string_view name, FontSource source) {
        const std::filesystem::path file = fonts() / std::filesystem::path(name);
        switch (source) {
        case FontSource::Garbage: write_bytes(file, std::string(4096, 'x')); return;
        case FontSource::Truncated: write_bytes(file, read_bytes(source_font_file(FontSource::Sans)).substr(0, 2048)); return;
        case FontSource::Sans: case FontSource::SansBold: case FontSource::Mono: case FontSource::Cjk: break;
        }
        std::filesystem::remove(file); // MinGW's copy_file refuses to overwrite
        std::filesystem::copy_file(source_font_file(source), file);
    }

    // Every file the program looks for: the Latin ones and the three CJK ones.
    void add_all() {
        add("seguisb.ttf", FontSource::SansBold);
        add("segoeui.ttf", FontSource::Sans);
        add("arial.ttf", FontSource::Sans);
        add("tahoma.ttf", FontSource::Sans);
        add("consola.ttf", FontSource::Mono);
        add("seguisym.ttf", FontSource::Sans);
        add("msyh.ttc", FontSource::Cjk);
        add("YuGothM.ttc", FontSource::Cjk);
        add("malgun.ttf", FontSource::Cjk);
    }

    // Reads the real files and records the name of every file asked for.
    FontFolder folder() {
        return FontFolder{fonts(), [this](const std::filesystem::path& file) {
                              reads.push_back(file.filename().string());
                              return read_font_file(file);
                          }};
    }

    std::vector<std::string> reads;

private:
    TempFolder temp_;
};

} // namespace pentilay::testing
