// Started by install_system_test.cpp in place of an installed copy: writes the
// arguments it was given after its own path, joined by spaces, into the file
// "<its own path>.arguments", then ends.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int wmain(int argc, wchar_t** argv) {
    wchar_t own[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) arguments += ' ';
        for (const wchar_t* c = argv[i]; *c != 0; ++c) arguments += static_cast<char>(*c < 128 ? *c : '?');
    }
    std::ofstream(std::filesystem::path(std::wstring(own, length) + L".arguments"), std::ios::binary) << arguments;
    return 0;
}
