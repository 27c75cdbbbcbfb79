/*
 * Builds the install paths and the texts and numbers that the registry holds for the installed
 * program. Nothing is written here: install.cpp passes the results to the registry.
 */
#include "shell/install_locations.h"

#include "platform/data_dir.h"
#include "model/path_text.h"
#include "shell/product.h"

#include <limits>

namespace pentilay {

std::filesystem::path install_dir() { return environment_folder_or_temp("LOCALAPPDATA") / "Programs" / "Pentilay"; }

// InstallLocations::installed_exe spells the same file name, so the two must change together.
std::filesystem::path installed_exe_path() { return install_dir() / "Pentilay.exe"; }

namespace {

// `path` in double quotes followed by `arguments`. (Built by appending: GCC 12 warns
// falsely about a "literal + string" chain.)
std::string quoted_with_arguments(const std::filesystem::path& path, std::string_view arguments) {
    // The quotes keep a path with spaces together as one argument, and `arguments` must bring its
    // own leading space: C:\My Apps\Pentilay.exe gives "C:\My Apps\Pentilay.exe" --minimized.
    std::string text = "\"";
    text += path_to_utf8_lossy(path);
    text += '"';
    text += arguments;
    return text;
}

} // namespace

std::string run_value_data(const std::filesystem::path& exe) { return quoted_with_arguments(exe, " --minimized"); }

std::uint32_t estimated_size_kib(std::optional<std::uint64_t> bytes) {
    if (!bytes) return 0;
    // 1536 bytes give 1, and 1023 give 0, the same as an unknown size. A count too large for 32
    // bits is held at the maximum, since the cast alone would wrap round.
    const std::uint64_t kib = *bytes / 1024;
    return kib > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(kib);
}

std::vector<RegistryValue> uninstall_values(const std::filesystem::path& installed_exe,
                                            const std::filesystem::path& install_folder,
                                            std::optional<std::uint64_t> exe_size) {
    const std::string exe = path_to_utf8_lossy(installed_exe);
    // The type of each value picks the registry type in write_uninstall_entry, so the numbers must
    // stay std::uint32_t.
    return {
        {"DisplayName", std::string("Pentilay")},
        {"DisplayVersion", std::string(product::version)},
        {"Publisher", std::string("Pentilay")},
        {"DisplayIcon", exe + ",0"},
        {"InstallLocation", path_to_utf8_lossy(install_folder)},
        {"UninstallString", quoted_with_arguments(installed_exe, " --uninstall")},
        {"NoModify", std::uint32_t{1}},
        {"NoRepair", std::uint32_t{1}},
        {"EstimatedSize", estimated_size_kib(exe_size)},
    };
}

} // namespace pentilay
