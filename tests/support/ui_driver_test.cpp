/*
 * Runs UiDriver without a window against small Dear ImGui screens drawn by lambdas, and checks
 * what it reports back: items, delivered input, time, painting, idleness and repaint requests.
 * Each test builds its driver on the fixture's fake platform. The frame lambda writes into locals
 * captured by reference, so a test can compare what the drawing code saw with what the driver
 * says. Lookups answer from the last drawn frame, so tests draw once before the first lookup and
 * look an item up again after each action.
 */
#include "support/ui_driver.h"

#include "app/font_files.h"
#include "app/fonts.h"
#include "app/widgets.h"
#include "support/fake_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Virtual-key codes, not characters: a letter's code is its upper-case ASCII value, and a
// lower-case 'a' would name a different key.
constexpr std::uint16_t vk_a = 'A', vk_return = 0x0D;

// Draws `content` in one undecorated window that covers the display.
template <typename Content> void in_window(Content content) {
    // Position and size apply to the next Begin, so both must be set before it. The size is read
    // from the display each frame, in points.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // Lookups that name a window, such as item("main", ...), depend on this name.
    ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
    content();
    ImGui::End();
}

// The message of the UiDriverError that `lookup` throws; empty when it throws none.
template <typename Lookup> std::string failure_of(Lookup lookup) {
    // Only UiDriverError is caught, so an exception of another type still fails the test. A lookup
    // that succeeds gives an empty string, which no HasSubstr of a real message matches.
    try {
        lookup();
    } catch (const UiDriverError& error) {
        return error.what();
    }
    return {};
}

class UiDriverTest : public ::testing::Test {
protected:
    // A member of the fixture, so each test gets a fresh clock and the platform outlives the
    // driver, a local of the test body that is given a reference to it.
    FakePlatform platform;
};

TEST_F(UiDriverTest, FindsItemsByLabelAndNamesTheCandidatesWhenItCannot) {
    UiDriver ui(platform, [] {
        in_window([] {
            ImGui::Button("OK");
            // The suffix gives the second button its own id while it shows the same "OK"; two
            // plain "OK" buttons would share one id.
            ImGui::Button("OK##second");
            ImGui::Button("Cancel");
        });
    });
    ui.frame();

    EXPECT_EQ(ui.item("Cancel").label, "Cancel");
    EXPECT_EQ(ui.item("main", "OK##second").label, "OK##second"); // the whole label picks one
    EXPECT_EQ(ui.items("OK").size(), 2u);                          // the shown part matches both
    // The message has to quote the full label, since the shown part alone could not tell the two
    // candidates apart.
    EXPECT_THAT(failure_of([&] { ui.item("OK"); }),
                AllOf(HasSubstr("more than one item labelled \"OK\""), HasSubstr("\"OK##second\"")));
    EXPECT_THAT(failure_of([&] { ui.item("Apply"); }),
                AllOf(HasSubstr("no item labelled \"Apply\""), HasSubstr("\"Cancel\"")));
    // "Cancel" exists, but in "main": the window name must narrow the search, not merely be a
    // hint.
    EXPECT_THROW(ui.item("other window", "Cancel"), UiDriverError);
    EXPECT_THROW(ui.item(ImGuiID{12345}), UiDriverError);
}

TEST_F(UiDriverTest, ClicksDoubleClicksAndRightClicksReachTheItem) {
    int clicks = 0, double_clicks = 0, right_clicks = 0;
    UiDriver ui(platform, [&] {
        in_window([&] {
            // A button reports a click on release over it, and by default only for the left
            // button. The two checks below refer to the item drawn last, so they must stay
            // directly after it.
            if (ImGui::Button("Target")) ++clicks;
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) ++double_clicks;
            if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ++right_clicks;
            ImGui::Button("Elsewhere");
        });
    });
    ui.frame();

    ui.click(ui.item("Target"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.item("Target").hovered);
    // One second is well beyond Dear ImGui's default double-click time of 0.3 s.
    ui.advance(1s); // the next click starts afresh
    ui.double_click(ui.item("Target"));
    EXPECT_EQ(double_clicks, 1);
    // One from the single click and two from the double click, whose two releases each count.
    EXPECT_EQ(clicks, 3);
    ui.right_click(ui.item("Target"));
    EXPECT_EQ(right_clicks, 1);
    EXPECT_EQ(clicks, 3);

    // Without the release the button stays held across frames, which is what `active` reports.
    ui.press(ui.item("Target"));
    EXPECT_TRUE(ui.item("Target").active);
    ui.release();
    EXPECT_FALSE(ui.item("Target").active);
    ui.hover(ui.item("Elsewhere"));
    EXPECT_FALSE(ui.item("Target").hovered);
}

