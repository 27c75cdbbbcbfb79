/*
 * Checks the filling of "{}" placeholders by trf and the plain English path of tr, with no
 * language set beforehand.
 */
#include "lang/tr.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(Trf, FillsPlaceholdersInOrder) {
    struct Row {
        std::string_view english;
        std::initializer_list<TrValue> values;
        std::string expected;
    };
    // Surplus values are ignored just as surplus placeholders are, and doubled braces give single
    // ones without using up a value.
    const Row rows[] = {
        {"Saved: {}", {"C:\\m.ptl"}, "Saved: C:\\m.ptl"},
        {"Recording finished: {} action(s) added", {12}, "Recording finished: 12 action(s) added"},
        {"{} of {}", {1, 3}, "1 of 3"},
        {"{} and {} and {}", {"a"}, "a and  and "}, // surplus placeholders vanish
        {"no placeholder", {"ignored", 5}, "no placeholder"},
        {"{{}}", {"x"}, "{x}"},
        {"{}", {-42}, "-42"},
        {"", {}, ""},
    };
    for (const Row& row : rows) EXPECT_EQ(trf(row.english, row.values), row.expected) << row.english;
}

TEST(Tr, EnglishIsShownAsWritten) {
    const std::string_view english = "Ready";
    // Compares addresses, not text: untranslated English comes back as the caller's own view,
    // without a copy.
    EXPECT_EQ(tr(english).data(), english.data());
    EXPECT_EQ(tr_noop("Click"), "Click");
}

} // namespace
} // namespace pentilay
