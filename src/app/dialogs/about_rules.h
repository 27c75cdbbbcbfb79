#pragma once
// The About window's texts that are worked out rather than written: the version line
// and the addresses its buttons open.

#include <string>
#include <string_view>

namespace pentilay {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The day this version was released.
inline constexpr CalendarDate release_date{2026, 12, 13};

// "13/12/2026": two-digit day and month, then the year.
std::string format_release_date(const CalendarDate& date);

// The version as the About window shows it: a trailing ".0" dropped ("2.3.0" gives
// "2.3", "2.3.1" stays).
std::string_view short_version(std::string_view version);

// "Update 2.3 — 13/12/2026", translated.
std::string about_version_line();

} // namespace pentilay
