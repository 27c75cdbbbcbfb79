/*
 * Checks that data_dir() gives the Pentilay folder under APPDATA, or under the temporary folder
 * when that variable is unset or empty.
 */
#include "platform/data_dir.h"

#include "support/environment.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using testing::ScopedEnvironment;

TEST(DataDir, IsPentilayInAppData) {
    const std::filesystem::path app_data = std::filesystem::temp_directory_path() / "roaming";
    ScopedEnvironment environment("APPDATA", app_data.string());
    EXPECT_EQ(data_dir(), app_data / "Pentilay");
}

TEST(DataDir, FallsBackToTheTemporaryFolderWhenAppDataIsUnsetOrEmpty) {
    const std::filesystem::path fallback = std::filesystem::temp_directory_path() / "Pentilay";
    {
        // nullopt stands for an unset variable, a separate case from the empty string below; the
        // braces end one environment before the next begins.
        ScopedEnvironment environment("APPDATA", std::nullopt);
        EXPECT_EQ(data_dir(), fallback);
    }
    {
        // An empty value would otherwise make "Pentilay" a relative folder.
        ScopedEnvironment environment("APPDATA", "");
        EXPECT_EQ(data_dir(), fallback);
    }
}

} // namespace
} // namespace pentilay
