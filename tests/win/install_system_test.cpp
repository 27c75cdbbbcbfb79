// The Win32 install seams under Wine: the registry's types and sizes, files, shortcuts
// read back through the shell link object, the named objects and starting a copy.
// Registry tests work in a key of their own, never in the program's real keys.

#include "win/install_system.h"

#include "model/temp_folder.h"
#include "shell/install_locations.h"
#include "win/shell.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <variant>

namespace pentilay {
namespace {

namespace fs = std::filesystem;
using Microsoft::WRL::ComPtr;
using testing::read_bytes;
using testing::write_bytes;

// A registry value as stored: its type and its bytes, including any terminator.
struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

// Reads through the Win32 calls instead of the class under test, so that type and exact size can
// be checked. Gives none when the key or the value cannot be read.
std::optional<RawValue> raw_value(const std::wstring& key, const std::wstring& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
    RawValue value;
    DWORD size = 0;
    // With no buffer this call yields only the type and the size in bytes; the second call then
    // fills a buffer of that size.
    LSTATUS status = RegQueryValueExW(opened, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.bytes.resize(size);
        status = RegQueryValueExW(opened, name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    }
    // The key is closed before the status is looked at, so a failed query does not leak the
    // handle.
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return value;
}

class Win32RegistryTest : public ::testing::Test {
protected:
    // Deleting beforehand as well gives a fresh start if a run that was cut short left a key
    // behind under the same process id.
    void SetUp() override { registry_.delete_key(key_); }
    void TearDown() override { registry_.delete_key(key_); }
    std::wstring wide_key() const { return to_wide(key_); }

    // The process id keeps test programs that run at the same time out of each other's key.
    const std::string key_ = "Software\\PentilayTests\\Registry-" + std::to_string(GetCurrentProcessId());
    Win32UserRegistry registry_;
};

TEST_F(Win32RegistryTest, UninstallValuesAreWrittenWithTheirTypesAndTerminatedSizes) {
    const fs::path folder = L"C:\\users\\ana\\AppData\\Local\\Programs\\Pentilay";
    const auto values = uninstall_values(folder / L"Pentilay.exe", folder, 9'000'000);
    for (const RegistryValue& value : values) {
        // The variant's type decides the registry type: text goes in as a string, the other values
        // as 32-bit numbers.
        if (const auto* text = std::get_if<std::string>(&value.data)) ASSERT_TRUE(registry_.set_string(key_, value.name, *text));
        else ASSERT_TRUE(registry_.set_dword(key_, value.name, std::get<std::uint32_t>(value.data)));
    }
    for (const RegistryValue& value : values) {
        SCOPED_TRACE(std::string(value.name));
        const std::optional<RawValue> raw = raw_value(wide_key(), to_wide(value.name));
        ASSERT_TRUE(raw);
        if (const auto* text = std::get_if<std::string>(&value.data)) {
            const std::wstring expected = to_wide(*text);
            EXPECT_EQ(raw->type, static_cast<DWORD>(REG_SZ));
            // Sizes are in bytes, not characters: a text of 3 UTF-16 units must take (3 + 1) * 2 =
            // 8 bytes.
            ASSERT_EQ(raw->bytes.size(), (expected.size() + 1) * sizeof(wchar_t)); // the final 0 counts
            // The string is built with its length given, so the terminator is part of the
            // comparison instead of ending it.
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(raw->bytes.data()), expected.size() + 1),
                      expected + L'\0');
        } else {
            EXPECT_EQ(raw->type, static_cast<DWORD>(REG_DWORD));
            ASSERT_EQ(raw->bytes.size(), 4u);
            DWORD number = 0;
            std::memcpy(&number, raw->bytes.data(), 4);
            EXPECT_EQ(number, std::get<std::uint32_t>(value.data));
        }
    }
}

TEST_F(Win32RegistryTest, ReadStringTakesOnlyStringsThatFitAndAreValidUtf16) {
    // The accented letter is two bytes in UTF-8 and one UTF-16 unit in the registry, so this
    // checks the conversion both ways, along with quotes and spaces.
    ASSERT_TRUE(registry_.set_string(key_, "text", "\"C:\\Pentilay caf\xC3\xA9\\Pentilay.exe\" --minimized"));
    EXPECT_EQ(registry_.read_string(key_, "text"), "\"C:\\Pentilay caf\xC3\xA9\\Pentilay.exe\" --minimized");

    ASSERT_TRUE(registry_.set_dword(key_, "number", 1));
    // A value of another type reads as none, yet value_exists still reports it: existence does not
    // depend on the type.
    EXPECT_EQ(registry_.read_string(key_, "number"), std::nullopt);
    EXPECT_TRUE(registry_.value_exists(key_, "number"));

    ASSERT_TRUE(registry_.set_string(key_, "fits", std::string(2047, 'a'))); // 4096 bytes with its 0
    EXPECT_EQ(registry_.read_string(key_, "fits"), std::string(2047, 'a'));
    // One character more makes 2049 units with the terminator, 4098 bytes, which is over the
    // limit. The result is none, not a shortened text.
    ASSERT_TRUE(registry_.set_string(key_, "long", std::string(2048, 'a')));
    EXPECT_EQ(registry_.read_string(key_, "long"), std::nullopt);

    // 0xD800 is the first half of a surrogate pair and needs a second half after it; `b` is none,
    // so the text has no valid UTF-8 form. It is written by the raw call because set_string takes
    // UTF-8.
    const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, wide_key().c_str(), L"broken", REG_SZ, lone_surrogate,
                              sizeof(lone_surrogate)),
              ERROR_SUCCESS);
    EXPECT_EQ(registry_.read_string(key_, "broken"), std::nullopt);
    EXPECT_EQ(registry_.read_string(key_, "missing"), std::nullopt);
    EXPECT_FALSE(registry_.value_exists(key_, "missing"));
}

