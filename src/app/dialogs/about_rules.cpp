/*
 * Builds the About window's version line from the product version and the release date.
 */
#include "app/dialogs/about_rules.h"

#include "lang/tr.h"
#include "shell/product.h"

#include <cstdio>

namespace pentilay {

std::string format_release_date(const CalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%d", date.day, date.month, date.year);
    return text;
}

std::string_view short_version(std::string_view version) {
    constexpr std::string_view zero = ".0";
    // Drops one ".0" at most, so "2.0.0" gives "2.0"; a text that is only ".0" stays whole.
    if (version.size() > zero.size() && version.ends_with(zero)) version.remove_suffix(zero.size());
    return version;
}

std::string about_version_line() {
    return trf("Update {} — {}", {short_version(product::version), format_release_date(release_date)});
}

} // namespace pentilay
