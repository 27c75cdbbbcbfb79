#pragma once
// Self-install, uninstall and start with Windows, over the seams of
// shell/install_seams.h (src/win/install.h wires them to the system).
//
// install:
//   running exe known? ── no ──▶ the system's text
//   create install_dir ── fails ─▶ "could not create the folder: {}"
//   running exe is the installed one? ── yes ──▶ skip to the shortcuts
//   (command line only) another copy runs? ── yes ──▶ signal Quit
//   copy over the installed exe, 21 attempts 250 ms apart ── fails ─▶ "copy failed: {}"
//   languages\*.json beside the running exe ─▶ install_dir\languages, and over the
//       user's own copies of those files (none added to the user's folder)
//   the shortcuts, the uninstall entry, the Run value re-pointed when it exists
//
// uninstall (after the user said Yes): Quit the running copy and wait until it has
// ended, delete the Run value, the uninstall entry, the shortcuts and the data folder,
// move a running installed exe out to the temporary folder, delete the install folder;
// then check what is really gone and say so.

#include "platform/platform.h"
#include "shell/install_locations.h"
#include "shell/install_seams.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace pentilay {

struct InstallSystem {
    UserRegistry& registry;
    InstallFiles& files;
    ShortcutWriter& shortcuts;
    OtherCopies& copies;
    UserDialog& dialog;
    Platform& platform; // the clock and sleeping
};

// Who installs: the running program itself (its own copy is about to end), or a copy
// started with "--install" (which asks a running copy to end first).
enum class Installer { running_program, command_line };

inline constexpr int copy_attempts = 21;
inline constexpr std::chrono::milliseconds copy_retry_pause{250};
// How often and how long the uninstall looks for the quitting copy to be gone.
inline constexpr std::chrono::milliseconds quit_poll_interval{100};
inline constexpr std::chrono::milliseconds quit_wait_limit{10'000};

// The self-install; the installed executable's path, or the error text (untranslated
// parts come from the system).
Result<std::filesystem::path> install(InstallSystem& system, const InstallLocations& locations, Installer installer);

// Copies `from` over `to`, trying up to `copy_attempts` times with `copy_retry_pause`
// between attempts; the failure is "copy failed: {}" with the last attempt's text.
Result<void> copy_with_retries(InstallFiles& files, Platform& platform, const std::filesystem::path& from,
                               const std::filesystem::path& to);

// Copies every "<name>.json" (exactly lower case) of `source` into `installed`, and over
// the file of the same name in `user` where there is one. Failures are ignored.
void copy_language_files(InstallFiles& files, const std::filesystem::path& source,
                         const std::filesystem::path& installed, const std::filesystem::path& user);

// Whether the Run value exists and reads as a string.
bool run_value_present(const UserRegistry& registry);
// Enable: writes the Run value for `exe`; disable: deletes it.
void set_run_value(UserRegistry& registry, const std::filesystem::path& exe, bool enable);

// "--install": the install as the command line does it; a failure is told to the user
// as "Installation failed: {}". On success the installed copy is started unless
// `no_launch`.
enum class AfterInstall { launch, no_launch };
void run_command_line_install(InstallSystem& system, const InstallLocations& locations, AfterInstall after);

// What an uninstall could not remove, as shown to the user: the registry entries by
// what they are, files and folders by their paths.
struct UninstallReport {
    bool confirmed = false;
    std::vector<std::string> left;
};

// "--uninstall": asks, removes, checks and tells. Nothing changes unless the user says Yes.
UninstallReport run_uninstall(InstallSystem& system, const InstallLocations& locations);

// "Pentilay has been uninstalled." when nothing is left, else what is left.
std::string uninstall_message(const UninstallReport& report);

} // namespace pentilay