TEST_F(Win32RegistryTest, DeletingAValueAndAKeyWithItsSubKeys) {
    ASSERT_TRUE(registry_.set_string(key_, "a", "1"));
    // Writing the value also creates both levels of sub-keys.
    ASSERT_TRUE(registry_.set_string(key_ + "\\Sub\\Deeper", "b", "2"));
    registry_.delete_value(key_, "a");
    EXPECT_FALSE(registry_.value_exists(key_, "a"));
    // Removing the last value leaves the key itself in place.
    EXPECT_TRUE(registry_.key_exists(key_));
    registry_.delete_key(key_);
    EXPECT_FALSE(registry_.key_exists(key_ + "\\Sub"));
    EXPECT_FALSE(registry_.key_exists(key_));
    registry_.delete_key(key_); // nothing left to delete: no harm
}

class Win32FilesTest : public ::testing::Test {
protected:
    testing::TempFolder root_;
    Win32InstallFiles files_;
};

TEST_F(Win32FilesTest, CreatesNestedFoldersAndSaysWhyItCannot) {
    const fs::path nested = root_ / "Local" / "Programs" / "Pentilay";
    ASSERT_TRUE(files_.create_folders(nested));
    EXPECT_EQ(files_.entry_kind(nested), EntryKind::folder);
    EXPECT_TRUE(files_.create_folders(nested)); // already there

    write_bytes(root_ / "blocker", "a file");
    // A file stands where a parent folder would be needed, so creation must fail and give a text
    // that can be shown.
    const Result<void> blocked = files_.create_folders(root_ / "blocker" / "Pentilay");
    ASSERT_FALSE(blocked);
    EXPECT_FALSE(blocked.error().empty());
}

TEST_F(Win32FilesTest, CopiesOverAnExistingFileAndReportsTheSystemsText) {
    write_bytes(root_ / "new.exe", std::string(5000, 'n'));
    write_bytes(root_ / "old.exe", "old");
    ASSERT_TRUE(files_.copy_file(root_ / "new.exe", root_ / "old.exe"));
    EXPECT_EQ(read_bytes(root_ / "old.exe"), std::string(5000, 'n'));
    EXPECT_EQ(files_.file_size(root_ / "old.exe"), 5000u);
    // A folder has no file size, which is reported as none and not as 0.
    EXPECT_EQ(files_.file_size(root_.path()), std::nullopt);

    const Result<void> missing = files_.copy_file(root_ / "none.exe", root_ / "copy.exe");
    ASSERT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
}

