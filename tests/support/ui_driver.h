#pragma once
// Drives Dear ImGui frames for UI tests: finds the items a frame drew, moves the
// pointer, clicks, drags, presses keys and types, moves the clock, and reads back
// what the frame painted (fills, text colours, the text itself).
//
//   UiDriver ui(platform, [&] { draw_something(); });   a headless context, 1100 x 700
//   ui.frame();                                          draw once
//   ui.click(ui.item("OK"));                             pointer there, press, release
//   EXPECT_EQ(ui.fill_at(ui.item("OK").rect.GetCenter()), palette.accent);
//
// Input goes through FrameInputQueue exactly as the window host feeds it (buttons,
// keys, characters); the pointer position is set directly, as the host's platform
// backend does. Headless, each frame moves the FakePlatform's clock by the frame
// period, so Dear ImGui's time (double clicks, repeats) is virtual; advance() moves it
// without drawing. On Windows the same driver runs the real window host
// (window_host_surface.h), with real time.
//
// Everything the driver takes and gives is in points, whatever the DPI scale: item
// rectangles, pointer positions, the places painting is read at. A headless driver can
// run at another scale, as the host on a high-DPI display does: its fonts are then
// rasterised at that scale and each frame's draw data is scaled to pixels after Render
// (app/display_scale.h); the driver reads it back in points.
//
// Items are what Dear ImGui's item hooks reported during the last frame
// (app/item_hooks.h). A label matches an item's reported label as a whole, or the
// part Dear ImGui shows of it (before "##"). Lookups that find no item or more than
// one throw UiDriverError, whose message lists the candidates; GoogleTest reports it
// as the test's failure.

#include "app/color.h"
#include "app/frame_input.h"
#include "app/repaint_scheduler.h"
#include "platform/platform.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay::testing {

class FakePlatform;

class UiDriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One item as the last frame drew it.
struct UiItem {
    ImGuiID id = 0;
    std::string label;  // as reported; empty when the item reported none
    std::string window; // the name of the window it was drawn in
    ImRect rect;        // on the display
    int status = 0;     // ImGuiItemStatusFlags, with the test engine's Checked and Opened
    bool disabled = false;
    bool hovered = false; // Dear ImGui's hovered item at the end of the frame
    bool active = false;  // held or being edited
    bool visible = true;  // at least partly inside its window's clip rectangle

    bool checked() const { return (status & ImGuiItemStatusFlags_Checked) != 0; }
    bool opened() const { return (status & ImGuiItemStatusFlags_Opened) != 0; }
    bool edited() const { return (status & ImGuiItemStatusFlags_Edited) != 0; }
};

// What the driver runs frames on: a headless context, or the real window host.
class UiSurface {
public:
    virtual ~UiSurface() = default;
    virtual ImGuiContext& context() = 0;
    // Where the pointer is, in points from the client area's top left corner.
    virtual void set_pointer(ImVec2 position) = 0;
    virtual void push_input(const WindowInput& input) = 0;
    virtual bool input_pending() const = 0;
    // One frame that runs `frame` between NewFrame and Render; the draw data stays
    // readable until the next one, in pixels (points x dpi_scale()). A headless surface
    // first moves its clock by `period`; the host's time runs by itself.
    virtual void draw_frame(const std::function<void()>& frame, Duration period) = 0;
    virtual float dpi_scale() const = 0;
    virtual void pass_time(Duration duration) = 0;
    virtual RepaintScheduler& scheduler() = 0;
};

enum class PointerButton : std::uint16_t { Left = 0, Right = 1, Middle = 2 };

// Held modifiers of a key press; combine with |.
enum KeyModifiers : unsigned { NoModifiers = 0, Ctrl = 1, Shift = 2, Alt = 4 };

class UiDriver {
public:
    using Frame = std::function<void()>;

    // A headless Dear ImGui context (default font atlas built, no renderer) on the
    // fake clock, `display_size` in points. At a `dpi_scale` other than 1 its fonts
    // (app/fonts.h) are rasterised at that scale and its draw data scaled to pixels.
    UiDriver(FakePlatform& platform, Frame frame, ImVec2 display_size = ImVec2(1100, 700), float dpi_scale = 1.0f);
    explicit UiDriver(std::unique_ptr<UiSurface> surface, Frame frame = {});
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    void set_frame(Frame frame) { frame_ = std::move(frame); }
    ImGuiContext& context() { return surface_->context(); }
    // The scheduler that the drawing code's repaint requests reach.
    RepaintScheduler& scheduler() { return surface_->scheduler(); }

    // --- Frames and time -------------------------------------------------------------
    void frame();
    void frames(int count);
    // Frames until no input waits and two frames in a row report the same items and
    // paint the same; at most `limit` (then UiDriverError). Answers how many it ran.
    int until_idle(int limit = 30);
    // Moves the clock without drawing (headless: virtual time; the host: it waits).
    void advance(Duration duration);
    // Headless: how far the clock moves with each frame (16 ms unless set).
    void set_frame_period(Duration period) { frame_period_ = period; }
    Duration frame_period() const { return frame_period_; }

