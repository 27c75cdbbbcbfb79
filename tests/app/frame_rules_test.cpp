/*
 * Checks the rules behind one frame: which part of the window's edge resizes it, how long until
 * the next repaint, when the autosave compares, whether the frame saw input and whether CJK fonts
 * are wanted. The timing rules take their instants as arguments, so no test has to wait. The input
 * rules read ImGuiIO from a test context, and the pointer position is handed from one frame's call
 * to the next.
 */
#include "app/frame_rules.h"

#include "support/gui_context.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

TEST(FrameRules, ResizeZonesAreFivePixelsAlongEachEdgeWithTheCornersFirst) {
    const ImRect window(0, 0, 1100, 700);
    struct Row {
        ImVec2 pointer;
        std::optional<ResizeDirection> zone;
    };
    // Each bound is met from both sides. The near zones end below 5 and the far ones begin at 1100
    // - 5 = 1095 and 700 - 5 = 695, so (1096, 696) lies in both far zones and is a corner, while
    // (1094.9, 694.9) is in neither. The window's far edge is outside: y = 700 gives no zone.
    const Row rows[] = {
        {{0, 0}, ResizeDirection::NorthWest},     {{4.9f, 4.9f}, ResizeDirection::NorthWest},
        {{2, 699}, ResizeDirection::SouthWest},   {{2, 350}, ResizeDirection::West},
        {{1099, 1}, ResizeDirection::NorthEast},  {{1096, 696}, ResizeDirection::SouthEast},
        {{1095, 350}, ResizeDirection::East},     {{550, 0}, ResizeDirection::North},
        {{550, 696}, ResizeDirection::South},     {{5, 5}, std::nullopt},
        {{550, 350}, std::nullopt},               {{1094.9f, 694.9f}, std::nullopt},
        {{-1, 350}, std::nullopt},                {{550, 700}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(resize_zone(row.pointer, window), row.zone) << row.pointer.x << "," << row.pointer.y;
    }
    EXPECT_EQ(resize_cursor(ResizeDirection::NorthWest), CursorShape::ResizeDiagonalDown);
    EXPECT_EQ(resize_cursor(ResizeDirection::SouthWest), CursorShape::ResizeDiagonalUp);
    EXPECT_EQ(resize_cursor(ResizeDirection::East), CursorShape::ResizeHorizontal);
    EXPECT_EQ(resize_cursor(ResizeDirection::South), CursorShape::ResizeVertical);
}

TEST(FrameRules, RepaintsFollowInputForFourSecondsAndRunsWhileTheyLast) {
    const Instant t0{};
    EXPECT_EQ(input_repaint(t0, t0), 1600ms);
    // The four seconds exclude their end: 3999 ms after the input still repaints, exactly 4 s does
    // not.
    EXPECT_EQ(input_repaint(t0 + 3999ms, t0), 1600ms);
    EXPECT_EQ(input_repaint(t0 + 4s, t0), std::nullopt);

    struct Row {
        PendingWork pending;
        std::optional<Duration> delay;
    };
    // With all four flags set the answer is 200 ms, although each of the last three alone gives 80
    // ms, so the shortest delay does not simply win.
    const Row rows[] = {
        {{}, std::nullopt},
        {{true, true, true, true}, 200ms},
        {{false, true, false, false}, 80ms},
        {{false, false, true, false}, 80ms},
        {{false, false, false, true}, 80ms},
    };
    for (const Row& row : rows) EXPECT_EQ(work_repaint(row.pending), row.delay);
}

TEST(FrameRules, TheAutosaveComparesAtMostEveryOneAndAHalfSeconds) {
    const Instant t0{};
    EXPECT_FALSE(autosave_due(t0 + 1s, t0));
    // One nanosecond short of 1.5 s is still too early; the bound itself is due.
    EXPECT_FALSE(autosave_due(t0 + 1s + 499'999'999ns, t0));
    EXPECT_TRUE(autosave_due(t0 + 1500ms, t0));
    EXPECT_TRUE(autosave_due(t0 + 10s, t0));
}

TEST(FrameRules, AFrameSawInputWhenAnythingHappenedOrAButtonIsHeld) {
    testing::TestGuiContext gui;
    ImGuiIO& io = ImGui::GetIO();
    std::optional<ImVec2> pointer;
    // The check has to sit between NewFrame, which works out movement, presses and releases from
    // the raw fields, and EndFrame, which clears the wheel and the typed characters.
    const auto frame = [&] {
        ImGui::NewFrame();
        const bool seen = frame_had_input(io, pointer);
        ImGui::EndFrame();
        return seen;
    };
    io.MousePos = ImVec2(10, 10);
    EXPECT_TRUE(frame()) << "the pointer came into the window";
    EXPECT_FALSE(frame()) << "nothing moved";
    io.MousePos = ImVec2(12, 10);
    EXPECT_TRUE(frame()) << "the pointer moved";
    EXPECT_FALSE(frame());
    io.MouseDown[0] = true;
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame()) << "a held button keeps counting";
    io.MouseDown[0] = false;
    EXPECT_TRUE(frame()) << "its release";
    EXPECT_FALSE(frame());
    // Unlike a mouse button, a key counts when it goes down and when it comes up, not while it is
    // held.
    io.KeysDown['A'] = true;
    EXPECT_TRUE(frame()) << "a key going down";
    EXPECT_FALSE(frame()) << "held, without repeat events";
    io.KeysDown['A'] = false;
    EXPECT_TRUE(frame()) << "its release";
    io.MouseWheel = 1.0f;
    EXPECT_TRUE(frame());
    io.AddInputCharacter('x');
    // No quiet frame is needed after the wheel: EndFrame has cleared it, so this result comes from
    // the character alone.
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    // Dear ImGui uses -FLT_MAX for a mouse that is not available.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    EXPECT_TRUE(frame()) << "the pointer left";
    EXPECT_FALSE(frame());
}

TEST(FrameRules, TypedTextAndTheListsTextsTellWhetherCjkFontsAreWanted) {
    testing::TestGuiContext gui;
    ImGuiIO& io = ImGui::GetIO();
    // No frame runs in this test, so the characters stay in the queue and the second text joins
    // the first.
    io.AddInputCharactersUTF8("abc");
    EXPECT_FALSE(typed_cjk(io));
    io.AddInputCharactersUTF8("\xE3\x81\x82"); // あ
    EXPECT_TRUE(typed_cjk(io));

    struct Row {
        const char* name;
        Action action;
        bool cjk;
    };
    const Row rows[] = {
        {"Text", Action{Action::Text{"\xE6\x97\xA5\xE6\x9C\xAC"}}, true},
        {"FindText", Action{Action::FindText{"\xEA\xB0\x80"}}, true},
        {"Comment", Action{Action::Comment{"\xED\x95\x9C"}}, true},
        {"Run target", Action{Action::Run{"C:\\\xE4\xB8\xAD.exe", ""}}, true},
        {"Run arguments", Action{Action::Run{"notepad", "\xE4\xB8\xAD"}}, true},
        {"Latin text", Action{Action::Text{"hello"}}, false},
        {"a wait", Action{Action::Wait{100, 0}}, false},
    };
    for (const Row& row : rows) {
        // The leading wait holds no text, so the search must go past the first action to find a
        // match.
        const ActionList list{Action{Action::Wait{1, 0}}, row.action};
        EXPECT_EQ(actions_hold_cjk(list), row.cjk) << row.name;
    }
}

} // namespace
} // namespace pentilay
