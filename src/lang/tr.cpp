#include "lang/tr.h"

#include "lang/current_language.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace pentilay {

namespace {

// Lets the table be searched with a string_view, so `tr` allocates nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct LanguageTable {
    std::string code;
    // Every translation of the pack end to end, in the kept texts.
    std::string_view all_translations;
    // English text to a view of its translation in the kept texts; empty translations
    // are left out, so `tr` falls back to the English.
    std::unordered_map<std::string, std::string_view, TextHash, std::equal_to<>> texts;
};

// The translation texts of every table that was ever current, never freed. Only
// `make_current` (on the UI thread) adds to it, under its own lock.
std::string_view keep_translations(std::string translations) {
    static std::mutex lock;
    static std::deque<std::string>& kept = *new std::deque<std::string>; // outlives static destruction
    const std::lock_guard guard(lock);
    return kept.emplace_back(std::move(translations)); // deque elements never move
}

std::unique_ptr<const LanguageTable> build_table(const Pack& pack) {
    auto table = std::make_unique<LanguageTable>();
    table->code = pack.code;
    std::string joined;
    for (const auto& [english, translation] : pack.texts) joined += translation;
    const std::string_view kept = keep_translations(std::move(joined));
    table->all_translations = kept;
    std::size_t offset = 0;
    for (const auto& [english, translation] : pack.texts) {
        if (!translation.empty()) table->texts.emplace(english, kept.substr(offset, translation.size()));
        offset += translation.size();
    }
    return table;
}

class CurrentLanguage {
public:
    // Runs `read` with the current table (null while English is current) under the
    // read lock.
    template <typename Read> auto with_read_locked(Read read) const {
        const std::shared_lock guard(lock_);
        return read(table_.get());
    }

    void replace(std::unique_ptr<const LanguageTable> table) {
        {
            const std::unique_lock guard(lock_);
            table_.swap(table);
        }
        // The replaced table (its keys only) is freed here, outside the lock.
    }

private:
    mutable std::shared_mutex lock_;
    std::unique_ptr<const LanguageTable> table_; // null: English
};

CurrentLanguage& current_language() {
    static CurrentLanguage& current = *new CurrentLanguage; // readable until the process ends
    return current;
}

} // namespace

void make_current(const Pack* pack) {
    current_language().replace(pack ? build_table(*pack) : nullptr);
}

std::string current_language_code() {
    return current_language().with_read_locked(
        [](const LanguageTable* table) { return table ? table->code : std::string("en"); });
}

std::string_view current_language_texts() {
    return current_language().with_read_locked(
        [](const LanguageTable* table) { return table ? table->all_translations : std::string_view(); });
}

std::string_view tr(std::string_view english) {
    return current_language().with_read_locked([english](const LanguageTable* table) {
        if (table == nullptr) return english;
        const auto found = table->texts.find(english);
        return found == table->texts.end() ? english : found->second;
    });
}

std::string fill_placeholders(std::string_view text, std::initializer_list<TrValue> values) {
    std::string out;
    out.reserve(text.size() + 16 * values.size());
    const TrValue* next = values.begin();
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("{}", start);
        if (at == std::string_view::npos) break;
        out.append(text, start, at - start);
        if (next != values.end()) out += (next++)->text(); // surplus placeholders vanish
        start = at + 2;
    }
    out.append(text, start);
    return out;
}

std::string trf(std::string_view english, std::initializer_list<TrValue> values) {
    return fill_placeholders(tr(english), values);
}

} // namespace pentilay
