// The About window through the App: its texts, the update check's button and result,
// the links, and the terms of use opened from it.

#include "contents_fixture.h"

#include "shell/product.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

// Answers every request with `body`, once the test lets it.
class HeldHttpsClient final : public HttpsClient {
public:
    explicit HeldHttpsClient(std::optional<std::string> body) : body_(std::move(body)) {}
    // Blocks the thread that asks until release() is called, which lets a test look at the window
    // in the middle of a check. The wait tests open_ under the lock, so a release that came before
    // the request is not missed.
    std::optional<std::string> request(std::string_view) override {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return open_; });
        return body_;
    }
    // Opens for good: open_ is not set back, so later requests pass straight through. The lock is
    // given up before the notification so that a woken thread can take it at once.
    void release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }

private:
    std::optional<std::string> body_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

class AboutWindowTest : public ContentsFixture {
protected:
    // Tests that need an HTTPS client put it into services() before this call, because start()
    // brings up the App that uses it.
    void open() {
        start();
        app->about_open = true;
        ui->until_idle();
    }
    // Frames until the check's thread has ended and its result is shown.
    void wait_for_the_check() {
        // At most 500 sleeps of 2 ms, about one second, so a check that never ends fails the test
        // instead of looping for ever. A held client must be released before this is called.
        for (int i = 0; i < 500 && app->update_check->running.load(); ++i) std::this_thread::sleep_for(2ms);
        ASSERT_FALSE(app->update_check->running.load());
        ui->until_idle();
    }
};

TEST_F(AboutWindowTest, ShowsTheNameTheVersionLineAndTheDescription) {
    open();
    EXPECT_TRUE(ui->has("Pentilay"));
    const UiItem version = ui->item("Update 2.3 — 13/12/2026");
    EXPECT_EQ(ui->text_colours(version.rect), std::vector<Color>{current_palette().text_secondary});
    EXPECT_TRUE(ui->has("Mouse and keyboard macro recorder and player for Windows."));
}

TEST_F(AboutWindowTest, TheCheckButtonIsDisabledWhileTheCheckRunsAndTheResultFollows) {
    struct Case {
        const char* name;
        std::optional<std::string> body;
        const char* message;
    };
    // The running version is 2.3.0, so the same number counts as up to date and 2.4.0 as newer;
    // nullopt stands for a request that got no answer.
    const Case cases[] = {
        {"up to date", R"({"version": "2.3.0", "url": "https://example.com/"})", "You have the latest version."},
        {"no answer", std::nullopt, "Could not check for updates. Check your internet connection."},
        {"newer", R"({"version": "2.4.0", "url": "https://example.com/get"})",
         "A new version is available: 2.4.0. Its download page has been opened."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Every case gets its own client and its own App; reset() at the end of the loop clears
        // the way for the next open().
        auto client = std::make_shared<HeldHttpsClient>(row.body);
        services().https = client;
        open();
        app->about_message = "an old result";
        ui->click(ui->item("Check for updates"));
        // The client still holds its answer back, so it is the click that removed the old text and
        // not a new result.
        EXPECT_FALSE(app->about_message.has_value()) << "the old result goes at once";
        // The click was handled in a frame that may still show the old label, so one more is drawn
        // before looking for the new one.
        ui->frame();
        const UiItem checking = ui->item("Checking…");
        EXPECT_TRUE(checking.disabled);
        ui->click(checking);
        // The check cannot have finished yet, as its request waits for release() below.
        EXPECT_TRUE(app->update_check->running.load());

        client->release();
        wait_for_the_check();
        EXPECT_EQ(app->about_message, row.message);
        EXPECT_TRUE(ui->has(row.message));
        EXPECT_FALSE(ui->item("Check for updates").disabled);
        reset();
    }
}

TEST_F(AboutWindowTest, ADownloadPageThatDoesNotOpenIsSaidSo) {
    // A version of a single part is compared as well: "3" is newer than 2.3.0, so the page is
    // asked for.
    auto client = std::make_shared<HeldHttpsClient>(R"({"version": "3", "url": "https://example.com/get"})");
    // Released in advance, since this test has no interest in the running state.
    client->release();
    services().https = client;
    platform.fail_opens("no browser");
    open();
    ui->click(ui->item("Check for updates"));
    wait_for_the_check();
    ASSERT_TRUE(app->about_message.has_value());
    // The rest of the wording is left open; what matters is that the message does not claim the
    // page was opened.
    EXPECT_EQ(app->about_message->find("Its download page has been opened."), std::string::npos) << *app->about_message;
    // A failed open is still recorded, so the address that was tried can be checked.
    ASSERT_EQ(platform.opens().size(), 1u);
    EXPECT_EQ(platform.opens()[0].target, "https://example.com/get");
}

TEST_F(AboutWindowTest, WithoutAnHttpsClientTheCheckFails) {
    open();
    ui->click(ui->item("Check for updates"));
    // No client was put into services(), so there is no request to wait for and one frame is
    // enough.
    ui->frame();
    EXPECT_EQ(app->about_message, "Could not check for updates. Check your internet connection.");
}

TEST_F(AboutWindowTest, TheLinksOpenTheWebsiteAndAMailWithTheVersion) {
    open();
    ui->click(ui->item("Website"));
    ui->click(ui->item("Contact support"));
    const std::vector<FakePlatform::OpenRequest> opens = platform.opens();
    // The requests are listed in the order of the clicks, the website first.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].target, product::website_address);
    EXPECT_EQ(opens[1].target, product::support_mail_link);
    EXPECT_TRUE(opens[1].target.starts_with("mailto:"));
    // A space has to be written as %20 inside a mailto link.
    EXPECT_TRUE(opens[1].target.ends_with("?subject=Pentilay%202.3.0"));
}

TEST_F(AboutWindowTest, TheTermsOpenInPlaceOfTheWindowAndClosingThemComesBack) {
    open();
    // A hovered link is underlined along its last whole row of pixels.
    const UiItem terms = ui->item("Terms of use");
    ui->hover(terms);
    // With a lower edge at 120.4 the last whole row starts at 119, and its middle is 119.5.
    const float last_row = std::floor(terms.rect.Max.y) - 1;
    // The strip reaches a few rows above and below, so a line painted in the wrong row is still
    // found and shows up as a wrong centre.
    const ImRect underline(terms.rect.Min.x, last_row - 3, terms.rect.Max.x, last_row + 4);
    EXPECT_EQ(ui->painted_extent(underline, current_visuals().hyperlink).GetCenter().y, last_row + 0.5f);
    ui->click(ui->item("Terms of use"));
    EXPECT_TRUE(app->terms_open);
    // Remembers where the terms were opened from, so that closing them leads back to the About
    // window; it is cleared on the way back.
    EXPECT_TRUE(app->terms_from_about);
    EXPECT_FALSE(app->about_open);
    ui->until_idle(); // a window takes its size and place over its first frames
    EXPECT_TRUE(ui->has("Pentilay terms of use")) << "the terms' title";
    EXPECT_FALSE(ui->has("Website"));

    ui->click(ui->item("Close"));
    EXPECT_FALSE(app->terms_open);
    EXPECT_FALSE(app->terms_from_about);
    EXPECT_TRUE(app->about_open);
}

} // namespace
} // namespace pentilay::testing
