/*
 * Drives a user interface from a test: it queues pointer and keyboard input, draws frames, and
 * answers questions about the items and colours of the last one. Each call to frame() clears the
 * recorder, lets the surface draw, then copies the recorded items and turns the draw data into a
 * list of triangles in paint order. The finders and the paint queries read only those two copies,
 * so they need a frame to have run and go stale once the interface changes. Input methods push
 * events to the surface and then draw, because queued input has no effect until a frame applies
 * it. Without a surface from the caller, HeadlessSurface supplies a context and takes its time
 * from the fake platform.
 */
#include "support/ui_driver.h"

#include "app/display_scale.h"
#include "app/fonts.h"
#include "app/item_hooks.h"
#include "support/fake_platform.h"
#include "support/gui_context.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace pentilay::testing {

namespace {

using namespace std::chrono_literals;

// Virtual-key codes (documented Windows values) the driver itself uses.
constexpr std::uint16_t vk_shift = 0x10, vk_control = 0x11, vk_menu = 0x12;

// Dear ImGui's key map as the Win32 backend sets it, so that the same key codes work
// headless and in the host.
void map_keys_as_win32(ImGuiIO& io) {
    // The letters are those Dear ImGui's text fields use for shortcuts: select all, copy, paste,
    // cut, redo and undo. Both Enter keys share one code, as Windows gives them the same virtual
    // key.
    const std::pair<ImGuiKey_, int> keys[] = {
        {ImGuiKey_Tab, 0x09},       {ImGuiKey_LeftArrow, 0x25}, {ImGuiKey_RightArrow, 0x27},
        {ImGuiKey_UpArrow, 0x26},   {ImGuiKey_DownArrow, 0x28}, {ImGuiKey_PageUp, 0x21},
        {ImGuiKey_PageDown, 0x22},  {ImGuiKey_Home, 0x24},      {ImGuiKey_End, 0x23},
        {ImGuiKey_Insert, 0x2D},    {ImGuiKey_Delete, 0x2E},    {ImGuiKey_Backspace, 0x08},
        {ImGuiKey_Space, 0x20},     {ImGuiKey_Enter, 0x0D},     {ImGuiKey_Escape, 0x1B},
        {ImGuiKey_KeyPadEnter, 0x0D}, {ImGuiKey_A, 'A'},        {ImGuiKey_C, 'C'},
        {ImGuiKey_V, 'V'},          {ImGuiKey_X, 'X'},          {ImGuiKey_Y, 'Y'},
        {ImGuiKey_Z, 'Z'},
    };
    for (const auto& [key, code] : keys) io.KeyMap[key] = code;
}

// A frame on a context of its own, as the host draws one, without a renderer.
class HeadlessSurface final : public UiSurface {
public:
    // The platform is kept by reference and must outlive the surface. Members are built in the
    // order of their declaration, so the scheduler gets its platform before the context exists.
    HeadlessSurface(FakePlatform& platform, ImVec2 display_size, float dpi_scale)
        : platform_(platform), scheduler_(platform), context_(display_size), dpi_scale_(dpi_scale) {
        // Building context_ has made it the current one, so this is its own IO.
        ImGuiIO& io = ImGui::GetIO();
        // A blinking caret would make every frame differ; until_idle needs them alike.
        io.ConfigInputTextCursorBlink = false;
        map_keys_as_win32(io);
        // At 1 the context keeps Dear ImGui's default font unless the test installs fonts.
        if (dpi_scale_ != 1.0f) set_font_scale(context_.get(), dpi_scale_);
    }

    ImGuiContext& context() override { return *context_; }
    // Only remembered here; draw_frame hands the position to Dear ImGui.
    void set_pointer(ImVec2 position) override { pointer_ = position; }
    void push_input(const WindowInput& input) override { input_.push(input); }
    bool input_pending() const override { return !input_.empty(); }
    // Moves the clock without drawing. The next frame measures from the previous one, so 500 ms
    // passed here and a 16 ms period give it a delta of 0.516 s.
    void pass_time(Duration duration) override { platform_.advance(duration); }
    RepaintScheduler& scheduler() override { return scheduler_; }
    float dpi_scale() const override { return dpi_scale_; }

