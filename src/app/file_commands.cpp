// The macro file commands of the File tab and of Ctrl+N, Ctrl+O, Ctrl+S: new, open
// (through the native dialog or a path) and save; and the list commands of the ribbon
// that change the whole list: a loop block, Delete all.
//
// Each step takes one Engine lock on its own, for a copy or a short update; none is
// held while a dialog or a question is open.

#include "app/app.h"

#include "lang/tr.h"
#include "model/macro_file.h"
#include "model/path_text.h"

#include <system_error>
#include <utility>

namespace pentilay {

namespace {

// What the status line calls a file: its last component, extension included, or the
// whole path when it has none.
std::string shown_file_name(const std::filesystem::path& path) {
    return path_to_utf8_lossy(path.has_filename() ? path.filename() : path);
}

// A file that is known not to be there any more (an unreadable folder is not known).
bool known_missing(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

FileDialogRequest macro_dialog(std::string_view title, std::vector<std::string> extensions) {
    FileDialogRequest request;
    request.title = std::string(title);
    request.filters.push_back(FileFilter{std::string(tr("Pentilay macro")), std::move(extensions)});
    return request;
}

} // namespace

void App::add_loop() {
    const std::size_t wanted = insertion_index();
    const std::size_t index = engine->actions.with_locked([&](ActionList& actions) {
        const std::size_t at = std::min(wanted, actions.size());
        const auto place = actions.begin() + static_cast<std::ptrdiff_t>(at);
        actions.insert(place, {Action{Action::LoopStart{0}}, Action{Action::LoopEnd{}}});
        return at;
    });
    selected = index;
    scroll_to_selected = true;
    engine->set_status(std::string(tr("Loop added: the actions placed between Loop and End repeat forever.")));
}

void App::delete_all() {
    const bool empty =
        std::as_const(engine->actions).with_locked([](const ActionList& actions) { return actions.empty(); });
    if (empty || !services.message_box(tr("Delete all the actions?"), MessageKind::Question)) return;
    // The next frame's undo check records the empty list as one step.
    engine->actions.with_locked([](ActionList& actions) { actions.clear(); });
    selected.reset();
}

void App::open_recent(std::size_t index) {
    const std::optional<std::filesystem::path> path =
        std::as_const(engine->settings).with_locked([&](const Settings& settings) {
            return index < settings.recent.size() ? std::optional(settings.recent[index]) : std::nullopt;
        });
    if (path) open_file(*path);
}

void App::new_macro() {
    const ActionList actions = std::as_const(engine->actions).with_locked([](const ActionList& list) { return list; });
    const bool unsaved = !actions.empty() && (!saved_actions || !actions_equal(actions, *saved_actions));
    if (unsaved && !services.message_box(tr("Clear the current macro and start a new one?"), MessageKind::Question))
        return;
    engine->actions.with_locked([](ActionList& list) { list.clear(); });
    engine->current_file.set(std::nullopt);
    selected.reset();
    // The history is kept: the cleared list becomes an undo step on the next frame.
    engine->set_status(std::string(tr("New macro")));
}

void App::open_dialog() {
    const std::vector<std::filesystem::path> chosen =
        services.open_file_dialog(macro_dialog(tr("Open a macro"), {"ptl", "json"}));
    if (!chosen.empty()) open_file(chosen.front());
}

void App::open_file(const std::filesystem::path& path) {
    Result<ActionList> read = read_macro_file(path);
    if (!read) {
        if (known_missing(path)) {
            engine->settings.with_locked([&](Settings& settings) {
                std::erase_if(settings.recent,
                              [&](const std::filesystem::path& entry) { return same_recent_path(entry, path); });
            });
        }
        notice = trf("Could not open this file:\n{}", {read.error()});
        return;
    }
    saved_actions = read.value();
    engine->actions.with_locked([&](ActionList& actions) { actions = std::move(read).value(); });
    engine->current_file.set(path);
    engine->settings.with_locked([&](Settings& settings) { settings.add_recent(path); });
    selected.reset();
    reset_history();
    engine->set_status(trf("Opened: {}", {shown_file_name(path)}));
}

void App::save_macro(bool save_as) {
    const std::optional<std::filesystem::path> current = engine->current_file.get();
    const SaveDialog dialog = [this](const SaveDialogRequest& wanted) {
        FileDialogRequest request = macro_dialog(wanted.title, {std::string(wanted.extension)});
        request.filters.front().name = std::string(wanted.filter_name);
        request.start_folder = wanted.start_folder;
        return services.save_file_dialog(request);
    };
    const auto copy_actions = [this] {
        return std::as_const(engine->actions).with_locked([](const ActionList& actions) { return actions; });
    };
    SaveMacroOutcome outcome =
        pentilay::save_macro(current, save_as ? SaveMode::SaveAs : SaveMode::Save, dialog, copy_actions);
    switch (outcome.kind) {
    case SaveMacroOutcome::Kind::Cancelled: return;
    case SaveMacroOutcome::Kind::Failed: notice = std::move(outcome.notice); return;
    case SaveMacroOutcome::Kind::Saved:
        saved_actions = std::move(outcome.saved_actions);
        engine->current_file.set(outcome.file);
        engine->settings.with_locked([&](Settings& settings) { settings.add_recent(outcome.file); });
        engine->set_status(std::move(outcome.status));
        return;
    }
}

} // namespace pentilay
