// Any bytes, as recognised words and as a wanted text, normalise and search without
// breaking, and a text always finds itself when it is the only word of a line.

#include "lang/utf8.h"
#include "ocr/find_text.h"
#include "ocr/text_normalize.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pentilay;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte splits the rest into a wanted text and the words of one line.
    const std::size_t split = size == 0 ? 0 : std::min<std::size_t>(data[0], size - 1);
    const std::string_view query = input.substr(size == 0 ? 0 : 1, split);
    const std::string_view rest = input.substr(std::min(size, split + 1));

    RecognizedPage page(1);
    float x = 0;
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find('|', start), rest.size());
        page[0].push_back(RecognizedWord{std::string(rest.substr(start, end - start)), x, 0, 10, 10});
        x += 20;
        start = end + 1;
    }
    (void)search_lines(to_ocr_lines(page, 2.0f), query);

    const std::string normalized = normalize_text(query);
    const std::vector<char32_t> chars = decode_utf8(normalized);
    if (!chars_equal_at(chars, chars, 0)) __builtin_trap();
    const RecognizedPage itself = {{RecognizedWord{std::string(query), 0, 0, 10, 10}}};
    const bool found = search_lines(to_ocr_lines(itself, 1.0f), query).has_value();
    if (found != !normalized.empty()) __builtin_trap();
    return 0;
}
