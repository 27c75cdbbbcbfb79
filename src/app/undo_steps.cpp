// The App's undo history: the per-frame check and the two directions (history.h).

#include "app/app.h"

#include <string>
#include <utility>

namespace pentilay {

namespace {

// Read just before each use: the key-edit state under its lock, then the two flags.
HistoryFlags history_flags(const Engine& engine) {
    return HistoryFlags{
        engine.key_edit.with_locked([](const std::optional<KeyEdit>& key_edit) { return key_edit.has_value(); }),
        engine.recording.load(), engine.playing.load()};
}

} // namespace

void App::reset_history() { history.reset(engine->actions); }

void App::record_history() { history.record(engine->actions, history_flags(*engine)); }

void App::undo_redo(UndoOrRedo direction) {
    const std::optional<std::string_view> status =
        history.undo_redo(engine->actions, direction, history_flags(*engine), selected);
    if (status) engine->set_status(std::string(*status));
}

} // namespace pentilay
