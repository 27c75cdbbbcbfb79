// The editor's body in the window: the pieces it draws itself around the forms (the
// recorded position of a click, the Image form's more options, "Test now", the
// fingerprint picture) and the window's size by form.

#include "../app_fixture.h"

#include "app/editor/detection_forms.h"
#include "app/numpad_state.h"

#include <imgui_internal.h>

#include <cmath>

namespace pentilay::testing {
namespace {

// Puts an editor state straight into the application instead of clicking the way to it. Tests call
// start() first, then open().
class EditorBodyTest : public AppFixture {
protected:
    // The state is moved into the application, so later checks read app->editor->state and not the
    // object the test built. Waiting until idle lets the window settle before anything is measured
    // or clicked.
    void open(EditorState state, bool is_edit = false) {
        app->open_editor(is_edit, 0, std::move(state));
        ui->until_idle();
    }
    // Searches only the dialog's window, so an equal label in the window behind it is not picked
    // up.
    UiItem editor_item(std::string_view label) const { return ui->item("modal-top-dialog", label); }
    // A reference into the live editor: writing through it changes what the next frame draws. It
    // throws std::bad_variant_access when the state holds another alternative, such as
    // ClickEditor.
    Action& edited() { return std::get<Action>(app->editor->state); }
};

TEST_F(EditorBodyTest, UntickingTheRecordedPositionRemovesItAndTheBox) {
    start();
    ClickEditor click;
    click.pressed[0] = click.released[0] = true;
    click.pos = Point{120, -8};
    open(click, true);
    const UiItem box = editor_item("Click at the recorded position (120, -8)");
    EXPECT_TRUE(box.checked());
    ui->click(box);
    // The click clears the stored position at once; the box is checked only after one more frame
    // has been drawn.
    EXPECT_EQ(std::get<ClickEditor>(app->editor->state).pos, std::nullopt);
    ui->frame();
    EXPECT_FALSE(ui->has("Click at the recorded position (120, -8)"));
}

TEST_F(EditorBodyTest, TheWindowTakesEachFormsWidthAndTheKeyFormWidensWhileTheKeypadIsShown) {
    start();
    open(Action{Action::Key{}});
    EXPECT_EQ(editor_item("Key press").rect.GetWidth(), 840);
    ui->click(editor_item("Show the numeric keypad"));
    ui->frames(2);
    EXPECT_EQ(editor_item("Key press").rect.GetWidth(), 960);
    // This flag lives outside the editor, so it is put back by hand or the keypad would stay on in
    // later tests.
    numpad_shown.store(false);

    // The next editor is as wide as its own form, and centred again, however the last
    // one was placed.
    ui->click(editor_item("Cancel"));
    open(split_wait_duration(1000, 0));
    // FindWindowByName looks in ImGui's current context, so the driver's own context has to be
    // made current first.
    ImGui::SetCurrentContext(&ui->context());
    const ImGuiWindow* window = ImGui::FindWindowByName("modal-top-dialog");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Size.x, 480);
    // Position plus half the height is the window's vertical middle; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(window->Pos.y + window->Size.y / 2, 350, 1);
}

TEST_F(EditorBodyTest, TheRuleAboveTheButtonsCoversOneWholeRowOfPixels) {
    start();
    open(split_wait_duration(1000, 0));
    const ImRect apply = editor_item("Apply").rect;
    // A strip from 20 to 2 above the Apply button, reaching 400 to its left, where the rule is
    // expected.
    const ImRect above(apply.Min.x - 400, apply.Min.y - 20, apply.Max.x, apply.Min.y - 2);
    const float middle = ui->painted_extent(above, current_palette().border).GetCenter().y;
    EXPECT_GT(middle, above.Min.y);
    // A line filling the single row from y to y + 1 has its middle at y + 0.5; one spread evenly
    // over two rows would have it on a whole number.
    EXPECT_EQ(middle - std::floor(middle), 0.5f) << middle;
}

TEST_F(EditorBodyTest, TheImageFormsMoreOptionsOpenAsLastLeftAndAddImages) {
    start();
    Action::Image plain;
    open(Action{plain});
    ASSERT_TRUE(ui->has("+  More options")) << "closed while every option is at its default";
    ui->click(editor_item("+  More options"));
    ui->until_idle(); // the scroll area follows its content
    EXPECT_TRUE(ui->has("If another image appears"));
    // ImGui sends the wheel to the window under the mouse, so the pointer must be over the scroll
    // area first.
    ui->hover(editor_item("If another image appears"));
    ui->wheel(-20); // the button is under the scroll area's fold
    ui->until_idle();
    ui->click(editor_item("+ Add an image"));
    ui->until_idle();
    const auto& others = std::get<Action::Image>(edited().value).others;
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0], (OtherImage{"", 0, 0, OnFound::Click, Then{}}));
    EXPECT_TRUE(ui->has("Image 1"));

    ui->hover(editor_item("Image 1"));
    // Scrolls back up, because the toggle stands above the added images.
    ui->wheel(20);
    ui->until_idle();
    ui->click(editor_item("−  Fewer options"));
    // Closes the editor without its buttons, so the next one starts from a new state.
    app->editor.reset();
    ui->frame();
    Action::Image with_other = plain;
    // An added image is a setting off its default, which would open the options by itself; that
    // they stay closed shows the remembered toggle takes precedence.
    with_other.others.resize(1);
    open(Action{with_other});
    EXPECT_TRUE(ui->has("+  More options")) << "the user's choice outlives the editor";
}

TEST_F(EditorBodyTest, TestNowWaitsForATextThatIsNotOnlySpaces) {
    start();
    Action::FindText find;
    find.text = "   ";
    open(Action{find});
    EXPECT_TRUE(editor_item("Test now").disabled);
    // Written straight into the state, so the next frame must work out again whether the button is
    // enabled.
    std::get<Action::FindText>(edited().value).text = " OK ";
    ui->frame();
    EXPECT_FALSE(editor_item("Test now").disabled);
    // Set by hand, so the button's state is checked without a real search running.
    app->text_test->busy.store(true);
    ui->frame();
    EXPECT_TRUE(editor_item("Test now").disabled) << "one test at a time";
    app->text_test->busy.store(false);
}

TEST_F(EditorBodyTest, TheFingerprintPictureFillsLoudCellsWithTheFadedAccent) {
    start();
    std::vector<SoundFrame> frames(10);
    for (SoundFrame& frame : frames) frame.fill(-100.0f);
    // Loud in all ten frames, so the band forms a strip across the whole width and sampling at the
    // horizontal centre is sure to meet it.
    for (SoundFrame& frame : frames) frame[0] = -10.0f; // the lowest band, loud all along
    ImRect area;
    // Replaces what the driver draws; the lambda holds references to the locals here, which must
    // outlive the frame.
    ui->set_frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("picture", nullptr, ImGuiWindowFlags_NoDecoration);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        draw_fingerprint_picture(frames);
        // Runs from the cursor before the call to the end of the item, which gives the picture's
        // full rectangle.
        area = ImRect(at, ImGui::GetItemRectMax());
        ImGui::End();
    });
    ui->frame();
    const ThemePalette p = current_palette();
    EXPECT_EQ(area.GetHeight(), 46);
    EXPECT_EQ(ui->fill_at(ImVec2(area.GetCenter().x, area.Max.y - 4)), p.accent) << "the loudest band, at the bottom";
    EXPECT_EQ(ui->fill_at(ImVec2(area.GetCenter().x, area.Min.y + 8)), p.control) << "quiet bands are left empty";
}

} // namespace
} // namespace pentilay::testing
