/*
 * Checks how Dear ImGui's test hooks pass items on to a recorder. set_item_recorder turns the
 * context's hooks on with a recorder and off with nullptr. The test frame draws a button, whose
 * label Dear ImGui reports, and a bare item that reports its own through report_item, and the
 * recorder lists what it hears.
 */
#include "app/item_hooks.h"

#include "support/gui_context.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

class ListRecorder final : public ItemRecorder {
public:
    void item_added(ImGuiContext&, ImGuiID id, ImVec2, ImVec2) override { added.push_back(id); }
    void item_info(ImGuiContext&, ImGuiID, const char* label, int flags) override {
        // Stored as a std::string, so the text outlives the pointer passed in.
        labels.emplace_back(label);
        status.push_back(flags);
    }
    void log(ImGuiContext&, const char*) override {}
    const char* label_of(ImGuiID) const override { return nullptr; }

    std::vector<ImGuiID> added;
    std::vector<std::string> labels;
    std::vector<int> status;
};

class ItemHooksTest : public ::testing::Test {
protected:

    // A button and an own item that reports its label itself.
    void frame() {
        ImGui::NewFrame();
        ImGui::Begin("window");
        ImGui::Button("Save##file");
        const ImGuiID own = ImGui::GetID("own");
        ImGui::ItemAdd(ImRect(ImVec2(0, 0), ImVec2(10, 10)), own);
        // The percent signs must come through as plain text, not as a format, and the part after
        // ## must stay.
        report_item(own, "100% %s %n ##x", ImGuiItemStatusFlags_Checked);
        ImGui::End();
        ImGui::EndFrame();
    }

    testing::TestGuiContext gui;
    // Initialised from gui, which therefore has to be declared first.
    ImGuiContext* context = gui.get();
    ListRecorder recorder;
};

TEST_F(ItemHooksTest, WithoutARecorderTheHooksStayOff) {
    EXPECT_FALSE(context->TestEngineHookItems);
    frame(); // nothing to call: must simply draw
    set_item_recorder(*context, &recorder);
    set_item_recorder(*context, nullptr);
    EXPECT_FALSE(context->TestEngineHookItems);
    frame();
    EXPECT_TRUE(recorder.added.empty());
    EXPECT_TRUE(recorder.labels.empty());
}

TEST_F(ItemHooksTest, ARecorderHearsEveryItemAndOwnLabelsAsWritten) {
    set_item_recorder(*context, &recorder);
    frame();
    // Taken off before the fixture goes: recorder is destroyed before gui, and the context must
    // not keep a pointer to it.
    set_item_recorder(*context, nullptr);
    ASSERT_EQ(recorder.labels.size(), 2u);
    EXPECT_EQ(recorder.labels[0], "Save##file"); // Dear ImGui's own label, as given
    EXPECT_EQ(recorder.labels[1], "100% %s %n ##x");
    EXPECT_NE(recorder.status[1] & ImGuiItemStatusFlags_Checked, 0);
    // A lower bound only, because the window can add items of its own.
    EXPECT_GE(recorder.added.size(), 2u);
}

} // namespace
} // namespace pentilay
