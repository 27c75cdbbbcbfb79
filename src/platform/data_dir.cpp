#include "platform/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace pentilay {

namespace {

// The value of an environment variable; empty when it is unset.
std::filesystem::path environment_path(const char* name) {
#ifdef _WIN32
    // The wide form keeps names outside the ANSI code page intact.
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide.c_str());
#else
    const char* value = std::getenv(name);
#endif
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path environment_folder_or_temp(const char* name) {
    std::filesystem::path base = environment_path(name);
    if (base.empty()) {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error);
    }
    return base;
}

std::filesystem::path data_dir() { return environment_folder_or_temp("APPDATA") / "Pentilay"; }

} // namespace pentilay
