// A saver killed at any moment leaves a complete state file (native: fork and SIGKILL;
// the Windows build has its own version with TerminateProcess in tests/win).
#ifndef _WIN32

#include "crash_check.h"
#include "model/state.h"
#include "support/environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pentilay {
namespace {

using testing::crash_state;

TEST(StateFileCrash, EveryKilledSaverLeavesACompleteSavedState) {
    testing::TempFolder app_data;
    testing::ScopedEnvironment environment("APPDATA", app_data.path().string());
    save_state(crash_state(1));

    std::mt19937 random(20261218);
    std::set<std::uint32_t> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int kills = 0;
    for (; kills < 200 && std::chrono::steady_clock::now() < deadline; ++kills) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (std::uint32_t number = static_cast<std::uint32_t>(kills + 1) * 100000;; ++number)
                save_state(crash_state(number));
        }
        usleep(static_cast<useconds_t>(random() % 8000));
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);

        ASSERT_TRUE(testing::reads_back_a_saved_state(seen)) << "after kill " << kills;
    }
    EXPECT_GE(kills, 200);
    // The kills landed while saves went on, not only before the first one.
    EXPECT_GT(seen.size(), 50u);
}

} // namespace
} // namespace pentilay

#endif
