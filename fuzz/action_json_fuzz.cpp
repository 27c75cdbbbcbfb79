// Any text either fails to read as an action list or reads into actions that the
// writer turns into text that reads back equal, in both layouts.

#include "model/action_json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Equality treats a NaN as unequal to itself; such a list cannot come back equal.
bool has_nan(const pentilay::ActionList& actions) {
    for (const pentilay::Action& action : actions) {
        if (const auto* image = std::get_if<pentilay::Action::Image>(&action.value)) {
            if (std::isnan(image->threshold)) return true;
        }
        if (const auto* sound = std::get_if<pentilay::Action::Sound>(&action.value)) {
            if (std::isnan(sound->level) || std::isnan(sound->match_level)) return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pentilay::Result<pentilay::ActionList> actions = pentilay::read_action_list(text);
    if (!actions || has_nan(actions.value())) return 0;
    for (const pentilay::JsonLayout layout : {pentilay::JsonLayout::Compact, pentilay::JsonLayout::Indented}) {
        std::string written;
        pentilay::write_actions(actions.value(), layout, 0, written);
        pentilay::Result<pentilay::ActionList> again = pentilay::read_action_list(std::string_view(written));
        if (!again || !pentilay::actions_equal(again.value(), actions.value())) __builtin_trap();
    }
    return 0;
}
