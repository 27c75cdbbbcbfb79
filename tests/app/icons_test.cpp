/*
 * Checks the icons first as data and then as paint. icon_shapes turns a kind, a centre and a size
 * into a list of shapes, and each shape's points are looked up through the IconShapes it came
 * from, so widths, bounds and positions can be tested without drawing. Several tests pick shapes
 * by index and so depend on the order that the table of shapes and point counts fixes. The last
 * tests check which icon and colour an action gets, and what paint_icon really draws in a frame.
 */
#include "app/icons.h"

#include "support/fake_platform.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pentilay {
namespace {

using Type = IconShape::Type;

// Lets a loop visit the kinds by number, which needs the enumerators to run from 0 to
// icon_kind_count - 1 without gaps.
IconKind kind_number(int n) { return static_cast<IconKind>(n); }

// The types drawn with a line width. For the others, fills and glyphs, the width has to be 0.
bool is_stroke(Type type) {
    return type == Type::Line || type == Type::Outline || type == Type::Rect || type == Type::Circle;
}

TEST(IconShapesTest, StrokesAreThreeQuartersOfATenthOfTheSizeButNeverBelow13) {
    // The width is 0.075 times the size with a floor of 1.3: size 16 would give 1.2 and is raised,
    // while 26 gives 1.95 and 40 gives 3.0.
    EXPECT_FLOAT_EQ(icon_stroke_width(16), 1.3f);
    EXPECT_FLOAT_EQ(icon_stroke_width(10), 1.3f);
    EXPECT_FLOAT_EQ(icon_stroke_width(26), 1.95f);
    EXPECT_FLOAT_EQ(icon_stroke_width(40), 3.0f);
    for (int n = 0; n < icon_kind_count; ++n)
        for (const float size : {16.0f, 26.0f}) {
            const IconShapes icon = icon_shapes(kind_number(n), ImVec2(50, 50), size);
            // An icon without shapes would pass the loop below with nothing checked.
            ASSERT_FALSE(icon.shapes().empty()) << "icon " << n;
            for (const IconShape& shape : icon.shapes()) {
                if (is_stroke(shape.type)) EXPECT_FLOAT_EQ(shape.width, icon_stroke_width(size)) << "icon " << n;
                else EXPECT_EQ(shape.width, 0.0f) << "icon " << n;
            }
        }
}

// Every point of every icon lies within its square: a slip in one coordinate shows.
TEST(IconShapesTest, EveryIconStaysInsideItsSquare) {
    // The centre is away from the origin and its coordinates differ, so a forgotten centre or a
    // mix-up of x and y leaves the square.
    const ImVec2 centre(100, 60);
    const float size = 26;
    for (int n = 0; n < icon_kind_count; ++n) {
        const IconShapes icon = icon_shapes(kind_number(n), centre, size);
        for (const IconShape& shape : icon.shapes())
            for (const ImVec2 p : icon.points(shape)) {
                // A circle has its centre as its only point, so the radius must be added to know
                // how far it reaches.
                const bool round = shape.type == Type::Circle || shape.type == Type::FilledCircle;
                const float reach = round ? shape.radius : 0.0f;
                // At size 26 this allows 11.96 to each side. It measures the points and radii;
                // stroke widths and the extent of a glyph's text are not counted.
                EXPECT_LE(std::fabs(p.x - centre.x) + reach, 0.46f * size) << "icon " << n;
                EXPECT_LE(std::fabs(p.y - centre.y) + reach, 0.46f * size) << "icon " << n;
            }
    }
}

TEST(IconShapesTest, ShapesAndPointCountsAreThoseOfEachIcon) {
    struct Row {
        IconKind kind;
        std::vector<std::pair<Type, int>> shapes; // type and point count, in order
    };
    // One key of the keyboard, a rectangle given by two opposite corners.
    const std::pair<Type, int> key{Type::FilledRect, 2};
    // For curves the count is the number of points along the line, so a finer or coarser curve
    // fails here too. Redo has no row; the mirror test compares its point counts with Undo's.
    const Row rows[] = {
        {IconKind::Play, {{Type::Outline, 3}}},
        {IconKind::Record, {{Type::FilledCircle, 1}}},
        {IconKind::Stop, {{Type::FilledRect, 2}}},
        {IconKind::Keyboard, {{Type::Rect, 2}, key, key, key, key, key, key, key, key, key, key, {Type::Line, 2}}},
        {IconKind::Sound, {{Type::Outline, 6}, {Type::Line, 11}, {Type::Line, 11}}},
        {IconKind::Loop, {{Type::Line, 29}, {Type::Line, 3}, {Type::Glyph, 1}}},
        {IconKind::LoopForever, {{Type::Outline, 48}}},
        {IconKind::New, {{Type::Line, 8}}},
        {IconKind::Undo, {{Type::Line, 19}, {Type::Line, 3}}},
        {IconKind::Settings, {{Type::Outline, 32}, {Type::Circle, 1}}},
        {IconKind::About, {{Type::FilledCircle, 1}, {Type::FilledCircle, 1}, {Type::FilledRect, 2}}},
        {IconKind::Language, {{Type::Circle, 1}, {Type::Line, 2}, {Type::Line, 2}, {Type::Line, 17}, {Type::Line, 17}}},
        {IconKind::Note, {{Type::Line, 8}, {Type::Line, 2}, {Type::Line, 2}}},
    };
    for (const Row& row : rows) {
        const IconShapes icon = icon_shapes(row.kind, ImVec2(0, 0), 20);
        std::vector<std::pair<Type, int>> shapes;
        for (const IconShape& shape : icon.shapes()) shapes.emplace_back(shape.type, static_cast<int>(shape.count));
        EXPECT_EQ(shapes, row.shapes) << "icon " << int(row.kind);
    }
}

TEST(IconShapesTest, PlacesPointsInUnitsOfTheSizeAroundTheCentre) {
    const IconShapes play = icon_shapes(IconKind::Play, ImVec2(100, 100), 20);
    const auto points = play.points(play.shapes()[0]);
    // In units of the size the first corner is (-0.26, -0.36): 100 - 0.26 * 20 = 94.8 and 100 -
    // 0.36 * 20 = 92.8. The tip is at (0.36, 0).
    EXPECT_FLOAT_EQ(points[0].x, 94.8f);
    EXPECT_FLOAT_EQ(points[0].y, 92.8f);
    EXPECT_FLOAT_EQ(points[1].x, 107.2f);
    EXPECT_FLOAT_EQ(points[1].y, 100.0f);

    // The loop's arrow head sits on the arc's end at 240 degrees; its "2" is 9 at size 26.
    const IconShapes loop = icon_shapes(IconKind::Loop, ImVec2(0, 0), 26);
    const ImVec2 end = loop.points(loop.shapes()[0]).back();
    // That is about (-4.68, -8.11), up and to the left of the centre, since y grows downwards.
    EXPECT_NEAR(end.x, 0.36f * std::cos(240 * 3.14159265f / 180) * 26, 1e-4);
    EXPECT_NEAR(end.y, 0.36f * std::sin(240 * 3.14159265f / 180) * 26, 1e-4);
    // The head's middle point is its tip. It is compared exactly, because the tip and the arc's
    // end must be the same point.
    EXPECT_EQ(loop.points(loop.shapes()[1])[1].x, end.x);
    EXPECT_EQ(loop.shapes()[2].text_size, 9.0f);

    // About's dot and bar are white; its bar is 0.11 by 0.3 around (0, 0.09).
    const IconShapes about = icon_shapes(IconKind::About, ImVec2(0, 0), 100);
    EXPECT_FALSE(about.shapes()[0].white);
    EXPECT_TRUE(about.shapes()[1].white);
    const auto bar = about.points(about.shapes()[2]);
    EXPECT_NEAR(bar[1].x - bar[0].x, 11, 1e-4);
    EXPECT_NEAR(bar[1].y - bar[0].y, 30, 1e-4);
    // The bar runs from -6 to 24 at size 100, so its middle is at 9.
    EXPECT_NEAR((bar[0].y + bar[1].y) / 2, 9, 1e-4);
}

TEST(IconShapesTest, KeyboardKeysNeverGetSmallerThan16) {
    // The side is 0.075 times the size, but at least 1.6: sizes 10 and 16 would give 0.75 and 1.2
    // and are raised, 26 gives 1.95.
    for (const auto& [size, side] : std::vector<std::pair<float, float>>{{10, 1.6f}, {16, 1.6f}, {26, 1.95f}, {40, 3.0f}}) {
        const IconShapes icon = icon_shapes(IconKind::Keyboard, ImVec2(0, 0), size);
        // Shape 0 is the keyboard's frame; the keys start at 1.
        const auto key = icon.points(icon.shapes()[1]);
        EXPECT_NEAR(key[1].x - key[0].x, side, 1e-5) << "size " << size;
        EXPECT_NEAR(key[1].y - key[0].y, side, 1e-5) << "size " << size;
    }
}

TEST(IconShapesTest, RedoIsTheExactMirrorOfUndo) {
    // With the centre at x = 0 a mirror image is just the negated x, which allows an exact
    // comparison. The y of 40 would show a flip in the wrong direction.
    const IconShapes undo = icon_shapes(IconKind::Undo, ImVec2(0, 40), 26);
    const IconShapes redo = icon_shapes(IconKind::Redo, ImVec2(0, 40), 26);
    ASSERT_EQ(undo.shapes().size(), redo.shapes().size());
    for (std::size_t i = 0; i < undo.shapes().size(); ++i) {
        const auto a = undo.points(undo.shapes()[i]), b = redo.points(redo.shapes()[i]);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(b[k].x, -a[k].x) << "shape " << i << " point " << k;
            EXPECT_EQ(b[k].y, a[k].y) << "shape " << i << " point " << k;
        }
    }
    // Undo's arc swings out to the right, so its arrow points left.
    EXPECT_GT(undo.points(undo.shapes()[0])[9].x, 0);
}

