/*
 * Checks that the services handed to the editor's background tasks refer to the engine's own
 * platform and devices, and carry its window and the repaint function. When the engine has no
 * devices, the services still offer objects that can be called and that report the absence.
 */
#include "app/tasks/editor_tasks.h"

#include "support/engine_fixture.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using testing::EngineFixture;
using testing::FakeAudioDevices;
using testing::FakeRecognition;
using testing::FakeTextRecognizer;
using testing::ScriptedClipboard;

// The clipboard is scripted on the same platform that the engine uses.
class EditorTaskServicesTest : public EngineFixture {
protected:
    ScriptedClipboard clipboard{platform};
};

TEST_F(EditorTaskServicesTest, TakeTheEnginesDevicesAndWindow) {
    FakeRecognition recognition;
    FakeTextRecognizer recognizer(recognition);
    FakeAudioDevices audio;
    // The engine gets pointers to the two fakes, so they are declared before it and outlive it.
    auto created = Engine::create(platform, State{}, DetectionDevices{&recognizer, &audio});
    created.engine->main_window = 0x77;
    int repaints = 0;
    const EditorTaskServices services =
        editor_task_services(*created.engine, clipboard, GuiContext{[&] { ++repaints; }, nullptr});
    // Compares addresses, because an equal copy would not be the engine's own device.
    EXPECT_EQ(&services.platform, &platform);
    EXPECT_EQ(&services.recognizer, &recognizer);
    EXPECT_EQ(&services.audio, &audio);
    EXPECT_EQ(services.main_window, 0x77u);
    request_ui_repaint(services.gui);
    EXPECT_EQ(repaints, 1);
}

TEST_F(EditorTaskServicesTest, DevicesTheEngineWasNotGivenAreMissing) {
    const EditorTaskServices services = editor_task_services(*make(), clipboard, GuiContext{});
    // The recognizer can be called without a check beforehand; a null engine is its way of saying
    // that there is none.
    EXPECT_EQ(services.recognizer.create_engine(), nullptr);
    const Result<OpenedStream> opened = services.audio.open_capture(SoundSource::Microphone);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "No microphone found on this PC.");
    request_ui_repaint(services.gui); // a context without a function: nothing happens
}

} // namespace
} // namespace pentilay
