// A saver killed at any moment leaves a complete state file (native: fork and SIGKILL;
// the Windows build has its own version with TerminateProcess in tests/win).
#ifndef _WIN32

#include "crash_check.h"
#include "model/state.h"
#include "support/environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pentilay {
namespace {

using testing::crash_state;

// Each saver reports its first completed save through a pipe and is killed only after
// it, at a random moment of the saves that follow: every kill lands while saves go on,
// however slow the build.
TEST(StateFileCrash, EveryKilledSaverLeavesACompleteSavedState) {
    testing::TempFolder app_data;
    testing::ScopedEnvironment environment("APPDATA", app_data.path().string());
    save_state(crash_state(1));

    std::mt19937 random(20261218);
    for (int kill_number = 0; kill_number < 200; ++kill_number) {
        const auto first = static_cast<std::uint32_t>(kill_number + 1) * 100000;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            close(report[0]);
            save_state(crash_state(first));
            const char saved = 's';
            if (write(report[1], &saved, 1) != 1) _exit(2);
            for (std::uint32_t number = first + 1;; ++number) save_state(crash_state(number));
        }
        close(report[1]);
        char saved = 0;
        const ssize_t reported = read(report[0], &saved, 1);
        close(report[0]);
        if (reported == 1) usleep(static_cast<useconds_t>(random() % 8000));
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        ASSERT_EQ(reported, 1) << "saver " << kill_number << " ended before its first save";

        ASSERT_TRUE(testing::reads_back_a_state_saved_since(first)) << "after kill " << kill_number;
    }
}

} // namespace
} // namespace pentilay

#endif
