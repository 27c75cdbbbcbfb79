#include "app/frame_input.h"

#include "support/gui_context.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

constexpr std::uint16_t vk_a = 'A', vk_b = 'B', vk_control = 0x11, vk_lcontrol = 0xA2, vk_rcontrol = 0xA3;

WindowInput key(WindowInput::Kind kind, std::uint16_t code, bool right_hand = false) {
    WindowInput input;
    input.kind = kind;
    input.code = code;
    input.right_hand = right_hand;
    return input;
}
WindowInput down(std::uint16_t code, bool right_hand = false) { return key(WindowInput::Kind::KeyDown, code, right_hand); }
WindowInput up(std::uint16_t code, bool right_hand = false) { return key(WindowInput::Kind::KeyUp, code, right_hand); }
WindowInput button(bool pressed, std::uint16_t index) {
    return key(pressed ? WindowInput::Kind::ButtonDown : WindowInput::Kind::ButtonUp, index);
}
WindowInput character(char16_t unit) { return key(WindowInput::Kind::Character, static_cast<std::uint16_t>(unit)); }

// Drives a real Dear ImGui context frame by frame, as the window host does.
class FrameInputTest : public ::testing::Test {
protected:

    // One frame: replay the queue, then let a probe look at what Dear ImGui reports.
    template <typename Probe> void frame(Probe probe) {
        queue.apply_to(ImGui::GetIO());
        ImGui::NewFrame();
        probe();
        ImGui::EndFrame();
    }

    FrameInputQueue queue;

private:
    testing::TestGuiContext context_;
};

TEST_F(FrameInputTest, KeyPressedAndReleasedBetweenFramesIsSeenInTwoFrames) {
    queue.push(down(vk_a));
    queue.push(up(vk_a));
    frame([] {
        EXPECT_TRUE(ImGui::IsKeyPressed(vk_a, false));
        EXPECT_TRUE(ImGui::IsKeyDown(vk_a));
    });
    EXPECT_FALSE(queue.empty()); // the release waits for the next frame
    frame([] { EXPECT_TRUE(ImGui::IsKeyReleased(vk_a)); });
    EXPECT_TRUE(queue.empty());
}

TEST_F(FrameInputTest, ClickBetweenFramesIsAClick) {
    queue.push(button(true, 0));
    queue.push(button(false, 0));
    frame([] { EXPECT_TRUE(ImGui::IsMouseClicked(ImGuiMouseButton_Left)); });
    frame([] { EXPECT_TRUE(ImGui::IsMouseReleased(ImGuiMouseButton_Left)); });
}

TEST_F(FrameInputTest, EventsStopOnlyAtTheSecondChangeOfOneKey) {
    // Each row: the events queued before the first frame, and the keys that must be
    // down in each frame until the queue is empty.
    struct Row {
        const char* name;
        std::vector<WindowInput> events;
        std::vector<std::vector<std::uint16_t>> down_per_frame;
    };
    const std::vector<Row> rows = {
        {"two keys overlap in one frame", {down(vk_a), down(vk_b), up(vk_a), up(vk_b)}, {{vk_a, vk_b}, {}}},
        {"two taps of one key", {down(vk_a), up(vk_a), down(vk_a), up(vk_a)}, {{vk_a}, {}, {vk_a}, {}}},
        {"auto-repeat is no change", {down(vk_a), down(vk_a), down(vk_a), up(vk_a)}, {{vk_a}, {}}},
        {"key released while another is typed",
         {down(vk_a), up(vk_a), down(vk_b), up(vk_b)},
         {{vk_a}, {vk_b}, {}}},
        {"Ctrl let go before the key it was held for",
         {down(vk_control), down(vk_b), up(vk_control), up(vk_b)},
         {{vk_b, vk_lcontrol}, {}}},
        {"Ctrl+A then Ctrl+B, Ctrl let go before B",
         {down(vk_control), down(vk_a), up(vk_a), down(vk_b), up(vk_control), up(vk_b)},
         {{vk_a, vk_lcontrol}, {vk_b, vk_lcontrol}, {}}},
        {"left and right Ctrl are kept apart",
         {down(vk_control), down(vk_control, true), up(vk_control), up(vk_control, true)},
         {{vk_lcontrol, vk_rcontrol}, {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const WindowInput& input : row.events) queue.push(input);
        for (const std::vector<std::uint16_t>& expected : row.down_per_frame) {
            ASSERT_FALSE(queue.empty()) << "ran out of events early";
            frame([&] {
                std::vector<std::uint16_t> seen;
                for (std::uint16_t vk : {vk_a, vk_b, vk_lcontrol, vk_rcontrol})
                    if (ImGui::IsKeyDown(vk)) seen.push_back(vk);
                EXPECT_EQ(seen, expected);
            });
        }
        EXPECT_TRUE(queue.empty());
        frame([] {}); // let released keys settle before the next row
    }
}

TEST_F(FrameInputTest, GenericModifierSetsTheFlag) {
    queue.push(down(vk_control, true));
    frame([] { EXPECT_TRUE(ImGui::GetIO().KeyCtrl); });
    queue.push(up(vk_control, true));
    frame([] { EXPECT_FALSE(ImGui::GetIO().KeyCtrl); });
}

TEST_F(FrameInputTest, TypedCharactersKeepTheirOrderAcrossAHeldBackKey) {
    // "a", then a second press of A that must wait: the "b" typed after it waits too.
    queue.push(down(vk_a));
    queue.push(character(u'a'));
    queue.push(up(vk_a));
    queue.push(character(u'b'));
    std::u16string typed;
    auto collect = [&] {
        for (ImWchar unit : ImGui::GetIO().InputQueueCharacters) typed.push_back(static_cast<char16_t>(unit));
    };
    frame(collect);
    EXPECT_EQ(typed, u"a");
    frame(collect);
    EXPECT_EQ(typed, u"ab");
}

TEST_F(FrameInputTest, WheelNotchesAddUp) {
    WindowInput wheel;
    wheel.kind = WindowInput::Kind::Wheel;
    wheel.wheel = 1.0f;
    queue.push(wheel);
    queue.push(wheel);
    frame([] { EXPECT_FLOAT_EQ(ImGui::GetIO().MouseWheel, 2.0f); });
}

// After a message box the queue keeps only releases and focus changes: a double click
// that opened the box once does not click again, and a key held across it is let go.
TEST_F(FrameInputTest, DroppingPressesKeepsReleasesAndFocusChanges) {
    frame([] {});
    queue.push(down(vk_a));
    frame([] { EXPECT_TRUE(ImGui::IsKeyDown(vk_a)); });
    queue.push(button(true, 0));
    queue.push(button(false, 0));
    queue.push(character(u'x'));
    queue.push(up(vk_a));
    queue.push(down(vk_b));
    WindowInput wheel;
    wheel.kind = WindowInput::Kind::Wheel;
    wheel.wheel = 1;
    queue.push(wheel);
    WindowInput focus;
    focus.kind = WindowInput::Kind::FocusGained;
    queue.push(focus);

    queue.drop_presses();
    frame([] {
        EXPECT_FALSE(ImGui::IsMouseClicked(ImGuiMouseButton_Left));
        EXPECT_TRUE(ImGui::IsKeyReleased(vk_a));
        EXPECT_FALSE(ImGui::IsKeyDown(vk_b));
        EXPECT_EQ(ImGui::GetIO().MouseWheel, 0.0f);
        EXPECT_TRUE(ImGui::GetIO().InputQueueCharacters.empty());
    });
    EXPECT_TRUE(queue.empty());
}

} // namespace
} // namespace pentilay