    // The clock moves first, then pointer and queued input go into the IO, and only then does
    // NewFrame read them. Input set after NewFrame would be noticed one frame late.
    void draw_frame(const std::function<void()>& frame, Duration period) override {
        // Another context may have become current since the last frame, for instance when a test
        // holds two.
        ImGui::SetCurrentContext(context_.get());
        platform_.advance(period);
        const Instant now = platform_.now();
        ImGuiIO& io = ImGui::GetIO();
        // The first frame has nothing to measure from and takes a sixtieth of a second.
        const float seconds = last_frame_ ? std::chrono::duration<float>(now - *last_frame_).count() : 1.0f / 60.0f;
        io.DeltaTime = std::max(seconds, 1e-6f); // Dear ImGui needs time to pass
        last_frame_ = now;
        scheduler_.begin_frame();
        io.MousePos = pointer_;
        input_.apply_to(io);
        ImGui::NewFrame();
        {
            // The block ends the target's life before Render, so it covers the frame function and
            // nothing else.
            FrameRepaintTarget repaint_target(scheduler_);
            if (frame) frame();
        }
        ImGui::Render();
        // From here on the draw data is in pixels, which is why capture_draw_data divides by the
        // same scale.
        scale_draw_data_to_pixels(*ImGui::GetDrawData(), dpi_scale_, *io.Fonts); // as the host renders it
    }

private:
    FakePlatform& platform_;
    RepaintScheduler scheduler_;
    TestGuiContext context_;
    FrameInputQueue input_;
    // Dear ImGui reads this position as no mouse, so nothing is hovered until a test moves the
    // pointer.
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};
    std::optional<Instant> last_frame_;
    float dpi_scale_;
};

// The part of a label that Dear ImGui shows.
std::string_view shown_part(std::string_view label) {
    // "Save##toolbar" shows "Save". A label that begins with "##" shows nothing.
    const std::size_t hidden = label.find("##");
    return hidden == std::string_view::npos ? label : label.substr(0, hidden);
}

// Either the full label or its shown part will do: "Save##toolbar" is found by both "Save" and
// "Save##toolbar". The full form is the way to tell apart items that show the same text. Items
// without a label do not match.
bool label_matches(const UiItem& item, std::string_view label) {
    return !item.label.empty() && (item.label == label || shown_part(item.label) == label);
}

// Climbs from the window through its parents, so an item in a child window also counts as being in
// the window around it. A null window is in none.
bool in_window(const ImGuiWindow* window, std::string_view name) {
    for (; window; window = window->ParentWindow)
        if (name == window->Name) return true;
    return false;
}

