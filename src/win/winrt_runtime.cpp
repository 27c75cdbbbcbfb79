/*
 * Loads the Windows Runtime functions from combase.dll into one table shared by the whole process,
 * and builds string and error-text helpers on it. Callers fetch the table with winrt_functions,
 * check it for null and pass it by reference to the helpers, which don't check again. Error texts
 * go through the same table, so they still work, with less detail, when it is not available.
 */
#include "win/winrt_runtime.h"

#include <wrl/client.h>

#include <cstdio>

namespace pentilay {
namespace {

// The pointer type is deduced from the field being filled, so nothing checks it against the real
// export: the declaration in WinRtFunctions must match.
template <typename Function> bool load(HMODULE module, const char* name, Function& function) {
    // Through void (*)(), the one function pointer type GCC lets any other convert to
    // without a warning.
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    return function != nullptr;
}

struct LoadedFunctions {
    WinRtFunctions functions;
    bool complete = false;
};

LoadedFunctions load_functions() {
    LoadedFunctions loaded;
    WinRtFunctions& functions = loaded.functions;
    HMODULE combase = LoadLibraryW(L"combase.dll"); // kept for the life of the process
    // The chain stops at the first missing export, leaving complete false, so a partly filled
    // table is never handed out.
    loaded.complete = combase != nullptr && load(combase, "RoInitialize", functions.initialize) &&
               load(combase, "RoGetActivationFactory", functions.get_activation_factory) &&
               load(combase, "RoActivateInstance", functions.activate_instance) &&
               load(combase, "WindowsCreateString", functions.create_string) &&
               load(combase, "WindowsDeleteString", functions.delete_string) &&
               load(combase, "WindowsGetStringRawBuffer", functions.string_raw_buffer);
    // The result is dropped on purpose: a missing export leaves the pointer null, which
    // restricted_description tests for.
    if (loaded.complete) load(combase, "GetRestrictedErrorInfo", functions.get_restricted_error_info);
    return loaded;
}

std::string utf8_from_bstr(BSTR text) {
    if (text == nullptr) return {};
    return utf8_from_wide(std::wstring_view(text, SysStringLen(text)));
}

// The restricted description of the thread's error object, when it describes `code`.
std::string restricted_description(HRESULT code) {
    const WinRtFunctions* runtime = winrt_functions();
    if (runtime == nullptr || runtime->get_restricted_error_info == nullptr) return {};
    Microsoft::WRL::ComPtr<winrt_abi::IRestrictedErrorInfo> info;
    // Compared with S_OK because S_FALSE, which FAILED would let through, means that the thread
    // has no error object.
    if (runtime->get_restricted_error_info(info.GetAddressOf()) != S_OK || !info) return {};
    BSTR description = nullptr;
    BSTR restricted = nullptr;
    BSTR capability = nullptr;
    HRESULT error = S_OK;
    std::string text;
    // The object may stem from another failed call, so its text counts only when the codes agree.
    if (SUCCEEDED(info->GetErrorDetails(&description, &error, &restricted, &capability)) && error == code) {
        text = utf8_from_bstr(restricted);
    }
    // Freed on both paths; SysFreeString accepts null.
    SysFreeString(description);
    SysFreeString(restricted);
    SysFreeString(capability);
    return text;
}

std::string system_message(HRESULT code) {
    LPWSTR buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a new buffer's address through the pointer argument,
    // hence the cast of &buffer. IGNORE_INSERTS is needed because no arguments are supplied for
    // placeholders such as %1.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring_view message(buffer, buffer ? length : 0);
    // System messages end in a line break: "Access is denied.\r\n" becomes "Access is denied."
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.remove_suffix(1);
    }
    std::string text = utf8_from_wide(message);
    // Must follow the conversion, since message is only a view into this buffer.
    LocalFree(buffer);
    return text;
}

} // namespace

const WinRtFunctions* winrt_functions() {
    // The static is initialised once even when threads race here, and lives on, so references to
    // the table stay valid.
    static const LoadedFunctions loaded = load_functions();
    return loaded.complete ? &loaded.functions : nullptr;
}

void initialize_winrt_for_this_thread(const WinRtFunctions& runtime) {
    thread_local bool initialized = false;
    if (initialized) return;
    runtime.initialize(RO_INIT_MULTITHREADED);
    initialized = true;
}

HString::HString(const WinRtFunctions& runtime, std::wstring_view text) : runtime_(runtime) {
    // Resetting the handle on failure keeps the destructor from deleting a string that was never
    // made.
    if (FAILED(runtime_.create_string(text.data(), static_cast<UINT32>(text.size()), &handle_))) handle_ = nullptr;
}

HString::~HString() {
    if (handle_ != nullptr) runtime_.delete_string(handle_);
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty()) return {};
    const int wide_length = static_cast<int>(text.size());
    // The first call measures, the second fills. With an explicit length no terminator is counted:
    // the single unit of L"é" gives 2 bytes.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide_length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), wide_length, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string utf8_from_hstring(const WinRtFunctions& runtime, HSTRING text) {
    UINT32 length = 0;
    const wchar_t* characters = runtime.string_raw_buffer(text, &length);
    return characters ? utf8_from_wide(std::wstring_view(characters, length)) : std::string();
}

std::string winrt_error_text(HRESULT code) {
    // Call this on the thread that failed, before further runtime calls there can replace its
    // error object.
    std::string text = restricted_description(code);
    if (text.empty()) text = system_message(code);
    if (text.empty()) {
        char hex[16];
        // Always ten characters and a terminator, such as 0x80004005, so 16 bytes are enough.
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        text = hex;
    }
    return text;
}

} // namespace pentilay
