#include "app/text_fit.h"

#include "lang/utf8.h"

#include <vector>

namespace pentilay {

namespace {

constexpr std::string_view ellipsis = "\u2026";

} // namespace

std::string single_line(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else if (text[i] == '\n') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string fit_to_width(std::string_view text, float max_width, const MeasureText& measure) {
    if (measure(text) <= max_width) return std::string(text);
    // ends[k] = the byte length of the first k characters.
    std::vector<std::size_t> ends{0};
    for (std::size_t at = 0; at < text.size();) {
        at += utf8_prefix_size(text.substr(at), 1);
        ends.push_back(at);
    }
    const auto fits = [&](std::size_t characters) {
        std::string candidate(text.substr(0, ends[characters]));
        candidate += ellipsis;
        return measure(candidate) <= max_width;
    };
    // The widest beginning that fits with the ellipsis: widths grow with the length.
    std::size_t low = 0, high = ends.size() - 1; // fits(low) is assumed, high does not fit
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (fits(middle)) low = middle;
        else high = middle;
    }
    std::string out(text.substr(0, ends[low]));
    out += ellipsis;
    return out;
}

} // namespace pentilay
