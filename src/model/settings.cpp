#include "model/settings.h"

#include <algorithm>
#include <string_view>

namespace pentilay {

namespace {

using PathChar = std::filesystem::path::value_type;
using PathView = std::basic_string_view<PathChar>;

bool is_separator(PathChar c) { return c == PathChar('/') || c == PathChar('\\'); }

// A path cut into what same_recent_path compares: a drive prefix ("C:"), how it is
// rooted (not, one separator, or two as in a network path \\server\share; after a
// drive any number of separators is one root), then the names between separators,
// empty ones dropped.
struct PathParts {
    PathView drive;
    int root = 0;
    std::vector<PathView> names;

    bool operator==(const PathParts&) const = default;
};

PathParts split_path(PathView text) {
    PathParts parts;
    std::size_t i = 0;
    if (text.size() >= 2 && text[1] == PathChar(':') && !is_separator(text[0])) {
        parts.drive = text.substr(0, 2);
        i = 2;
    }
    const int most_root = parts.drive.empty() ? 2 : 1;
    while (i < text.size() && is_separator(text[i]) && parts.root < most_root) {
        ++parts.root;
        ++i;
    }
    while (i < text.size()) {
        while (i < text.size() && is_separator(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_separator(text[i])) ++i;
        if (i > start) parts.names.push_back(text.substr(start, i - start));
    }
    return parts;
}

} // namespace

bool same_recent_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return split_path(a.native()) == split_path(b.native());
}

void Settings::add_recent(const std::filesystem::path& file) {
    std::erase_if(recent, [&](const std::filesystem::path& entry) { return same_recent_path(entry, file); });
    recent.insert(recent.begin(), file);
    if (recent.size() > kMaxRecent) recent.resize(kMaxRecent);
}

} // namespace pentilay
