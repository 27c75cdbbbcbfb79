/*
 * Looks characters up in the generated Unicode tables. Both case functions share one binary
 * search, which hands back the character itself when the table has no entry for it, so callers
 * need no separate case for "no mapping".
 */
#include "lang/unicode_data.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace pentilay {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// One character's full mapping: one to three characters, unused ones 0.
struct CaseMappingEntry {
    char32_t from;
    std::array<char32_t, 3> to;
};

#include "lang/unicode_tables.inc" // white_space_ranges, lower_case_mappings, upper_case_mappings

CaseMapping mapping_in(std::span<const CaseMappingEntry> table, char32_t c) {
    // The search needs the table in ascending order of `from`. It stops at the first entry not
    // below `c`, which may belong to a later character, hence the equality test after it.
    const auto found = std::lower_bound(table.begin(), table.end(), c,
                                        [](const CaseMappingEntry& entry, char32_t key) { return entry.from < key; });
    if (found == table.end() || found->from != c) return {{c, 0, 0}, 1};
    // The size grows up to the first 0 or to three: {'S', 'S', 0} gives 2.
    CaseMapping mapping{found->to, 0};
    while (mapping.size < mapping.chars.size() && mapping.chars[mapping.size] != 0) ++mapping.size;
    return mapping;
}

} // namespace

bool is_white_space(char32_t c) {
    return std::any_of(std::begin(white_space_ranges), std::end(white_space_ranges),
                       [c](const CodePointRange& range) { return c >= range.first && c <= range.last; });
}

CaseMapping full_lower_case(char32_t c) { return mapping_in(lower_case_mappings, c); }
CaseMapping full_upper_case(char32_t c) { return mapping_in(upper_case_mappings, c); }

} // namespace pentilay