TEST_F(UiDriverTest, KeysChordsAndTypedTextGoThroughTheInputQueue) {
    char buffer[64] = "old text";
    int enters = 0;
    UiDriver ui(platform, [&] {
        in_window([&] {
            ImGui::InputText("Name", buffer, sizeof(buffer));
            // Asks by the raw virtual-key code. With repeat off, one tap counts once however many
            // frames the key stays down.
            if (ImGui::IsKeyPressed(vk_return, false)) ++enters;
        });
    });
    ui.frame();

    ui.click(ui.item("Name"));
    ui.press_key(vk_a, Ctrl); // select all, so typing replaces
    // These characters take two or three bytes in UTF-8 but one UTF-16 unit each, so a mix-up
    // between bytes and units would show in the buffer.
    ui.type("Grüße ✓ 語");
    EXPECT_STREQ(buffer, "Grüße ✓ 語");
    EXPECT_TRUE(ui.item("Name").active);
    ui.press_key(vk_return);
    EXPECT_EQ(enters, 1);
}

TEST_F(UiDriverTest, DragsFromItemToItemAndToAPoint) {
    float value = 10.0f;
    std::string dropped;
    UiDriver ui(platform, [&] {
        in_window([&] {
            ImGui::DragFloat("Amount", &value, 1.0f);
            ImGui::Button("Source");
            // Like the drop target below, this attaches to the item drawn just before it.
            if (ImGui::BeginDragDropSource()) {
                // Eight bytes are the seven letters and the terminating zero, so the target can
                // read the data as a C string.
                ImGui::SetDragDropPayload("row", "payload", 8);
                ImGui::EndDragDropSource();
            }
            // Keeps the two buttons well apart, so the pointer has to travel between them.
            ImGui::Dummy(ImVec2(10, 60));
            ImGui::Button("Target");
            if (ImGui::BeginDragDropTarget()) {
                // With default flags the payload is returned only on the frame the button is
                // released over the target, so `dropped` stays empty if the drag never ends there.
                if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("row"))
                    dropped = static_cast<const char*>(payload->Data);
                ImGui::EndDragDropTarget();
            }
        });
    });
    ui.frame();

    const ImVec2 start = ui.item("Amount").rect.GetCenter();
    // Dear ImGui ignores movement until the pointer passes its drag threshold, so how much of the
    // 50 points counts depends on the steps of the drag. Only the direction is checked.
    ui.drag(ui.item("Amount"), ImVec2(start.x + 50, start.y));
    EXPECT_GT(value, 10.0f);
    ui.drag(ui.item("Source"), ui.item("Target"));
    EXPECT_EQ(dropped, "payload");
}

TEST_F(UiDriverTest, EachFrameMovesTheFakeClockByTheFramePeriod) {
    double time = 0;
    UiDriver ui(platform, [&] { time = ImGui::GetTime(); });
    ui.frame();
    // Later times are measured from here, which takes the first frame's own period out of the
    // sums.
    const double first = time;
    const Instant before = platform.now();
    ui.set_frame_period(50ms);
    ui.frames(4);
    // Four frames of 50 ms. The tolerance is there because Dear ImGui adds up frame times held as
    // floats.
    EXPECT_NEAR(time - first, 0.2, 1e-5);
    ui.advance(1s); // no frame: Dear ImGui's clock catches up with the next one
    ui.frame();
    // 0.2 s from the four frames, 1 s from advance() and 0.05 s for this frame. The platform's
    // clock counts in whole units, so its 1250 ms below are compared exactly.
    EXPECT_NEAR(time - first, 1.25, 1e-5);
    EXPECT_EQ(platform.now() - before, 1250ms);
}