TEST_F(Win32FilesTest, ListsRemovesAndRenames) {
    fs::create_directories(root_ / "tree" / "sub");
    write_bytes(root_ / "tree" / "a.json", "{}");
    auto entries = files_.list_folder(root_ / "tree");
    ASSERT_TRUE(entries);
    // The order of a folder listing is not guaranteed, so it is sorted before entries are checked
    // by position. The count of 2 also shows that the `.` and `..` entries are left out.
    std::sort(entries->begin(), entries->end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ(entries->at(0).name, fs::path("a.json"));
    EXPECT_EQ(entries->at(0).kind, EntryKind::file);
    EXPECT_EQ(entries->at(1).name, fs::path("sub"));
    EXPECT_EQ(entries->at(1).kind, EntryKind::folder);
    // A path that is a file and a path that does not exist both give none, which a caller can tell
    // from an empty folder.
    EXPECT_EQ(files_.list_folder(root_ / "tree" / "a.json"), std::nullopt);
    EXPECT_EQ(files_.list_folder(root_ / "missing"), std::nullopt);

    EXPECT_FALSE(files_.remove(root_ / "tree")); // not empty
    EXPECT_TRUE(files_.rename(root_ / "tree" / "a.json", root_ / "moved.json"));
    EXPECT_EQ(read_bytes(root_ / "moved.json"), "{}");
    EXPECT_TRUE(files_.remove(root_ / "moved.json"));
    // Removal is not recursive, so the contents have to go first and `tree` last.
    EXPECT_TRUE(files_.remove(root_ / "tree" / "sub"));
    EXPECT_TRUE(files_.remove(root_ / "tree"));
    EXPECT_EQ(files_.entry_kind(root_ / "tree"), std::nullopt);
    // A missing entry counts as success, so removal can be repeated.
    EXPECT_TRUE(files_.remove(root_ / "tree")); // already gone
}

TEST_F(Win32FilesTest, SamePathCanonicalisesAndIgnoresLetterCase) {
    fs::create_directories(root_ / "Programs" / "Pentilay");
    write_bytes(root_ / "Programs" / "Pentilay" / "Pentilay.exe", "exe");
    write_bytes(root_ / "Other.exe", "exe");
    const fs::path exe = root_ / "Programs" / "Pentilay" / "Pentilay.exe";
    std::wstring upper = exe.wstring();
    // Converts in place by length, which suits a string's own buffer.
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));

    EXPECT_TRUE(same_path(exe, exe));
    EXPECT_TRUE(same_path(exe, fs::path(upper)));
    // The `.` and `..` steps lead back to the same file, so a plain text comparison would call
    // these different.
    EXPECT_TRUE(same_path(exe, root_ / "Programs" / "." / "Pentilay" / ".." / "Pentilay" / "Pentilay.exe"));
    EXPECT_FALSE(same_path(exe, root_ / "Other.exe"));
    // Files that do not exist compare as written, in any letter case.
    EXPECT_TRUE(same_path(L"C:\\No\\Such\\Pentilay.exe", L"c:\\no\\such\\PENTILAY.EXE"));
    // Here only one of the two files exists, and the paths must still compare as different.
    EXPECT_FALSE(same_path(exe, root_ / "Programs" / "Pentilay" / "Missing.exe"));
}