// Encodes one code point in one to four bytes, with six bits in each byte after the first: 0xE9
// becomes C3 A9, and 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 units of a UTF-8 text; a malformed byte stands for itself (the tests' texts
// are well formed).
std::vector<std::uint16_t> utf16_units(std::string_view text) {
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length. A stray continuation byte, 0x80 to 0xBF, falls through
        // to 1 and is taken alone.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Strips the length bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        unsigned code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on i + k keeps a sequence cut off by the end of the text from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (code >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which gives
            // 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

bool inside_triangle(ImVec2 p, const ImVec2 (&t)[3]) {
    // The sign tells on which side of the line from a to b the point c lies. A point inside has
    // the same sign for all three edges, whichever way the triangle winds, and one on an edge
    // gives 0 and counts as inside.
    const auto side = [](ImVec2 a, ImVec2 b, ImVec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    const float d1 = side(t[0], t[1], p), d2 = side(t[1], t[2], p), d3 = side(t[2], t[0], p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

std::string describe(const UiItem& item) {
    std::ostringstream out;
    out << "\"" << item.label << "\" id 0x" << std::hex << item.id << std::dec << " in \"" << item.window << "\" at ("
        << item.rect.Min.x << ", " << item.rect.Min.y << ")-(" << item.rect.Max.x << ", " << item.rect.Max.y << ")";
    return out.str();
}

// Keeps the order of first appearance, which for the callers is paint order.
void add_distinct(std::vector<Color>& colours, Color colour) {
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
}

} // namespace

// --- Recorder: the items of the frame being drawn ---------------------------------------

class UiDriver::Recorder final : public ItemRecorder {
public:
    // Both are cleared together, since the index holds positions in the list.
    void begin_frame() {
        items_.clear();
        index_.clear();
    }

    // Adds what only the end of the frame knows.
    std::vector<UiItem> end_frame(const ImGuiContext& g) {
        // The hovered or active id can still change after an item was submitted, so the flags are
        // set on all items at once from the final ids.
        for (UiItem& item : items_) {
            item.hovered = g.HoveredId == item.id;
            item.active = g.ActiveId == item.id;
        }
        // A copy: the recorder keeps its own list, so label_of still answers until the next frame
        // begins.
        return items_;
    }

    void item_added(ImGuiContext& g, ImGuiID id, ImVec2 min, ImVec2 max) override {
        // Id 0 is what Dear ImGui gives items without an identity, such as plain text. They could
        // not be told apart in the index.
        if (id == 0) return;
        UiItem& item = entry(id);
        item.rect = ImRect(min, max);
        // The last item's own flags are used when they already describe this id. Otherwise the
        // flags now in force are the ones the item is being submitted under.
        const ImGuiItemFlags flags = g.LastItemData.ID == id ? g.LastItemData.InFlags : g.CurrentItemFlags;
        item.disabled = (flags & ImGuiItemFlags_Disabled) != 0;
        if (const ImGuiWindow* window = g.CurrentWindow) {
            item.window = window->Name;
            // Partly clipped items are visible too; only those wholly outside the clip rectangle
            // are not.
            item.visible = item.rect.Overlaps(window->ClipRect);
        }
    }

    void item_info(ImGuiContext& g, ImGuiID id, const char* label, int status_flags) override {
        if (id == 0) return;
        const bool known = index_.count(id) != 0;
        UiItem& item = entry(id);
        // An id reported here first has no rectangle yet and takes that of the last item. The call
        // finds the entry just made and adds none, so the reference above stays valid.
        if (!known) item_added(g, id, g.LastItemData.Rect.Min, g.LastItemData.Rect.Max);
        item.label = label;
        item.status = status_flags;
    }

    void log(ImGuiContext&, const char*) override {}

    // The pointer leads into the recorded label, so it holds only until the list grows, the label
    // is set again or the next frame begins.
    const char* label_of(ImGuiID id) const override {
        const auto found = index_.find(id);
        return found == index_.end() ? nullptr : items_[found->second].label.c_str();
    }

private:
    // Finds or makes the one record for an id, so that item_added and item_info fill in the same
    // item in either order. The returned reference is lost once another id is added, as the vector
    // may move.
    UiItem& entry(ImGuiID id) {
        // The size before adding is the position the new item will get.
        const auto [found, added] = index_.try_emplace(id, items_.size());
        if (added) {
            items_.emplace_back();
            items_.back().id = id;
        }
        return items_[found->second];
    }

    std::vector<UiItem> items_;
    std::unordered_map<ImGuiID, std::size_t> index_;
};

// --- Driver -----------------------------------------------------------------------------

UiDriver::UiDriver(FakePlatform& platform, Frame frame, ImVec2 display_size, float dpi_scale)
    : UiDriver(std::make_unique<HeadlessSurface>(platform, display_size, dpi_scale), std::move(frame)) {}

// The recorder is attached to the surface's context, so the surface has to exist first. No frame
// is drawn yet, and lookups find nothing until one is.
UiDriver::UiDriver(std::unique_ptr<UiSurface> surface, Frame frame)
    : surface_(std::move(surface)), recorder_(std::make_unique<Recorder>()), frame_(std::move(frame)),
      frame_period_(16ms) {
    set_item_recorder(surface_->context(), recorder_.get());
}

// Detaches the recorder while it still exists; the members are destroyed after this body.
UiDriver::~UiDriver() { set_item_recorder(surface_->context(), nullptr); }

// The mean of the corners, which always lies inside the triangle. The rectangle queries use it to
// decide whether a triangle belongs to them.
ImVec2 UiDriver::Triangle::centre() const {
    return ImVec2((points[0].x + points[1].x + points[2].x) / 3, (points[0].y + points[1].y + points[2].y) / 3);
}

void UiDriver::frame() {
    recorder_->begin_frame();
    surface_->draw_frame(frame_, frame_period_);
    // capture_draw_data asks Dear ImGui for the current context's draw data and fonts, and the
    // frame may have left another context current.
    ImGui::SetCurrentContext(&surface_->context());
    items_ = recorder_->end_frame(surface_->context());
    capture_draw_data();
}

void UiDriver::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

// Draws until two frames in a row have the same fingerprint and no input waits, and returns how
// many it drew. That takes at least two frames, so a limit below 2 always throws.
int UiDriver::until_idle(int limit) {
    std::uint64_t last = 0;
    for (int run = 1; run <= limit; ++run) {
        frame();
        const std::uint64_t now = paint_fingerprint();
        // On the first run there is no earlier frame, only the initial 0 in last.
        if (run > 1 && now == last && !surface_->input_pending()) return run;
        last = now;
    }
    throw UiDriverError("the frames did not settle within " + std::to_string(limit) + " frames");
}

// Draws nothing: the effect of the time passed shows in the next frame.
void UiDriver::advance(Duration duration) { surface_->pass_time(duration); }

// Hashes the bytes of the recorded items and triangles, in order. The comparison is exact, so a
// position that shifts by a fraction of a point counts as a change and keeps until_idle going.
std::uint64_t UiDriver::paint_fingerprint() const {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    };
    for (const UiItem& item : items_) {
        mix(&item.id, sizeof(item.id));
        mix(&item.rect, sizeof(item.rect));
        mix(&item.status, sizeof(item.status));
        const bool states[] = {item.disabled, item.hovered, item.active, item.visible};
        mix(states, sizeof(states));
        mix(item.label.data(), item.label.size());
    }
    for (const Triangle& triangle : triangles_) {
        mix(triangle.points, sizeof(triangle.points));
        mix(triangle.colours, sizeof(triangle.colours));
        // The glyph's address tells apart two characters painted in quads of the same place and
        // size.
        mix(&triangle.glyph, sizeof(triangle.glyph));
    }
    return hash;
}

// --- Items -------------------------------------------------------------------------------

const UiItem* UiDriver::find_one(std::string_view window, std::string_view label) const {
    // Returns the single match or throws, so that a test never acts on an arbitrary one of
    // several. The pointer leads into items_ and holds until the next frame; the public finders
    // return copies.
    const ImGuiContext& g = surface_->context();
    std::vector<const UiItem*> found;
    for (const UiItem& item : items_) {
        if (!label_matches(item, label)) continue;
        if (!window.empty()) {
            // An item carries only its window's name, so the window itself is looked up to follow
            // its parents. If none has that name, the item is passed over.
            const ImGuiWindow* drawn_in = nullptr;
            for (ImGuiWindow* candidate : g.Windows)
                if (item.window == candidate->Name) drawn_in = candidate;
            if (!in_window(drawn_in, window)) continue;
        }
        found.push_back(&item);
    }
    if (found.size() == 1) return found.front();

    std::ostringstream message;
    message << (found.empty() ? "no item" : "more than one item") << " labelled \"" << label << "\"";
    if (!window.empty()) message << " in window \"" << window << "\"";
    // With no match, the labelled items of the frame are listed to show what could have been
    // meant. With several, only the rivals are.
    if (found.empty()) {
        message << "; the last frame reported:";
        for (const UiItem& item : items_)
            if (!item.label.empty()) message << "\n  " << describe(item);
    } else {
        for (const UiItem* item : found) message << "\n  " << describe(*item);
    }
    throw UiDriverError(message.str());
}

UiItem UiDriver::item(std::string_view label) const { return *find_one({}, label); }

UiItem UiDriver::item(std::string_view window, std::string_view label) const {
    return *find_one(window, label);
}

UiItem UiDriver::item(ImGuiID id) const {
    for (const UiItem& item : items_)
        if (item.id == id) return item;
    std::ostringstream message;
    message << "no item with the id 0x" << std::hex << id << " in the last frame";
    throw UiDriverError(message.str());
}

// Unlike item(), this accepts any number of matches, including none.
std::vector<UiItem> UiDriver::items(std::string_view label) const {
    std::vector<UiItem> found;
    for (const UiItem& item : items_)
        if (label_matches(item, label)) found.push_back(item);
    return found;
}

// --- Pointer -------------------------------------------------------------------------------

ImVec2 UiDriver::centre_of(const UiItem& target) const {
    // The item as the last frame has it: it may have moved since the caller looked.
    for (const UiItem& item : items_) {
        // Matched by id, not by label or position, since those may differ from the caller's older
        // copy.
        if (item.id != target.id) continue;
        if (!item.visible) throw UiDriverError("the item " + describe(item) + " is clipped away");
        return item.rect.GetCenter();
    }
    throw UiDriverError("the item " + describe(target) + " is no longer drawn");
}

// Draws a frame at the new position, so that Dear ImGui has the pointer over its target before a
// button event follows.
void UiDriver::move_to(ImVec2 position) {
    pointer_ = position;
    surface_->set_pointer(position);
    frame();
}

void UiDriver::hover(const UiItem& target) { move_to(centre_of(target)); }

// Queues only; the caller has to draw a frame for the event to arrive.
void UiDriver::push(WindowInput::Kind kind, std::uint16_t code, bool right_hand) {
    WindowInput input;
    input.kind = kind;
    input.code = code;
    input.right_hand = right_hand;
    surface_->push_input(input);
}

// Takes two frames, one to hover and one with the button down. The button stays down until
// release().
void UiDriver::press(const UiItem& target, PointerButton button) {
    hover(target);
    push(WindowInput::Kind::ButtonDown, static_cast<std::uint16_t>(button));
    frame();
}

void UiDriver::release(PointerButton button) {
    push(WindowInput::Kind::ButtonUp, static_cast<std::uint16_t>(button));
    frame();
}

// Down and up arrive in separate frames, so the item is seen held before it is let go.
void UiDriver::click(const UiItem& target, PointerButton button) {
    press(target, button);
    release(button);
}

// For points that need not belong to an item, so nothing is looked up or checked for clipping.
void UiDriver::click_at(ImVec2 point, PointerButton button) {
    move_to(point);
    push(WindowInput::Kind::ButtonDown, static_cast<std::uint16_t>(button));
    frame();
    release(button);
}

// The second press comes two frames after the first, 32 ms at the 16 ms period, which is well
// within Dear ImGui's default double-click time. The pointer rests in between, so the distance
// limit holds too.
void UiDriver::double_click(const UiItem& target) {
    press(target);
    release();
    push(WindowInput::Kind::ButtonDown, 0);
    frame();
    release();
}

void UiDriver::drag(const UiItem& from, const UiItem& to) {
    // Only the id is kept, because the layout may shift during the drag and move the target.
    const ImGuiID target = to.id;
    press(from);
    // Several steps: Dear ImGui starts a drag only past its threshold, and targets
    // notice the pointer on the frames it passes over them.
    const ImVec2 start = pointer_;
    constexpr int steps = 6;
    for (int step = 1; step <= steps; ++step) {
        // Looked up anew at each step. The last step has t = 1 and so lands on the target's centre
        // as the frame before it drew it. If the target is gone or clipped away, this throws with
        // the button still down.
        const ImVec2 end = centre_of(item(target));
        const float t = static_cast<float>(step) / steps;
        move_to(ImVec2(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t));
    }
    release();
}

// The same path towards a fixed point: from x = 100 to x = 160 the pointer stops at 110, 120 and
// so on up to 160.
void UiDriver::drag(const UiItem& from, ImVec2 to) {
    press(from);
    const ImVec2 start = pointer_;
    constexpr int steps = 6;
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        move_to(ImVec2(start.x + (to.x - start.x) * t, start.y + (to.y - start.y) * t));
    }
    release();
}

// The pointer is not moved, so hover over the place to be scrolled first.
void UiDriver::wheel(float notches) {
    WindowInput input;
    input.kind = WindowInput::Kind::Wheel;
    input.wheel = notches;
    surface_->push_input(input);
    frame();
}

// --- Keyboard --------------------------------------------------------------------------------

void UiDriver::key_down(std::uint16_t virtual_key) {
    push(WindowInput::Kind::KeyDown, virtual_key);
    // One frame may leave events in the queue, so frames are drawn until it is empty, and at least
    // one in any case. The key stays held until key_up.
    do frame();
    while (surface_->input_pending());
}

void UiDriver::key_up(std::uint16_t virtual_key) {
    push(WindowInput::Kind::KeyUp, virtual_key);
    do frame();
    while (surface_->input_pending());
}

void UiDriver::press_key(std::uint16_t virtual_key, unsigned modifiers) {
    // The order here is the order in which modifiers go down. With Ctrl and Shift on 'Z' the
    // events are Ctrl, Shift and Z down, then Z, Ctrl and Shift up, so the key is pressed and let
    // go while both are held.
    const std::pair<unsigned, std::uint16_t> held[] = {{Ctrl, vk_control}, {Shift, vk_shift}, {Alt, vk_menu}};
    for (const auto& [flag, code] : held)
        if (modifiers & flag) push(WindowInput::Kind::KeyDown, code);
    push(WindowInput::Kind::KeyDown, virtual_key);
    push(WindowInput::Kind::KeyUp, virtual_key);
    for (const auto& [flag, code] : held)
        if (modifiers & flag) push(WindowInput::Kind::KeyUp, code);
    do frame();
    while (surface_->input_pending());
}

// All keys go down before the first comes up, so they overlap, which separate press_key calls
// would not give.
void UiDriver::press_keys_together(std::initializer_list<std::uint16_t> virtual_keys) {
    for (const std::uint16_t key : virtual_keys) push(WindowInput::Kind::KeyDown, key);
    for (const std::uint16_t key : virtual_keys) push(WindowInput::Kind::KeyUp, key);
    do frame();
    while (surface_->input_pending());
}

// Sends characters without key events. A character above 0xFFFF goes as its two surrogates, one
// event each, and an empty text still draws one frame.
void UiDriver::type(std::string_view utf8) {
    for (std::uint16_t unit : utf16_units(utf8)) push(WindowInput::Kind::Character, unit);
    do frame();
    while (surface_->input_pending());
}

// --- What was painted ------------------------------------------------------------------------

void UiDriver::capture_draw_data() {
    triangles_.clear();
    const ImDrawData* data = ImGui::GetDrawData();
    // The list is already empty here, so the paint queries find nothing rather than the previous
    // frame's triangles.
    if (!data || !data->Valid) return;
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // The frame was rendered in pixels; everything the driver answers is in points.
    const float scale = surface_->dpi_scale();
    // At a scale of 1.5, pixel 300 becomes point 200.
    const auto in_points = [scale](ImVec2 pixels) { return ImVec2(pixels.x / scale, pixels.y / scale); };

    // Glyph quads are recognised by their texture corners.
    std::map<std::pair<float, float>, std::pair<const ImFont*, const ImFontGlyph*>> glyphs;
    // Keyed by the top left corner in the atlas; if two glyphs share it, the first stays.
    // Invisible glyphs such as the space are left out, and text_in works out spaces from the gaps
    // instead.
    for (const ImFont* font : atlas.Fonts)
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible) glyphs.try_emplace({glyph.U0, glyph.V0}, font, &glyph);

    for (int list_index = 0; list_index < data->CmdListsCount; ++list_index) {
        const ImDrawList& list = *data->CmdLists[list_index];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) continue;
            for (unsigned i = 0; i + 2 < command.ElemCount; i += 3) {
                Triangle triangle;
                ImVec2 uvs[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices count from the command's own vertex offset, not from the start of
                    // the buffer.
                    const ImDrawVert& vertex = list.VtxBuffer[command.VtxOffset + list.IdxBuffer[command.IdxOffset + i + k]];
                    triangle.points[k] = in_points(vertex.pos);
                    triangle.colours[k] = vertex.col;
                    uvs[k] = vertex.uv;
                }
                triangle.clip = ImRect(in_points(ImVec2(command.ClipRect.x, command.ClipRect.y)),
                                       in_points(ImVec2(command.ClipRect.z, command.ClipRect.w)));
                // Exact comparison works because Dear ImGui copies this coordinate unchanged into
                // the vertices of untextured shapes.
                const auto is_white = [&](ImVec2 uv) { return uv.x == atlas.TexUvWhitePixel.x && uv.y == atlas.TexUvWhitePixel.y; };
                // The order matters: texture coordinates mean something here only within the font
                // atlas, so foreign textures are sorted out first.
                if (command.TextureId != atlas.TexID) {
                    triangle.kind = Triangle::Kind::Image;
                } else if (is_white(uvs[0]) && is_white(uvs[1]) && is_white(uvs[2])) {
                    triangle.kind = Triangle::Kind::Solid;
                } else if (const auto found = glyphs.find({uvs[0].x, uvs[0].y}); found != glyphs.end()) {
                    const ImFontGlyph& glyph = *found->second.second;
                    const auto is_far_corner = [&](ImVec2 uv) { return uv.x == glyph.U1 && uv.y == glyph.V1; };
                    // Dear ImGui splits a glyph's quad into top left, top right, bottom right and
                    // then top left, bottom right, bottom left. The far corner is thus the third
                    // vertex of the first half and the second of the other. Queries that count the
                    // first half alone see each glyph once.
                    triangle.kind = is_far_corner(uvs[2])   ? Triangle::Kind::GlyphFirst
                                    : is_far_corner(uvs[1]) ? Triangle::Kind::GlyphSecond
                                                            : Triangle::Kind::Textured;
                    if (triangle.is_text()) {
                        triangle.font = found->second.first;
                        triangle.glyph = &glyph;
                    }
                } else {
                    triangle.kind = Triangle::Kind::Textured;
                }
                // Paint order is kept; fill_at and glyph_hidden rely on later triangles lying on
                // top.
                triangles_.push_back(triangle);
            }
        }
    }
}

