/*
 * Follows an update check from version text to the sentence shown to the user. parse_version and
 * outcome_from_body are tested on plain strings; run_update_check and start_update_check get a
 * scripted client in place of the network, so no request leaves the machine. The last steps are
 * the message with its attempt to open the download page, and the product constants that the check
 * relies on. An UpdateCheck is the state shared between the check and its caller: a running flag
 * and a slot for the result.
 */
#include "shell/update_check.h"

#include "shell/product.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using Kind = UpdateOutcome::Kind;
// Version and url are filled in only for new_version; the comparisons below count on both being
// empty here.
const UpdateOutcome up_to_date{Kind::up_to_date, "", ""};
const UpdateOutcome failed{Kind::failed, "", ""};

TEST(ParseVersion, PartsAreNumbersAndAnythingElseIsZero) {
    struct Row {
        const char* text;
        VersionNumber parts;
    };
    // A dot always starts another part, so "2.3." has three. Leading small v's are dropped, but a
    // capital V stays and spoils its part. A part that is not wholly a number becomes 0 and keeps
    // nothing of its digits: "1+build" gives 0, not 1. Space around a part and one plus sign are
    // accepted, and 4294967296, one above the 32-bit maximum, gives 0 and not the maximum.
    const Row rows[] = {
        {"2.3.0", {2, 3, 0}},
        {"v2.4.0", {2, 4, 0}},
        {"vvv2.4", {2, 4}},
        {"V2.4.0", {0, 4, 0}},
        {"", {0}},
        {"3", {3}},
        {" 2 . +3 .\t4 ", {2, 3, 4}},
        {"2..3", {2, 0, 3}},
        {"2.3.", {2, 3, 0}},
        {"1.0-beta", {1, 0}},
        {"1+build.2", {0, 2}},
        {"+.-1.+", {0, 0, 0}},
        {"4294967295.4294967296", {4294967295u, 0}},
        {"00012.0x1", {12, 0}},
    };
    for (const Row& row : rows) EXPECT_EQ(parse_version(row.text), row.parts) << row.text;
}

TEST(OutcomeFromBody, ComparesTheManifestVersionWithOurs) {
    struct Row {
        const char* version;
        Kind kind;
    };
    const Row rows[] = {
        {"2.3.0", Kind::up_to_date}, {"v2.3.0", Kind::up_to_date}, {"2.3", Kind::up_to_date},
        {"V2.4.0", Kind::up_to_date}, {"2.2.9", Kind::up_to_date}, {"1.99.99", Kind::up_to_date},
        {"2.3.1", Kind::new_version}, {"v2.4", Kind::new_version}, {"2.3.0.1", Kind::new_version},
        {"3", Kind::new_version},
    };
    for (const Row& row : rows) {
        const std::string body =
            std::string("{\"version\": \"") + row.version + "\", \"url\": \"https://www.pentilay.example/get\"}";
        const UpdateOutcome outcome = outcome_from_body(body, "2.3.0");
        EXPECT_EQ(outcome.kind, row.kind) << row.version;
        if (row.kind == Kind::new_version) {
            // Handed on as written in the manifest, with any leading v, because this text is shown
            // to the user.
            EXPECT_EQ(outcome.version, row.version);
            EXPECT_EQ(outcome.url, "https://www.pentilay.example/get");
        }
    }
}

TEST(OutcomeFromBody, AnythingButOneManifestWithASecureAddressFails) {
    // Where a version can be read it is 9, newer than 2.3.0, so such a row can fail only by its
    // form or its address. The scheme must be https in small letters, a byte order mark or a
    // second value spoils the whole body, and the last row fails although its first url would do.
    const char* bodies[] = {
        "",
        "<html><body>404 Not Found</body></html>",
        "\xEF\xBB\xBF{\"version\":\"9\",\"url\":\"https://a/\"}",
        "{\"version\":\"9\",\"url\":\"https://a/\"} {}",
        "{\"version\":\"9\",\"url\":\"https://a/\"",
        "[\"9\", \"https://a/\"]",
        "{\"version\":\"9\"}",
        "{\"url\":\"https://a/\"}",
        "{\"version\":9,\"url\":\"https://a/\"}",
        "{\"version\":\"9\",\"url\":42}",
        "{\"version\":\"9\",\"url\":\"http://a/\"}",
        "{\"version\":\"9\",\"url\":\"HTTPS://a/\"}",
        "{\"version\":\"9\",\"url\":\"javascript:alert(1)\"}",
        "{\"version\":\"9\",\"url\":\"https://a/\",\"url\":\"http://b/\"}",
    };
    for (const char* body : bodies) EXPECT_EQ(outcome_from_body(std::string(body), "2.3.0").kind, Kind::failed) << body;
    // No body at all, as when the request got no answer, ends the same way as a bad one.
    EXPECT_EQ(outcome_from_body(std::nullopt, "2.3.0").kind, Kind::failed);
}

