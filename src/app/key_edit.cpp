#include "app/key_edit.h"

#include "app/key_macros_rules.h"
#include "engine/key_names.h"
#include "hook/key_macro_match.h"
#include "engine/run_claim.h"
#include "lang/tr.h"
#include "model/json_writer.h"
#include "model/key_macros_json.h"
#include "model/macro_file.h"
#include "model/path_text.h"

#include <memory>
#include <utility>
#include <vector>

namespace pentilay {

namespace {

// The four values a transition moves, lent together.
struct EditValues {
    ActionList& actions;
    std::optional<std::filesystem::path>& current_file;
    KeyMacros& key_macros;
    std::optional<KeyEdit>& key_edit;
};

// Lends the four values to `f` with their locks nested in the Engine's lock order, the
// order Engine::snapshot takes them in, so neither can wait for the other.
template <typename F> auto with_edit_values(Engine& engine, F&& f) {
    return engine.actions.with_locked([&](ActionList& actions) {
        return engine.current_file.with_locked([&](std::optional<std::filesystem::path>& current_file) {
            return engine.key_macros.with_locked([&](KeyMacros& key_macros) {
                return engine.key_edit.with_locked([&](std::optional<KeyEdit>& key_edit) {
                    return f(EditValues{actions, current_file, key_macros, key_edit});
                });
            });
        });
    });
}

// Read under the list's lock: a recording gives its claim back only after its actions
// are in the list, so a free claim seen there means no recording will still land in it.
bool run_claimed(const Engine& engine) {
    return engine.run_claim.load() != static_cast<std::uint8_t>(RunClaim::Idle);
}

// The hook's index of `key_macros`, swapped in by the caller that holds their lock.
std::shared_ptr<const KeyMacroIndex> index_of(const KeyMacros& key_macros) {
    return std::make_shared<const KeyMacroIndex>(key_macros);
}

// Apply's store, under the key-macros lock: the slot's actions when the slot is still
// there (its name stays), else a new macro, so a slot removed meanwhile loses nothing.
void store_edited_macro(KeyMacros& key_macros, const KeyEdit& edit, ActionList edited) {
    KeyMacro* key_macro = find_key_macro(key_macros.list, edit.keys);
    if (edit.slot && key_macro != nullptr && *edit.slot < key_macro->macros.size()) {
        key_macro->macros[*edit.slot].actions = std::move(edited);
        return;
    }
    const std::size_t number = (key_macro != nullptr ? key_macro->macros.size() : 0) + 1;
    add_to_key_macro(key_macros.list, edit.keys, trf("Macro {}", {number}), std::move(edited));
}

} // namespace

// ---------------------------------------------------------------------------------
// Key-edit mode

KeyEditEffects enter_key_edit(Engine& engine, const KeyEditRequest& request) {
    const bool entered = with_edit_values(engine, [&](EditValues held) {
        if (held.key_edit || run_claimed(engine)) return false;
        ActionList edited;
        if (request.slot) {
            const KeyMacro* key_macro = find_key_macro(std::as_const(held.key_macros.list), request.keys);
            if (key_macro != nullptr && *request.slot < key_macro->macros.size()) {
                edited = key_macro->macros[*request.slot].actions;
            }
        }
        KeyEdit edit;
        edit.keys = request.keys;
        if (request.slot) edit.slot = *request.slot;
        edit.main_actions = std::exchange(held.actions, std::move(edited));
        edit.main_file = std::exchange(held.current_file, std::nullopt);
        held.key_edit = std::move(edit);
        return true;
    });
    if (!entered) return {};
    engine.set_status(trf("Macro of {}: record it or add actions, then click Apply.",
                          {key_list_text(engine.platform(), request.keys)}));
    return {.changed = true,
            .clear_selection = true,
            .show_record_tab = true,
            .close_key_macros = true,
            .reset_history = true};
}

KeyEditEffects end_key_edit(Engine& engine, KeyEditEnd end, const AskYesNo& ask) {
    // Checked again in the locked step; here only so that no question is asked in vain.
    if (run_claimed(engine)) return {};
    const bool open = std::as_const(engine.key_edit).with_locked([](const std::optional<KeyEdit>& edit) {
        return edit.has_value();
    });
    if (!open) return {};
    if (end == KeyEditEnd::Cancel) {
        const bool has_actions =
            std::as_const(engine.actions).with_locked([](const ActionList& actions) { return !actions.empty(); });
        if (has_actions && !ask(tr("Cancel? The changes made to this key's macro will be lost."))) return {};
    }

    struct Left {
        bool left = false;
        KeyList keys;
        std::size_t action_count = 0;
    };
    const Left left = with_edit_values(engine, [&](EditValues held) {
        if (!held.key_edit || run_claimed(engine)) return Left{};
        KeyEdit edit = std::move(*held.key_edit);
        held.key_edit.reset();
        ActionList edited = std::exchange(held.actions, std::move(edit.main_actions));
        held.current_file = std::move(edit.main_file);
        Left result{true, edit.keys, edited.size()};
        if (end == KeyEditEnd::Apply && !edited.empty()) {
            store_edited_macro(held.key_macros, edit, std::move(edited));
            engine.key_macro_index.publish(index_of(held.key_macros));
        }
        return result;
    });
    if (!left.left) return {};

    switch (end) {
    case KeyEditEnd::Apply: {
        const std::string keys_text = key_list_text(engine.platform(), left.keys);
        engine.set_status(left.action_count > 0
                              ? trf("Macro applied to the key {}: {} action(s)", {keys_text, left.action_count})
                              : trf("Nothing applied to the key {}: the list was empty", {keys_text}));
        break;
    }
    case KeyEditEnd::Cancel: engine.set_status(std::string(tr("Cancelled: your macro is back"))); break;
    }
    return {.changed = true, .clear_selection = true, .reset_history = true};
}

// ---------------------------------------------------------------------------------
// The add requests

namespace {

std::string added_notice() { return std::string(tr("Done: the macro was added to this key.")); }

} // namespace

std::optional<std::string> add_current_macro(const Engine& engine, KeyMacros& edited,
                                             std::span<const VirtualKey> picked_keys) {
    if (!has_main_key(picked_keys)) return std::nullopt;
    ActionList actions = engine.actions.get();
    if (actions.empty()) return std::string(tr("The current macro is empty: record or add some actions first."));
    const std::optional<std::filesystem::path> file = engine.current_file.get();
    std::string name = file ? path_to_utf8_lossy(file->filename()) : std::string(tr("current macro"));
    add_to_key_macro(edited.list, picked_keys, std::move(name), std::move(actions));
    return added_notice();
}

std::optional<std::string> add_macro_file(KeyMacros& edited, std::span<const VirtualKey> picked_keys,
                                          const std::filesystem::path& file) {
    if (!has_main_key(picked_keys)) return std::nullopt;
    Result<ActionList> actions = read_macro_file(file);
    if (!actions) return trf("Could not open this file:\n{}", {actions.error()});
    add_to_key_macro(edited.list, picked_keys, path_to_utf8_lossy(file.filename()), std::move(actions).value());
    return added_notice();
}

// ---------------------------------------------------------------------------------
// The working copy

std::string key_macros_json_text(const KeyMacros& key_macros) {
    std::string text;
    JsonWriter json(text, JsonLayout::Compact);
    write_key_macros(json, key_macros);
    return text;
}

KeyMacrosCopy copy_key_macros(const Engine& engine) {
    KeyMacros copied = engine.key_macros.with_locked(
        [](const KeyMacros& key_macros) { return clone_key_macro_list(key_macros); });
    std::string json = key_macros_json_text(copied);
    std::vector<KeyMacro> turns(copied.list.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        turns[i].keys = copied.list[i].keys;
        turns[i].turn = copied.list[i].turn;
    }
    return {std::move(copied), std::move(json), std::move(turns)};
}

namespace {

// Presses on the hook's thread may have moved a Next macro's turn on since the copy
// was taken (the file dialog pumps messages in between): a turn the window did not
// set follows the live one, so the next press still plays the next macro.
void keep_live_turns(KeyMacros& edited, const std::vector<KeyMacro>& copied_turns, const KeyMacros& live) {
    for (KeyMacro& key_macro : edited.list) {
        const KeyMacro* copied = find_key_macro(copied_turns, key_macro.keys);
        const KeyMacro* now = find_key_macro(live.list, key_macro.keys);
        if (copied && now && copied->turn == key_macro.turn) key_macro.turn = now->turn;
    }
}

} // namespace

bool write_back_key_macros(Engine& engine, KeyMacrosCopy copy) {
    if (key_macros_json_text(copy.edited) == copy.copied_json) return false;
    // Built before the lock, from the very value stored under it.
    std::shared_ptr<const KeyMacroIndex> index = index_of(copy.edited);
    engine.key_macros.with_locked([&](KeyMacros& key_macros) {
        keep_live_turns(copy.edited, copy.copied_turns, key_macros);
        std::swap(key_macros, copy.edited);
        engine.key_macro_index.publish(std::move(index));
    });
    return true;
}

} // namespace pentilay
