// HTTPS requests through WinHTTP where no server answers: nothing comes back and the
// update check ends with its failure text. (The body's read loop and its cap are
// tested natively in tests/shell/https_body_test.cpp.)

#include "win/winhttp_client.h"

#include "shell/product.h"
#include "shell/update_check.h"

#include <gtest/gtest.h>

#include <memory>

namespace pentilay {
namespace {

TEST(HttpsRequest, RefusesAnythingButHttpsWithoutSendingIt) {
    for (const char* address : {"http://127.0.0.1/update.json", "ftp://127.0.0.1/", "https://127.0.0.1:80/", "https://"})
        EXPECT_EQ(https_request(address), std::nullopt) << address;
}

TEST(HttpsRequest, NoServerGivesNothing) {
    // Nothing listens on this machine's port 443 in the test environment.
    EXPECT_EQ(https_request("https://127.0.0.1/update.json"), std::nullopt);
}

TEST(UpdateCheckThroughWinHttp, WithoutAnAnswerTheCheckFailsWithItsText) {
    // The default manifest host is in the reserved ".example" domain, which never
    // resolves; a build set to a real host may find it.
    if (product::update_manifest_address.find(".example/") == std::string_view::npos)
        GTEST_SKIP() << "the manifest host is a real one: " << product::update_manifest_address;
    WinHttpClient client;
    UpdateCheck check;
    check.running = true;
    bool repainted = false;
    run_update_check(client, check, [&] { repainted = true; });
    EXPECT_TRUE(repainted);
    EXPECT_FALSE(check.running);
    const std::optional<UpdateOutcome> outcome = check.result.get();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, UpdateOutcome::Kind::failed);
    EXPECT_EQ(update_outcome_message(*outcome, [](std::string_view) -> Result<void> { return {}; }),
              "Could not check for updates. Check your internet connection.");
}

} // namespace
} // namespace pentilay
