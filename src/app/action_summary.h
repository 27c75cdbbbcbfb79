#pragma once
// The one-line summary of an action's values that the action table and the key-macros
// window show beside its kind name ("Left — held 200 ms (100, 200)", "1 s (+ up to
// 500 ms at random)").
//
// It is a free function rather than a member of `Action` because key names come from
// the engine's key tables and the current keyboard layout (the platform), which the
// model does not depend on.
//
// The words are translated into the current language; the punctuation of the fixed
// templates (em dash, middle dot, ×, ≥, →, curly quotes) and the numbers are not. User
// texts (a Comment, a found text, a program path) are put in verbatim: the result is
// something to show, never a format string. A Text summary is at most 80 characters,
// whatever the length of the text; no other kind is cut here (the table cuts to the
// column's width when it draws).

#include "model/action.h"
#include "platform/platform.h"

#include <string>

namespace pentilay {

std::string summary(const Action& action, const Platform& platform);

} // namespace pentilay
