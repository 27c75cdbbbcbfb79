/*
 * Carries out on Windows the single steps that the install and uninstall sequences are made of:
 * registry values under the current user, files and folders, shortcuts, message boxes, and the
 * checks on paths and running copies. The helpers at the top turn Win32's differing failure signs
 * into empty optionals or booleans, and the seam classes build on them. Steps keep no state
 * between calls; their order is the caller's business. Where a failure matters it comes back as a
 * Result, false or none, while a few steps ignore it.
 */
#include "win/install_system.h"

#include "lang/languages.h"
#include "platform/data_dir.h"
#include "win/shell.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <array>
#include <system_error>

namespace pentilay {

using Microsoft::WRL::ComPtr;

namespace {

// A kernel handle closed when it goes out of scope.
class OwnedHandle {
public:
    // CreateFileW fails with INVALID_HANDLE_VALUE but OpenEventW and OpenMutexW fail with null;
    // folding both into null lets one test serve for all.
    explicit OwnedHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~OwnedHandle() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

// The path as the system resolves it (links followed, the name's true case and long
// form), or none when the file cannot be opened.
std::optional<std::wstring> final_path(const std::filesystem::path& path) {
    // Access 0 asks for no reading or writing, and full sharing lets files in use be opened.
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder.
    const OwnedHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return std::nullopt;
    std::wstring text(MAX_PATH, L'\0');
    // A 300-character path answers 301 on the first try, the buffer grows to 301, and the second
    // try returns 300, which fits. If the path grew again in between, the result is none.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(file.get(), text.data(), static_cast<DWORD>(text.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::nullopt;
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(length); // the size it needs, terminating 0 included
    }
    return std::nullopt;
}

std::wstring lower_case(std::wstring text) {
    if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::optional<std::filesystem::path> known_folder(const KNOWNFOLDERID& id) {
    wchar_t* folder = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &folder);
    std::optional<std::filesystem::path> path;
    if (SUCCEEDED(result) && folder != nullptr) path = std::filesystem::path(folder);
    // The buffer has to be freed after a failure too; null is accepted. The path object made above
    // holds its own copy.
    CoTaskMemFree(folder);
    return path;
}

DWORD attributes_of(const std::filesystem::path& path) { return GetFileAttributesW(path.c_str()); }

bool is_folder(DWORD attributes) {
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit included, so without the first
    // test a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Expects valid attributes. The link test comes first because a junction carries both bits: 0x410
// is a link, 0x10 a folder.
EntryKind kind_of(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::folder;
    return EntryKind::file;
}

// Whether the UTF-16 text pairs every surrogate.
bool is_valid_utf16(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            // Steps over the low half just checked, which would otherwise be refused as unpaired:
            // D83D DE00 passes, D83D 0041 does not.
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace

void signal_named_event(std::wstring_view name) {
    // A view need not end in a 0, which OpenEventW requires, so the name is copied. If no process
    // has made the event, nothing happens.
    const std::wstring terminated(name);
    const OwnedHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, terminated.c_str()));
    if (event) SetEvent(event.get());
}

// Tests only whether the named mutex exists, so one held by this process would count as well.
bool other_instance_running() {
    const std::wstring name(single_instance_mutex_name);
    const OwnedHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()));
    return static_cast<bool>(mutex);
}

void launch_installed_copy(const std::filesystem::path& exe) {
    // Windows paths cannot hold a double quote, so quoting is enough.
    std::wstring command_line = L"\"" + exe.wstring() + L"\" --after-install";
    // CreateProcessW may write into the command line, hence the modifiable string. A failed start
    // is not reported.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        // Closing both handles only gives up this process's hold on them; the started copy runs
        // on.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

bool same_path(const std::filesystem::path& first, const std::filesystem::path& second) {
    const std::wstring one = lower_case(final_path(first).value_or(first.wstring()));
    const std::wstring other = lower_case(final_path(second).value_or(second.wstring()));
    return one == other;
}

Result<std::filesystem::path> running_executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    while (path.size() <= 32768) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return Failure{system_error_text(GetLastError())};
        // A cut-off path returns the full buffer size, so only a smaller length means it is whole:
        // 300 characters fill the 260 buffer and fit in the next one of 520.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2); // cut short: try a larger buffer
    }
    return Failure{system_error_text(ERROR_INSUFFICIENT_BUFFER)};
}

