#include "app/display_scale.h"

#include <imgui.h>

#include <cfloat>
#include <cmath>

namespace pentilay {

namespace {

constexpr float default_dpi = 96.0f;

} // namespace

float dpi_scale_of(unsigned dpi) { return dpi == 0 ? 1.0f : static_cast<float>(dpi) / default_dpi; }

int pixels_from_points(float points, float scale) { return static_cast<int>(std::lround(points * scale)); }

ImVec2 points_from_pixels(ImVec2 pixels, float scale) {
    if (pixels.x == -FLT_MAX || pixels.y == -FLT_MAX) return pixels; // what the backend gives for no mouse
    return ImVec2(pixels.x / scale, pixels.y / scale);
}

void scale_draw_data_to_pixels(ImDrawData& data, float scale, const ImFontAtlas& fonts) {
    if (scale == 1.0f) return;
    // Glyphs are rasterised on whole pixel rows. Text placed on a whole point can land
    // between two rows (an odd point at 150 %) and would be smeared over both; its
    // glyphs move to the nearest row instead. Glyph corners are the atlas's texels
    // other than the white pixel and the baked anti-aliased lines.
    const ImVec2 white = fonts.TexUvWhitePixel;
    ImVec4 lines(0, 0, 0, 0);
    const ImFontAtlasCustomRect* rect = fonts.PackIdLines >= 0 ? &fonts.CustomRects[fonts.PackIdLines] : nullptr;
    if (rect && fonts.TexWidth > 0 && fonts.TexHeight > 0) {
        const auto width = static_cast<float>(fonts.TexWidth), height = static_cast<float>(fonts.TexHeight);
        lines = ImVec4(rect->X / width, rect->Y / height, (rect->X + rect->Width) / width, (rect->Y + rect->Height) / height);
    }
    const auto is_glyph_corner = [&](ImVec2 uv) {
        if (uv.x == white.x && uv.y == white.y) return false;
        return !(uv.x >= lines.x && uv.x <= lines.z && uv.y >= lines.y && uv.y <= lines.w);
    };

    for (int list = 0; list < data.CmdListsCount; ++list) {
        ImDrawList& commands = *data.CmdLists[list];
        for (ImDrawVert& vertex : commands.VtxBuffer) {
            vertex.pos.x *= scale;
            vertex.pos.y *= scale;
        }
        for (ImDrawCmd& command : commands.CmdBuffer) {
            ImVec4& clip = command.ClipRect;
            clip = ImVec4(std::round(clip.x * scale), std::round(clip.y * scale), std::round(clip.z * scale),
                          std::round(clip.w * scale));
            if (command.UserCallback || command.TextureId != fonts.TexID) continue;
            // A vertex that two commands share is rounded twice, which changes nothing.
            for (unsigned int i = 0; i < command.ElemCount; ++i) {
                const auto index = static_cast<int>(command.IdxOffset + i);
                ImDrawVert& vertex = commands.VtxBuffer[static_cast<int>(command.VtxOffset + commands.IdxBuffer[index])];
                if (is_glyph_corner(vertex.uv)) vertex.pos.y = std::round(vertex.pos.y);
            }
        }
    }
    data.DisplayPos = ImVec2(data.DisplayPos.x * scale, data.DisplayPos.y * scale);
    data.DisplaySize = ImVec2(data.DisplaySize.x * scale, data.DisplaySize.y * scale);
}

} // namespace pentilay
