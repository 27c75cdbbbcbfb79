// The saver of the Windows crash test (state_crash_test.cpp): saves a changing state in
// a tight loop until it is terminated, and writes one byte to its standard output once
// the first save is complete.
//
//   pentilay_state_crash_child.exe FIRST-NUMBER APPDATA-FOLDER

#include "model/crash_state.h"
#include "model/state.h"

#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (_putenv_s("APPDATA", argv[2]) != 0) return 2;
    const auto first = static_cast<std::uint32_t>(std::stoul(argv[1]));
    pentilay::save_state(pentilay::testing::crash_state(first));
    const char saved = 's';
    DWORD written = 0;
    if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &saved, 1, &written, nullptr) || written != 1) return 2;
    for (std::uint32_t number = first + 1;; ++number) pentilay::save_state(pentilay::testing::crash_state(number));
}
