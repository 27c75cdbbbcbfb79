// parse_pack on arbitrary bytes: pack files come from outside the program. A pack that
// is accepted must hold a valid code and the app name.
#include "lang/pack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<pentilay::Pack> pack = pentilay::parse_pack(text);
    if (pack && (!pentilay::is_valid_language_code(pack->code) || pack->app != "Pentilay")) std::abort();
    return 0;
}
