/*
 * Manages language packs on disk and picks the one that tr reads. A pack file's existence in the
 * languages folder marks a language as installed, and pack_file_path is where a code is checked
 * before it becomes a file name. set_language prefers the built-in texts for an installed code and
 * reads the file only for other codes. At start-up, apply_saved_language restores a missing
 * built-in file first, because set_language falls back to English without it. Both language lists
 * share one name order.
 */
#include "lang/languages.h"

#include "lang/builtin_packs.h"
#include "lang/current_language.h"
#include "lang/tr.h"
#include "platform/data_dir.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace pentilay {

namespace {

// The first built-in pack, in store order, that is valid and has `code`.
std::optional<std::pair<Pack, const std::string*>> builtin_pack(std::string_view code) {
    for (const std::string& text : builtin_packs()) {
        std::optional<Pack> pack = parse_pack(text);
        // The pointer refers to the text inside builtin_packs(), which lives as long as the
        // process, so it stays valid after this returns.
        if (pack && pack->code == code) return std::pair{std::move(*pack), &text};
    }
    return std::nullopt;
}

void sort_by_name(std::vector<LanguageEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const LanguageEntry& a, const LanguageEntry& b) {
        return compare_language_names(a.name, b.name);
    });
}

// Every valid built-in pack's code and name, sorted by name; parsed once, since the
// language window asks for the available languages in every frame it draws.
const std::vector<LanguageEntry>& builtin_languages_by_name() {
    // Built by the first caller; the language guarantees that concurrent first calls wait for that
    // one initialisation.
    static const std::vector<LanguageEntry> entries = [] {
        std::vector<LanguageEntry> found;
        for (const std::string& text : builtin_packs()) {
            if (std::optional<Pack> pack = parse_pack(text)) found.push_back({std::move(pack->code), std::move(pack->name)});
        }
        sort_by_name(found);
        return found;
    }();
    return entries;
}

// The generic category is the one that matches errno values.
std::string system_error_text(int code) { return std::error_code(code, std::generic_category()).message(); }

} // namespace

std::filesystem::path languages_dir() { return data_dir() / "languages"; }

std::optional<std::filesystem::path> pack_file_path(std::string_view code) {
    // A valid code has at most 12 letters, digits or hyphens, so it cannot contain a path
    // separator or a dot. "en" is not valid either and so has no pack file.
    if (!is_valid_language_code(code)) return std::nullopt;
    return languages_dir() / (std::string(code) + ".json");
}

bool pack_file_exists(std::string_view code) {
    const std::optional<std::filesystem::path> path = pack_file_path(code);
    std::error_code error;
    // The error_code overload turns a missing file or an access error into false instead of an
    // exception.
    return path && std::filesystem::is_regular_file(*path, error);
}

std::optional<Pack> read_pack_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly the limit is still accepted.
    if (error || size > max_pack_file_size) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken gives a short read, which sets the fail state
    // and is refused here.
    if (!file) return std::nullopt;
    return parse_pack(text);
}

Result<void> install_builtin_language(std::string_view code) {
    const auto builtin = builtin_pack(code);
    const std::optional<std::filesystem::path> path = pack_file_path(code);
    // Both lookups are settled before the disk is touched, so an unknown code leaves no folder or
    // file behind.
    if (!builtin || !path) return Failure{std::string(tr("unknown language"))};
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    if (error) return Failure{error.message()};
    // Cleared so that an old error is not reported for this file. Streams need not set errno,
    // hence EIO as the fallback below.
    errno = 0;
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    if (!file) return Failure{system_error_text(errno ? errno : EIO)};
    const std::string& text = *builtin->second;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write error such as a full disk shows up in the stream
    // state tested next.
    file.close();
    if (!file) return Failure{system_error_text(errno ? errno : EIO)};
    return {};
}

