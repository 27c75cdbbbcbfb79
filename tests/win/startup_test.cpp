/*
 * Runs whole command lines through split_command_line and read_start_options, then checks both the
 * options read and the role that command_line_role derives from them.
 */
#include "win/startup.h"

#include "win/command_line.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(StartOptions, ComeFromWholeArgumentsSplitByTheSystemsRules) {
    struct Row {
        const wchar_t* line;
        StartOptions options;
        CommandLineRole role;
    };
    // The arguments follow the field order of StartOptions, so options(0, 1, 1, 0, 0) sets install
    // and no_launch.
    auto options = [](bool uninstall, bool install, bool no_launch, bool after_install, bool minimized) {
        return StartOptions{uninstall, install, no_launch, after_install, minimized};
    };
    // When both flags are given, both stay set in the options but the role is Uninstaller, as the
    // fourth row expects.
    const Row rows[] = {
        {LR"("C:\Program Files\Pentilay.exe")", options(0, 0, 0, 0, 0), CommandLineRole::Program},
        {LR"(Pentilay.exe "--minimized")", options(0, 0, 0, 0, 1), CommandLineRole::Program},
        {LR"(Pentilay.exe --install --no-launch)", options(0, 1, 1, 0, 0), CommandLineRole::Installer},
        {LR"(Pentilay.exe --install --uninstall)", options(1, 1, 0, 0, 0), CommandLineRole::Uninstaller},
        {LR"(Pentilay.exe --after-install --after-install x)", options(0, 0, 0, 1, 0), CommandLineRole::Program},
        // Letter case, something appended, two options in one quoted argument.
        {LR"(Pentilay.exe --Minimized --install=1 "--minimized --install")", options(0, 0, 0, 0, 0),
         CommandLineRole::Program},
        // The program path itself counts as an argument.
        {LR"(--uninstall)", options(1, 0, 0, 0, 0), CommandLineRole::Uninstaller},
    };
    for (const Row& row : rows) {
        const StartOptions read = read_start_options(split_command_line(row.line));
        // The command line is added to the failure text because the rows share this check.
        EXPECT_EQ(read, row.options) << row.line;
        EXPECT_EQ(command_line_role(read), row.role);
    }
}

} // namespace
} // namespace pentilay
