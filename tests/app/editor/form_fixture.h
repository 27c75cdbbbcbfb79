#pragma once
// One detection form drawn in a window covering the display, with the fake services:
// FakeAppServices for dialogs, pictures and textures, the task fakes for the background
// tasks (their threads are kept in `started`, not run, unless a test runs them).

#include "../tasks/task_fixture.h"
#include "app/editor/detection_forms.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "support/fake_app_services.h"
#include "support/ui_driver.h"

#include <functional>
#include <memory>

namespace pentilay::testing {

class FormTest : public TaskFixture {
protected:
    void TearDown() override {
        sound_monitor.reset();
        ui.reset();
    }

    // Draws `content` with the forms' context every frame, on a display of that size.
    void draw(std::function<void(DetectionForms&)> content, ImVec2 display = ImVec2(1100, 700)) {
        content_ = std::move(content);
        forms_ = std::make_unique<DetectionForms>(DetectionForms{app_services, services(keep_in(started)), thumbnails,
                                                                 capture, capture_target, text_test, test_message,
                                                                 sound_monitor, error_line});
        ui = std::make_unique<UiDriver>(platform, [this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
            content_(*forms_);
            ImGui::End();
        }, display);
        apply_theme(ui->context(), Color::hex(0xF3F4F6), Color::hex(0x0067C0));
        palette = current_palette();
        ui->frame();
    }

    // The spin whose shown text is `label`, and one of its arrows (+1 up, -1 down).
    UiItem spin_arrow(std::string_view label, int step) {
        const UiItem spin = ui->item(label);
        ui->hover(spin);
        return ui->item(spin_arrow_id(spin.id, step));
    }

    FakeAppServices app_services;
    ThumbnailCache thumbnails;
    std::shared_ptr<ImageCaptureSlot> capture = std::make_shared<ImageCaptureSlot>();
    std::optional<std::size_t> capture_target;
    std::shared_ptr<TextTestSlot> text_test = std::make_shared<TextTestSlot>();
    std::optional<std::string> test_message;
    std::optional<SoundMonitorLink> sound_monitor;
    std::optional<std::string> error_line;
    std::vector<std::function<void()>> started;

    std::unique_ptr<UiDriver> ui;
    ThemePalette palette;

private:
    std::function<void(DetectionForms&)> content_;
    std::unique_ptr<DetectionForms> forms_;
};

} // namespace pentilay::testing
