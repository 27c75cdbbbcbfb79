/*
 * Describes each icon as a short list of shapes in pixel coordinates, then draws that list with
 * ImGui. icon_shapes sets up a Builder over an empty IconShapes, and build issues the strokes for
 * one kind in units of the icon size; the Builder scales them and stores them. paint_icon walks
 * the finished list in order, so later shapes cover earlier ones. In the list, points belong to
 * the shape added last, so a shape has to be added before its points. action_icon stands apart and
 * only chooses a kind and a colour for an action.
 */
#include "app/icons.h"

#include "app/ui_text.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace pentilay {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

float radians(float degrees) { return degrees * pi / 180.0f; }

// A point in units of the icon size, relative to the centre; y grows downward.
struct UV {
    float u, v;
};

// Writes shapes in icon units into the list, placed at the centre and scaled.
class Builder {
public:
    // The stroke width is worked out once here, so all the stroked shapes of an icon have the same
    // width.
    Builder(IconShapes& out, ImVec2 centre, float size)
        : out_(out), centre_(centre), size_(size), width_(icon_stroke_width(size)) {}

    // With centre (100, 100) and size 20, the point {-0.3, 0.4} lands at (94, 108).
    ImVec2 at(UV p) const { return ImVec2(centre_.x + p.u * size_, centre_.y + p.v * size_); }

    void line(std::initializer_list<UV> points) { polyline(IconShape::Type::Line, points); }
    void outline(std::initializer_list<UV> points) { polyline(IconShape::Type::Outline, points); }

    // A line of `count` points from a function of the point's index.
    template <typename PointOf> void line_of(int count, PointOf point_of) { shape_of(IconShape::Type::Line, count, point_of); }
    template <typename PointOf> void outline_of(int count, PointOf point_of) {
        shape_of(IconShape::Type::Outline, count, point_of);
    }

    // The corner radius of both rectangle forms is in pixels and is stored as given, so callers
    // multiply it by the icon size. The circles below take theirs in icon units and scale it
    // themselves.
    void rect(UV a, UV b, float radius) { box(IconShape::Type::Rect, a, b, radius); }
    void filled_rect(UV a, UV b, float radius, bool white = false) {
        box(IconShape::Type::FilledRect, a, b, radius).white = white;
    }
    void circle(UV c, float radius_units) {
        IconShape& shape = out_.add(IconShape::Type::Circle);
        shape.radius = radius_units * size_;
        shape.width = width_;
        out_.point(at(c));
    }
    void filled_circle(UV c, float radius_units, bool white = false) {
        IconShape& shape = out_.add(IconShape::Type::FilledCircle);
        shape.radius = radius_units * size_;
        shape.white = white;
        out_.point(at(c));
    }
    // `text_size` is in pixels too; the single point is the centre of the glyph, not its corner.
    void glyph(UV c, float text_size) {
        out_.add(IconShape::Type::Glyph).text_size = text_size;
        out_.point(at(c));
    }

    float size() const { return size_; }

private:
    void polyline(IconShape::Type type, std::initializer_list<UV> points) {
        out_.add(type).width = width_;
        for (UV p : points) out_.point(at(p));
    }
    // Calls `point_of` with 0 to count - 1 in order. The result is in icon units, like the points
    // of the fixed shapes.
    template <typename PointOf> void shape_of(IconShape::Type type, int count, PointOf point_of) {
        out_.add(type).width = width_;
        for (int i = 0; i < count; ++i) out_.point(at(point_of(i)));
    }
    // `a` is the top-left and `b` the bottom-right corner, the order in which ImGui's rectangle
    // calls take them. Only the stroked form gets a width. The stored shape is returned so that
    // filled_rect can still mark it white.
    IconShape& box(IconShape::Type type, UV a, UV b, float radius) {
        IconShape& shape = out_.add(type);
        shape.radius = radius;
        if (type == IconShape::Type::Rect) shape.width = width_;
        out_.point(at(a));
        out_.point(at(b));
        return shape;
    }

    IconShapes& out_;
    ImVec2 centre_;
    float size_;
    float width_;
};

