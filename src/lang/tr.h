#pragma once
// Translation of the texts the program shows.
//
// Every shown text is written in English in the program and passed through `tr` (or
// `trf` when values go into it) at the moment it is shown; the English text is the
// key of the translation.
//
// Texts that are written into a table and translated later, where they are shown
// (kind names, key names), are marked with `tr_noop` where they are written, so that
// the tool that lists the program's texts finds them too.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace pentilay {

// The translation of `english` in the current language, or `english` itself when
// there is none (or it is empty). `english` must outlive the caller's use of the
// result (a literal or a table entry); a translation stays valid for the life of the
// process.
std::string_view tr(std::string_view english);

// Marks a text for translation without translating it.
constexpr std::string_view tr_noop(std::string_view english) { return english; }

// One value given to `trf`: a text as it is, or a whole number in decimal.
class TrValue {
public:
    TrValue(std::string_view text) : text_(text) {}
    TrValue(const char* text) : text_(text) {}
    TrValue(const std::string& text) : text_(text) {}
    template <typename Integer>
        requires std::is_integral_v<Integer>
    TrValue(Integer number) : text_(std::to_string(number)) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// `tr` of the template, then each "{}" replaced by the next value in order. Surplus
// placeholders vanish and surplus values are ignored.
std::string trf(std::string_view english, std::initializer_list<TrValue> values);

// Fills the placeholders of an already translated template (what `trf` does after `tr`).
std::string fill_placeholders(std::string_view text, std::initializer_list<TrValue> values);

} // namespace pentilay
