// A saver terminated at any moment leaves a complete state file: the Windows version of
// tests/model/state_crash_test.cpp, with a saver process of its own
// (pentilay_state_crash_child.exe beside this test binary) and TerminateProcess.

#include "model/crash_check.h"
#include "model/state.h"
#include "model/temp_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <random>
#include <set>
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

TEST(StateFileCrash, EveryTerminatedSaverLeavesACompleteSavedState) {
    testing::TempFolder app_data;
    testing::ScopedEnvironment environment("APPDATA", app_data.path().string());
    save_state(crash_state(1));
    const std::filesystem::path program = saver_program();
    ASSERT_TRUE(std::filesystem::exists(program)) << program;

    std::mt19937 random(20261218);
    std::set<std::uint32_t> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int kills = 0;
    for (; kills < 30 && std::chrono::steady_clock::now() < deadline; ++kills) {
        std::wstring command = L"\"" + program.wstring() + L"\" " + std::to_wstring((kills + 1) * 100000) + L" \"" +
                               app_data.path().wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        Handle process_handle(process.hProcess);
        Handle thread_handle(process.hThread);
        Sleep(50 + random() % 300);
        TerminateProcess(process_handle.get(), 1);
        ASSERT_EQ(WaitForSingleObject(process_handle.get(), 10000), WAIT_OBJECT_0);

        ASSERT_TRUE(testing::reads_back_a_saved_state(seen)) << "after kill " << kills;
    }
    EXPECT_GE(kills, 30);
    EXPECT_GT(seen.size(), 10u);
}

} // namespace
} // namespace pentilay
