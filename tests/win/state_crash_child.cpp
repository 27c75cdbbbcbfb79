// The saver of the Windows crash test (state_crash_test.cpp): saves a changing state in
// a tight loop until it is terminated.
//
//   pentilay_state_crash_child.exe FIRST-NUMBER APPDATA-FOLDER

#include "model/crash_state.h"
#include "model/state.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (_putenv_s("APPDATA", argv[2]) != 0) return 2;
    for (auto number = static_cast<std::uint32_t>(std::stoul(argv[1]));; ++number)
        pentilay::save_state(pentilay::testing::crash_state(number));
}
