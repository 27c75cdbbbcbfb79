#pragma once
// The install seams (shell/install_seams.h) on Win32, and the small named-object and
// path services that start-up and the window use as well.
//
// Everything runs on the calling thread; `Win32ShortcutWriter` initialises COM
// apartment-threaded on it (and never undoes that, as the thread may use COM again).

#include "platform/result.h"
#include "shell/install_locations.h"
#include "shell/install_seams.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace pentilay {

inline constexpr std::wstring_view single_instance_mutex_name = L"Local\\PentilaySingleInstance";
inline constexpr std::wstring_view show_event_name = L"Local\\PentilayShow";
inline constexpr std::wstring_view quit_event_name = L"Local\\PentilayQuit";

// Sets the named event when it exists (`EVENT_MODIFY_STATE`); nothing when it does not.
void signal_named_event(std::wstring_view name);

// Whether a copy of the program holds the single-instance mutex.
bool other_instance_running();

// Starts `exe` with the single argument "--after-install" and lets it go; a failure to
// start is ignored.
void launch_installed_copy(const std::filesystem::path& exe);

// Whether both paths name the same file: each canonicalised (left as it is when that
// fails, for instance because it does not exist), lower-cased, then compared exactly.
bool same_path(const std::filesystem::path& first, const std::filesystem::path& second);

// This executable's full path, or the system's text for why it cannot be found.
Result<std::filesystem::path> running_executable_path();

// "Pentilay.lnk" on the Desktop, then in the Start menu's programs; a folder the
// system cannot give is left out.
std::vector<std::filesystem::path> shortcut_paths();

// The locations of this user and this process.
InstallLocations current_install_locations();

class Win32UserRegistry final : public UserRegistry {
public:
    bool set_string(std::string_view key, std::string_view name, std::string_view text) override;
    bool set_dword(std::string_view key, std::string_view name, std::uint32_t number) override;
    std::optional<std::string> read_string(std::string_view key, std::string_view name) const override;
    bool value_exists(std::string_view key, std::string_view name) const override;
    void delete_value(std::string_view key, std::string_view name) override;
    void delete_key(std::string_view key) override;
    bool key_exists(std::string_view key) const override;
};

// Reparse points (junctions, symbolic links, mount points) are reported as links, so
// a tree removal never enters them.
class Win32InstallFiles final : public InstallFiles {
public:
    Result<void> create_folders(const std::filesystem::path& folder) override;
    Result<void> copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool same_file(const std::filesystem::path& first, const std::filesystem::path& second) const override;
    std::optional<std::uint64_t> file_size(const std::filesystem::path& file) const override;
    std::optional<EntryKind> entry_kind(const std::filesystem::path& path) const override;
    std::optional<std::vector<FolderEntry>> list_folder(const std::filesystem::path& folder) const override;
    bool remove(const std::filesystem::path& path) override;
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void set_current_folder(const std::filesystem::path& folder) override;
};

// Through the shell link object: target, working folder, icon and description are set
// in this order, each only after the one before succeeded, and the file is saved only
// when all four did.
class Win32ShortcutWriter final : public ShortcutWriter {
public:
    bool write(const ShortcutLink& link, const std::filesystem::path& file) override;
};

class Win32OtherCopies final : public OtherCopies {
public:
    bool other_instance_running() const override { return pentilay::other_instance_running(); }
    void signal_quit() override { signal_named_event(quit_event_name); }
    void launch_installed_copy(const std::filesystem::path& exe) override { pentilay::launch_installed_copy(exe); }
};

// Native message boxes (`message_box`) in the current language.
class MessageBoxDialog final : public UserDialog {
public:
    bool ask(std::string_view question) override;
    void tell(std::string_view notice) override;
};

} // namespace pentilay
