#pragma once
// The window's icons, drawn as vector strokes at run time (no picture files).
//
//   icon_shapes(kind, centre, size)   the shapes of one icon, as plain data
//   paint_icon(painter, ...)          those shapes through Dear ImGui's painter
//   action_icon(action)               the icon and colour of an action's kind
//
// Shapes are built in a fixed-size list (no allocation: icons are redrawn every frame).
// Unless a shape says otherwise it is a stroke of icon_stroke_width(size).

#include "app/color.h"
#include "model/action.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <span>

namespace pentilay {

enum class IconKind : std::uint8_t {
    Play, Record, Stop, Mouse, Keyboard, Wait, Image, Text, Sound, Misc, Trash, Loop, LoopForever,
    LoopEnd, New, Open, Save, SaveAs, Undo, Redo, Install, Settings, About, Language, Run, Note,
};
inline constexpr int icon_kind_count = 26;

struct IconShape {
    enum class Type : std::uint8_t {
        Line,         // an open polyline through the points
        Outline,      // a closed polygon, stroked
        Rect,         // points: two corners; stroked, corners of `radius`
        FilledRect,   // the same, filled
        Circle,       // point: the centre; stroked
        FilledCircle, // the same, filled
        Glyph,        // point: the centre of the text "2" in the bold family
    };
    Type type = Type::Line;
    bool white = false; // drawn in white rather than the icon's colour
    std::uint8_t first = 0;
    std::uint8_t count = 0;
    float radius = 0;    // circles: the radius; rectangles: the corner radius
    float width = 0;     // strokes only
    float text_size = 0; // Glyph only
};

class IconShapes {
public:
    static constexpr std::size_t max_shapes = 16;
    static constexpr std::size_t max_points = 64;

    std::span<const IconShape> shapes() const { return {shapes_.data(), shape_count_}; }
    std::span<const ImVec2> points(const IconShape& shape) const { return {points_.data() + shape.first, shape.count}; }

    // Building: a shape, then its points.
    IconShape& add(IconShape::Type type);
    void point(ImVec2 p);

private:
    std::array<IconShape, max_shapes> shapes_{};
    std::array<ImVec2, max_points> points_{};
    std::size_t shape_count_ = 0;
    std::size_t point_count_ = 0;
};

// max(0.075 size, 1.3).
float icon_stroke_width(float size);

IconShapes icon_shapes(IconKind kind, ImVec2 centre, float size);
void paint_icon(ImDrawList& painter, ImVec2 centre, float size, IconKind kind, Color colour);

struct ActionIcon {
    IconKind kind = IconKind::Mouse;
    Color colour;
    friend bool operator==(const ActionIcon&, const ActionIcon&) = default;
};
ActionIcon action_icon(const Action& action);

} // namespace pentilay
