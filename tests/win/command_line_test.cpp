/*
 * Checks that options are found only as whole, case-sensitive arguments, and that the process's
 * own argument list begins with its program path.
 */
#include "win/command_line.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(HasArg, MatchesWholeArgumentsExactly) {
    const std::vector<std::wstring> arguments = {L"C:\\Pentilay\\Pentilay.exe", L"--minimized", L"--Install",
                                                 L"--no-launchx", L"x--after-install"};
    struct Row {
        const wchar_t* option;
        bool present;
    };
    const Row rows[] = {
        {L"--minimized", true},
        {L"--install", false},      // letter case differs
        {L"--no-launch", false},    // something appended
        {L"--after-install", false}, // something prepended
        {L"--uninstall", false},
    };
    // The near misses in `arguments` would each satisfy a looser comparison: one ignoring case, or
    // one looking for a prefix or suffix.
    for (const Row& row : rows) EXPECT_EQ(has_arg(arguments, row.option), row.present) << row.option;
}

TEST(CommandLineArguments, StartWithTheProgramPath) {
    const std::vector<std::wstring> arguments = command_line_arguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments.front().find(L"pentilay_tests"), std::wstring::npos);
}

} // namespace
} // namespace pentilay