// Does not stop at the first hit, so the fill painted last wins. Colours are not blended: a
// translucent fill is returned with its own alpha, and transparent black means that no fill covers
// the point.
Color UiDriver::fill_at(ImVec2 point) const {
    Color found = black.with_alpha(0);
    for (const Triangle& triangle : triangles_) {
        if (triangle.kind != Triangle::Kind::Solid || !triangle.clip.Contains(point)) continue;
        const ImU32 colour = triangle.colours[0];
        if (colour != triangle.colours[1] || colour != triangle.colours[2]) continue; // a soft edge
        if ((colour >> IM_COL32_A_SHIFT) == 0) continue;
        if (inside_triangle(point, triangle.points)) found = Color::from_packed(colour);
    }
    return found;
}

// Collects the colour of each corner that is not fully transparent, so a soft edge adds its solid
// side only. Triangles belong to the rectangle by their centre, and those covered by later fills
// still count.
std::vector<Color> UiDriver::shape_colours(const ImRect& rect) const {
    std::vector<Color> colours;
    for (const Triangle& triangle : triangles_) {
        if (triangle.is_text() || triangle.kind == Triangle::Kind::Image || !rect.Contains(triangle.centre())) continue;
        for (ImU32 colour : triangle.colours)
            if ((colour >> IM_COL32_A_SHIFT) != 0) add_distinct(colours, Color::from_packed(colour));
    }
    return colours;
}