TEST_F(UiDriverTest, ReadsFillsTextColoursAndTheTextItself) {
    const Color fill = Color::hex(0x336699), ink = Color::hex(0xF0E010);
    UiDriver ui(platform, [&] {
        in_window([&] {
            ImDrawList& painter = *ImGui::GetWindowDrawList();
            painter.AddRectFilled(ImVec2(100, 100), ImVec2(300, 140), fill.packed());
            // AddText neither formats its text nor hides what follows "##", so the string must
            // come back unchanged, including the two spaces before "%n".
            painter.AddText(ImVec2(110, 110), ink.packed(), "100% %s  %n ##x");
            painter.AddText(ImVec2(110, 200), ink.packed(), "one\ntwo");
            // Text under an opaque fill painted later (a window over a panel) is out of
            // sight; under a translucent one it still shows.
            painter.AddText(ImVec2(110, 300), ink.packed(), "under");
            painter.AddRectFilled(ImVec2(100, 290), ImVec2(300, 330), fill.packed());
            painter.AddText(ImVec2(110, 300), ink.packed(), "over");
            painter.AddText(ImVec2(110, 400), ink.packed(), "dimmed");
            painter.AddRectFilled(ImVec2(100, 390), ImVec2(300, 430), fill.with_alpha(0x80).packed());
        });
    });
    ui.frame();

    const ImRect band(ImVec2(100, 100), ImVec2(300, 140));
    // A corner of the fill to the left of the text, which starts at x = 110.
    EXPECT_EQ(ui.fill_at(ImVec2(105, 135)), fill);
    EXPECT_EQ(ui.fill_at(ImVec2(600, 600)), Color::from_packed(ImGui::GetColorU32(ImGuiCol_WindowBg)));
    EXPECT_EQ(ui.text_in(band), "100% %s  %n ##x");
    EXPECT_EQ(ui.text_colours(band), std::vector<Color>{ink});
    // One point wider than the fill on each side, yet the window's background does not appear: its
    // two triangles have their centres at about (733, 233) and (367, 467), far outside.
    EXPECT_EQ(ui.shape_colours(ImRect(ImVec2(99, 99), ImVec2(301, 141))), std::vector<Color>{fill});
    EXPECT_EQ(ui.text_in(ImRect(ImVec2(100, 190), ImVec2(300, 260))), "one\ntwo");
    EXPECT_EQ(ui.text_in(ImRect(ImVec2(100, 290), ImVec2(300, 330))), "over");
    EXPECT_EQ(ui.text_in(ImRect(ImVec2(100, 390), ImVec2(300, 430))), "dimmed");
    // The background covers this area too, but a triangle that merely crosses the rectangle does
    // not count as painted inside it.
    EXPECT_EQ(ui.triangles_in(ImRect(ImVec2(400, 400), ImVec2(500, 500))), 0);
}

