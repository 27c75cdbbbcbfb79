#pragma once
// What self-install and uninstall need from the system, as small interfaces, so that
// the sequences in shell/install.h run natively over an in-memory registry and
// temporary folders.
//
//   seam             Windows (src/win/install_system.h)   native tests (tests/shell)
//   UserRegistry     HKEY_CURRENT_USER                    MemoryRegistry
//   InstallFiles     Win32 file calls                     TempFolderFiles (std::filesystem)
//   ShortcutWriter   the shell link object (COM)          RecordingShortcuts
//   OtherCopies      named mutex and event, CreateProcess ScriptedCopies
//   UserDialog       message_box                          ScriptedDialog
//
// Clock and sleep come from `Platform`. Every call runs on the thread that installs or
// uninstalls (the UI thread, or the main thread before any window exists).

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// The current user's registry hive. Keys are paths below it ("Software\\..."), names
// and keys are ASCII.
class UserRegistry {
public:
    virtual ~UserRegistry() = default;

    // A string value (REG_SZ), creating the key when missing. Whether it was written.
    virtual bool set_string(std::string_view key, std::string_view name, std::string_view text) = 0;
    // A 32-bit number (REG_DWORD), creating the key when missing.
    virtual bool set_dword(std::string_view key, std::string_view name, std::uint32_t number) = 0;
    // The value's text when it exists, is a string that fits in 4096 bytes and reads as
    // valid UTF-16; else none.
    virtual std::optional<std::string> read_string(std::string_view key, std::string_view name) const = 0;
    // Whether the value exists, whatever its type.
    virtual bool value_exists(std::string_view key, std::string_view name) const = 0;
    virtual void delete_value(std::string_view key, std::string_view name) = 0;
    // Deletes the key with its values and sub-keys.
    virtual void delete_key(std::string_view key) = 0;
    virtual bool key_exists(std::string_view key) const = 0;
};

// What a folder entry is. A link is any entry that leads elsewhere (a symbolic link, a
// junction, another reparse point): removing it removes the link, never what it leads to.
enum class EntryKind { file, folder, link };

struct FolderEntry {
    std::filesystem::path name; // the file name only
    EntryKind kind = EntryKind::file;
};

class InstallFiles {
public:
    virtual ~InstallFiles() = default;

    // Creates the folder with every missing parent; the error is the system's text.
    virtual Result<void> create_folders(const std::filesystem::path& folder) = 0;
    // Copies a file over `to` (replacing it); the error is the system's text.
    virtual Result<void> copy_file(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Whether both name the same file (`same_path`).
    virtual bool same_file(const std::filesystem::path& first, const std::filesystem::path& second) const = 0;
    // The file's size in bytes; none for a folder or what cannot be read.
    virtual std::optional<std::uint64_t> file_size(const std::filesystem::path& file) const = 0;
    // The entry's kind, without following a link; none when nothing is there.
    virtual std::optional<EntryKind> entry_kind(const std::filesystem::path& path) const = 0;
    // The entries of a folder (a link to a folder is followed); none when it is not a
    // folder or cannot be read.
    virtual std::optional<std::vector<FolderEntry>> list_folder(const std::filesystem::path& folder) const = 0;
    // Removes a file, an empty folder or a link itself; whether it is gone.
    virtual bool remove(const std::filesystem::path& path) = 0;
    // Renames (moves within the volume), replacing `to`; whether it moved.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual void set_current_folder(const std::filesystem::path& folder) = 0;
};

// The properties of one shortcut file.
struct ShortcutLink {
    std::filesystem::path target;
    std::filesystem::path working_folder;
    std::filesystem::path icon;
    int icon_index = 0;
    std::string description;
    friend bool operator==(const ShortcutLink&, const ShortcutLink&) = default;
};

class ShortcutWriter {
public:
    virtual ~ShortcutWriter() = default;
    // Writes (or overwrites) the shortcut file; whether it was saved.
    virtual bool write(const ShortcutLink& link, const std::filesystem::path& file) = 0;
};

// The other copies of the program on this desktop.
class OtherCopies {
public:
    virtual ~OtherCopies() = default;
    // Whether a copy holds the single-instance mutex.
    virtual bool other_instance_running() const = 0;
    // Asks the running copy to save its state and end (the Quit event).
    virtual void signal_quit() = 0;
    // Starts the installed copy with "--after-install" and does not wait for it; a
    // failure to start is ignored.
    virtual void launch_installed_copy(const std::filesystem::path& installed_exe) = 0;
};

// The user, through native message boxes.
class UserDialog {
public:
    virtual ~UserDialog() = default;
    // A yes/no question; true only for Yes.
    virtual bool ask(std::string_view question) = 0;
    // An information notice with an OK button.
    virtual void tell(std::string_view notice) = 0;
};

} // namespace pentilay