// The page with a folded corner of New and Note.
void page(Builder& b) {
    // One unbroken line: from the top of the fold round the left, bottom and right sides, up the
    // diagonal back to the start, then down and right to draw the folded flap.
    b.line({{0.08f, -0.4f}, {-0.3f, -0.4f}, {-0.3f, 0.4f}, {0.3f, 0.4f}, {0.3f, -0.18f}, {0.08f, -0.4f},
            {0.08f, -0.18f}, {0.3f, -0.18f}});
}

// Undo with m = 1, Redo (its mirror image) with m = -1.
void undo_arrow(Builder& b, float m) {
    // Points 1 to 17 are a half circle of radius 0.3 about (0.04, 0.04), from 90 to -90 degrees in
    // steps of 11.25. With m = 1 it starts at (0.04, 0.34) and ends at (0.04, -0.26), level with
    // points 0 and 18, so the two straight ends run on horizontally from the curve.
    b.line_of(19, [m](int i) -> UV {
        if (i == 0) return {-0.1f * m, 0.34f};
        if (i == 18) return {-0.34f * m, -0.26f};
        const float a = radians(90.0f - 11.25f * static_cast<float>(i - 1));
        return {(0.3f * std::cos(a) + 0.04f) * m, 0.3f * std::sin(a) + 0.04f};
    });
    // The middle point repeats the end of the line above, so the two must be moved together.
    b.line({{-0.2f * m, -0.4f}, {-0.34f * m, -0.26f}, {-0.2f * m, -0.12f}});
}

