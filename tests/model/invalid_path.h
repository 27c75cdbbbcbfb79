#pragma once
// A path whose name is not valid Unicode: bytes that are not UTF-8 natively, a lone
// surrogate on Windows.

#include <filesystem>
#include <string>

namespace pentilay::testing {

inline std::filesystem::path invalid_unicode_path() {
#ifdef _WIN32
    return std::filesystem::path(std::wstring(L"C:\\Macros\\bad") + wchar_t(0xD800) + L".ptl");
#else
    return std::filesystem::path(std::string("/macros/bad\xFF.ptl"));
#endif
}

} // namespace pentilay::testing
