#pragma once
// Paths as the texts the JSON records and the status line hold.
//
// A path is stored as the UTF-8 text of its name. On Windows a name is UTF-16 and may
// hold a lone surrogate, natively it is bytes and may be any bytes: such a name is not
// valid Unicode and cannot be stored, so writing it fails, and the record that holds it
// is not written at all.

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pentilay {

// The path's UTF-8 text, or the failure "path contains invalid UTF-8 characters".
Result<std::string> path_to_utf8(const std::filesystem::path& path);

// The path's UTF-8 text with every part that is not valid Unicode replaced by U+FFFD,
// for showing it.
std::string path_to_utf8_lossy(const std::filesystem::path& path);

// The path named by a UTF-8 text (as a JSON string holds it).
std::filesystem::path path_from_utf8(std::string_view text);

} // namespace pentilay
