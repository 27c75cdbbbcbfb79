// The notice: its text in a window titled "Pentilay" with "OK"; OK, the cross, Escape
// and Enter each close it, and it lies above an open dialog, which keeps its keys.

#include "dialog_fixture.h"

namespace pentilay::testing {
namespace {

class NoticeTest : public DialogTest {};

TEST_F(NoticeTest, ShowsItsTextAndClosesOnOkCrossEscapeOrEnter) {
    const std::string text = "The file could not be read: {0} %s is not a macro.";
    enum class Way { Ok, Cross, Escape, Enter };
    for (const Way way : {Way::Ok, Way::Cross, Way::Escape, Way::Enter}) {
        reset();
        start();
        app->notice = text;
        ui->frames(3);
        ASSERT_TRUE(shown("notice"));
        EXPECT_TRUE(ui->has(text)); // drawn as it is: nothing in it is a format
        EXPECT_TRUE(ui->has("Pentilay"));
        EXPECT_EQ(ImGui::FindWindowByName("modal-top-notice")->Size.x, 380);
        switch (way) {
        case Way::Ok: ui->click(ui->item("OK")); break;
        case Way::Cross: ui->click(ui->item("\xC3\x97")); break;
        case Way::Escape: ui->press_key(vk_escape); break;
        case Way::Enter: ui->press_key(vk_enter); break;
        }
        ui->frame();
        EXPECT_FALSE(app->notice.has_value()) << static_cast<int>(way);
        EXPECT_FALSE(shown("notice")) << static_cast<int>(way);
    }
}

TEST_F(NoticeTest, LiesAboveAnOpenDialogWhichItsDimmedLayerCovers) {
    start();
    app->settings_open = true;
    ui->frames(3);
    app->notice = "Saved.";
    ui->frames(3);
    const testing::UiItem close = ui->item("Close"); // the Settings window's
    EXPECT_EQ(ui->fill_at(close.rect.GetCenter()), black.with_alpha(70));
    ui->click(close);
    EXPECT_TRUE(app->settings_open);
    EXPECT_TRUE(app->notice.has_value());

    ui->click(ui->item("OK"));
    EXPECT_FALSE(app->notice.has_value());
    EXPECT_TRUE(app->settings_open);
    ui->click(ui->item("Close"));
    EXPECT_FALSE(app->settings_open);
}

// One Escape closes the window on top only; the next one the window below.
TEST_F(NoticeTest, EscapeClosesOnlyTheWindowOnTop) {
    start();
    app->settings_open = true;
    app->notice = "Saved.";
    ui->frames(3);
    ui->press_key(vk_escape);
    ui->frame();
    EXPECT_FALSE(app->notice.has_value());
    EXPECT_TRUE(app->settings_open);
    ui->press_key(vk_escape);
    ui->frame();
    EXPECT_FALSE(app->settings_open);
}

} // namespace
} // namespace pentilay::testing