std::vector<Color> UiDriver::text_colours(const ImRect& rect) const {
    std::vector<Color> colours;
    for (std::size_t index = 0; index < triangles_.size(); ++index) {
        const Triangle& triangle = triangles_[index];
        // The search for a cover runs through the rest of the list, so it comes last, after the
        // cheap tests.
        if (triangle.kind == Triangle::Kind::GlyphFirst && rect.Contains(triangle.centre()) && !glyph_hidden(index))
            add_distinct(colours, Color::from_packed(triangle.colours[0]));
    }
    return colours;
}

// A glyph under an opaque fill painted after it (a window over the panels) is not seen.
bool UiDriver::glyph_hidden(std::size_t index) const {
    // The centre of the glyph's first half stands for the whole glyph, so one that is covered only
    // in part counts as hidden or seen by this one point.
    const ImVec2 centre = triangles_[index].centre();
    for (std::size_t later = index + 1; later < triangles_.size(); ++later) {
        const Triangle& cover = triangles_[later];
        if (cover.kind != Triangle::Kind::Solid || !cover.clip.Contains(centre)) continue;
        const ImU32 colour = cover.colours[0];
        if (colour != cover.colours[1] || colour != cover.colours[2]) continue; // a soft edge
        // Only full alpha hides: text under a translucent layer, such as a dimmed background, is
        // still read.
        if ((colour >> IM_COL32_A_SHIFT) == 0xFF && inside_triangle(centre, cover.points)) return true;
    }
    return false;
}