// A folder the system cannot name is left out, so the list may hold fewer than two paths, or none.
std::vector<std::filesystem::path> shortcut_paths() {
    std::vector<std::filesystem::path> paths;
    for (const KNOWNFOLDERID* id : {&FOLDERID_Desktop, &FOLDERID_Programs}) {
        if (const auto folder = known_folder(*id)) paths.push_back(*folder / L"Pentilay.lnk");
    }
    return paths;
}

InstallLocations current_install_locations() {
    InstallLocations locations;
    locations.running_exe = running_executable_path();
    locations.install_dir = install_dir();
    locations.shortcuts = shortcut_paths();
    locations.data_dir = data_dir();
    locations.user_languages_dir = languages_dir();
    std::error_code error;
    // The error_code form does not throw; on failure temp_dir is left empty.
    locations.temp_dir = std::filesystem::temp_directory_path(error);
    locations.process_id = GetCurrentProcessId();
    return locations;
}

// ---------------------------------------------------------------------------------
// Registry

bool Win32UserRegistry::set_string(std::string_view key, std::string_view name, std::string_view text) {
    const std::wstring data = to_wide(text);
    // Counted in bytes, not characters: "abc" gives (3 + 1) * 2 = 8.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)); // the terminating 0 counts
    return RegSetKeyValueW(HKEY_CURRENT_USER, to_wide(key).c_str(), to_wide(name).c_str(), REG_SZ, data.c_str(),
                           bytes) == ERROR_SUCCESS;
}

bool Win32UserRegistry::set_dword(std::string_view key, std::string_view name, std::uint32_t number) {
    const DWORD data = number;
    return RegSetKeyValueW(HKEY_CURRENT_USER, to_wide(key).c_str(), to_wide(name).c_str(), REG_DWORD, &data,
                           sizeof(data)) == ERROR_SUCCESS;
}

