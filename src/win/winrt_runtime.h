#pragma once
// The Windows Runtime's entry points, reached through combase.dll at run time so that
// a system without them (or a Wine without some) still starts the program: callers
// then report the runtime as not available.

#include "win/winrt_ocr_abi.h"

#include <windows.h>

#include <hstring.h>
#include <roapi.h>

#include <string>
#include <string_view>

namespace pentilay {

struct WinRtFunctions {
    HRESULT(WINAPI* initialize)(RO_INIT_TYPE) = nullptr;
    HRESULT(WINAPI* get_activation_factory)(HSTRING, REFIID, void**) = nullptr;
    HRESULT(WINAPI* activate_instance)(HSTRING, IInspectable**) = nullptr;
    HRESULT(WINAPI* create_string)(LPCWSTR, UINT32, HSTRING*) = nullptr;
    HRESULT(WINAPI* delete_string)(HSTRING) = nullptr;
    LPCWSTR(WINAPI* string_raw_buffer)(HSTRING, UINT32*) = nullptr;
    // Optional: without it, error texts are the system messages of the codes.
    HRESULT(WINAPI* get_restricted_error_info)(winrt_abi::IRestrictedErrorInfo**) = nullptr;
};

// Loaded once per process; none when one of the required entry points is missing.
const WinRtFunctions* winrt_functions();

// RoInitialize (multithreaded) once per calling thread; its result is ignored (a
// thread already in another apartment keeps it).
void initialize_winrt_for_this_thread(const WinRtFunctions& runtime);

// An owned HSTRING; null (the empty string) when it could not be made.
class HString {
public:
    HString(const WinRtFunctions& runtime, std::wstring_view text);
    ~HString();
    HString(const HString&) = delete;
    HString& operator=(const HString&) = delete;
    HSTRING get() const { return handle_; }

private:
    const WinRtFunctions& runtime_;
    HSTRING handle_ = nullptr;
};

// UTF-8 of a UTF-16 text; unpaired surrogates become U+FFFD.
std::string utf8_from_wide(std::wstring_view text);
// UTF-8 of an HSTRING that stays the caller's.
std::string utf8_from_hstring(const WinRtFunctions& runtime, HSTRING text);

// The system's description of a failed call: the restricted error description of the
// thread's error object when it carries one for this code, else the system message
// for the code, else the code in hexadecimal. Untranslated, as it comes.
std::string winrt_error_text(HRESULT code);

} // namespace pentilay
