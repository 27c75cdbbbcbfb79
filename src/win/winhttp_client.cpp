/*
 * Performs one blocking HTTPS GET with WinHTTP's synchronous calls. Each step works on the handle
 * from the one before, and the first failure returns nullopt while the handles opened so far close
 * by scope. The body is not read here: WinHttpBody wraps the request handle so that
 * read_response_body can pull it in pieces.
 */
#include "win/winhttp_client.h"

#include "win/shell.h"

#include <windows.h>

#include <winhttp.h>

namespace pentilay {

namespace {

// A WinHTTP handle closed when it goes out of scope; declared in the order of opening,
// so the three close in reverse.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_ != nullptr) WinHttpCloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HINTERNET handle_;
};

// Borrows the request handle without closing it, so it must not outlive the InternetHandle that
// owns it.
class WinHttpBody final : public ResponseBody {
public:
    explicit WinHttpBody(HINTERNET request) : request_(request) {}
    std::optional<std::size_t> available() override {
        DWORD bytes = 0;
        // Zero bytes is a valid answer, the end of the body, and so stays distinct from nullopt, a
        // failed call.
        if (!WinHttpQueryDataAvailable(request_, &bytes)) return std::nullopt;
        return bytes;
    }
    std::optional<std::size_t> read(std::span<char> buffer) override {
        DWORD bytes = 0;
        if (!WinHttpReadData(request_, buffer.data(), static_cast<DWORD>(buffer.size()), &bytes)) return std::nullopt;
        return bytes;
    }

private:
    HINTERNET request_;
};

} // namespace

std::optional<std::string> https_request(std::string_view address) {
    const std::optional<HttpsAddress> split = split_https_address(address);
    if (!split) return std::nullopt;

    const InternetHandle session(
        WinHttpOpen(L"Pentilay", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return std::nullopt;
    if (!WinHttpSetTimeouts(session.get(), 10'000, 10'000, 15'000, 15'000)) return std::nullopt;
    const InternetHandle connection(WinHttpConnect(session.get(), to_wide(split->host).c_str(), INTERNET_DEFAULT_HTTPS_PORT, 0));
    if (!connection) return std::nullopt;
    // The secure flag is what turns on TLS; port 443 alone would not.
    const InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", to_wide(split->path).c_str(), nullptr,
                                                    WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                    WINHTTP_FLAG_SECURE));
    if (!request) return std::nullopt;
    // A length of -1 lets WinHTTP measure the null-terminated header itself.
    if (!WinHttpSendRequest(request.get(), L"Content-Type: application/json\r\n", static_cast<DWORD>(-1),
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return std::nullopt;
    // Success means that the headers arrived, whatever the status: a 404's body is read like a
    // 200's.
    if (!WinHttpReceiveResponse(request.get(), nullptr)) return std::nullopt;

    WinHttpBody body(request.get());
    return read_response_body(body);
}

} // namespace pentilay
