/*
 * Draws checkboxes, radio buttons, list rows, dialog buttons, hints and tooltips in a test window
 * and checks their size, colours, text and reaction to the mouse. A lambda given to draw holds the
 * widgets and captures the test's locals by reference, so whatever a widget changes can be read
 * straight after a click. The tests then look items up by label through ui and probe what was
 * painted at points inside them. Rectangles may be kept across frames because the layout is pinned
 * by SetCursorScreenPos, while states such as checked() are fetched again after each change.
 */
#include "widget_fixture.h"

#include "app/item_hooks.h"
#include "app/ui_text.h"

#include <algorithm>

namespace pentilay {
namespace {

using testing::UiDriver;

// Dear ImGui hides a label from ## onwards, and its printf-style text calls would consume %s and
// %n, so finding the whole string on screen shows that neither happened.
constexpr const char* tricky = "100% %s %n ##x"; // neither a format nor an identifier

// Measuring the text lets the expected widths follow the font instead of being fixed numbers; size
// and family must match those the widgets draw with.
float label_width(std::string_view text) { return measure_text({FontFamily::Proportional, 14}, text).x; }

using CheckboxTest = WidgetTest;

TEST_F(CheckboxTest, AClickAnywhereTogglesWithOrWithoutALabel) {
    bool with_label = false, without = false;
    int changes = 0;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(50, 50));
        if (checkbox("Loop for ever", with_label).changed) ++changes;
        ImGui::SetCursorScreenPos(ImVec2(50, 100));
        // An empty label leaves nothing to look the item up by, so its id is reported under a name
        // of the test's own.
        report_item(checkbox("", without).id, "no label");
    });
    const testing::UiItem labelled = ui->item("Loop for ever");
    // The 26 beyond the text holds the box and the space around it. Without a label the item
    // shrinks to 18 wide but keeps the full height of 24.
    EXPECT_FLOAT_EQ(labelled.rect.GetWidth(), label_width("Loop for ever") + 26);
    EXPECT_EQ(labelled.rect.GetHeight(), 24);
    EXPECT_EQ(ui->item("no label").rect.GetWidth(), 18);
    EXPECT_EQ(ui->item("no label").rect.GetHeight(), 24);

    ui->move_to(ImVec2(labelled.rect.Max.x - 2, labelled.rect.GetCenter().y)); // on the label's end
    ui->click(ui->item("Loop for ever"));
    EXPECT_TRUE(with_label);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ui->item("Loop for ever").checked());
    ui->click(ui->item("no label"));
    EXPECT_TRUE(without);
    ui->click(ui->item("Loop for ever"));
    EXPECT_FALSE(with_label);
    // Two, not three: the click on the unlabelled box in between is not counted.
    EXPECT_EQ(changes, 2);
}

TEST_F(CheckboxTest, PaintsTheBoxAndLabelByStateAndDisabledInTheDisabledColours) {
    bool on = true, off = false, disabled_on = true;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(50, 50));
        checkbox("On", on);
        ImGui::SetCursorScreenPos(ImVec2(50, 100));
        checkbox("Off", off);
        ImGui::SetCursorScreenPos(ImVec2(50, 150));
        ImGui::BeginDisabled();
        checkbox("Disabled", disabled_on);
        ImGui::EndDisabled();
    });
    // The box is 16 x 16 at the left edge; probe beside the tick.
    const auto box_fill = [&](const char* label) {
        const ImRect rect = ui->item(label).rect;
        return ui->fill_at(ImVec2(rect.Min.x + 12, rect.GetCenter().y + 5));
    };
    EXPECT_EQ(box_fill("On"), palette.accent);
    EXPECT_EQ(box_fill("Off"), palette.surface);
    EXPECT_EQ(box_fill("Disabled"), palette.text_disabled);
    EXPECT_EQ(ui->text_colours(ui->item("On").rect), std::vector<Color>{palette.text});
    EXPECT_EQ(ui->text_colours(ui->item("Disabled").rect), std::vector<Color>{palette.text_disabled});
    EXPECT_EQ(ui->text_in(ui->item("Disabled").rect), "Disabled");
    const auto outline_has = [&](Color colour) {
        // Starts one point left of the box at x = 50, so that the outline's outer half is taken in
        // as well.
        const std::vector<Color> shapes = ui->shape_colours(ImRect(ImVec2(49, 100), ImVec2(67, 124)));
        return std::find(shapes.begin(), shapes.end(), colour) != shapes.end();
    };
    EXPECT_TRUE(outline_has(palette.control_border));
    EXPECT_FALSE(outline_has(palette.accent));
    ui->hover(ui->item("Off"));
    // The outline trades its border colour for the accent under the pointer. The lambda reads the
    // latest frame, so calling it again sees the change.
    EXPECT_TRUE(outline_has(palette.accent));

    EXPECT_TRUE(ui->item("Disabled").disabled);
    ui->click(ui->item("Disabled"));
    EXPECT_TRUE(disabled_on);
}

