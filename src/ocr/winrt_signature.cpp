/*
 * Builds type signatures as text and hashes the finished text into an interface ID. A plain
 * interface's signature is its braced GUID; the class and parameterised forms wrap one, and their
 * results can serve as arguments of a further parameterized_signature call. guid_from_signature
 * puts the namespace bytes before the text, runs sha1 over both and cuts the digest down to a
 * GUID. The hash covers the exact characters, so a change of case or an added space gives another
 * ID.
 */
#include "ocr/winrt_signature.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace pentilay {
namespace {

// The namespace of parameterised interface IDs, in network byte order.
constexpr std::array<std::uint8_t, 16> parameterized_namespace = {
    0x11, 0xf4, 0x7a, 0xd5, 0x7b, 0x73, 0x42, 0xc0, 0xab, 0xae, 0x87, 0x8b, 0x1e, 0x16, 0xad, 0xee};

// Each byte is widened to unsigned before its shift, so a first byte of 0x80 or more never reaches
// a sign bit.
std::uint32_t load_big_endian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

} // namespace

std::array<std::uint8_t, 20> sha1(std::span<const std::uint8_t> bytes) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

    // Message, a 1 bit, zeros up to 56 bytes mod 64, then the length in bits (big-endian).
    std::vector<std::uint8_t> message(bytes.begin(), bytes.end());
    // The marker is added even to an empty message. 3 bytes grow to 4, then to 56, and to 64 with
    // the length; 56 bytes leave no room for it and become two blocks, 128 bytes.
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    const std::uint64_t bit_length = std::uint64_t{bytes.size()} * 8;
    for (int shift = 56; shift >= 0; shift -= 8) message.push_back(static_cast<std::uint8_t>(bit_length >> shift));

    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) w[i] = load_big_endian32(&message[block + 4 * static_cast<std::size_t>(i)]);
        for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f = 0;
            std::uint32_t k = 0;
            if (i < 20) {
                f = (b & c) | (~b & d), k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d, k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d, k = 0xCA62C1D6;
            }
            const std::uint32_t next = std::rotl(a, 5) + f + e + k + w[i];
            e = d, d = c, c = std::rotl(b, 30), b = a, a = next;
        }
        // The unsigned sums wrap modulo 2^32, which the algorithm relies on; h carries the state
        // into the next block.
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }

    std::array<std::uint8_t, 20> digest{};
    // Most significant byte first: byte 5 is the low byte of h[1] >> 16.
    for (std::size_t i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

std::string guid_signature(const Guid& guid) {
    // The text takes 38 characters and a terminator, so 40 bytes hold it.
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", unsigned{guid.data1},
                  unsigned{guid.data2}, unsigned{guid.data3}, guid.data4[0], guid.data4[1], guid.data4[2],
                  guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

std::string runtime_class_signature(std::string_view class_name, const Guid& default_interface) {
    return "rc(" + std::string(class_name) + ";" + guid_signature(default_interface) + ")";
}

std::string parameterized_signature(const Guid& generic_interface, std::initializer_list<std::string_view> arguments) {
    std::string signature = "pinterface(" + guid_signature(generic_interface);
    for (std::string_view argument : arguments) {
        signature += ';';
        signature += argument;
    }
    return signature + ")";
}

Guid guid_from_signature(std::string_view signature) {
    std::vector<std::uint8_t> name(parameterized_namespace.begin(), parameterized_namespace.end());
    name.insert(name.end(), signature.begin(), signature.end());
    std::array<std::uint8_t, 20> hash = sha1(name);
    // Both masks keep the remaining hash bits: 0xAB becomes 0x5B here, and 0xFF becomes 0xBF
    // below.
    hash[6] = static_cast<std::uint8_t>((hash[6] & 0x0F) | 0x50); // version 5: name-based, SHA-1
    hash[8] = static_cast<std::uint8_t>((hash[8] & 0x3F) | 0x80); // the RFC 4122 variant
    Guid guid;
    // The fields are put together as numbers, so bytes 0x12 and 0x34 give 0x1234 on a host of
    // either byte order. The last 4 digest bytes are dropped.
    guid.data1 = load_big_endian32(&hash[0]);
    guid.data2 = static_cast<std::uint16_t>(hash[4] << 8 | hash[5]);
    guid.data3 = static_cast<std::uint16_t>(hash[6] << 8 | hash[7]);
    for (std::size_t i = 0; i < 8; ++i) guid.data4[i] = hash[8 + i];
    return guid;
}

} // namespace pentilay
