// The fonts case's window: through the real window host, sample lines in every font
// family with the system's fonts and the three CJK fonts: Latin text, the symbols the
// window draws, Cyrillic, Japanese, Chinese and Korean. Once the atlas holds what the
// lines need it prints one line and flushes it:
//
//   missing: none          or     missing: <the characters without a glyph>
//
// and keeps drawing until its window is closed.
//
//   font_sample.exe

#include "app/fonts.h"
#include "win/win32_platform.h"
#include "win/window_host.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pentilay;

struct SampleLine {
    FontFamily family;
    float points;
    std::string_view text;
};

constexpr SampleLine lines[] = {
    {FontFamily::Bold, 16, "Pentilay — heading in the bold family"},
    {FontFamily::Proportional, 14, "The quick brown fox jumps over the lazy dog. 0123456789 àéîõüß ÅÆØ"},
    {FontFamily::Proportional, 14, "Symbols: ● ▶ ■ ♪ ⏎ ✔ ✖ ⚠ ✚ ← ↑ → ↓ ≡ ∞ ≈ ≥ × − — “ ” … · ±"},
    {FontFamily::Proportional, 12, "Small: ● REC   ▶ PLAYING   “quoted” … 3 × 4 ≈ 12 ± 1"},
    {FontFamily::Proportional, 14, "Русский: Запись и воспроизведение"},
    {FontFamily::Proportional, 14, "日本語: マクロを記録して再生します"},
    {FontFamily::Proportional, 14, "中文: 录制并播放宏"},
    {FontFamily::Proportional, 14, "한국어: 매크로를 녹화하고 재생합니다"},
    {FontFamily::Bold, 15, "Bold CJK: 設定 设置 설정"},
    {FontFamily::Monospace, 13, "Monospace: {key: 42} [a-z]* 0O1lI  ← → 東京"},
};

std::string missing_glyphs() {
    std::string missing;
    for (const SampleLine& line : lines) {
        const ImFont* font = ui_font(line.family, line.points);
        const char* at = line.text.data();
        const char* end = at + line.text.size();
        while (at < end) {
            unsigned int c = 0;
            at += ImTextCharFromUtf8(&c, at, end);
            if (c == ' ' || font->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
            char utf8[5];
            missing += ImTextCharToUtf8(utf8, c);
        }
    }
    return missing;
}

} // namespace

int wmain() {
    Win32Platform platform;
    WindowOptions options;
    options.title = L"Font sample";
    options.width = 760;
    options.height = 330;
    WindowHost host(platform, options);
    std::wstring error;
    if (!host.create(error)) {
        std::printf("no window: %ls\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> codes{"ja", "zh", "ko"};
    install_fonts(host.gui_context(), codes);

    bool reported = false;
    host.run([&](FrameContext& frame) {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(viewport->Pos);
        ImGui::SetNextWindowSize(viewport->Size);
        ImGui::Begin("##sample", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        for (const SampleLine& line : lines) {
            note_text_seen(line.text);
            ImGui::PushFont(ui_font(line.family, line.points));
            ImGui::TextUnformatted(line.text.data(), line.text.data() + line.text.size());
            ImGui::PopFont();
        }
        ImGui::End();
        if (!reported && !font_rebuild_due(frame.host.gui_context()) && frame.frame_number >= 1) {
            const std::string missing = missing_glyphs();
            std::printf("missing: %s\n", missing.empty() ? "none" : missing.c_str());
            std::fflush(stdout);
            reported = true;
        }
        if (!reported) frame.host.scheduler()->request_repaint();
    });
    return 0;
}
