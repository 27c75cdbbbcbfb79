/*
 * Checks how the About window's version line is put together from a shortened version number and a
 * day-first release date.
 */
#include "app/dialogs/about_rules.h"

#include "lang/languages.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(AboutVersionLine, IsTheShortVersionAndTheReleaseDate) {
    EXPECT_EQ(about_version_line(), "Update 2.3 — 13/12/2026");
}

TEST(AboutVersionLine, DropsOnlyATrailingZeroPart) {
    struct Case {
        const char* version;
        const char* shown;
    };
    // Only a whole last part of zero goes, so 2.10 and 2.30 keep theirs, and ".0" stays because
    // nothing would be left in front of it.
    for (const Case& row : {Case{"2.3.0", "2.3"}, Case{"2.3.1", "2.3.1"}, Case{"2.10", "2.10"}, Case{"3.0", "3"},
                            Case{".0", ".0"}, Case{"2.30", "2.30"}}) {
        EXPECT_EQ(short_version(row.version), row.shown) << row.version;
    }
}

TEST(AboutVersionLine, WritesTheDateWithTwoDigitDayAndMonth) {
    EXPECT_EQ(format_release_date({2026, 12, 13}), "13/12/2026");
    EXPECT_EQ(format_release_date({2027, 1, 5}), "05/01/2027");
}

} // namespace
} // namespace pentilay
