#pragma once
// Whether the Windows tests run under Wine, whose ntdll exports wine_get_version.

#include <windows.h>

namespace pentilay::testing {

inline bool running_under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace pentilay::testing