// Coordinates are in icon units throughout; `s` is needed only for values the Builder takes in
// pixels, such as corner radii and the glyph's text size, and for the keyboard's minimum key size.
void build(Builder& b, IconKind kind) {
    const float s = b.size();
    switch (kind) {
    case IconKind::Play: b.outline({{-0.26f, -0.36f}, {0.36f, 0}, {-0.26f, 0.36f}}); break;
    case IconKind::Record: b.filled_circle({0, 0}, 0.38f); break;
    case IconKind::Stop: b.filled_rect({-0.36f, -0.36f}, {0.36f, 0.36f}, 0.08f * s); break;
    case IconKind::Mouse:
        // The radius is half the body's width of 0.5, which makes both ends full half circles.
        b.rect({-0.25f, -0.4f}, {0.25f, 0.4f}, 0.25f * s);
        b.line({{0, -0.4f}, {0, -0.13f}});
        break;
    case IconKind::Keyboard: {
        b.rect({-0.44f, -0.3f}, {0.44f, 0.3f}, 0.08f * s);
        // The keys keep a visible size however small the icon.
        const float half = std::max(0.075f * s, 1.6f) / 2 / s;
        for (const float row : {-0.13f, 0.0f})
            for (int i = 0; i < 5; ++i) {
                const float u = -0.26f + 0.13f * static_cast<float>(i);
                b.filled_rect({u - half, row - half}, {u + half, row + half}, 0);
            }
        b.line({{-0.18f, 0.15f}, {0.18f, 0.15f}});
        break;
    }
    case IconKind::Wait:
        b.circle({0, 0}, 0.4f);
        b.line({{0, -0.24f}, {0, 0}, {0.16f, 0.1f}});
        break;
    case IconKind::Image:
        b.rect({-0.4f, -0.34f}, {0.4f, 0.34f}, 0.06f * s);
        b.line({{-0.325f, 0.2f}, {-0.12f, -0.04f}, {0.08f, 0.14f}, {0.2f, 0.05f}, {0.325f, 0.17f}});
        b.filled_circle({0.17f, -0.15f}, 0.065f);
        break;
    case IconKind::Text:
        b.rect({-0.4f, -0.34f}, {0.4f, 0.34f}, 0.06f * s);
        b.line({{-0.2f, -0.17f}, {0.2f, -0.17f}});
        b.line({{0, -0.17f}, {0, 0.2f}});
        break;
    case IconKind::Sound:
        b.outline({{-0.42f, -0.13f}, {-0.24f, -0.13f}, {-0.02f, -0.34f}, {-0.02f, 0.34f}, {-0.24f, 0.13f},
                   {-0.42f, 0.13f}});
        // Two arcs about (0.06, 0), each of 11 points from -0.85 to 0.85 radians, so they open to
        // the right, evenly above and below the middle.
        for (const float r : {0.16f, 0.32f})
            b.line_of(11, [r](int i) -> UV {
                const float a = -0.85f + 0.17f * static_cast<float>(i);
                return {0.06f + r * std::cos(a), r * std::sin(a)};
            });
        break;
    case IconKind::Misc:
        b.line({{-0.24f, -0.38f}, {-0.24f, 0.02f}, {-0.2f, 0.1f}, {-0.12f, 0.14f}, {0.34f, 0.14f}});
        b.line({{0.18f, -0.02f}, {0.34f, 0.14f}, {0.18f, 0.3f}});
        break;
    case IconKind::Trash:
        b.line({{-0.34f, -0.24f}, {0.34f, -0.24f}});
        b.line({{-0.1f, -0.24f}, {-0.1f, -0.36f}, {0.1f, -0.36f}, {0.1f, -0.24f}});
        b.line({{-0.25f, -0.18f}, {-0.21f, 0.38f}, {0.21f, 0.38f}, {0.25f, -0.18f}});
        b.line({{-0.07f, -0.08f}, {-0.07f, 0.26f}});
        b.line({{0.07f, -0.08f}, {0.07f, 0.26f}});
        break;
    case IconKind::Loop: {
        // Runs from -50 to 240 degrees, clockwise on screen because y grows downward, and leaves a
        // gap of 70 degrees at the top. It is a named function so that the arrowhead can ask for
        // the same last point, about (-0.18, -0.31), and stay joined to the arc if the angles
        // change.
        const auto arc = [](int i) -> UV {
            const float a = radians(-50.0f + 290.0f * static_cast<float>(i) / 28.0f);
            return {0.36f * std::cos(a), 0.36f * std::sin(a)};
        };
        b.line_of(29, arc);
        const UV e = arc(28);
        b.line({{e.u - 0.15f, e.v + 0.02f}, e, {e.u + 0.03f, e.v + 0.15f}});
        // Rounded to whole pixels: at size 20 the text size is 7, not 7.2.
        b.glyph({0, 0.02f}, std::round(0.36f * s));
        break;
    }
    case IconKind::LoopForever:
        // A figure of eight lying on its side: t = 0 gives the right end at 0.44, t = pi the left
        // end, and points 12 and 36 both fall on the centre. Point 48 would repeat point 0, so it
        // is left out and the outline closes the curve.
        b.outline_of(48, [](int i) -> UV {
            const float t = 2 * pi * static_cast<float>(i) / 48.0f;
            const float d = 1 + std::sin(t) * std::sin(t);
            return {0.44f * std::cos(t) / d, 0.5f * std::sin(t) * std::cos(t) / d};
        });
        break;
    case IconKind::LoopEnd:
        b.line({{-0.3f, 0.3f}, {0.2f, 0.3f}, {0.3f, 0.2f}, {0.3f, -0.28f}});
        b.line({{0.15f, -0.14f}, {0.3f, -0.3f}, {0.45f, -0.14f}});
        break;
    case IconKind::New: page(b); break;
    case IconKind::Open:
        b.outline({{-0.4f, -0.3f}, {-0.12f, -0.3f}, {-0.04f, -0.2f}, {0.38f, -0.2f}, {0.38f, 0.32f}, {-0.4f, 0.32f}});
        b.line({{-0.4f, -0.08f}, {0.38f, -0.08f}});
        break;
    case IconKind::Save:
        b.outline({{-0.36f, -0.36f}, {0.24f, -0.36f}, {0.36f, -0.24f}, {0.36f, 0.36f}, {-0.36f, 0.36f}});
        b.rect({-0.2f, -0.36f}, {0.14f, -0.12f}, 0);
        b.rect({-0.22f, 0.08f}, {0.22f, 0.36f}, 0);
        break;
    case IconKind::SaveAs:
        // The lower-right corner is cut from (0.22, -0.02) to (-0.02, 0.22), which leaves room for
        // the slanted shape drawn last.
        b.outline({{-0.4f, -0.4f}, {0.12f, -0.4f}, {0.22f, -0.3f}, {0.22f, -0.02f}, {-0.02f, 0.22f}, {-0.4f, 0.22f}});
        b.rect({-0.26f, -0.4f}, {0.04f, -0.2f}, 0);
        b.line({{0.02f, 0.4f}, {0.06f, 0.26f}, {0.32f, 0}, {0.42f, 0.1f}, {0.16f, 0.36f}, {0.02f, 0.4f}});
        break;
    case IconKind::Undo: undo_arrow(b, 1.0f); break;
    case IconKind::Redo: undo_arrow(b, -1.0f); break;
    case IconKind::Install:
        b.line({{0, -0.4f}, {0, 0.14f}});
        b.line({{-0.17f, -0.03f}, {0, 0.14f}, {0.17f, -0.03f}});
        b.line({{-0.36f, 0.08f}, {-0.36f, 0.36f}, {0.36f, 0.36f}, {0.36f, 0.08f}});
        break;
    case IconKind::Settings:
        b.outline_of(32, [](int i) -> UV {
            static constexpr float offsets[] = {-0.27f, -0.15f, 0.15f, 0.27f};
            static constexpr float radii[] = {0.31f, 0.43f, 0.43f, 0.31f};
            // Eight teeth of four points: i / 4 is the tooth, 45 degrees apart, and i % 4 its
            // corner, in the order inner, outer, outer, inner. Point 5 is tooth 1, corner 1:
            // radius 0.43 at 0.785 - 0.15 = 0.635 radians. The offsets must rise and stay within
            // half a tooth (0.39), or the outline would cross itself.
            const float a = static_cast<float>(i / 4) * pi / 4 + offsets[i % 4];
            return {radii[i % 4] * std::cos(a), radii[i % 4] * std::sin(a)};
        });
        b.circle({0, 0}, 0.13f);
        break;
    case IconKind::About:
        // The disc comes first because the white dot and bar are painted over it.
        b.filled_circle({0, 0}, 0.42f);
        b.filled_circle({0, -0.2f}, 0.06f, true);
        b.filled_rect({-0.055f, 0.09f - 0.15f}, {0.055f, 0.09f + 0.15f}, 0.03f * s, true);
        break;
    case IconKind::Language:
        b.circle({0, 0}, 0.4f);
        b.line({{-0.4f, 0}, {0.4f, 0}});
        b.line({{0, -0.4f}, {0, 0.4f}});
        // Half an ellipse to the right, then its mirror image; both meet the circle at its top and
        // bottom, where the cosine is 0.
        for (const float side : {1.0f, -1.0f})
            b.line_of(17, [side](int i) -> UV {
                const float a = radians(-90.0f + 11.25f * static_cast<float>(i));
                return {side * 0.2f * std::cos(a), 0.4f * std::sin(a)};
            });
        break;
    case IconKind::Run:
        b.rect({-0.4f, -0.32f}, {0.4f, 0.34f}, 0.05f * s);
        b.line({{-0.4f, -0.15f}, {0.4f, -0.15f}});
        b.outline({{-0.08f, -0.02f}, {0.14f, 0.1f}, {-0.08f, 0.22f}});
        break;
    case IconKind::Note:
        page(b);
        b.line({{-0.16f, 0.02f}, {0.16f, 0.02f}});
        b.line({{-0.16f, 0.18f}, {0.16f, 0.18f}});
        break;
    }
}

} // namespace