TEST(Win32Shortcuts, TheShortcutReadsBackWithEveryProperty) {
    testing::TempFolder root;
    write_bytes(root / "Pentilay.exe", "exe");
    const ShortcutLink link{root / "Pentilay.exe", root.path(), root / "Pentilay.exe", 0,
                            "Pentilay - mouse and keyboard macros"};
    const fs::path file = root / "Pentilay.lnk";
    write_bytes(file, "an old shortcut is overwritten");
    Win32ShortcutWriter writer;
    ASSERT_TRUE(writer.write(link, file));

    // The file is loaded into a separate shell link object, so the check rests on what was saved
    // and not on anything the writer remembers.
    ComPtr<IShellLinkW> shell_link;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shell_link))));
    ComPtr<IPersistFile> persist;
    ASSERT_TRUE(SUCCEEDED(shell_link.As(&persist)));
    ASSERT_TRUE(SUCCEEDED(persist->Load(file.c_str(), STGM_READ)));
    // One buffer serves all the getters below, so each result has to be checked before the next
    // call overwrites it.
    wchar_t text[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(shell_link->GetPath(text, MAX_PATH, nullptr, 0)));
    EXPECT_TRUE(same_path(text, link.target)) << from_wide(text);
    ASSERT_TRUE(SUCCEEDED(shell_link->GetWorkingDirectory(text, MAX_PATH)));
    EXPECT_TRUE(same_path(text, link.working_folder)) << from_wide(text);
    // Starts at a value the link does not use, so the 0 checked below must come from the call.
    int icon_index = -1;
    ASSERT_TRUE(SUCCEEDED(shell_link->GetIconLocation(text, MAX_PATH, &icon_index)));
    EXPECT_TRUE(same_path(text, link.icon)) << from_wide(text);
    EXPECT_EQ(icon_index, 0);
    ASSERT_TRUE(SUCCEEDED(shell_link->GetDescription(text, MAX_PATH)));
    EXPECT_EQ(std::wstring(text), L"Pentilay - mouse and keyboard macros");
    // The buffer still holds the description. Marking its first character makes sure that an empty
    // result was really written by GetArguments.
    text[0] = L'x';
    ASSERT_TRUE(SUCCEEDED(shell_link->GetArguments(text, MAX_PATH)));
    EXPECT_EQ(std::wstring(text), L"");
}

TEST(Win32InstallPlaces, ShortcutsAreOnTheDesktopThenInTheStartMenu) {
    const std::vector<fs::path> paths = shortcut_paths();
    ASSERT_EQ(paths.size(), 2u);
    for (const fs::path& path : paths) EXPECT_EQ(path.filename(), fs::path(L"Pentilay.lnk"));
    // Shows only that the two shortcuts lie in different folders, not which folder is which.
    EXPECT_NE(paths[0].parent_path(), paths[1].parent_path());
    const Result<fs::path> running = running_executable_path();
    ASSERT_TRUE(running);
    EXPECT_EQ(running.value().filename(), fs::path(L"pentilay_tests.exe"));
}

TEST(Win32NamedObjects, EventIsSetOnlyWhenItExistsAndTheMutexShowsARunningCopy) {
    const std::wstring name = L"Local\\PentilayTestEvent-" + std::to_wstring(GetCurrentProcessId());
    signal_named_event(name); // none yet: nothing happens
    // The event is auto-reset and starts unset. The first wait therefore times out at once, and
    // the wait after the signal succeeds and resets it.
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    signal_named_event(name);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);

    // This holds only while no real copy of the program is running in the session, since the mutex
    // name is the program's own.
    EXPECT_FALSE(other_instance_running());
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, std::wstring(single_instance_mutex_name).c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(other_instance_running());
    // A named mutex lives until its last handle is closed. The check after this would fail if
    // other_instance_running kept a handle of its own open.
    CloseHandle(mutex);
    EXPECT_FALSE(other_instance_running());
}

TEST(Win32LaunchInstalledCopy, StartsTheCopyWithTheAfterInstallArgument) {
    wchar_t own[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    // The helper program is expected in the same folder as the test program.
    const fs::path child = fs::path(std::wstring(own, length)).parent_path() / L"pentilay_arguments_child.exe";
    testing::TempFolder root;
    const fs::path installed = root / "Pentilay.exe";
    // The helper takes the installed program's name, so the launch runs it in place of the real
    // one.
    ASSERT_TRUE(CopyFileW(child.c_str(), installed.c_str(), FALSE)) << child;

    launch_installed_copy(installed);
    const fs::path written = root / "Pentilay.exe.arguments";
    // The launch does not wait for the child, so its output file is polled every 10 ms, for about
    // 10 s at most. An empty read means that it is not ready yet.
    for (int i = 0; i < 1000 && read_bytes(written).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_bytes(written), "--after-install");
    launch_installed_copy(root / "Missing.exe"); // cannot start: ignored
}

} // namespace
} // namespace pentilay
