/*
 * Answers the App from data that a test fills in beforehand. A message box or file dialog records
 * the request, then runs `while_open`, and only then takes the next queued answer, so the callback
 * can inspect the request or still queue its answer. Picture and sound reads look up maps and
 * never touch the disk. The state file's texts are the one record kept under a lock.
 */
#include "support/fake_app_services.h"

#include <algorithm>

namespace pentilay::testing {

std::size_t FakeAppServices::count(std::string_view call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> FakeAppServices::state_writes() const {
    std::lock_guard lock(writes_mutex_);
    return state_writes_;
}

bool FakeAppServices::message_box(std::string_view text, MessageKind kind) {
    messages.push_back({std::string(text), kind});
    if (while_open) while_open();
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::filesystem::path> FakeAppServices::open_file_dialog(const FileDialogRequest& request) {
    dialogs.push_back(request);
    if (while_open) while_open();
    if (open_choices.empty()) return {};
    // Moved out before the pop, which destroys the element.
    std::vector<std::filesystem::path> chosen = std::move(open_choices.front());
    open_choices.pop_front();
    return chosen;
}

std::optional<std::filesystem::path> FakeAppServices::save_file_dialog(const FileDialogRequest& request) {
    dialogs.push_back(request);
    if (while_open) while_open();
    if (save_choices.empty()) return std::nullopt;
    std::optional<std::filesystem::path> chosen = std::move(save_choices.front());
    save_choices.pop_front();
    return chosen;
}

Result<PixelImage> FakeAppServices::import_picture(const std::filesystem::path& file) {
    const auto found = picture_files.find(file);
    if (found == picture_files.end()) return Failure{"cannot read"};
    return found->second;
}

Result<std::string> FakeAppServices::read_sound_file(const std::filesystem::path& file) {
    const auto found = sound_files.find(file);
    if (found == sound_files.end()) return Failure{"cannot read"};
    // The stored entry may itself be a Failure, which lets a test choose another error.
    return found->second;
}

ImTextureID FakeAppServices::load_texture(const PixelImage& image) {
    loaded_textures.push_back(image);
    // Ids count up from 1, so loading the same image twice gives two different ids.
    return reinterpret_cast<ImTextureID>(next_texture_++);
}

void FakeAppServices::write_state_file(std::string_view text) {
    std::lock_guard lock(writes_mutex_);
    state_writes_.emplace_back(text);
}

} // namespace pentilay::testing