    // --- Items of the last frame -------------------------------------------------------
    // Copies: the next frame replaces the items.
    UiItem item(std::string_view label) const;
    // An item in the window of that name (or one of its child windows).
    UiItem item(std::string_view window, std::string_view label) const;
    UiItem item(ImGuiID id) const;
    // Every item that matches (empty when none).
    std::vector<UiItem> items(std::string_view label) const;
    const std::vector<UiItem>& all_items() const { return items_; }
    bool has(std::string_view label) const { return !items(label).empty(); }

    // --- Pointer --------------------------------------------------------------------------
    // Each moves the pointer to the item's centre (as it is in the last frame) and
    // runs frames until the action is complete.
    void move_to(ImVec2 position);
    void hover(const UiItem& target);
    void click(const UiItem& target, PointerButton button = PointerButton::Left);
    void click_at(ImVec2 point, PointerButton button = PointerButton::Left);
    void double_click(const UiItem& target);
    void right_click(const UiItem& target) { click(target, PointerButton::Right); }
    // Button down over the item (one frame); release() lets it go (one frame).
    void press(const UiItem& target, PointerButton button = PointerButton::Left);
    void release(PointerButton button = PointerButton::Left);
    void drag(const UiItem& from, const UiItem& to);
    void drag(const UiItem& from, ImVec2 to);
    void wheel(float notches);
    ImVec2 pointer() const { return pointer_; }

    // --- Keyboard ---------------------------------------------------------------------------
    // A virtual-key code tapped with the modifiers held around it.
    void press_key(std::uint16_t virtual_key, unsigned modifiers = NoModifiers);
    // Keys that go down in the same frame, in this order, then up in the next.
    void press_keys_together(std::initializer_list<std::uint16_t> virtual_keys);
    void key_down(std::uint16_t virtual_key);
    void key_up(std::uint16_t virtual_key);
    // Characters, as the window receives them from WM_CHAR (UTF-16 units).
    void type(std::string_view utf8);

    // --- What the last frame painted ------------------------------------------------------
    // The colour of the topmost plain fill (not text, not a stroke's soft edge) under
    // `point`; none drawn: fully transparent black.
    Color fill_at(ImVec2 point) const;
    // The distinct colours of shapes (fills and strokes) and of text whose triangles
    // lie inside `rect` (their centres), in painting order; text only where it is left
    // in sight (as text_in).
    std::vector<Color> shape_colours(const ImRect& rect) const;
    std::vector<Color> text_colours(const ImRect& rect) const;
    // The text painted inside `rect` and left in sight (no opaque fill painted over it
    // later), rebuilt from the glyphs: spaces from the gaps between glyphs, a line break
    // where the baseline changes.
    std::string text_in(const ImRect& rect) const;
    // How many triangles were painted inside `rect`.
    int triangles_in(const ImRect& rect) const;
    // What the strokes and fills in `colour` (its alpha aside) whose triangles lie inside
    // `rect` (their centres) cover, soft edges included; inverted when there are none.
    // A line's middle is the middle of its extent across it: a one-point line is sharp
    // at 100 % where that is a pixel's centre (x.5).
    ImRect painted_extent(const ImRect& rect, Color colour) const;
    static ImRect whole_display() { return ImRect(-1e6f, -1e6f, 1e6f, 1e6f); }

private:
    class Recorder;
    struct Triangle {
        enum class Kind : std::uint8_t {
            Solid,       // the atlas's white pixel: fills, and strokes' soft edges
            Textured,    // other parts of the atlas: thin anti-aliased lines
            GlyphFirst,  // the first half of a glyph's quad (the one the text is read from)
            GlyphSecond, // its other half
            Image,       // another texture
        };
        ImVec2 points[3];
        ImU32 colours[3];
        ImRect clip;
        Kind kind = Kind::Solid;
        const ImFont* font = nullptr; // glyphs only
        const ImFontGlyph* glyph = nullptr;

        ImVec2 centre() const;
        bool is_text() const { return kind == Kind::GlyphFirst || kind == Kind::GlyphSecond; }
    };

    const UiItem* find_one(std::string_view window, std::string_view label) const;
    bool glyph_hidden(std::size_t index) const;
    void capture_draw_data();
    std::uint64_t paint_fingerprint() const;
    ImVec2 centre_of(const UiItem& target) const;
    void push(WindowInput::Kind kind, std::uint16_t code, bool right_hand = false);

    std::unique_ptr<UiSurface> surface_;
    std::unique_ptr<Recorder> recorder_;
    Frame frame_;
    Duration frame_period_;
    std::vector<UiItem> items_;
    std::vector<Triangle> triangles_;
    ImVec2 pointer_{-1, -1};
};

} // namespace pentilay::testing