// Starts a shape whose points begin at the current end of the shared point list. The entry is
// reset first, so fields a shape type does not use hold their defaults. `first` is kept in 8 bits,
// so a shape cannot start beyond point 255. An icon with more shapes needs a larger max_shapes.
IconShape& IconShapes::add(IconShape::Type type) {
    assert(shape_count_ < max_shapes && "an icon with more shapes than the list holds");
    IconShape& shape = shapes_[shape_count_++];
    shape = IconShape{};
    shape.type = type;
    shape.first = static_cast<std::uint8_t>(point_count_);
    return shape;
}

// Counts the point towards the newest shape, which keeps each shape's points in one unbroken run.
// For Loop the arc takes points 0 to 28, the arrowhead 29 to 31 and the glyph 32.
void IconShapes::point(ImVec2 p) {
    assert(point_count_ < max_points && shape_count_ > 0 && "an icon with more points than the list holds");
    points_[point_count_++] = p;
    ++shapes_[shape_count_ - 1].count;
}

// The minimum applies below about 17.3 px: size 16 gives 1.3 rather than 1.2, size 24 gives 1.8.
float icon_stroke_width(float size) { return std::max(0.075f * size, 1.3f); }

IconShapes icon_shapes(IconKind kind, ImVec2 centre, float size) {
    IconShapes shapes;
    Builder builder(shapes, centre, size);
    build(builder, kind);
    return shapes;
}

