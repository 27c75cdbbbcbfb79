#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), read strictly: the stored form of
// sound fingerprints.
//
// Kept in namespace pentilay::audio so that it can sit beside the stored pictures' own
// codec until the two are made one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay::audio {

// 4 characters for every 3 bytes begun, the last group padded with "=".
std::string encode_base64(std::span<const std::uint8_t> bytes);

// None unless the text is canonical Base64: a length that is a multiple of 4, only
// alphabet characters except one or two "=" at the very end, and zero in the bits of
// the last digit that no byte takes. No white space is allowed.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

} // namespace pentilay::audio