// None covers a missing value, one of another type such as a DWORD, text over 4096 bytes and
// broken UTF-16. An empty string is a valid result and differs from none.
std::optional<std::string> Win32UserRegistry::read_string(std::string_view key, std::string_view name) const {
    constexpr DWORD max_bytes = 4096;
    std::array<wchar_t, max_bytes / sizeof(wchar_t)> buffer{};
    DWORD bytes = max_bytes;
    if (RegGetValueW(HKEY_CURRENT_USER, to_wide(key).c_str(), to_wide(name).c_str(), RRF_RT_REG_SZ, nullptr,
                     buffer.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // RegGetValueW has replaced bytes with the size it wrote, terminating 0 included: "abc" gives
    // 8 bytes, so 4 units, and the loop below trims them to 3.
    std::wstring_view text(buffer.data(), bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
    if (!is_valid_utf16(text)) return std::nullopt;
    return from_wide(text);
}

// Asks for neither type nor data, so a value that read_string refuses still counts as present.
bool Win32UserRegistry::value_exists(std::string_view key, std::string_view name) const {
    return RegGetValueW(HKEY_CURRENT_USER, to_wide(key).c_str(), to_wide(name).c_str(), RRF_RT_ANY, nullptr,
                        nullptr, nullptr) == ERROR_SUCCESS;
}

void Win32UserRegistry::delete_value(std::string_view key, std::string_view name) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, to_wide(key).c_str(), to_wide(name).c_str());
}

// RegDeleteKeyW refuses a key that has subkeys, so the tree is emptied first. Neither result is
// reported; key_exists tells whether the key is gone.
void Win32UserRegistry::delete_key(std::string_view key) {
    const std::wstring wide = to_wide(key);
    RegDeleteTreeW(HKEY_CURRENT_USER, wide.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, wide.c_str());
}

bool Win32UserRegistry::key_exists(std::string_view key) const {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, to_wide(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// ---------------------------------------------------------------------------------
// Files

Result<void> Win32InstallFiles::create_folders(const std::filesystem::path& folder) {
    if (is_folder(attributes_of(folder))) return {};
    const std::filesystem::path parent = folder.parent_path();
    // Parents come first: for C:\a\b\c with only C:\a present, b is made, then c. A root is its
    // own parent, and without the second test the recursion would not end there.
    if (!parent.empty() && parent != folder) PENTILAY_TRY(create_folders(parent));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return {};
    // Read at once, since the attribute query below can overwrite it. If the folder appeared in
    // the meantime that is success; a file of the same name is a failure.
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS && is_folder(attributes_of(folder))) return {};
    return Failure{system_error_text(error)};
}

Result<void> Win32InstallFiles::copy_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    // FALSE lets the copy overwrite an existing target.
    if (CopyFileW(from.c_str(), to.c_str(), FALSE)) return {};
    return Failure{system_error_text(GetLastError())};
}

bool Win32InstallFiles::same_file(const std::filesystem::path& first, const std::filesystem::path& second) const {
    return same_path(first, second);
}

std::optional<std::uint64_t> Win32InstallFiles::file_size(const std::filesystem::path& file) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    // The high half is widened before the shift, which would not fit in 32 bits: high 1 and low 5
    // give 4294967301.
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// Attributes are those of the path itself, so a link is reported as a link and not as its target.
std::optional<EntryKind> Win32InstallFiles::entry_kind(const std::filesystem::path& path) const {
    const DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return kind_of(attributes);
}

// None means the path is no folder or cannot be searched; an empty list means a folder without
// entries. Entries hold bare names, not full paths.
std::optional<std::vector<FolderEntry>> Win32InstallFiles::list_folder(const std::filesystem::path& folder) const {
    if (!is_folder(attributes_of(folder))) return std::nullopt;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, 0);
    std::vector<FolderEntry> entries;
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
        return std::nullopt;
    }
    do {
        const std::wstring_view name = found.cFileName;
        // The continue goes to the loop's condition, so the search still moves on to the next
        // entry.
        if (name == L"." || name == L"..") continue;
        entries.push_back({std::filesystem::path(name), kind_of(found.dwFileAttributes)});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

// A path that does not exist counts as removed. RemoveDirectoryW takes only empty folders, so the
// caller has to clear the contents first.
bool Win32InstallFiles::remove(const std::filesystem::path& path) {
    const DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    // A junction or a folder's symbolic link is a folder entry: RemoveDirectoryW removes
    // the link itself and leaves its target alone.
    const BOOL removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(path.c_str())
                                                                     : DeleteFileW(path.c_str());
    // A failed call still succeeds if the entry has disappeared meanwhile.
    return removed || attributes_of(path) == INVALID_FILE_ATTRIBUTES;
}

bool Win32InstallFiles::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Replaces an existing file. Copying is not allowed by the flags, so a move to another volume
    // fails.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void Win32InstallFiles::set_current_folder(const std::filesystem::path& folder) {
    // Applies to the whole process, relative paths on other threads included. Windows keeps the
    // current folder open, so a process must leave a folder before it can be removed.
    SetCurrentDirectoryW(folder.c_str());
}

// ---------------------------------------------------------------------------------
// Shortcuts and the user

bool Win32ShortcutWriter::write(const ShortcutLink& link, const std::filesystem::path& file) {
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); // S_FALSE or a mode change: COM works either way
    ComPtr<IShellLinkW> shell_link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shell_link))))
        return false;
    const std::wstring description = to_wide(link.description);
    // The chain stops at the first setter that fails, and Save is then not reached, so no
    // half-filled shortcut is written.
    const bool all_set = SUCCEEDED(shell_link->SetPath(link.target.c_str())) &&
                         SUCCEEDED(shell_link->SetWorkingDirectory(link.working_folder.c_str())) &&
                         SUCCEEDED(shell_link->SetIconLocation(link.icon.c_str(), link.icon_index)) &&
                         SUCCEEDED(shell_link->SetDescription(description.c_str()));
    ComPtr<IPersistFile> persist;
    if (FAILED(shell_link.As(&persist)) || !all_set) return false;
    return SUCCEEDED(persist->Save(file.c_str(), TRUE));
}

// The question's answer is the result; tell uses the same call and drops it.
bool MessageBoxDialog::ask(std::string_view question) { return message_box(question, MessageBoxKind::question); }

void MessageBoxDialog::tell(std::string_view notice) { (void)message_box(notice, MessageBoxKind::notice); }

} // namespace pentilay
