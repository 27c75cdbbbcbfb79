/*
 * Checks the conversion between points and pixels, first on single values and then on a whole Dear
 * ImGui frame. The frame test draws a small known scene in points, copies its vertices, lets the
 * draw data be scaled in place by 1.5 and compares the result with the copy. Glyphs, plain shapes
 * and clip rectangles follow different rounding rules, so each is checked on its own.
 */
#include "app/display_scale.h"

#include "support/gui_context.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace pentilay {
namespace {

TEST(DisplayScale, ConvertsBetweenPointsAndPixels) {
    struct Row {
        unsigned dpi;
        float scale;
        float points;
        int pixels;
    };
    const Row rows[] = {
        {96, 1.0f, 1100, 1100}, {120, 1.25f, 860, 1075}, {144, 1.5f, 1100, 1650},
        {144, 1.5f, 46, 69},    {168, 1.75f, 500, 875},  {192, 2.0f, 34, 68},
        {144, 1.5f, 13, 20}, // 19.5 rounds up
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dpi);
        // Exact comparison works because these scales, such as 120 / 96 = 1.25, have exact binary
        // values.
        EXPECT_EQ(dpi_scale_of(row.dpi), row.scale);
        EXPECT_EQ(pixels_from_points(row.points, row.scale), row.pixels);
    }
    EXPECT_EQ(dpi_scale_of(0), 1.0f); // a failed DPI query

    // Going back to points does not round: 1051 / 1.5 stays 700.6667.
    const ImVec2 client = points_from_pixels(ImVec2(1650, 1051), 1.5f);
    EXPECT_FLOAT_EQ(client.x, 1100.0f);
    EXPECT_FLOAT_EQ(client.y, 700.6667f);
    const ImVec2 no_mouse = points_from_pixels(ImVec2(-FLT_MAX, -FLT_MAX), 1.5f);
    // Dividing the marker by 1.5 would leave a finite number that no longer equals -FLT_MAX, so it
    // has to pass through unchanged.
    EXPECT_EQ(no_mouse.x, -FLT_MAX); // stays Dear ImGui's "no mouse"
}

// A frame drawn in points comes out in pixels: every vertex and the display rectangle
// scaled, the clip rectangles and the glyphs' rows on whole pixels.
TEST(DisplayScale, ScalesAFramesDrawDataToPixels) {
    testing::TestGuiContext context(ImVec2(1100, 700));
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1100, 700));
    ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(ImVec2(10, 21), ImVec2(56, 53), IM_COL32(200, 0, 0, 255)); // 31.5 pixels down
    painter.AddLine(ImVec2(10, 61), ImVec2(300, 61), IM_COL32_WHITE);                 // a baked anti-aliased line
    painter.PushClipRect(ImVec2(100, 101), ImVec2(201, 150));
    painter.AddText(ImVec2(101, 103), IM_COL32_WHITE, "Play"); // a baseline between two pixel rows
    painter.PopClipRect();
    ImGui::End();
    ImGui::Render();

    ImDrawData& data = *ImGui::GetDrawData();
    const ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    // Vertices carry no mark of what they belong to, so a glyph corner is recognised by texture
    // coordinates equal to those of a visible glyph in the first font.
    const auto is_glyph = [&](ImVec2 uv) {
        for (const ImFontGlyph& glyph : fonts.Fonts[0]->Glyphs)
            if ((uv.x == glyph.U0 || uv.x == glyph.U1) && (uv.y == glyph.V0 || uv.y == glyph.V1) && glyph.Visible)
                return true;
        return false;
    };
    // The scaling overwrites the vertices, so their old places are saved first, flattened in list
    // order.
    std::vector<ImDrawVert> before;
    for (int list = 0; list < data.CmdListsCount; ++list)
        for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer) before.push_back(vertex);

    scale_draw_data_to_pixels(data, 1.5f, fonts);

    std::size_t at = 0, glyph_corners = 0, off_row = 0;
    for (int list = 0; list < data.CmdListsCount; ++list)
        for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer) {
            // The single index pairs old and new vertices, which holds only while scaling neither
            // adds nor reorders them.
            const ImVec2 was = before[at++].pos;
            EXPECT_FLOAT_EQ(vertex.pos.x, was.x * 1.5f);
            if (is_glyph(vertex.uv)) {
                ++glyph_corners;
                EXPECT_EQ(vertex.pos.y, std::round(was.y * 1.5f));
            } else {
                EXPECT_FLOAT_EQ(vertex.pos.y, was.y * 1.5f);
                // The rectangle's edges at 21 and 53 land on 31.5 and 79.5, so some shape vertices
                // must lie between rows.
                if (vertex.pos.y != std::round(vertex.pos.y)) ++off_row;
            }
        }
    EXPECT_EQ(glyph_corners, 16u); // four per letter
    EXPECT_GT(off_row, 0u);        // shapes keep their exact places
    bool text_clip_seen = false;
    for (int list = 0; list < data.CmdListsCount; ++list)
        for (const ImDrawCmd& command : data.CmdLists[list]->CmdBuffer) {
            const ImVec4 clip = command.ClipRect;
            // The pushed clip (100, 101)-(201, 150) becomes 150, 151.5, 301.5, 225, and the halves
            // round up to 152 and 302.
            if (clip.x == 150 && clip.y == 152 && clip.z == 302 && clip.w == 225) text_clip_seen = true; // 151.5 -> 152
        }
    EXPECT_TRUE(text_clip_seen);
    EXPECT_EQ(data.DisplaySize.x, 1650.0f);
    EXPECT_EQ(data.DisplaySize.y, 1050.0f);
}

} // namespace
} // namespace pentilay
