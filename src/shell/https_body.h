#pragma once
// The parts of an HTTPS GET that do not need the network: splitting the address and
// reading the body in chunks up to a cap. src/win/winhttp_client.* does the rest
// through WinHTTP.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pentilay {

// One HTTPS GET of an address; the body as text, or none when nothing was received.
// The status code is not looked at: an error page's body comes back like any other.
class HttpsClient {
public:
    virtual ~HttpsClient() = default;
    virtual std::optional<std::string> request(std::string_view address) = 0;
};

struct HttpsAddress {
    std::string host;
    std::string path; // begins with "/"
    friend bool operator==(const HttpsAddress&, const HttpsAddress&) = default;
};

// "https://host/rest" as host and "/rest" ("/" when nothing follows the host). None
// for any other scheme, an empty host or a host with a port (the port is always 443).
std::optional<HttpsAddress> split_https_address(std::string_view address);

// A response whose body is read chunk by chunk.
class ResponseBody {
public:
    virtual ~ResponseBody() = default;
    // How many bytes can be read now; 0 at the end, none on failure.
    virtual std::optional<std::size_t> available() = 0;
    // Reads into `buffer`; the number of bytes read, none on failure.
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;
};

// Reading stops once the body has grown beyond this, so a body may end up to one
// chunk longer.
inline constexpr std::size_t max_response_bytes = 1'000'000;

// Reads until the end, a failure or the cap, and returns what was read as UTF-8 text
// with invalid sequences replaced by U+FFFD.
std::string read_response_body(ResponseBody& body);

} // namespace pentilay
