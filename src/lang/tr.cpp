#include "lang/tr.h"

namespace pentilay {

// No language pack is current yet: every text is shown as written.
std::string_view tr(std::string_view english) { return english; }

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
