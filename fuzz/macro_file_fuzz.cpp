// Any bytes given to the macro-file reader either fail or give actions that the writer
// writes and the reader reads back equal.

#include "model/macro_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pentilay::Result<pentilay::ActionList> actions = pentilay::read_macro_text(text);
    if (!actions) return 0;
    pentilay::Result<pentilay::ActionList> again = pentilay::read_macro_text(pentilay::macro_file_text(actions.value()));
    if (!again || again.value() != actions.value()) __builtin_trap();
    return 0;
}
