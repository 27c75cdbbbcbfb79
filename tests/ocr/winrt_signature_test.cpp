/*
 * Checks how interface ids of parameterised Windows Runtime types are derived from their
 * signatures. The tests follow the derivation in steps: the SHA-1 digest, the signature strings,
 * and last the ids made from those strings, compared with published ones. A fault in an early step
 * would thus show up in its own test as well as in the last one.
 */
#include "ocr/winrt_signature.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

constexpr Guid async_operation{0x9fc2b0bb, 0xe446, 0x44e2, {0xaa, 0x61, 0x9c, 0xab, 0x8f, 0x63, 0x6a, 0xf2}};
constexpr Guid async_operation_completed_handler{0xfcdcf02c, 0xe5d8, 0x4478, {0x91, 0x5a, 0x4d, 0x90, 0xb7, 0x4b, 0x83, 0xa5}};
constexpr Guid vector_view{0xbbe1fa4c, 0xb0e3, 0x4583, {0xba, 0xef, 0x1f, 0x1b, 0x2e, 0x48, 0x3e, 0x56}};
constexpr Guid ocr_result{0x9bd235b2, 0x175b, 0x3d6a, {0x92, 0xe2, 0x38, 0x8c, 0x20, 0x6e, 0x2f, 0x63}};

// Writes the high four bits of each byte first, so 0xda becomes "da".
std::string hex(const std::array<std::uint8_t, 20>& digest) {
    std::string text;
    for (std::uint8_t byte : digest) {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 15];
    }
    return text;
}

std::array<std::uint8_t, 20> sha1_of(const std::string& text) {
    // The span only borrows the bytes of text, which live until the call returns.
    return sha1(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(Sha1, MatchesTheStandardsTestVectors) {
    struct Row {
        std::string message;
        const char* digest;
    };
    // The third message has 56 bytes. Its padding needs at least 9 more, which no longer fit in a
    // block of 64, so a second block is needed. The million letters fill 15625 blocks exactly.
    const Row rows[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"}, // a whole block of padding follows
    };
    // Only the start of the message is printed, as one row is a million characters long.
    for (const Row& row : rows) EXPECT_EQ(hex(sha1_of(row.message)), row.digest) << row.message.substr(0, 20);
}

TEST(WinRtSignature, BuildsTheRuntimesSignatureStrings) {
    EXPECT_EQ(guid_signature(ocr_result), "{9bd235b2-175b-3d6a-92e2-388c206e2f63}");
    // The signature of the type argument is nested whole inside that of the interface, so a wrong
    // character in either changes the derived id.
    EXPECT_EQ(parameterized_signature(async_operation,
                                      {runtime_class_signature("Windows.Media.Ocr.OcrResult", ocr_result)}),
              "pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};"
              "rc(Windows.Media.Ocr.OcrResult;{9bd235b2-175b-3d6a-92e2-388c206e2f63}))");
}

TEST(WinRtSignature, DerivesThePublishedParameterisedInterfaceIds) {
    const std::string ocr_result_class = runtime_class_signature("Windows.Media.Ocr.OcrResult", ocr_result);
    struct Row {
        std::string signature;
        const char* published;
    };
    // "b1" and "string" are the signatures of the basic types Boolean and String, which carry no
    // id of their own.
    const Row rows[] = {
        {parameterized_signature(async_operation, {ocr_result_class}), "{c7d7118e-ae36-59c0-ac76-7badee711c8b}"},
        {parameterized_signature(async_operation_completed_handler, {ocr_result_class}),
         "{989c1371-444a-5e7e-b197-9eaaf9d2829a}"},
        {parameterized_signature(async_operation, {"b1"}), "{cdb5efb3-5788-509d-9be1-71ccb8a3362a}"},
        {parameterized_signature(async_operation_completed_handler, {"b1"}), "{c1d3d1a2-ae17-5a5f-b5a2-bdcc8844889a}"},
        {parameterized_signature(vector_view, {"string"}), "{2f13c006-a03a-5f69-b090-75a43e33423e}"},
    };
    // The derived id is turned back into text, so a mismatch is shown in the published form.
    for (const Row& row : rows) EXPECT_EQ(guid_signature(guid_from_signature(row.signature)), row.published) << row.signature;
}

} // namespace
} // namespace pentilay
