#pragma once
// Short ways to write the actions that block and timing tests list by the dozen.

#include "model/action.h"

namespace pentilay::testing {

inline Action loop(std::uint32_t count) { return {Action::LoopStart{count}}; }
inline Action end() { return {Action::LoopEnd{}}; }
inline Action wait(std::uint64_t ms, std::uint64_t random_ms = 0) { return {Action::Wait{ms, random_ms}}; }
// An image wait without a picture, found action `on_found`.
inline Action image(OnFound on_found) {
    Action::Image image;
    image.on_found = on_found;
    return {image};
}
inline Action find_text(OnFound on_found) {
    Action::FindText find;
    find.on_found = on_found;
    return {find};
}

} // namespace pentilay::testing
