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

std::vector<std::wstring> command_line_arguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) return arguments;
    arguments.assign(split, split + count);
    LocalFree(split);
    return arguments;
}

} // namespace pentilay
