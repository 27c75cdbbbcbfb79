#include "engine/guarded.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace pentilay {
namespace {

// Whoever keeps a copy of the value trusts it while the revision stands still, so no
// lending that could write may leave the revision as it was.
TEST(GuardedRevision, MovesOnEveryLendingThatCouldWrite) {
    Guarded<std::string> text{"a"};
    struct Row {
        const char* name;
        void (*touch)(Guarded<std::string>&);
        bool moves;
    };
    const Row rows[] = {
        {"mutable lending", [](Guarded<std::string>& g) { g.with_locked([](std::string& s) { s += "b"; }); }, true},
        {"mutable lending that writes nothing", [](Guarded<std::string>& g) { g.with_locked([](std::string&) {}); },
         true},
        {"set", [](Guarded<std::string>& g) { g.set("c"); }, true},
        {"exchange", [](Guarded<std::string>& g) { (void)g.exchange("d"); }, true},
        {"get", [](Guarded<std::string>& g) { (void)g.get(); }, false},
        {"const lending",
         [](Guarded<std::string>& g) { (void)std::as_const(g).with_locked([](const std::string& s) { return s.size(); }); },
         false},
    };
    for (const Row& row : rows) {
        const std::uint64_t before = text.revision();
        row.touch(text);
        EXPECT_EQ(text.revision() != before, row.moves) << row.name;
    }
}

TEST(GuardedRevision, InsideALendingItIsTheValuesOwn) {
    Guarded<int> number{1};
    const std::uint64_t seen = number.with_locked([&](int& n) {
        n = 2;
        return number.revision();
    });
    EXPECT_EQ(std::as_const(number).with_locked([&](const int&) { return number.revision(); }), seen);
}

// Lending the value again from inside a lending, on the same thread, would wait for
// ever; debug builds stop there, so the hazard shows as a failure and not as a hang.
TEST(GuardedNesting, ASecondLendingOnTheHoldingThreadStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "only debug builds check";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Guarded<int> number{1};
    EXPECT_DEATH(number.with_locked([&](int&) { (void)number.get(); }), "second lending");
    // Lendings one after another, and of another value inside one, are fine.
    Guarded<int> other{2};
    EXPECT_EQ(number.with_locked([&](int& n) { return n + other.get(); }), 3);
    EXPECT_EQ(number.get(), 1);
#endif
}

} // namespace
} // namespace pentilay
