#pragma once
// An engine on the fake platform, with the receiving end of its command queue kept
// here so that tests can read what was sent.

#include "engine/engine.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace pentilay::testing {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }

    std::shared_ptr<Engine> make(State state = {}) {
        auto created = Engine::create(platform, std::move(state));
        receiver.emplace(std::move(created.commands));
        return created.engine;
    }
    std::vector<EngineCommand> sent() {
        std::vector<EngineCommand> commands;
        while (const auto command = receiver->try_receive()) commands.push_back(*command);
        return commands;
    }
    // Waits (real time, generously) until no run holds the claim.
    static bool wait_until_idle(const Engine& engine) {
        for (int i = 0; i < 10000 && engine.run_claim.load() != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return engine.run_claim.load() == 0;
    }

    FakePlatform platform;
    std::optional<CommandReceiver> receiver;
};

} // namespace pentilay::testing
