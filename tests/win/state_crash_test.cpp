// A saver terminated at any moment leaves a complete state file: the Windows version of
// tests/model/state_crash_test.cpp, with a saver process of its own
// (pentilay_state_crash_child.exe beside this test binary) and TerminateProcess.

#include "model/crash_check.h"
#include "model/state.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>

namespace pentilay {
namespace {

using testing::crash_state;

// Closes a kernel handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::filesystem::path saver_program() {
    wchar_t own[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    return std::filesystem::path(std::wstring(own, length)).parent_path() / L"pentilay_state_crash_child.exe";
}

// Each saver reports its first completed save on its standard output (a pipe) and is
// terminated only after it, at a random moment of the saves that follow: every kill
// lands while saves go on, however slow the machine.
TEST(StateFileCrash, EveryTerminatedSaverLeavesACompleteSavedState) {
    testing::TempFolder app_data;
    testing::ScopedEnvironment environment("APPDATA", app_data.path().string());
    save_state(crash_state(1));
    const std::filesystem::path program = saver_program();
    ASSERT_TRUE(std::filesystem::exists(program)) << program;

    std::mt19937 random(20261218);
    for (int kill_number = 0; kill_number < 30; ++kill_number) {
        const auto first = static_cast<std::uint32_t>(kill_number + 1) * 100000;
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherited, 0));
        Handle report(read_end);
        ASSERT_TRUE(SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0));
        std::wstring command = L"\"" + program.wstring() + L"\" " + std::to_wstring(first) + L" \"" +
                               app_data.path().wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write_end;
        PROCESS_INFORMATION process{};
        const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            nullptr, &startup, &process);
        CloseHandle(write_end); // the saver holds the only writing end: its death ends the read
        ASSERT_TRUE(started) << "saver " << kill_number << ": error " << GetLastError();
        Handle process_handle(process.hProcess);
        Handle thread_handle(process.hThread);
        char saved = 0;
        DWORD reported = 0;
        ReadFile(report.get(), &saved, 1, &reported, nullptr);
        if (reported == 1) Sleep(random() % 50);
        TerminateProcess(process_handle.get(), 1);
        ASSERT_EQ(WaitForSingleObject(process_handle.get(), 10000), WAIT_OBJECT_0);
        ASSERT_EQ(reported, 1u) << "saver " << kill_number << " ended before its first save";

        ASSERT_TRUE(testing::reads_back_a_state_saved_since(first)) << "after kill " << kill_number;
    }
}

} // namespace
} // namespace pentilay
