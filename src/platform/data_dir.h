#pragma once
// Where Pentilay keeps its files for the user: the state file and the languages folder.

#include <filesystem>

namespace pentilay {

// The folder "Pentilay" in the folder named by the environment variable APPDATA, or in
// the system's temporary folder when APPDATA is unset or empty. Read on every call.
std::filesystem::path data_dir();

// The folder named by the environment variable `name`, or the system's temporary folder
// when it is unset or empty. Read on every call.
std::filesystem::path environment_folder_or_temp(const char* name);

} // namespace pentilay
