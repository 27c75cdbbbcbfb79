#pragma once
// The command line: split by the system's rules, options matched whole.

#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// True when any argument equals `option` exactly (case-sensitive, whole argument).
bool has_arg(const std::vector<std::wstring>& arguments, std::wstring_view option);

// A command line split by the system's rules (quotes, backslashes); the program path
// is the first argument.
std::vector<std::wstring> split_command_line(const std::wstring& line);

// This process's command line, split.
std::vector<std::wstring> command_line_arguments();

} // namespace pentilay
