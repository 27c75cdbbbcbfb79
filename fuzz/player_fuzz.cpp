// Any action list that reads from a file plays without undefined behaviour, without
// leaving a key or button down, and ends once a stop is requested: durations and
// counts of any size saturate. The platform is a virtual clock that requests the
// stop after a budget of clock readings, so endless loops and waits of 2^64 ms end.

#include "engine/engine.h"
#include "model/action_json.h"
#include "player/player.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace pentilay;

class VirtualPlatform final : public Platform {
public:
    std::atomic<bool>* stop = nullptr;

    Instant now() const override {
        if (++readings_ > 20000 && stop != nullptr) stop->store(true);
        return Instant(Duration(now_ns_));
    }
    void sleep_for(Duration duration) override {
        if (duration > Duration::zero()) now_ns_ += duration.count();
    }
    void yield() override { now_ns_ += 50'000; }
    std::optional<ScreenCapture> capture_screen() override { return std::nullopt; }

    std::size_t send_inputs(std::span<const InputRecord> records) override {
        for (const InputRecord& record : records) {
            if (record.type == InputRecord::Type::Keyboard && (record.flags & key_flags::unicode) == 0 &&
                record.vk < 256)
                keys_down_[record.vk] = (record.flags & key_flags::key_up) == 0;
            if (record.type == InputRecord::Type::Mouse) {
                const std::uint32_t flags = record.flags;
                const std::uint32_t x = record.mouse_data == xbutton2 ? 4 : 3;
                const std::pair<std::uint32_t, std::uint32_t> buttons[] = {
                    {mouse_flags::left_down, 0}, {mouse_flags::right_down, 1}, {mouse_flags::middle_down, 2},
                    {mouse_flags::x_down, x}};
                for (const auto& [down_flag, index] : buttons) {
                    if ((flags & down_flag) != 0) buttons_down_[index] = true;
                    if ((flags & (down_flag << 1)) != 0) buttons_down_[index] = false; // each up flag follows its down flag
                }
            }
        }
        return records.size();
    }
    void set_cursor_pos(ScreenPoint point) override { cursor_ = point; }
    std::optional<ScreenPoint> cursor_pos() const override { return cursor_; }
    bool is_key_down(std::uint16_t) const override { return false; }
    std::uint32_t map_virtual_key(std::uint32_t code, KeyMapping) const override { return code & 0xFF; }
    bool begin_timer_period(std::chrono::milliseconds) override { return true; }
    void end_timer_period(std::chrono::milliseconds) override {}
    std::uint64_t random_seed() const override { return seed_ += 0x9E3779B97F4A7C15ULL; }

    std::optional<std::uint32_t> keyboard_delay() const override { return 1; }
    std::optional<std::uint32_t> keyboard_speed() const override { return 31; }
    Result<void> open_path_or_address(std::string_view, std::string_view) override { return Failure{"no"}; }
    void show_and_focus_window(std::uintptr_t) override {}
    bool is_window_shown_and_not_minimized(std::uintptr_t) const override { return false; }
    void minimize_window(std::uintptr_t) override {}
    bool is_own_window_foreground() const override { return false; }

    // Whether a key or button that the run pressed is still down.
    bool something_left_down() const {
        for (const bool down : keys_down_)
            if (down) return true;
        for (const bool down : buttons_down_)
            if (down) return true;
        return false;
    }

private:
    mutable long long readings_ = 0;
    long long now_ns_ = 1'000'000'000'000LL;
    mutable std::uint64_t seed_ = 1;
    ScreenPoint cursor_;
    std::array<bool, 256> keys_down_{};
    std::array<bool, 5> buttons_down_{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Result<ActionList> actions = read_action_list(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    if (!actions) return 0;
    VirtualPlatform platform;
    const std::shared_ptr<Engine> engine = Engine::create(platform, State{}).engine;
    platform.stop = &engine->stop_requested;
    // The first two bytes pick the speeds and the rounds.
    PlaybackSettings settings;
    settings.speed = static_cast<float>(data[0] % 101) / 10.0f;
    settings.random_speed = (data[1] & 1) != 0;
    settings.speed_max = static_cast<float>(data[1] >> 1) / 10.0f;
    settings.repeat = data[0] % 4;
    engine->playing = true;
    const RunTicket ticket = engine->announce_run("Playing…");
    run_player(engine, std::move(actions.value()), settings, RunOrigin::KeyMacro, ticket);
    if (engine->playing.load() || engine->current_action.load() != -1) __builtin_trap();
    if (platform.something_left_down()) __builtin_trap(); // a key or button stuck down
    return 0;
}
