#include "lang/pack.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>

namespace pentilay {

namespace {

using Json = nlohmann::json;

// Reads a pack through nlohmann's SAX interface, which reports every key as it comes
// and so lets a repeated top-level key be refused (the DOM reader would keep only one).
// The parser keeps its own nesting stack, so deep input cannot exhaust ours.
class PackReader final : public nlohmann::json_sax<Json> {
public:
    explicit PackReader(Pack& pack) : pack_(pack) {}

    bool complete() const { return seen_app_ && seen_code_ && seen_name_ && seen_texts_; }

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return false; }

    bool string(string_t& value) override {
        if (depth_ == 1) {
            switch (field_) {
            case Field::app: pack_.app = std::move(value); return true;
            case Field::code: pack_.code = std::move(value); return true;
            case Field::name: pack_.name = std::move(value); return true;
            case Field::texts: return false; // "texts" must be an object
            case Field::other: return true;
            }
        }
        if (depth_ == 2 && field_ == Field::texts) {
            pack_.texts.insert_or_assign(std::move(text_key_), std::move(value)); // last one wins
            return true;
        }
        return depth_ > 1; // a bare string at the top is not a pack
    }

    bool start_object(std::size_t) override {
        ++depth_;
        if (depth_ == 1) return true;
        if (depth_ == 2) return field_ == Field::texts || field_ == Field::other;
        return inside_ignored_value();
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        return inside_ignored_value();
    }
    bool end_array() override {
        --depth_;
        return true;
    }

    bool key(string_t& key) override {
        if (depth_ == 1) return top_level_key(key);
        if (depth_ == 2 && field_ == Field::texts) text_key_ = std::move(key);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class Field { app, code, name, texts, other };

    bool top_level_key(const std::string& key) {
        const std::array<std::pair<std::string_view, std::pair<Field, bool*>>, 4> fields{{
            {"app", {Field::app, &seen_app_}},
            {"code", {Field::code, &seen_code_}},
            {"name", {Field::name, &seen_name_}},
            {"texts", {Field::texts, &seen_texts_}},
        }};
        for (const auto& [name, field] : fields) {
            if (key != name) continue;
            if (*field.second) return false; // a repeated key makes the file invalid
            *field.second = true;
            field_ = field.first;
            return true;
        }
        field_ = Field::other;
        return true;
    }

    // A value below the top level: allowed only inside a key that is ignored.
    bool inside_ignored_value() const { return depth_ > 1 && field_ == Field::other; }

    // A number, true, false or null: only inside an ignored key.
    bool scalar() const { return depth_ >= 1 && field_ == Field::other; }

    Pack& pack_;
    int depth_ = 0;
    Field field_ = Field::other;
    std::string text_key_;
    bool seen_app_ = false, seen_code_ = false, seen_name_ = false, seen_texts_ = false;
};

bool is_code_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

char to_upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_reserved_device_name(std::string_view code) {
    std::string upper(code);
    for (char& c : upper) c = to_upper_ascii(c);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    const bool numbered = upper.size() == 4 && upper[3] >= '1' && upper[3] <= '9';
    return numbered && (upper.starts_with("COM") || upper.starts_with("LPT"));
}

} // namespace

bool is_valid_language_code(std::string_view code) {
    if (code.empty() || code.size() > 12) return false;
    for (const char c : code)
        if (!is_code_character(c)) return false;
    return is_not_english(code) && !is_reserved_device_name(code);
}

bool is_not_english(std::string_view code) { return code != "en"; }

std::optional<Pack> parse_pack(std::string_view text) {
    static constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    while (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    Pack pack;
    PackReader reader(pack);
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
    if (!reader.complete()) return std::nullopt;
    if (pack.app != "Pentilay" || !is_valid_language_code(pack.code)) return std::nullopt;
    return pack;
}

} // namespace pentilay
