#pragma once
// The main window's strips: panels along the top and the bottom edge and the central
// panel that takes what is left, each a Dear ImGui window without decoration.
//
//   PanelLayout layout(screen);             once per frame, the whole window
//   layout.top(shape, [&] { ... });          title bar, tabs, ribbon, banners: top down
//   layout.bottom(shape, [&] { ... });       the status bar
//   layout.central(shape, [&] { ... });      the action table: the rest
//
// A panel is exactly `height` high, or as high as its content when the shape gives none
// (measured in this frame: Dear ImGui sizes such a window by its last content). Its
// content starts inside the margins; GetContentRegionAvail() ends at the right margin.
// The windows never come to the front when clicked, so that every modal window drawn
// after them stays above them. UI thread, inside a frame.

#include "app/color.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string_view>

namespace pentilay {

struct PanelMargins {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

struct PanelShape {
    std::string_view id;          // the window's name: "titlebar", "status", ...
    std::optional<float> height;  // none: as high as the content
    Color fill;
    PanelMargins margins;
};

class PanelLayout {
public:
    explicit PanelLayout(ImRect screen = {}) : remaining_(screen) {}

    template <typename Content> void top(const PanelShape& shape, Content&& content) {
        begin(shape, Edge::Top);
        content();
        end(shape, Edge::Top);
    }
    template <typename Content> void bottom(const PanelShape& shape, Content&& content) {
        begin(shape, Edge::Bottom);
        content();
        end(shape, Edge::Bottom);
    }
    template <typename Content> void central(const PanelShape& shape, Content&& content) {
        begin(shape, Edge::Central);
        content();
        end(shape, Edge::Central);
    }

    // What is not covered by a panel yet.
    ImRect remaining() const { return remaining_; }

private:
    enum class Edge { Top, Bottom, Central };
    void begin(const PanelShape& shape, Edge edge);
    void end(const PanelShape& shape, Edge edge);

    ImRect remaining_;
};

} // namespace pentilay
