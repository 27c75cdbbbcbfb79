#pragma once
// Fakes for the editor's background tasks: the fake platform's virtual clock, a
// recognizer, sound devices, a clipboard scripted along the virtual clock, a repaint
// counter, and thread starters that run a body at once, keep it for later, or refuse.

#include "app/tasks/editor_tasks.h"

#include "audio/fake_audio_devices.h"
#include "ocr/fake_text_recognizer.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace pentilay::testing {

using std::chrono::milliseconds;

// The clipboard's content changes at given virtual times: each change is a picture, or
// none for a text (anything that is not a picture).
class ScriptedClipboard final : public ClipboardWatch {
public:
    struct Change {
        Duration at; // since the fake platform's time zero
        std::optional<PixelImage> picture;
    };

    explicit ScriptedClipboard(FakePlatform& platform) : platform_(platform) {}
    void script(std::vector<Change> changes) { changes_ = std::move(changes); }

    std::uint32_t sequence_number() override {
        ++sequence_reads_;
        return static_cast<std::uint32_t>(100 + changes_so_far());
    }
    std::optional<PixelImage> read_picture() override {
        picture_reads_.push_back(platform_.elapsed());
        const std::size_t count = changes_so_far();
        if (count == 0) return std::nullopt;
        return changes_[count - 1].picture;
    }

    int sequence_reads() const { return sequence_reads_; }
    const std::vector<Duration>& picture_reads() const { return picture_reads_; }

private:
    std::size_t changes_so_far() const {
        std::size_t count = 0;
        for (const Change& change : changes_) count += change.at <= platform_.elapsed() ? 1 : 0;
        return count;
    }

    FakePlatform& platform_;
    std::vector<Change> changes_;
    int sequence_reads_ = 0;
    std::vector<Duration> picture_reads_;
};

inline PixelImage small_picture(std::uint8_t shade) {
    return PixelImage{2, 1, {shade, shade, shade, 255, shade, shade, shade, 255}};
}

class TaskFixture : public ::testing::Test {
protected:
    static constexpr std::uintptr_t main_window = 0x5150;

    // Services whose threads start as `starter` says (default: the body runs at once,
    // on the test's thread).
    EditorTaskServices services(ThreadStarter starter = run_at_once()) {
        GuiContext gui;
        gui.request_repaint = [this] {
            std::lock_guard lock(repaint_mutex_);
            repaints_.push_back(platform.elapsed());
        };
        return EditorTaskServices{platform, recognizer, audio, clipboard, gui, main_window, std::move(starter)};
    }

    static ThreadStarter run_at_once() {
        return [](std::function<void()> body) -> Result<void> {
            body();
            return {};
        };
    }
    static ThreadStarter refuse(std::string reason) {
        return [reason](std::function<void()>) -> Result<void> { return Failure{reason}; };
    }
    // Keeps the bodies in `kept` for the test to run when it is ready.
    static ThreadStarter keep_in(std::vector<std::function<void()>>& kept) {
        return [&kept](std::function<void()> body) -> Result<void> {
            kept.push_back(std::move(body));
            return {};
        };
    }

    std::vector<Duration> repaints() const {
        std::lock_guard lock(repaint_mutex_);
        return repaints_;
    }

    FakePlatform platform;
    FakeRecognition recognition;
    FakeTextRecognizer recognizer{recognition};
    FakeAudioDevices audio;
    ScriptedClipboard clipboard{platform};

private:
    mutable std::mutex repaint_mutex_;
    std::vector<Duration> repaints_;
};

} // namespace pentilay::testing