TEST_F(WidgetTest, RadioButtonsShowTheSelectionAndReportClicks) {
    int choice = 0, clicks = 0;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(50, 50));
        for (int i = 0; i < 2; ++i) {
            ImGui::PushID(i);
            // The widget is only told whether it is selected and reports the click; moving the
            // choice is left to the caller.
            if (radio_button(i == 0 ? "Computer" : "Microphone", choice == i).clicked) {
                choice = i;
                ++clicks;
            }
            ImGui::PopID();
        }
    });
    const ImRect first = ui->item("Computer").rect;
    EXPECT_EQ(first.GetHeight(), 26);
    EXPECT_FLOAT_EQ(first.GetWidth(), label_width("Computer") + 26);
    // Two probes tell the dot from the disc around it: 8 points in is the middle, 3 points in lies
    // beside the dot.
    EXPECT_EQ(ui->fill_at(ImVec2(first.Min.x + 8, first.GetCenter().y)), white); // the dot
    EXPECT_EQ(ui->fill_at(ImVec2(first.Min.x + 3, first.GetCenter().y)), palette.accent);
    EXPECT_TRUE(ui->item("Computer").checked());
    const ImRect second = ui->item("Microphone").rect;
    EXPECT_EQ(ui->fill_at(ImVec2(second.Min.x + 8, second.GetCenter().y)), palette.surface);

    ui->click(ui->item("Microphone"));
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(clicks, 1);
    // Both buttons were handed the old choice in the frame that handled the click, as choice
    // changes only after radio_button returns. One more frame draws them with the new one.
    ui->frame();
    EXPECT_TRUE(ui->item("Microphone").checked());
    EXPECT_FALSE(ui->item("Computer").checked());
}

TEST_F(WidgetTest, ListRowsFillTheWidthAndShowSelectionAndHover) {
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        list_button("English", true);
        // The third argument fixes the width; the row above leaves it out and stretches to 1100 -
        // 20 - 5 = 1075.
        list_button("Deutsch", false, 300);
    });
    const ImRect selected = ui->item("English").rect;
    EXPECT_EQ(selected.GetHeight(), 32);
    EXPECT_NEAR(selected.GetWidth(), 1100 - 20 - 5, 0.5); // to the window's inner edge
    EXPECT_EQ(ui->item("Deutsch").rect.GetWidth(), 300);
    // Selection is a light tint, the accent mixed into the surface at 0.10, together with accent
    // text. Hovering uses a different tint and leaves the text colour alone.
    EXPECT_EQ(ui->fill_at(ImVec2(selected.Min.x + 5, selected.GetCenter().y)), mix_color(palette.surface, palette.accent, 0.10f));
    EXPECT_EQ(ui->text_colours(selected), std::vector<Color>{palette.accent});
    const ImRect other = ui->item("Deutsch").rect;
    EXPECT_EQ(ui->fill_at(ImVec2(other.Min.x + 5, other.GetCenter().y)), palette.surface);
    ui->hover(ui->item("Deutsch"));
    EXPECT_EQ(ui->fill_at(ImVec2(other.Min.x + 5, other.GetCenter().y)), palette.accent_tint_faint);
    EXPECT_EQ(ui->text_colours(other), std::vector<Color>{palette.text});
}

TEST_F(WidgetTest, DialogButtonsAreAtLeast88By30AndShowTheirLabelAsWritten) {
    int clicks = 0;
    bool closed = false;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        if (dialog_button(tricky).clicked) ++clicks;
        dialog_button("OK");
        dialog_button("A much longer label than the minimum", DialogButtonKind::Primary);
        modal_close_button(closed);
    });
    const testing::UiItem button = ui->item(tricky);
    EXPECT_EQ(ui->text_in(button.rect), tricky);
    ui->click(button);
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(ui->item("OK").rect.GetWidth(), 88);
    EXPECT_EQ(ui->item("OK").rect.GetHeight(), 30);
    const ImRect wide = ui->item("A much longer label than the minimum").rect;
    // Past the minimum the width is the text plus 24, so a text narrower than 64 stays at 88.
    EXPECT_FLOAT_EQ(wide.GetWidth(), label_width("A much longer label than the minimum") + 24);
    EXPECT_EQ(ui->fill_at(ImVec2(wide.Min.x + 4, wide.GetCenter().y)), palette.accent);
    EXPECT_EQ(ui->text_colours(wide), std::vector<Color>{white});

    ui->click(ui->item("Close"));
    EXPECT_TRUE(closed);
}

TEST_F(WidgetTest, HintsOffDrawNothingAndTakeNoSpace) {
    float after_hint = 0;
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        hint_label("Shown once the help texts are on.");
        after_hint = ImGui::GetCursorScreenPos().y;
    });
    EXPECT_EQ(ui->text_colours(ui->item("Shown once the help texts are on.").rect),
              std::vector<Color>{palette.text_secondary});
    // The cursor began at y = 20, so the hint has moved it down by at least 17.
    EXPECT_GE(after_hint, 20 + 4 + 13);

    show_help_texts = false;
    ui->frame();
    // Set back straight after the one frame drawn without hints; the checks below read what that
    // frame left behind.
    show_help_texts = true;
    // Exactly the starting y: with hints off not even the item spacing is added.
    EXPECT_EQ(after_hint, 20);
    EXPECT_FALSE(ui->has("Shown once the help texts are on."));
    EXPECT_EQ(ui->text_in(UiDriver::whole_display()), "");
}

TEST_F(WidgetTest, TooltipsShowTheirTextAsWrittenWhileHovered) {
    draw([&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        hover_tooltip(dialog_button("Save"), tricky);
    });
    EXPECT_EQ(ui->text_in(UiDriver::whole_display()), "Save");
    ui->hover(ui->item("Save"));
    ui->frame(); // a tooltip window appears one frame after it was asked for
    // A search instead of a comparison, because the button's own "Save" is in the collected text
    // too.
    EXPECT_NE(ui->text_in(UiDriver::whole_display()).find(tricky), std::string::npos);
}

} // namespace
} // namespace pentilay
