// Start with Windows for this executable, through the real Run key (the value there
// before the test is put back afterwards).

#include "win/install.h"

#include "shell/install_locations.h"
#include "win/install_system.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pentilay {
namespace {

class RunAtStartupTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = registry_.read_string(run_key, run_value_name); }
    void TearDown() override {
        if (saved_) (void)registry_.set_string(run_key, run_value_name, *saved_);
        else registry_.delete_value(run_key, run_value_name);
    }
    Win32UserRegistry registry_;
    std::optional<std::string> saved_;
};

TEST_F(RunAtStartupTest, EnablingWritesThisExecutableMinimizedAndDisablingDeletesIt) {
    apply_run_at_startup(true);
    EXPECT_TRUE(run_value_present());
    const Result<std::filesystem::path> running = running_executable_path();
    ASSERT_TRUE(running);
    EXPECT_EQ(registry_.read_string(run_key, run_value_name), run_value_data(running.value()));

    apply_run_at_startup(false);
    EXPECT_FALSE(run_value_present());
    EXPECT_FALSE(registry_.value_exists(run_key, run_value_name));
    apply_run_at_startup(false); // already gone
    EXPECT_FALSE(run_value_present());
}

TEST(InstalledCopy, TheTestBinaryIsNotTheInstalledCopy) { EXPECT_FALSE(is_installed_copy()); }

} // namespace
} // namespace pentilay
