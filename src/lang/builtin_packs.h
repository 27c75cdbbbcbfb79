#pragma once
// The eighteen language packs built into the executable.
//
// They are stored as one raw-deflate stream (no zlib or gzip header) in the program's
// read-only data, made at build time from src/lang/packs/<code>.json: the pack texts in
// the order cs, de, es, fr, id, it, ja, ko, nl, pl, pt, ro, ru, sv, tr, uk, vi, zh, each
// followed by one NUL byte except the last. Lookups by code try them in that order.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace pentilay {

// The built-in pack texts, inflated on the first call (safe when several threads ask at
// once) and kept for the life of the process. Empty when the stream cannot be inflated.
const std::vector<std::string>& builtin_packs();

// Inflates `stream` and splits it at every NUL into pack texts, replacing invalid UTF-8
// by U+FFFD. A stream that does not inflate gives no texts.
std::vector<std::string> load_builtin_language_packs(std::span<const unsigned char> stream);

// The embedded stream (defined in a file generated at build time).
std::span<const unsigned char> builtin_pack_stream();

} // namespace pentilay
