#pragma once
// Reading whole files, and replacing files so that no crash can destroy them.
//
// A file that is replaced is never written in place. The new text goes into a
// temporary file in the same folder, which is flushed to the disk (fsync, or _commit,
// which is FlushFileBuffers, on Windows) and closed before it is renamed over the
// target in one step (rename(2); std::filesystem::rename is MoveFileExW with its
// replace-existing flag on Windows). A crash or a power cut at any moment then leaves
// either the old file or the complete new one, never a mixture or an empty file.
//
// Failure texts are the platform's own description of the error, as shown to the user
// after "Could not save:" or "Could not open this file:".

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pentilay {

// The whole content of a file, bytes as they are.
Result<std::string> read_file_bytes(const std::filesystem::path& file);

// The whole content of a file that must be UTF-8 text; other bytes fail with a read
// error, like a missing file.
Result<std::string> read_file_text(const std::filesystem::path& file);

// How write_file_flushed opens its file.
enum class CreateMode {
    Replace,   // create the file or cut an existing one to nothing
    CreateNew, // create the file; fail when it exists
};

// Writes `text` as the whole content of `file` and flushes it to the disk before
// closing it. Not atomic on its own: the building block of the replacements below.
Result<void> write_file_flushed(const std::filesystem::path& file, std::string_view text, CreateMode mode);

// Renames `from` over `to` in one step, replacing a file `to` (never a folder); natively
// the folder is flushed too, so that the new name survives a power cut.
Result<void> rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Replaces the content of `target` with `text` through a temporary file beside it,
// whose name no existing file has (a stray temporary file of an earlier crash is left
// alone). On failure `target` is as it was and the temporary file is removed.
Result<void> replace_file_contents(const std::filesystem::path& target, std::string_view text);

} // namespace pentilay