// Rebuilds text from the glyphs in paint order, which need not be their order on the screen. Line
// breaks and spaces are not painted, so they are derived from the distance between one glyph and
// the next.
std::string UiDriver::text_in(const ImRect& rect) const {
    std::string text;
    bool first = true;
    float line_y = 0, pen_end = 0;
    for (std::size_t index = 0; index < triangles_.size(); ++index) {
        const Triangle& triangle = triangles_[index];
        if (triangle.kind != Triangle::Kind::GlyphFirst || !rect.Contains(triangle.centre()) || glyph_hidden(index))
            continue;
        const ImFontGlyph& glyph = *triangle.glyph;
        // The first half's corners: top left, top right, bottom right.
        const ImVec2 top_left = triangle.points[0], bottom_right = triangle.points[2];
        // Drawn size over the glyph's size in the font: a glyph 8 wide drawn 12 wide gives 1.5. A
        // glyph without width is measured by its height.
        const float scale = glyph.X1 > glyph.X0 ? (bottom_right.x - top_left.x) / (glyph.X1 - glyph.X0)
                                                : (bottom_right.y - top_left.y) / (glyph.Y1 - glyph.Y0);
        // Taking off the glyph's own offset gives the pen position, so that narrow and wide or
        // high and low glyphs of one line can be compared.
        const float pen_x = top_left.x - glyph.X0 * scale;
        const float baseline = top_left.y - glyph.Y0 * scale;
        const float line_height = triangle.font->FontSize * scale;
        const ImFontGlyph* space = triangle.font->FindGlyphNoFallback(' ');
        const float space_width = (space ? space->AdvanceX : triangle.font->FallbackAdvanceX) * scale;
        if (!first) {
            // Half a line height leaves room for small shifts within a line. A larger one, up or
            // down, adds a single line break however far it goes.
            if (std::fabs(baseline - line_y) > line_height / 2) {
                text += '\n';
            } else if (pen_x - pen_end > space_width / 2) {
                // With spaces 4 wide, a gap of 9 is 2.25 spaces and gives two. The test above lets
                // through only gaps over half a space, which round to at least one.
                text.append(static_cast<std::size_t>(std::lround((pen_x - pen_end) / space_width)), ' ');
            }
        }
        append_utf8(text, glyph.Codepoint);
        first = false;
        line_y = baseline;
        // The end is the pen's advance, not the right edge of the quad, so the normal distance
        // between letters is not taken for a gap.
        pen_end = pen_x + glyph.AdvanceX * scale;
    }
    return text;
}

// Counts triangles of all kinds, so a visible character normally adds two.
int UiDriver::triangles_in(const ImRect& rect) const {
    return static_cast<int>(std::count_if(triangles_.begin(), triangles_.end(),
                                          [&](const Triangle& triangle) { return rect.Contains(triangle.centre()); }));
}

ImRect UiDriver::painted_extent(const ImRect& rect, Color colour) const {
    // Alpha is left out of the comparison, so translucent paint and the faded edges of a shape in
    // this colour count towards its extent.
    const ImU32 wanted = colour.packed() & ~IM_COL32_A_MASK;
    // Starts inside out, so the first point added sets both corners. If nothing matches it is
    // returned like this, with Min above Max.
    ImRect extent(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
    for (const Triangle& triangle : triangles_) {
        if (triangle.is_text() || triangle.kind == Triangle::Kind::Image || !rect.Contains(triangle.centre())) continue;
        if ((triangle.colours[0] & ~IM_COL32_A_MASK) != wanted) continue;
        // Whole triangles are added once their centre lies in the rectangle, so the extent can
        // reach beyond it.
        for (const ImVec2& point : triangle.points) extent.Add(point);
    }
    return extent;
}

} // namespace pentilay::testing
