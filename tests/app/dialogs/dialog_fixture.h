#pragma once
// The App with its modal windows: a data folder of the test's own (language packs are
// files there), English again afterwards, and what the last frame showed.

#include "../app_fixture.h"

#include "lang/languages.h"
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
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        data_ = std::filesystem::temp_directory_path() / ("pentilay-dialogs-" + name);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        appdata_.emplace("APPDATA", data_.string());
    }
    void TearDown() override {
        AppFixture::TearDown();
        set_language("en");
        appdata_.reset();
        std::filesystem::remove_all(data_);
    }

    // The settings of a first start: neither the language nor the terms asked yet.
    static State first_start_state() { return State{}; }

    // The window of that id was drawn in the last frame.
    static bool shown(std::string_view id) {
        const ImGuiWindow* window = ImGui::FindWindowByName(("modal-top-" + std::string(id)).c_str());
        return window != nullptr && window->Active;
    }

    Settings settings() const { return engine->settings.get(); }
    std::filesystem::path data_folder() const { return data_; }

private:
    std::filesystem::path data_;
    std::optional<ScopedEnvironment> appdata_;
};

} // namespace pentilay::testing
