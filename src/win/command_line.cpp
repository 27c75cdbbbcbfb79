/*
 * Splits command lines through the shell's parser and looks options up in the result.
 */
#include "win/command_line.h"

#include <algorithm>

#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace pentilay {

bool has_arg(const std::vector<std::wstring>& arguments, std::wstring_view option) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [option](const std::wstring& argument) { return argument == option; });
}

std::vector<std::wstring> command_line_arguments() { return split_command_line(GetCommandLineW()); }

std::vector<std::wstring> split_command_line(const std::wstring& line) {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(line.c_str(), &count);
    if (!split) return arguments;
    // Copies the strings first: the pointer array and its text share one block, which the single
    // LocalFree below releases.
    arguments.assign(split, split + count);
    LocalFree(split);
    return arguments;
}

} // namespace pentilay
