// Any bytes given to the state-file reader either fail or give a state that writes and
// reads back equal, but for the older-form key-macro fields, which are read and never
// written.

#include "model/state.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pentilay::Result<pentilay::State> state = pentilay::read_state(text);
    if (!state) return 0;
    // Paths read from JSON strings are valid Unicode, so the state always has a text.
    const std::optional<std::string> written = state->to_json();
    if (!written) __builtin_trap();
    pentilay::Result<pentilay::State> again = pentilay::read_state(*written);
    for (pentilay::KeyMacro& macro : state->key_macros.list) {
        macro.vk = 0;
        macro.name.clear();
        macro.actions.clear();
    }
    if (!again || !(again.value() == state.value())) __builtin_trap();
    return 0;
}
