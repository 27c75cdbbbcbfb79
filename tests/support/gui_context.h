#pragma once
// A Dear ImGui context for tests that run frames without a renderer: no settings file,
// a display size, a frame time, and the font atlas built (Dear ImGui draws nothing
// before it is). The context is current after construction and destroyed with the
// holder.

#include <imgui.h>
#include <imgui_internal.h>

namespace pentilay::testing {

class TestGuiContext {
public:
    explicit TestGuiContext(ImVec2 display_size = ImVec2(800, 600)) : context_(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = display_size;
        io.DeltaTime = 1.0f / 60.0f;
        build_atlas();
    }
    ~TestGuiContext() { ImGui::DestroyContext(context_); }
    TestGuiContext(const TestGuiContext&) = delete;
    TestGuiContext& operator=(const TestGuiContext&) = delete;

    // Again after fonts were added.
    void build_atlas() {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        context_->IO.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    }

    ImGuiContext& operator*() const { return *context_; }
    ImGuiContext* get() const { return context_; }

private:
    ImGuiContext* context_;
};

} // namespace pentilay::testing
