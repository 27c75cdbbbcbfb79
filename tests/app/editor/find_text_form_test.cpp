/*
 * Drives the text search form against fake services: typing into it, starting a test search and
 * showing the result. The search does not run by itself, since the fixture keeps its task in a
 * list; the test can therefore look at the busy state first and then run the task at a chosen
 * moment.
 */
#include "form_fixture.h"

namespace pentilay {
namespace {

using testing::FormTest;
using testing::UiItem;

class FindTextFormTest : public FormTest {
protected:
    void draw_form() {
        // The form edits the fixture's own action each frame, so tests can set it before drawing
        // and read it after.
        draw([this](DetectionForms& forms) { draw_find_text_form(find, forms); });
    }
    Action::FindText find;
};

TEST_F(FindTextFormTest, TestNowWaitsForATextAndSendsItAsTyped) {
    find.text = "   ";
    draw_form();
    EXPECT_TRUE(ui->item("Test now").disabled);
    EXPECT_TRUE(ui->has("Give up after"));

    ui->click(ui->item("##find-text"));
    ui->type(" OK ");
    ui->press_key(0x0D); // Enter leaves the field
    // The typed text follows the three spaces already there, so four stand in front and one
    // behind: nothing is trimmed.
    EXPECT_EQ(find.text, "    OK ");
    ui->frame();
    ui->click(ui->item("Test now"));
    EXPECT_EQ(test_message, "Searching\xE2\x80\xA6");
    EXPECT_TRUE(text_test->busy.load());
    // The task is held back here, which keeps the busy flag set for the checks below.
    ASSERT_EQ(started.size(), 1u);
    ui->frame();
    EXPECT_TRUE(ui->item("Test now").disabled) << "one test at a time";
    EXPECT_TRUE(ui->has("Searching\xE2\x80\xA6"));

    ScreenCapture screen;
    screen.width = 100;
    screen.height = 50;
    // Four bytes per pixel, so 100 * 50 * 4 = 20000 bytes.
    screen.pixels.assign(std::size_t{100} * 50 * 4, 0x80);
    platform.set_screen(screen);
    recognition.max_dimension = 100;
    recognition.page = RecognizedPage{{{"Cancel", 40, 10, 20, 10}}};
    // Runs the search on the test's own thread, so its result is ready when the call returns.
    started[0]();
    const std::optional<std::string> message = text_test->take_result();
    ASSERT_TRUE(message);
    // The bytes around the text are curly quotes; the message must show it with all its spaces.
    EXPECT_NE(message->find("\xE2\x80\x9C    OK \xE2\x80\x9D"), std::string::npos) << *message;
    ui->frame();
    EXPECT_FALSE(ui->item("Test now").disabled);
}

TEST_F(FindTextFormTest, ALongResultWrapsInsideTheForm) {
    const std::string message = "\xE2\x9C\x96 Search failed: Windows text recognition is not available (add a "
                                "language with optical character recognition in the Windows settings)";
    test_message = message;
    draw([this](DetectionForms& forms) {
        ImGui::BeginChild("form", ImVec2(400, 500));
        draw_find_text_form(find, forms);
        ImGui::EndChild();
    });
    const UiItem line = ui->item(message);
    EXPECT_LE(line.rect.Max.x, 400) << "within the form";
    // The height tells wrapping from clipping: a cut-off single line would also stay inside the
    // width.
    EXPECT_GT(line.rect.GetHeight(), 30) << "on more than one line";
}

TEST_F(FindTextFormTest, ThereIsNoRandomSpotAndTheBlockValueShowsAsDoNothing) {
    // This form has no block choice of its own, so the value must still tick one of the choices it
    // offers.
    find.on_found = OnFound::Block;
    draw_form();
    EXPECT_TRUE(ui->item("Do nothing").checked());
    EXPECT_FALSE(ui->has("Random"));
    EXPECT_FALSE(ui->has("Offset from the center"));
}

} // namespace
} // namespace pentilay
