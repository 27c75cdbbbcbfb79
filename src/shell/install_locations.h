#pragma once
// Where the installed program lives and what the registry holds for it.
//
//   install_dir()           %LOCALAPPDATA%\Programs\Pentilay (the temporary folder in
//                           place of LOCALAPPDATA when that is unset or empty)
//   installed exe           install_dir()\Pentilay.exe
//   installed languages     install_dir()\languages
//   Run value               HKCU\<run_key>, "Pentilay" = "\"<exe>\" --minimized"
//   uninstall entry         HKCU\<uninstall_key>, the nine values of `uninstall_values`

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pentilay {

inline constexpr std::string_view run_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view run_value_name = "Pentilay";
inline constexpr std::string_view uninstall_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pentilay";
inline constexpr std::string_view shortcut_description = "Pentilay - mouse and keyboard macros";

std::filesystem::path install_dir();
std::filesystem::path installed_exe_path();

// Everything the install and the uninstall touch, found once by the caller.
struct InstallLocations {
    Result<std::filesystem::path> running_exe = Failure{}; // the system's text when unknown
    std::filesystem::path install_dir;
    std::vector<std::filesystem::path> shortcuts; // Desktop first, then the Start menu
    std::filesystem::path data_dir;
    std::filesystem::path user_languages_dir;
    std::filesystem::path temp_dir;
    std::uint32_t process_id = 0;

    std::filesystem::path installed_exe() const { return install_dir / "Pentilay.exe"; }
    std::filesystem::path installed_languages() const { return install_dir / "languages"; }
};

// The Run value's data for `exe`: the path in double quotes, then " --minimized".
std::string run_value_data(const std::filesystem::path& exe);

// One value of the uninstall entry: a string (REG_SZ) or a number (REG_DWORD).
struct RegistryValue {
    std::string_view name;
    std::variant<std::string, std::uint32_t> data;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// The uninstall entry's values in the order they are written.
std::vector<RegistryValue> uninstall_values(const std::filesystem::path& installed_exe,
                                            const std::filesystem::path& install_folder,
                                            std::optional<std::uint64_t> exe_size);

// "EstimatedSize": whole KiB, the fraction dropped; 0 when the size is unknown.
std::uint32_t estimated_size_kib(std::optional<std::uint64_t> bytes);

} // namespace pentilay
