#include "app/language_files.h"

#include "lang/languages.h"
#include "lang/pack.h"
#include "lang/tr.h"
#include "model/file_io.h"
#include "model/path_text.h"
#include "platform/result.h"

#include <optional>
#include <system_error>
#include <vector>

namespace pentilay {
namespace {

std::string failure_line(const std::filesystem::path& file, std::string_view reason) {
    return "\u2716 " + path_to_utf8_lossy(file.filename()) + ": " + std::string(reason);
}

// The file's bytes when it is a plain file no larger than a pack may be.
std::optional<std::string> read_candidate(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > max_pack_file_size) return std::nullopt;
    Result<std::string> bytes = read_file_bytes(file);
    if (!bytes || bytes.value().size() > max_pack_file_size) return std::nullopt;
    return std::move(bytes).value();
}

std::string import_one(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = read_candidate(file);
    const std::optional<Pack> pack = bytes ? parse_pack(*bytes) : std::nullopt;
    const std::optional<std::filesystem::path> target = pack ? pack_file_path(pack->code) : std::nullopt;
    if (!target) return failure_line(file, tr("This file is not a Pentilay language file."));

    std::error_code error;
    std::filesystem::create_directories(target->parent_path(), error);
    if (error) return failure_line(file, error.message());
    if (const Result<void> written = replace_file_contents(*target, *bytes); !written)
        return failure_line(file, written.error());
    return trf("Language installed: {}", {pack->name});
}

} // namespace

std::string import_language_files(std::span<const std::filesystem::path> files) {
    std::string report;
    for (const std::filesystem::path& file : files) {
        if (!report.empty()) report += '\n';
        report += import_one(file);
    }
    return report;
}

bool remove_language_file(std::string_view code, std::string_view current_code) {
    // pack_file_path refuses "en" and every code that could not name a pack file.
    const std::optional<std::filesystem::path> own_file = pack_file_path(code);
    if (!own_file) return code == current_code;
    // The list shows every pack of the folder by the code inside it, whatever the file
    // is called: each of them goes, so the language is gone from the list.
    std::vector<std::filesystem::path> doomed{*own_file};
    std::error_code error;
    for (std::filesystem::directory_iterator entry(languages_dir(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path() == *own_file) continue;
        const std::optional<Pack> pack = read_pack_file(entry->path());
        if (pack && pack->code == code) doomed.push_back(entry->path());
    }
    for (const std::filesystem::path& file : doomed) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return code == current_code;
}

} // namespace pentilay
