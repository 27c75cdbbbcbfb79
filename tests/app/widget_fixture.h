#pragma once
// A UI driver around one undecorated window that covers the display, themed with the
// default colours, for the tests of the own widgets.

#include "app/theme.h"
#include "app/widgets.h"
#include "support/fake_platform.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pentilay {

class WidgetTest : public ::testing::Test {
protected:
    // Draws `content` in the window every frame, with the light default theme (or the
    // one set_theme chose).
    void draw(std::function<void()> content) {
        content_ = std::move(content);
        ui = std::make_unique<testing::UiDriver>(platform, [this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
            content_();
            ImGui::End();
        });
        apply_theme(ui->context(), background_, accent_);
        palette = current_palette();
        ui->frame();
    }
    void set_theme(Color background, Color accent) {
        background_ = background;
        accent_ = accent;
    }

    testing::FakePlatform platform;
    std::unique_ptr<testing::UiDriver> ui;
    ThemePalette palette;

private:
    std::function<void()> content_;
    Color background_ = Color::hex(0xF3F4F6);
    Color accent_ = Color::hex(0x0067C0);
};

} // namespace pentilay
