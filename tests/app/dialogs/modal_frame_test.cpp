// The modal frame on its own: the dimmed layer, the order of the layers and the
// placement from frame to frame, over a panel with a button of its own.

#include "app/dialogs/modal_frame.h"

#include "app/item_hooks.h"
#include "app/panels.h"
#include "app/widgets.h"
#include "support/fake_platform.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pentilay {
namespace {

const Color kLightBackground = Color::hex(0xF3F4F6);
const Color kDarkBackground = Color::hex(0x202125);
const Color kAccent = Color::hex(0x0067C0);

ModalFrameLook look(std::string_view id, float width = 400) {
    return ModalFrameLook{id, id, IconKind::Settings, kAccent, width};
}

class ModalLayersTest : public ::testing::Test {
protected:
    struct Shown {
        ModalFrameLook look;
        std::function<void(float width)> content;
        bool closed = false;
    };

    // Every frame: a central panel with the button "Under", then the windows of `shown`
    // in their order.
    void start(Color background = kLightBackground) {
        ui = std::make_unique<testing::UiDriver>(platform, [this] {
            PanelLayout layout(ImRect(ImVec2(0, 0), ImGui::GetIO().DisplaySize));
            layout.central({"central", std::nullopt, current_palette().bg, {8, 8, 8, 8}}, [this] {
                ImGui::SetCursorPos(ImVec2(20, 20));
                if (dialog_button("Under").clicked) ++under_clicks;
            });
            for (Shown& window : shown) window.closed = show_modal_frame(window.look, window.content) || window.closed;
        });
        apply_theme(ui->context(), background, kAccent);
        ui->frame();
    }

    // A window with one button that counts its clicks.
    Shown button_window(std::string_view id, const std::string& label, int& clicks) {
        return Shown{look(id), [label, &clicks](float) {
                         if (dialog_button(label).clicked) ++clicks;
                     }};
    }

    ImRect window_rect(std::string_view id) const {
        const ImGuiWindow* window = ImGui::FindWindowByName(("modal-top-" + std::string(id)).c_str());
        return window ? window->Rect() : ImRect();
    }

    testing::FakePlatform platform;
    std::unique_ptr<testing::UiDriver> ui;
    std::vector<Shown> shown;
    int under_clicks = 0;
};

TEST_F(ModalLayersTest, DimmedLayerCoversEverythingTakesTheClickAndClosesNothing) {
    struct Row {
        Color background;
        std::uint8_t alpha;
    };
    for (const Row row : {Row{kLightBackground, 70}, Row{kDarkBackground, 120}}) {
        under_clicks = 0;
        int inside = 0;
        shown = {button_window("settings", "Inside", inside)};
        start(row.background);
        ui->frames(3);
        const ImVec2 corner(5, 5);
        EXPECT_EQ(ui->fill_at(corner), black.with_alpha(row.alpha));

        const testing::UiItem under = ui->item("Under");
        ui->hover(under);
        EXPECT_FALSE(ui->item("Under").hovered);
        ui->click(under);
        ui->click_at(ImVec2(1000, 600));
        EXPECT_EQ(under_clicks, 0);
        EXPECT_FALSE(shown[0].closed);
        ui->click(ui->item("Inside"));
        EXPECT_EQ(inside, 1);
    }
}

TEST_F(ModalLayersTest, TitleBarCrossReportsTheClose) {
    int clicks = 0;
    shown = {button_window("about", "Inside", clicks)};
    start();
    ui->frames(2);
    ui->click(ui->item("\xC3\x97"));
    EXPECT_TRUE(shown[0].closed);
}

// The window drawn later lies on top, also when it was shown first; a popup one of
// them opened stays above its window.
TEST_F(ModalLayersTest, LaterWindowsLieOnTopAndPopupsAboveTheirWindow) {
    int first = 0, second = 0;
    shown = {button_window("second", "Second", second)};
    start();
    ui->frames(4);
    shown.insert(shown.begin(), button_window("first", "First", first));
    ui->frames(4);
    ui->click_at(ui->item("Second").rect.GetCenter());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);

    int picked = -1;
    shown = {Shown{look("combo"), [&picked](float) {
                       const ImGuiID combo = ImGui::GetID("##pick");
                       const bool open = ImGui::BeginCombo("##pick", "none");
                       report_item(combo, "pick");
                       if (open) {
                           for (int i = 0; i < 3; ++i) {
                               ImGui::PushID(i);
                               if (ImGui::Selectable("row")) picked = i;
                               ImGui::PopID();
                           }
                           ImGui::EndCombo();
                       }
                   }}};
    ui->frames(4);
    ui->click(ui->item("pick"));
    // The window is drawn on demand: the list, sized in a frame where it is not drawn
    // yet, asks for the frame that shows it.
    EXPECT_TRUE(ui->scheduler().frame_due());
    ui->frames(3);
    const std::vector<testing::UiItem> rows = ui->items("row");
    ASSERT_EQ(rows.size(), 3u);
    ui->click_at(rows[2].rect.GetCenter());
    EXPECT_EQ(picked, 2);
}

// Centred until the third stable frame, then held by its top: a growing content grows
// downward until the bottom would come within 10 of the screen's, then moves up.
TEST_F(ModalLayersTest, WindowIsCentredThenKeepsItsTopWhileItsContentGrows) {
    float content_height = 100;
    shown = {Shown{look("editor", 500), [&content_height](float width) { ImGui::Dummy(ImVec2(width, content_height)); }}};
    start();
    ui->frames(3);
    const float height = window_rect("editor").GetHeight();
    EXPECT_EQ(height, 40 + 18 + 100 + 18);
    EXPECT_EQ(window_rect("editor").Min.y, (700 - height) / 2);
    EXPECT_EQ(window_rect("editor").GetCenter().x, 550);
    EXPECT_EQ(window_rect("editor").GetWidth(), 500);
    const float top = window_rect("editor").Min.y;

    content_height = 300;
    ui->frames(3);
    EXPECT_EQ(window_rect("editor").Min.y, top);
    EXPECT_EQ(window_rect("editor").GetHeight(), 40 + 18 + 300 + 18);

    content_height = 600; // 676 high: at most 10 from the top and the bottom allows 680
    ui->frames(4);
    EXPECT_EQ(window_rect("editor").Max.y, 700 - 10);
    content_height = 700;
    ui->frames(4);
    EXPECT_EQ(window_rect("editor").Min.y, 10);

    // Shown again after a gap, it starts centred again.
    shown.clear();
    ui->frames(2);
    content_height = 100;
    shown = {Shown{look("editor", 500), [&content_height](float width) { ImGui::Dummy(ImVec2(width, content_height)); }}};
    ui->frames(3);
    EXPECT_EQ(window_rect("editor").Min.y, (700 - height) / 2);
}

} // namespace
} // namespace pentilay
