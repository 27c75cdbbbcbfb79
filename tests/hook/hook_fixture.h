#pragma once
// Key tables and a fake system key state that agree, for the hook's matchers.

#include "engine/key_tables.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace pentilay::testing {

class HookKeys : public ::testing::Test {
protected:
    void SetUp() override { platform.reset(); }

    // Down in the hook's table and for the system.
    void hold(std::initializer_list<VirtualKey> keys) {
        for (const VirtualKey key : keys) {
            down[key] = 1;
            platform.set_key_down(key, true);
        }
    }
    void release_all() {
        for (std::size_t key = 0; key < down.size(); ++key) {
            down[key] = 0;
            swallowed[key] = 0;
            platform.set_key_down(static_cast<VirtualKey>(key), false);
        }
    }
    KeyTables tables() const { return {down, swallowed}; }

    FakePlatform platform;
    KeyTable down{};
    KeyTable swallowed{};
};

} // namespace pentilay::testing