TEST(ActionIconTest, EveryKindHasItsIconAndColour) {
    struct Row {
        Action::Value value;
        IconKind kind;
        std::uint32_t colour;
    };
    // The kind of action alone does not settle the icon: a LoopStart with count 0 gets
    // LoopForever, while 1 and 2 get Loop.
    const Row rows[] = {
        {Action::Click{}, IconKind::Mouse, 0x3B6FD4},     {Action::Move{}, IconKind::Mouse, 0x3B6FD4},
        {Action::Scroll{}, IconKind::Mouse, 0x3B6FD4},    {Action::Path{}, IconKind::Mouse, 0x3B6FD4},
        {Action::Key{}, IconKind::Keyboard, 0x118080},    {Action::Text{}, IconKind::Keyboard, 0x118080},
        {Action::Wait{}, IconKind::Wait, 0xC46A1A},       {Action::Image{}, IconKind::Image, 0x189654},
        {Action::FindText{}, IconKind::Text, 0x189654},   {Action::Sound{}, IconKind::Sound, 0x189654},
        {Action::LoopStart{2}, IconKind::Loop, 0x8E5BC9}, {Action::LoopStart{1}, IconKind::Loop, 0x8E5BC9},
        {Action::LoopStart{0}, IconKind::LoopForever, 0x8E5BC9},
        {Action::LoopEnd{}, IconKind::LoopEnd, 0x8E5BC9}, {Action::Run{}, IconKind::Run, 0x8E5BC9},
        {Action::Comment{}, IconKind::Note, 0x767C86},
    };
    for (const Row& row : rows) {
        const Action action{row.value};
        EXPECT_EQ(action_icon(action), (ActionIcon{row.kind, Color::hex(row.colour)})) << "kind " << int(action.kind());
    }
}