TEST(OutcomeFromBody, WhiteSpaceAroundAndOtherMembersAreFine) {
    const UpdateOutcome outcome = outcome_from_body(
        std::string(" \r\n\t{\"notes\":[1,2],\"version\":\"2.5.0\",\"url\":\"https://a/b\"}\n "), "2.3.0");
    EXPECT_EQ(outcome, (UpdateOutcome{Kind::new_version, "2.5.0", "https://a/b"}));
}

// Gives the same body to each request and notes the address. nullopt plays the server that does
// not answer.
class ScriptedClient final : public HttpsClient {
public:
    explicit ScriptedClient(std::optional<std::string> body) : body_(std::move(body)) {}
    std::optional<std::string> request(std::string_view address) override {
        addresses.emplace_back(address);
        return body_;
    }
    std::vector<std::string> addresses;

private:
    std::optional<std::string> body_;
};

TEST(RunUpdateCheck, FetchesTheManifestFillsTheSlotClearsTheFlagAndRepaints) {
    ScriptedClient client(std::string("{\"version\":\"2.3.0\",\"url\":\"https://a/\"}"));
    UpdateCheck check;
    check.running = true;
    // An outcome from an earlier check, which the new one must replace.
    check.result.set(UpdateOutcome{Kind::new_version, "1", "https://old/"});
    int repaints = 0;
    run_update_check(client, check, [&] {
        // Checked inside the callback because only there does the order show: by the time a
        // repaint is asked for, the flag must be down and the slot filled.
        EXPECT_FALSE(check.running.load()); // the frame that repaints sees the result
        EXPECT_TRUE(check.result.get().has_value());
        ++repaints;
    });
    EXPECT_EQ(client.addresses, std::vector<std::string>{std::string(product::update_manifest_address)});
    EXPECT_EQ(check.result.get(), up_to_date);
    EXPECT_EQ(repaints, 1);
}

TEST(StartUpdateCheck, RunsOnItsOwnThreadAndFailsWithoutAnAnswer) {
    auto check = std::make_shared<UpdateCheck>();
    check->result.set(up_to_date);
    std::atomic<bool> repainted{false};
    std::thread::id check_thread;
    const std::thread::id this_thread = std::this_thread::get_id();
    // The check and the client are passed as shared pointers, so the new thread can hold them for
    // as long as it needs.
    start_update_check(check, std::make_shared<ScriptedClient>(std::nullopt), [&] {
        check_thread = std::this_thread::get_id();
        // Set last: the thread id is a plain variable, and this atomic store is what makes it
        // readable from the test's thread once the flag is seen.
        repainted = true;
    });
    // The slot was emptied when the check started; wait for its end.
    for (int i = 0; i < 1000 && !repainted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Has to stop the test if the wait of 1000 x 5 ms runs out, since check_thread may be read
    // only after the flag is seen.
    ASSERT_TRUE(repainted);
    EXPECT_NE(check_thread, this_thread);
    EXPECT_FALSE(check->running);
    EXPECT_EQ(check->result.get(), failed);
}

TEST(UpdateOutcomeMessage, SaysWhatHappenedIncludingADownloadPageThatDidNotOpen) {
    std::vector<std::string> opened;
    const auto opens = [&](std::string_view url) -> Result<void> {
        opened.emplace_back(url);
        return {};
    };
    // Used for the other two outcomes as well: they have no page to open, so an opener that fails
    // must not change their text.
    const auto fails = [](std::string_view) -> Result<void> { return Failure{"no browser"}; };
    const UpdateOutcome newer{Kind::new_version, "v2.4.0", "https://www.pentilay.example/download"};

    EXPECT_EQ(update_outcome_message(newer, opens),
              "A new version is available: v2.4.0. Its download page has been opened.");
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.pentilay.example/download"});
    // When the page does not open, the message gives the address itself, so the user can still
    // reach it.
    EXPECT_EQ(update_outcome_message(newer, fails),
              "A new version is available: v2.4.0. Its download page could not be opened; it is at "
              "https://www.pentilay.example/download");
    EXPECT_EQ(update_outcome_message(up_to_date, fails), "You have the latest version.");
    EXPECT_EQ(update_outcome_message(failed, fails),
              "Could not check for updates. Check your internet connection.");
}

TEST(Product, ManifestIsUpdateJsonOverHttpsAndTheMailSubjectCarriesTheVersion) {
    // A literal on purpose, so a new version number fails here until it is entered. The mail
    // subject below repeats it, with %20 as the encoded space.
    EXPECT_EQ(product::version, "2.3.0");
    EXPECT_TRUE(product::update_manifest_address.starts_with("https://"));
    EXPECT_TRUE(product::update_manifest_address.ends_with("/update.json"));
    EXPECT_TRUE(product::website_address.starts_with("https://"));
    EXPECT_TRUE(product::support_mail_link.ends_with("?subject=Pentilay%202.3.0"));
    EXPECT_TRUE(product::support_mail_link.starts_with("mailto:"));
}

} // namespace
} // namespace pentilay