void paint_icon(ImDrawList& painter, ImVec2 centre, float size, IconKind kind, Color colour) {
    // Kept in a named variable because the spans taken in the loop point into it.
    const IconShapes icon = icon_shapes(kind, centre, size);
    for (const IconShape& shape : icon.shapes()) {
        const std::span<const ImVec2> p = icon.points(shape);
        // A white shape ignores the caller's colour; the glyph further down uses that colour
        // directly.
        const ImU32 col = (shape.white ? white : colour).packed();
        const int count = static_cast<int>(p.size());
        switch (shape.type) {
        case IconShape::Type::Line: painter.AddPolyline(p.data(), count, col, ImDrawFlags_None, shape.width); break;
        // Differs from Line only in the closed flag, which joins the last point to the first, so
        // outlines do not repeat their start.
        case IconShape::Type::Outline: painter.AddPolyline(p.data(), count, col, ImDrawFlags_Closed, shape.width); break;
        case IconShape::Type::Rect: painter.AddRect(p[0], p[1], col, shape.radius, ImDrawFlags_None, shape.width); break;
        case IconShape::Type::FilledRect: painter.AddRectFilled(p[0], p[1], col, shape.radius); break;
        // A segment count of 0 lets ImGui choose one to suit the radius.
        case IconShape::Type::Circle: painter.AddCircle(p[0], shape.radius, col, 0, shape.width); break;
        case IconShape::Type::FilledCircle: painter.AddCircleFilled(p[0], shape.radius, col); break;
        case IconShape::Type::Glyph: {
            const TextFont font{FontFamily::Bold, shape.text_size};
            const ImVec2 extent = measure_text(font, "2");
            // paint_text is given the corner, so half the measured extent is taken off to centre
            // the digit on the point.
            paint_text(painter, ImVec2(p[0].x - extent.x / 2, p[0].y - extent.y / 2), font, colour, "2");
            break;
        }
        }
    }
}

ActionIcon action_icon(const Action& action) {
    constexpr Color mouse = Color::hex(0x3B6FD4), keyboard = Color::hex(0x118080), wait = Color::hex(0xC46A1A),
                    detection = Color::hex(0x189654), flow = Color::hex(0x8E5BC9), note = Color::hex(0x767C86);
    switch (action.kind()) {
    case ActionKind::Click:
    case ActionKind::Move:
    case ActionKind::Scroll:
    case ActionKind::Path: return {IconKind::Mouse, mouse};
    case ActionKind::Key:
    case ActionKind::Text: return {IconKind::Keyboard, keyboard};
    case ActionKind::Wait: return {IconKind::Wait, wait};
    case ActionKind::Image: return {IconKind::Image, detection};
    case ActionKind::FindText: return {IconKind::Text, detection};
    case ActionKind::Sound: return {IconKind::Sound, detection};
    case ActionKind::LoopStart:
        // A count of 0 or less shows the endless loop. std::get throws if the value holds another
        // alternative, so this relies on kind() agreeing with it.
        return {std::get<Action::LoopStart>(action.value).count > 0 ? IconKind::Loop : IconKind::LoopForever, flow};
    case ActionKind::LoopEnd: return {IconKind::LoopEnd, flow};
    case ActionKind::Run: return {IconKind::Run, flow};
    case ActionKind::Comment: return {IconKind::Note, note};
    }
    // Reached only by a kind outside the cases above, which then looks like a comment.
    return {IconKind::Note, note};
}

} // namespace pentilay