TEST(PaintIconTest, PaintsTheShapesInTheColourAndWhiteWhereAsked) {
    testing::FakePlatform platform;
    const Color colour = Color::hex(0x8E5BC9);
    // The callback draws while ui.frame() runs, so the queries below have something to read only
    // after that call.
    testing::UiDriver ui(platform, [&] {
        ImDrawList& painter = *ImGui::GetForegroundDrawList();
        paint_icon(painter, ImVec2(100, 100), 40, IconKind::About, colour);
        paint_icon(painter, ImVec2(200, 100), 40, IconKind::Record, colour);
        paint_icon(painter, ImVec2(300, 100), 40, IconKind::Loop, colour);
    });
    ui.frame();
    EXPECT_EQ(ui.fill_at(ImVec2(100, 92)), white); // the dot at (0, -0.2)
    // 12 to the right of the centre is still on the disc but clear of the bar, which reaches only
    // 0.055 * 40 = 2.2 to each side.
    EXPECT_EQ(ui.fill_at(ImVec2(112, 100)), colour);
    EXPECT_EQ(ui.fill_at(ImVec2(200, 100)), colour);
    const ImRect loop(ImVec2(280, 80), ImVec2(320, 120));
    EXPECT_EQ(ui.text_in(loop), "2");
    EXPECT_EQ(ui.text_colours(loop), std::vector<Color>{colour});
    // A list with this one colour also shows that the loop has no white part.
    EXPECT_EQ(ui.shape_colours(loop), std::vector<Color>{colour});
}

} // namespace
} // namespace pentilay
