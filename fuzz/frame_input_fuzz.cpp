// Any sequence of window input replays into Dear ImGui without breaking its tables.

#include "app/frame_input.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    pentilay::FrameInputQueue queue;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        pentilay::WindowInput input;
        input.kind = static_cast<pentilay::WindowInput::Kind>(data[i] % 9);
        input.code = static_cast<std::uint16_t>(data[i + 1] | (data[i + 2] << 8));
        input.right_hand = (data[i] & 0x80) != 0;
        input.wheel = 1.0f;
        queue.push(input);
    }
    // Every event is applied within as many frames as there are events.
    for (std::size_t frames = 0; !queue.empty(); ++frames) {
        if (frames > size) __builtin_trap();
        queue.apply_to(io);
        io.InputQueueCharacters.resize(0);
    }
    return 0;
}