std::vector<LanguageEntry> installed_languages() {
    std::vector<LanguageEntry> entries;
    std::error_code error;
    // The non-throwing increment: a listing that fails midway keeps what it found.
    for (std::filesystem::directory_iterator entry(languages_dir(), error), end; !error && entry != end;
         entry.increment(error)) {
        // Anything that is not a readable pack, a subfolder included, is skipped. The code comes
        // from inside the pack, not from the file name.
        if (std::optional<Pack> pack = read_pack_file(entry->path()))
            entries.push_back({std::move(pack->code), std::move(pack->name)});
    }
    sort_by_name(entries);
    // Inserted after the sort so that English stays on top whatever the other names are. A missing
    // folder leaves it as the only entry.
    entries.insert(entries.begin(), LanguageEntry{"en", "English"});
    return entries;
}

std::vector<LanguageEntry> available_languages() {
    std::vector<LanguageEntry> entries;
    for (const LanguageEntry& entry : builtin_languages_by_name()) {
        // The source list is already sorted and filtering keeps its order, so no second sort is
        // needed.
        if (!pack_file_exists(entry.code)) entries.push_back(entry);
    }
    return entries;
}

void set_language(std::string_view code) {
    if (!pack_file_exists(code)) return make_current(nullptr); // also "en" and invalid codes
    if (auto builtin = builtin_pack(code)) return make_current(&builtin->first);
    // Dereferencing the path is sound here: pack_file_exists returned true above, which requires a
    // valid code.
    const std::optional<Pack> pack = read_pack_file(*pack_file_path(code));
    make_current(pack ? &*pack : nullptr);
}

void apply_saved_language(std::string_view saved_code) {
    // An empty code or "en" fails the validity test, so nothing is written for it. A code with no
    // built-in pack fails to install and ends as English.
    if (is_valid_language_code(saved_code) && !pack_file_exists(saved_code)) {
        const Result<void> installed = install_builtin_language(saved_code);
        (void)installed; // housekeeping: without the file the language stays English
    }
    set_language(saved_code);
}

std::string fold_accents(std::string_view name) {
    struct Fold {
        std::string_view letter;
        char plain;
    };
    // Ç Ć Č, È É Ê, Ó Ö, Ú Ü, Ř, Ş Š, Ž in UTF-8.
    static constexpr std::array<Fold, 14> folds{{
        {"\xC3\x87", 'C'}, {"\xC4\x86", 'C'}, {"\xC4\x8C", 'C'},
        {"\xC3\x88", 'E'}, {"\xC3\x89", 'E'}, {"\xC3\x8A", 'E'},
        {"\xC3\x93", 'O'}, {"\xC3\x96", 'O'},
        {"\xC3\x9A", 'U'}, {"\xC3\x9C", 'U'},
        {"\xC5\x98", 'R'},
        {"\xC5\x9E", 'S'}, {"\xC5\xA0", 'S'},
        {"\xC5\xBD", 'Z'},
    }};
    std::string out;
    out.reserve(name.size());
    // Each table letter starts with a UTF-8 lead byte, which never occurs inside another
    // character, so stepping byte by byte cannot match halfway through one. "Čeština" becomes
    // "Ceština": the small š is not in the table and is copied.
    for (std::size_t at = 0; at < name.size();) {
        const auto fold = std::find_if(folds.begin(), folds.end(),
                                       [&](const Fold& f) { return name.substr(at).starts_with(f.letter); });
        if (fold != folds.end()) {
            out += fold->plain;
            at += fold->letter.size();
        } else {
            out += name[at++];
        }
    }
    return out;
}

// Folding puts "Čeština" before "Deutsch"; its raw first byte, 0xC4, would sort after every ASCII
// letter. Names that fold to the same bytes are equivalent and keep their order in the stable
// sort.
bool compare_language_names(std::string_view first, std::string_view second) {
    const std::string a = fold_accents(first), b = fold_accents(second);
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and sort them
        // before ASCII.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace pentilay
