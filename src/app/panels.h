#pragma once
// The main window's strips: panels along the top and the bottom edge and the central
// panel that takes what is left, each a Dear ImGui window without decoration.
//
//   PanelLayout layout(screen);             once per frame, the whole window
//   layout.top(spec, [&] { ... });          title bar, tabs, ribbon, banners: top down
//   layout.bottom(spec, [&] { ... });       the status bar
//   layout.central(spec, [&] { ... });      the action table: the rest
//
// A panel is exactly `height` high, or as high as its content when the spec gives none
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

struct PanelSpec {
    std::string_view id;          // the window's name: "titlebar", "status", ...
    std::optional<float> height;  // none: as high as the content
    Color fill;
    PanelMargins margins;
};

class PanelLayout {
public:
    explicit PanelLayout(ImRect screen = {}) : remaining_(screen) {}

    template <typename Content> void top(const PanelSpec& spec, Content&& content) {
        begin(spec, Edge::Top);
        content();
        end(spec, Edge::Top);
    }
    template <typename Content> void bottom(const PanelSpec& spec, Content&& content) {
        begin(spec, Edge::Bottom);
        content();
        end(spec, Edge::Bottom);
    }
    template <typename Content> void central(const PanelSpec& spec, Content&& content) {
        begin(spec, Edge::Central);
        content();
        end(spec, Edge::Central);
    }

    // What is not covered by a panel yet.
    ImRect remaining() const { return remaining_; }

private:
    enum class Edge { Top, Bottom, Central };
    void begin(const PanelSpec& spec, Edge edge);
    void end(const PanelSpec& spec, Edge edge);

    ImRect remaining_;
};

} // namespace pentilay
