#pragma once
// Cutting a one-line text to a width, for labels that must not run past their column
// (the action summaries, the status line).

#include <functional>
#include <string>
#include <string_view>

namespace pentilay {

// `text` as one line: each line break (CR LF, LF or CR) becomes one space, so a
// multi-line status or note reads on, up to where its label cuts it.
std::string single_line(std::string_view text);

// The width of a text as it would be drawn, in points.
using MeasureText = std::function<float(std::string_view)>;

// `text` itself when it is at most `max_width` wide; otherwise its longest beginning,
// cut between characters (never inside a UTF-8 sequence), followed by "…" that still
// fits, or "…" alone when no character does. Measures O(log n) beginnings.
std::string fit_to_width(std::string_view text, float max_width, const MeasureText& measure);

} // namespace pentilay