// On a 150 % display the frame is laid out exactly as at 100 %, in points, while the
// glyphs are rasterised at 1.5 times the pixels: a label that fits its button at one
// scale fits it at the other. The driver clicks and reads painting back in points.
TEST_F(UiDriverTest, AtADpiScaleOf1Point5RectsStayInPointsAndGlyphsAreRasterisedLarger) {
    FakeFontsFolder folder;
    folder.add_all();
    // Copies of what one run produced, because the context and its fonts end with the driver when
    // draw_at returns.
    struct Drawn {
        std::vector<UiItem> items;
        std::string label_text;
        Color close_fill;
        float body_pixels = 0;
        float glyph_texture_height = 0; // of "R" in the body font, in texels
        int clicks = 0;
    };
    const Color close_colour = Color::hex(0xE81123);
    const auto draw_at = [&](float scale) {
        Drawn drawn;
        UiDriver ui(
            platform,
            [&] {
                in_window([&] {
                    ImGui::PushFont(ui_font(FontFamily::Proportional, 14));
                    ImGui::PushStyleColor(ImGuiCol_Button, close_colour.packed());
                    ImGui::Button("X", ImVec2(46, 32)); // a title-bar button
                    ImGui::PopStyleColor();
                    ImGui::SameLine();
                    if (ImGui::Button("Record a macro")) ++drawn.clicks; // sized by its label
                    ImGui::PopFont();
                    dialog_button("Cancel"); // measured and painted by the own text code
                });
            },
            ImVec2(1100, 700), scale);
        // Must come before the first frame, since the frame lambda asks ui_font for the body font.
        install_font_set(&ui.context(), build_font_set(folder.folder(), {}));
        ui.until_idle();
        ui.click(ui.item("Record a macro"));
        drawn.items = {ui.item("X"), ui.item("Record a macro"), ui.item("Cancel")};
        drawn.label_text = ui.text_in(ui.item("Record a macro").rect) + "|" + ui.text_in(ui.item("Cancel").rect);
        // The click left the pointer on the other button, so "X" shows its plain colour and not
        // the hovered one. fill_at looks past the letter at the centre.
        drawn.close_fill = ui.fill_at(ui.item("X").rect.GetCenter());
        const ImFont* body = ui_font(FontFamily::Proportional, 14);
        drawn.body_pixels = body->ConfigData->SizePixels;
        const ImFontGlyph* glyph = body->FindGlyphNoFallback('R');
        // Texture coordinates are fractions of the atlas, so they are multiplied by its height to
        // get texels; the two atlases may differ in size.
        drawn.glyph_texture_height = (glyph->V1 - glyph->V0) * static_cast<float>(ImGui::GetIO().Fonts->TexHeight);
        return drawn;
    };

    const Drawn normal = draw_at(1.0f);
    const Drawn large = draw_at(1.5f);
    EXPECT_EQ(normal.items[0].rect.GetWidth(), 46.0f);
    for (std::size_t i = 0; i < normal.items.size(); ++i) {
        SCOPED_TRACE(normal.items[i].label);
        EXPECT_NEAR(large.items[i].rect.Min.x, normal.items[i].rect.Min.x, 0.01f);
        EXPECT_NEAR(large.items[i].rect.Min.y, normal.items[i].rect.Min.y, 0.01f);
        EXPECT_NEAR(large.items[i].rect.Max.x, normal.items[i].rect.Max.x, 0.01f);
        EXPECT_NEAR(large.items[i].rect.Max.y, normal.items[i].rect.Max.y, 0.01f);
    }
    EXPECT_EQ(large.label_text, "Record a macro|Cancel");
    EXPECT_EQ(large.label_text, normal.label_text);
    EXPECT_EQ(large.close_fill, close_colour);
    EXPECT_EQ(large.clicks, 1);
    EXPECT_EQ(normal.body_pixels, 14.0f);
    // 14 points at 1.5 pixels per point.
    EXPECT_EQ(large.body_pixels, 21.0f);
    // Glyph bitmaps have whole-texel heights, so the ratio can be off by up to a texel.
    EXPECT_NEAR(large.glyph_texture_height, normal.glyph_texture_height * 1.5f, 1.0f);
}

TEST_F(UiDriverTest, UntilIdleStopsOnceFramesRepeatAndFailsWhenTheyNeverDo) {
    int frames = 0;
    bool animate = false;
    UiDriver ui(platform, [&] {
        ++frames;
        in_window([&] {
            ImGui::Button("Still");
            // The number changes with each frame, so no two frames in a row paint the same and
            // until_idle runs into its limit.
            if (animate) ImGui::Text("frame %d", frames);
        });
    });
    // At least two frames are needed to see a repeat; the rest is room for the layout to settle.
    EXPECT_LE(ui.until_idle(), 4);
    animate = true;
    EXPECT_THROW(ui.until_idle(10), UiDriverError);
}

TEST_F(UiDriverTest, RepaintRequestsOfTheDrawingCodeReachTheScheduler) {
    bool ask = false;
    UiDriver ui(platform, [&] {
        if (ask) request_frame_repaint_after(200ms);
    });
    ui.frame();
    EXPECT_FALSE(ui.scheduler().time_until_frame());
    ask = true;
    ui.frame();
    // Exactly 200 ms, because the fake clock does not move between the frame and this question.
    EXPECT_EQ(ui.scheduler().time_until_frame(), std::optional<Duration>(200ms));
    request_frame_repaint(); // outside a frame: nobody to tell
    EXPECT_EQ(ui.scheduler().time_until_frame(), std::optional<Duration>(200ms));
}

} // namespace
} // namespace pentilay::testing
