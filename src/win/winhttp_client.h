#pragma once
// `https_request`: one synchronous HTTPS GET through WinHTTP. The system's certificate
// checks apply as they are; nothing here relaxes them.
//
//   WinHttpOpen("Pentilay", automatic proxy) ─▶ WinHttpSetTimeouts(10 s, 10 s, 15 s, 15 s)
//   ─▶ WinHttpConnect(host, 443) ─▶ WinHttpOpenRequest(GET, path, secure)
//   ─▶ WinHttpSendRequest("Content-Type: application/json") ─▶ WinHttpReceiveResponse
//   ─▶ read_response_body (at most a little over 1,000,000 bytes, lossy UTF-8)
//   handles closed request, connection, session.
//
// Blocks the calling thread (the update check's own) for at most those time-outs per step.

#include "shell/https_body.h"

#include <optional>
#include <string>
#include <string_view>

namespace pentilay {

// The body as text; none for an address that is not "https://host[/path]" (nothing is
// sent then) or when any step up to the response fails.
std::optional<std::string> https_request(std::string_view address);

class WinHttpClient final : public HttpsClient {
public:
    std::optional<std::string> request(std::string_view address) override { return https_request(address); }
};

} // namespace pentilay
