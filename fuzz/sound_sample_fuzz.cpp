// Any text read as a stored fingerprint: it either decodes to whole frames on the
// half-decibel grid, whose text reads back the same, or it is refused; decoded frames
// trim and match without breaking.

#include "audio/sound_fingerprint.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pentilay;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<SoundFrame>> frames = decode_sound_sample(text);
    if (!frames) return 0;
    if (frames->empty()) std::abort();
    for (const SoundFrame& frame : *frames) {
        for (const float db : frame) {
            if (!(db >= -140.0f && db <= -12.5f)) std::abort();
        }
    }
    if (decode_sound_sample(encode_sound_sample(*frames)) != frames) std::abort();

    (void)trim_recording(*frames);
    SoundMatcher matcher(*frames);
    for (const SoundFrame& frame : *frames) {
        const float similarity = matcher.push(frame);
        if (!(similarity >= 0.0f && similarity <= 1.0f)) std::abort();
    }
    return 0;
}
