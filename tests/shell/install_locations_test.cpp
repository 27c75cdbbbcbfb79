/*
 * Pins the paths, command lines and registry values that an install is built from. The functions
 * are called directly and their results compared with literal text, so no registry or installed
 * file is needed; only the install folder depends on outside state, the LOCALAPPDATA variable,
 * which the test sets itself.
 */
#include "shell/install_locations.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pentilay {

// GoogleTest finds this by argument-dependent lookup, which would miss it inside the unnamed
// namespace below. Text is quoted, so a failure shows "1" and 1 as different values.
void PrintTo(const RegistryValue& value, std::ostream* out) {
    *out << value.name << " = ";
    if (const auto* text = std::get_if<std::string>(&value.data)) *out << '"' << *text << '"';
    else *out << std::get<std::uint32_t>(value.data);
}

namespace {

namespace fs = std::filesystem;

TEST(InstallLocations, InstallDirIsUnderLocalAppDataOrTheTemporaryFolder) {
    {
        // The braces end this override before the loop sets the same variable again.
        testing::ScopedEnvironment local("LOCALAPPDATA", "/users/ana/local");
        EXPECT_EQ(install_dir(), fs::path("/users/ana/local") / "Programs" / "Pentilay");
        EXPECT_EQ(installed_exe_path(), install_dir() / "Pentilay.exe");
    }
    // Unset and empty both mean the temporary folder: an empty value must not make
    // the install folder relative to wherever the program was started.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        testing::ScopedEnvironment local("LOCALAPPDATA", value);
        EXPECT_EQ(install_dir(), fs::temp_directory_path() / "Programs" / "Pentilay");
    }
}

TEST(InstallLocations, RunValueQuotesThePathAndStartsMinimized) {
    EXPECT_EQ(run_value_data("/users/ana/Programs/Pentilay/Pentilay.exe"),
              "\"/users/ana/Programs/Pentilay/Pentilay.exe\" --minimized");
    EXPECT_EQ(run_value_data("/a folder/with spaces/P.exe"), "\"/a folder/with spaces/P.exe\" --minimized");
}

TEST(InstallLocations, UninstallEntryHasItsNineValuesInOrder) {
#ifdef _WIN32
    // Each platform needs its own spelling, because joining the exe name uses the native
    // separator.
    const fs::path folder = L"C:\\Users\\ana\\AppData\\Local\\Programs\\Pentilay";
    const std::string folder_text = "C:\\Users\\ana\\AppData\\Local\\Programs\\Pentilay";
    const std::string exe_text = folder_text + "\\Pentilay.exe";
#else
    const fs::path folder = "/home/ana/.local/Programs/Pentilay";
    const std::string folder_text = "/home/ana/.local/Programs/Pentilay";
    const std::string exe_text = folder_text + "/Pentilay.exe";
#endif
    // The types count as well as the texts: a variant holding the string "1" is not equal to one
    // holding the number 1. DisplayVersion is a literal, so a new product version has to be
    // entered here too.
    const std::vector<RegistryValue> expected{
        {"DisplayName", std::string("Pentilay")},
        {"DisplayVersion", std::string("2.3.0")},
        {"Publisher", std::string("Pentilay")},
        {"DisplayIcon", exe_text + ",0"},
        {"InstallLocation", folder_text},
        {"UninstallString", "\"" + exe_text + "\" --uninstall"},
        {"NoModify", std::uint32_t{1}},
        {"NoRepair", std::uint32_t{1}},
        {"EstimatedSize", std::uint32_t{8789}},
    };
    // 9,000,000 bytes / 1024 is 8789.06, stored as 8789.
    EXPECT_EQ(uninstall_values(folder / "Pentilay.exe", folder, 9'000'000), expected);
}

TEST(InstallLocations, EstimatedSizeIsWholeKibibytes) {
    struct Row {
        std::optional<std::uint64_t> bytes;
        std::uint32_t kib;
    };
    // Part of a kibibyte is dropped, an unknown size counts as 0, and a result too large for 32
    // bits stops at the maximum: 2^60 bytes would be 2^50 KiB.
    for (const Row& row : {Row{9'000'000, 8789}, Row{0, 0}, Row{1023, 0}, Row{1024, 1}, Row{2047, 1},
                           Row{std::nullopt, 0}, Row{std::uint64_t{1} << 60, 0xFFFFFFFFu}}) {
        EXPECT_EQ(estimated_size_kib(row.bytes), row.kib) << (row.bytes ? *row.bytes : 0);
    }
}

} // namespace
} // namespace pentilay
