// Starts a program, waits for it and writes its exit code to a file: for programs
// that a case cannot start itself, such as one inside a Wine virtual desktop (which
// its explorer starts, and whose exit code it does not pass on).
//
//   report_exit.exe CODE-FILE PROGRAM [ARGUMENTS...]
// The code file holds the decimal exit code and a line break once the program ended.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument as the system's command-line rules read it back: quoted, with
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    std::wstring line;
    for (int i = 2; i < argc; ++i) line += (i > 2 ? L" " : L"") + quoted(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return 3;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    const std::wstring temporary = std::wstring(argv[1]) + L".tmp";
    std::FILE* out = _wfopen(temporary.c_str(), L"wb");
    if (out == nullptr) return 4;
    std::fprintf(out, "%lu\n", static_cast<unsigned long>(code));
    std::fclose(out);
    MoveFileExW(temporary.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING);
    return 0;
}
