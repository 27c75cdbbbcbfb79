#pragma once
// The process-wide current language that `tr` reads: English, or one pack's texts.
//
// Readers (`tr`, from every thread) take the read lock for one lookup; `make_current`
// builds the new table first and holds the write lock only to swap it in. Every
// translation that enters a table is kept until the process ends, so a text that `tr`
// returned stays valid across language changes.

#include "lang/pack.h"

#include <string>

namespace pentilay {

// Makes `pack` current, or English when `pack` is null.
void make_current(const Pack* pack);

// The code of the current pack, or "en" while English is current.
std::string current_language_code();

} // namespace pentilay
