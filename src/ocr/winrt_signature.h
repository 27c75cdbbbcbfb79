#pragma once
// Interface identifiers of the Windows Runtime's parameterised interfaces
// (IAsyncOperation<OcrResult>, IVectorView<OcrLine>, their handlers), which no header
// here declares: the runtime derives each from the instance's type signature as a
// name-based UUID (version 5, SHA-1) in the namespace
// {11f47ad5-7b73-42c0-abae-878b1e16adee}.
//
//   pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};rc(Windows.Media.Ocr.OcrResult;{9bd235b2-...}))
//              the generic interface's own ID     the argument: a runtime class and its default interface
//
// Portable, so that the derivation is checked natively against published IDs.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace pentilay {

// A GUID in its in-memory field layout (data1 to data4 as the Windows GUID struct has them).
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    friend bool operator==(const Guid&, const Guid&) = default;
};

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower case: a plain interface's signature.
std::string guid_signature(const Guid& guid);

// "rc(<name>;{<default interface>})": the signature of a runtime class.
std::string runtime_class_signature(std::string_view class_name, const Guid& default_interface);

// "pinterface({<generic>};<argument>;...)": the signature of a parameterised instance.
std::string parameterized_signature(const Guid& generic_interface, std::initializer_list<std::string_view> arguments);

// The interface ID that the runtime derives from a parameterised instance's signature.
Guid guid_from_signature(std::string_view signature);

// SHA-1 (FIPS 180-4) of a byte string; written here because the derivation is its only
// use and neither build has a hashing library for it.
std::array<std::uint8_t, 20> sha1(std::span<const std::uint8_t> bytes);

} // namespace pentilay
