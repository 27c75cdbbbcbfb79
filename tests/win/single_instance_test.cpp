#include "win/single_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

// Names of this test's own, so that no running program and no other test meets them.
InstanceNames names_for_this_test() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::wstring base = L"Local\\PentilayTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::wstring(test.begin(), test.end());
    return {base + L"-instance", base + L"-show", base + L"-quit"};
}

void close_all(const FirstInstance& instance) {
    for (const HANDLE handle : {instance.mutex, instance.show, instance.quit}) {
        if (handle != nullptr) CloseHandle(handle);
    }
}

template <typename Condition> bool wait_for(Condition condition) {
    for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(10ms);
    return condition();
}

TEST(SingleInstance, OnlyTheFirstClaimWinsAndItsEventsExistAtOnce) {
    const InstanceNames names = names_for_this_test();
    const std::optional<FirstInstance> first = claim_single_instance(names, 1, 0ms);
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(first->show, nullptr);
    EXPECT_NE(first->quit, nullptr);
    EXPECT_FALSE(claim_single_instance(names, 1, 0ms).has_value());
    EXPECT_FALSE(claim_single_instance(names, 3, 10ms).has_value()); // the mutex never went: still refused
    close_all(*first);
    const std::optional<FirstInstance> next = claim_single_instance(names, 1, 0ms);
    EXPECT_TRUE(next.has_value()); // the refused tries closed their handles
    if (next) close_all(*next);
}

TEST(SingleInstance, RepeatedTriesTakeTheMutexOnceTheOldCopyHasEnded) {
    const InstanceNames names = names_for_this_test();
    const std::optional<FirstInstance> old_copy = claim_single_instance(names, 1, 0ms);
    ASSERT_TRUE(old_copy.has_value());
    std::thread ending([&] {
        std::this_thread::sleep_for(300ms);
        close_all(*old_copy); // the process of the old copy ends
    });
    const auto start = std::chrono::steady_clock::now();
    const std::optional<FirstInstance> installed = claim_single_instance(names, 50, 100ms);
    const auto waited = std::chrono::steady_clock::now() - start;
    ending.join();
    ASSERT_TRUE(installed.has_value());
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 5s);
    close_all(*installed);
}

// A Show sent while the first copy is still starting is kept by the event.
TEST(InstanceListener, AShowSentBeforeItStartsIsNotLostAndQuitIsAnswered) {
    const InstanceNames names = names_for_this_test();
    const std::optional<FirstInstance> first = claim_single_instance(names, 1, 0ms);
    ASSERT_TRUE(first.has_value());
    wake_first_copy(names); // a second copy, before any listener runs

    std::atomic<int> shown{0};
    std::atomic<int> quits{0};
    ASSERT_TRUE(start_instance_listener(first->show, first->quit, [&] { ++shown; }, [&] { ++quits; }));
    EXPECT_TRUE(wait_for([&] { return shown.load() == 1; }));
    signal_named_event(names.show);
    EXPECT_TRUE(wait_for([&] { return shown.load() == 2; }));
    signal_named_event(names.quit);
    EXPECT_TRUE(wait_for([&] { return quits.load() == 1; }));
    EXPECT_EQ(shown.load(), 2);
    // The listener thread keeps the handles; it is let go, as in the program.
}

TEST(InstanceListener, EndsWhenItsHandlesAreInvalid) {
    int calls = 0;
    run_instance_listener(nullptr, nullptr, [&] { ++calls; }, [&] { ++calls; }); // returns
    EXPECT_EQ(calls, 0);
}

TEST(WakeFirstCopy, LetsTheFirstCopyComeToTheFrontBeforeSettingShow) {
    const InstanceNames names = names_for_this_test();
    std::vector<std::wstring> calls;
    wake_first_copy(names, {[&] { calls.push_back(L"allow foreground"); },
                            [&](const std::wstring& event) { calls.push_back(L"set " + event); }});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"allow foreground", L"set " + names.show}));

    wake_first_copy(names); // no first copy: nothing to set, and no event is made
    EXPECT_EQ(OpenEventW(EVENT_MODIFY_STATE, FALSE, names.show.c_str()), nullptr);
}

} // namespace
} // namespace pentilay
