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

// Every translation of the current pack end to end (empty while English is current):
// what the window may show in this language, for the fonts to cover. It stays valid for
// the life of the process; a new one is returned after each change of language.
std::string_view current_language_texts();

} // namespace pentilay
