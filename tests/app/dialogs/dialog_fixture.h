#pragma once
// The App with its modal windows: a data folder of the test's own (language packs are
// files there), English again afterwards, and what the last frame showed.

#include "../app_fixture.h"

#include "lang/languages.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <imgui_internal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pentilay::testing {

class DialogTest : public AppFixture {
protected:
    static constexpr std::uint16_t vk_escape = 27;
    static constexpr std::uint16_t vk_enter = 13;

    void SetUp() override {
        AppFixture::SetUp();
        appdata_.emplace("APPDATA", data_.path().string());
    }
    void TearDown() override {
        AppFixture::TearDown();
        set_language("en");
        appdata_.reset();
    }

    // The settings of a first start: neither the language nor the terms asked yet.
    static State first_start_state() { return State{}; }

    // The window of that id was drawn in the last frame.
    static bool shown(std::string_view id) {
        const ImGuiWindow* window = ImGui::FindWindowByName(("modal-top-" + std::string(id)).c_str());
        return window != nullptr && window->Active;
    }

    Settings settings() const { return engine->settings.get(); }
    std::filesystem::path data_folder() const { return data_.path(); }

private:
    DeathTestFolder data_; // a quitting window's test reads what its child process saved
    std::optional<ScopedEnvironment> appdata_;
};

} // namespace pentilay::testing
