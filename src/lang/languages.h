#pragma once
// The languages folder, the installed and available language lists and the choice of
// the current language.
//
// A language is installed exactly when its pack file "<code>.json" exists in the
// languages folder. The file's existence is what counts: for a built-in code the
// built-in texts are used whatever the file holds; any other code uses the file.
//
// Callers: start-up (`apply_saved_language`), the language window (the lists, install,
// import, remove) and the window's language change (`set_language`, then
// `current_language_code` from lang/current_language.h). The chosen code is stored in the
// settings by the caller.

#include "lang/pack.h"
#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// One row of a language list.
struct LanguageEntry {
    std::string code;
    std::string name;
    friend bool operator==(const LanguageEntry&, const LanguageEntry&) = default;
};

// The folder "languages" of the data folder (not created here).
std::filesystem::path languages_dir();

// The pack file of `code` in the languages folder; none when the code fails
// `is_valid_language_code`, so no outside code reaches a path unchecked.
std::optional<std::filesystem::path> pack_file_path(std::string_view code);

// Whether the pack file of `code` exists and is a file (not a folder).
bool pack_file_exists(std::string_view code);

// Pack files larger than this are refused unread.
inline constexpr std::uintmax_t max_pack_file_size = 4 * 1024 * 1024;

// The file read and given to `parse_pack`; any failure (unreadable, too large, not a
// pack) gives none.
std::optional<Pack> read_pack_file(const std::filesystem::path& path);

// Writes the built-in pack of `code` to its pack file, creating the folder; the error is
// the system's text, or "unknown language" when no built-in pack has the code.
Result<void> install_builtin_language(std::string_view code);

// English first, then every pack file of the languages folder (by the code and name
// inside it), sorted by `compare_language_names`.
std::vector<LanguageEntry> installed_languages();

// The built-in packs whose pack file does not exist, sorted by `compare_language_names`.
// The packs are parsed once; each call looks only at which files exist.
std::vector<LanguageEntry> available_languages();

// Makes `code` the current language: English for "en", an invalid code, a missing pack
// file or an unreadable one. Runs on the UI thread; nothing is reported.
void set_language(std::string_view code);

// Start-up: when the saved language is not English and its pack file is missing, writes
// the built-in pack (a failure is ignored), then makes the language current.
void apply_saved_language(std::string_view saved_code);

// The sort key of a language name: the accented capitals Ç Ć Č È É Ê Ó Ö Ú Ü Ř Ş Š Ž
// become plain ASCII capitals; everything else stays as it is.
std::string fold_accents(std::string_view name);

// Whether `first` sorts before `second`: their folded UTF-8 bytes compared in order, a
// proper prefix first.
bool compare_language_names(std::string_view first, std::string_view second);

} // namespace pentilay
