// parse_pack on arbitrary bytes: pack files come from outside the program. A pack that
// is accepted must hold a valid code and the app name. The UTF-8 repair used on the
// built-in store must give text that a second repair leaves unchanged.
#include "lang/pack.h"
#include "lang/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<pentilay::Pack> pack = pentilay::parse_pack(text);
    if (pack && (!pentilay::is_valid_language_code(pack->code) || pack->app != "Pentilay")) std::abort();
    const std::string repaired = pentilay::replace_invalid_utf8(text);
    if (pentilay::replace_invalid_utf8(repaired) != repaired) std::abort();
    return 0;
}
