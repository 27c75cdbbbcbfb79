/*
 * Gathers the program's state on the calling thread and turns it into text on a second thread, so
 * the frame pays only for copying. StateSnapshot::take lends the Engine's values under nested
 * locks and keeps shared copies for the next take; changed_since_take compares against those same
 * copies. Autosaver::offer puts the parts in a single slot, and run empties it, builds the text,
 * and calls the writer when it differs from the last one. The slot, the flags and the condition
 * variables share one mutex, which is released while the text is built and written.
 */
#include "app/autosave.h"

#include "model/state.h"

#include <utility>

namespace pentilay {

State StateParts::to_state() const {
    State state;
    state.settings = settings;
    state.actions = actions.to_list();
    state.file = file;
    // A null pointer leaves the State's default value in place, so parts that were never filled
    // still convert.
    if (key_macros) state.key_macros = *key_macros;
    if (key_edit) state.key_edit = *key_edit;
    return state;
}

// --- StateSnapshot -----------------------------------------------------------------------

StateParts StateSnapshot::take(const Engine& engine, const History* history) {
    // Read-only lendings leave the revisions alone; a revision read inside a lending
    // belongs to the value lent.
    StateParts parts;
    // The lendings are nested, so all five locks are held until the innermost returns and the
    // parts describe one moment.
    engine.settings.with_locked([&](const Settings& settings) {
        parts.settings = settings;
        settings_ = settings;
        engine.actions.with_locked([&](const ActionList& actions) {
            const std::uint64_t revision = engine.actions.revision();
            if (!actions_seen_.valid || actions_seen_.revision != revision) {
                if (history && history->baseline_matches(revision)) {
                    actions_ = history->baseline();
                } else if (std::optional<SharedActionList> derived = actions_.derive(actions)) {
                    actions_ = std::move(*derived);
                }
                // Recorded even when derive returned nothing: the kept list then stands for this
                // revision too, and the next take skips the work.
                actions_seen_ = {revision, true};
            }
            parts.actions = actions_;
            engine.current_file.with_locked([&](const std::optional<std::filesystem::path>& file) {
                parts.file = file;
                file_ = file;
                engine.key_macros.with_locked([&](const KeyMacros& key_macros) {
                    const std::uint64_t macros_revision = engine.key_macros.revision();
                    if (!key_macros_seen_.valid || key_macros_seen_.revision != macros_revision) {
                        // A new object instead of an overwrite, because parts handed out earlier
                        // may still be read on the saver's thread. With revision 7 kept, a take at
                        // 7 shares the old copy and a take at 8 makes another.
                        key_macros_ = std::make_shared<const KeyMacros>(key_macros);
                        key_macros_seen_ = {macros_revision, true};
                    }
                    parts.key_macros = key_macros_;
                    engine.key_edit.with_locked([&](const std::optional<KeyEdit>& key_edit) {
                        const std::uint64_t edit_revision = engine.key_edit.revision();
                        if (!key_edit_seen_.valid || key_edit_seen_.revision != edit_revision) {
                            key_edit_ = std::make_shared<const std::optional<KeyEdit>>(key_edit);
                            key_edit_seen_ = {edit_revision, true};
                        }
                        parts.key_edit = key_edit_;
                    });
                });
            });
        });
    });
    return parts;
}

bool StateSnapshot::changed_since_take(const Engine& engine) const {
    // take always fills settings_, so an empty one means no take has happened yet.
    if (!settings_) return true;
    const auto moved = [](const Kept& kept, std::uint64_t revision) {
        return !kept.valid || kept.revision != revision;
    };
    // Revisions are plain number comparisons, so they come before the two checks that need a lock
    // and compare values.
    if (moved(actions_seen_, engine.actions.revision()) || moved(key_macros_seen_, engine.key_macros.revision()) ||
        moved(key_edit_seen_, engine.key_edit.revision())) {
        return true;
    }
    const bool file_changed = engine.current_file.with_locked(
        [&](const std::optional<std::filesystem::path>& file) { return file != file_; });
    if (file_changed) return true;
    return engine.settings.with_locked([&](const Settings& settings) { return settings != *settings_; });
}

// --- Autosaver ---------------------------------------------------------------------------

Autosaver::Autosaver(Writer write, StateParts initial) : write_(std::move(write)), initial_(std::move(initial)) {
    // Started in the constructor's body, when the mutex, the condition variables and the initial
    // parts that run uses are all constructed.
    thread_ = std::thread([this] { run(); });
}

Autosaver::~Autosaver() { stop(); }

void Autosaver::offer(StateParts parts) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        waiting_ = std::move(parts);
    }
    wake_.notify_one();
}

void Autosaver::wait_until_idle() {
    std::unique_lock lock(mutex_);
    // Waits for the loaded state's text as well, so last_text is filled in when this returns,
    // unless serialising failed.
    idle_.wait(lock, [&] { return !busy_ && !initial_ && (!waiting_ || stopping_); });
}

void Autosaver::stop() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    // The joinable test lets the destructor call stop again after an explicit stop.
    if (thread_.joinable()) thread_.join();
}

std::string Autosaver::last_text() const {
    std::lock_guard lock(mutex_);
    return last_text_;
}

std::uint64_t Autosaver::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void Autosaver::run() {
    // `last_text_` is written only here, under the lock; this thread reads it without.
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || initial_ || waiting_; });
        // A stop that arrives before the loaded state was handled still lets that round run; the
        // loop ends on the next pass.
        if (stopping_ && !initial_) break;
        const bool initial = initial_.has_value();
        // The loaded state goes first. An offer already waiting stays in its slot for the next
        // round, where it is compared with the loaded text.
        StateParts parts = initial ? std::move(*initial_) : std::move(*waiting_);
        if (!initial) waiting_.reset();
        busy_ = true;
        lock.unlock();

        const std::optional<std::string> text = parts.to_state().to_json();
        // An empty text is a failed serialisation: never written, never remembered.
        const bool changed = text && !text->empty() && *text != last_text_;
        lock.lock();
        if (changed) {
            last_text_ = *text;
            if (!initial) ++writes_;
        }
        initial_.reset();
        lock.unlock();
        // Remembered before the write: a failed write is not tried again until the
        // state changes once more.
        if (changed && !initial) write_(*text);

        lock.lock();
        // Cleared only after the writer has returned, so wait_until_idle covers the write as well
        // as the comparison.
        busy_ = false;
        idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

} // namespace pentilay
