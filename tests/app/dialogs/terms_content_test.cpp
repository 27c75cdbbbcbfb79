// The first-start terms screen through the App: the terms laid out, Accept and Decline.

#include "contents_fixture.h"

namespace pentilay::testing {
namespace {

class TermsGateTest : public ContentsFixture {
protected:
    // Zero in terms_accepted makes the terms screen due at the start, so no flag has to be set to
    // open it.
    void open() {
        State state = ready_state();
        state.settings.terms_accepted = 0;
        start(std::move(state));
        ui->until_idle();
    }
};

TEST_F(TermsGateTest, ShowsTheTermsWithTheirHeadingsAndAsksToAccept) {
    open();
    EXPECT_TRUE(ui->has("Please read and accept the terms of use to use Pentilay."));
    const UiItem title = ui->item("Pentilay terms of use");
    const UiItem heading = ui->item("No warranty");
    // The title and the other headings are told apart by size and place, the headings and the body
    // by colour: palette.text against palette.text_secondary.
    EXPECT_LT(title.rect.Min.y, heading.rect.Min.y);
    EXPECT_GT(title.rect.GetHeight(), heading.rect.GetHeight()) << "the first heading is larger";
    const ThemePalette palette = current_palette();
    EXPECT_EQ(ui->text_colours(heading.rect), std::vector<Color>{palette.text});
    const UiItem body = ui->item("By using Pentilay you accept these terms.");
    EXPECT_EQ(ui->text_colours(body.rect), std::vector<Color>{palette.text_secondary});

    const UiItem accept = ui->item("Accept"), decline = ui->item("Decline");
    EXPECT_GT(accept.rect.Min.x, decline.rect.Max.x) << "Accept at the right edge";
    EXPECT_GE(accept.rect.GetWidth(), 110.0f);
    // The fill is read 10 pixels below the centre, away from the button's word in the middle.
    EXPECT_EQ(ui->fill_at(accept.rect.GetCenter() + ImVec2(0, 10)), palette.accent);
}

TEST_F(TermsGateTest, AcceptRecordsTheTermsAndTheScreenIsGone) {
    open();
    ui->click(ui->item("Accept"));
    // What is stored is a number, 2, and not a mere yes; 0 stands for nothing accepted. It is
    // written with the click, while the screen goes with the next frame.
    EXPECT_EQ(settings().terms_accepted, 2u);
    ui->frame();
    EXPECT_FALSE(ui->has("Accept"));
}

TEST_F(TermsGateTest, DeclineAsksWhetherToQuitAndNoKeepsTheScreen) {
    open();
    // The answer, false for No, has to be queued before the click, because the question is asked
    // while the click is handled.
    services().answers.push_back(false);
    ui->click(ui->item("Decline"));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              "Pentilay cannot be used without accepting the terms of use. Quit Pentilay?");
    EXPECT_EQ(services().messages[0].kind, MessageKind::Question);
    EXPECT_EQ(settings().terms_accepted, 0u);
    ui->frame();
    EXPECT_TRUE(ui->has("Accept"));
}

} // namespace
} // namespace pentilay::testing
