/*
 * Splits an address into host and path, and gathers a response body chunk by chunk into one text.
 */
#include "shell/https_body.h"

#include "lang/utf8.h"

#include <algorithm>
#include <vector>

namespace pentilay {

std::optional<HttpsAddress> split_https_address(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (!address.starts_with(scheme)) return std::nullopt;
    const std::string_view rest = address.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    HttpsAddress split;
    // Without a slash, `substr` up to `npos` takes the whole rest as host.
    split.host = std::string(rest.substr(0, slash));
    split.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (split.host.empty() || split.host.find(':') != std::string::npos) return std::nullopt;
    return split;
}

std::string read_response_body(ResponseBody& body) {
    std::string bytes;
    std::vector<char> chunk;
    while (bytes.size() <= max_response_bytes) {
        const std::optional<std::size_t> available = body.available();
        if (!available || *available == 0) break;
        chunk.resize(*available);
        const std::optional<std::size_t> read = body.read(chunk);
        if (!read || *read == 0) break;
        // Never appends more than the buffer holds, whatever count the reader reports.
        bytes.append(chunk.data(), std::min(*read, chunk.size()));
    }
    // Done once on the whole body, since a chunk boundary may cut a multi-byte character in two.
    return replace_invalid_utf8(bytes);
}

} // namespace pentilay
