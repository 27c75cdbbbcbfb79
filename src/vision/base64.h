#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) as stored pictures use it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// 4 x ceil(n / 3) characters for n bytes, padded with "=".
std::string encode_base64(const std::uint8_t* bytes, std::size_t count);

// Strict reading: only the 64 alphabet characters and "=", no white space, a length that
// is a multiple of 4, one or two "=" only at the very end, and zero surplus bits in the
// last character before the padding. Anything else gives none.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

} // namespace pentilay
