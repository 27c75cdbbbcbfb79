#pragma once
// What the Language window does with pack files: importing files the user chose, and
// removing an installed pack.
//
// A chosen file comes from outside the program: only its checked content can name the
// file it becomes. It is read once, checked as a language pack (`parse_pack`, whose
// code check keeps the name a plain "<code>.json"), and exactly the bytes that passed
// are written into the languages folder, through a temporary file and a rename, so a
// file changed after the check, or a failed write, leaves no half pack behind.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace pentilay {

// One report line per file, in order, joined with line breaks: "Language installed:
// {name}", or "✖ {file name}: {reason}" when the file is not a language pack or could
// not be stored. The languages folder is created when missing.
std::string import_language_files(std::span<const std::filesystem::path> files);

// Deletes the pack file of `code` and every other file of the languages folder that
// holds a pack of that code, so that the language leaves the installed list (never
// English; failures are ignored). True when the code is the current language, which
// the caller then sets (back) to English.
bool remove_language_file(std::string_view code, std::string_view current_code);

} // namespace pentilay
