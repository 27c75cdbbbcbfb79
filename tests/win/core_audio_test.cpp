#include "win/core_audio.h"

#include "audio/audio_capture.h"
#include "audio/sound_analyser.h"
#include "audio/sound_fingerprint.h"
#include "player/player.h"
#include "win/detection_devices.h"
#include "win/under_wine.h"
#include "win/win32_platform.h"

#include <audioclient.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::running_under_wine;

const std::string no_microphone = "No microphone found on this PC.";
const std::string no_output = "No sound output found on this PC.";

// Set by the end-to-end case that starts a sound server and plays into its default
// source: a period of 1 s, 300 ms of 1 kHz then 200 ms of silence, 150 ms of 2 kHz
// then 350 ms of silence, each tone at amplitude 0.5.
bool sound_server_running() { return std::getenv("PENTILAY_TEST_SOUND_SERVER") != nullptr; }

TEST(CoreAudio, TurnsFailedCallsIntoNoDeviceTextsAndAVanishedDeviceIntoALostOne) {
    struct Row {
        HRESULT result;
        StreamCall call;
    };
    const Row rows[] = {
        {S_OK, StreamCall::Ok},
        {AUDCLNT_S_BUFFER_EMPTY, StreamCall::Ok},
        {AUDCLNT_E_DEVICE_INVALIDATED, StreamCall::DeviceLost},
        {AUDCLNT_E_WRONG_ENDPOINT_TYPE, StreamCall::Failed},
        {E_FAIL, StreamCall::Failed},
    };
    for (const Row& row : rows) EXPECT_EQ(stream_call_of(row.result), row.call) << std::hex << row.result;

    EXPECT_TRUE(check_device_hresult(S_OK, SoundSource::Microphone));
    Result<void> failed = check_device_hresult(E_FAIL, SoundSource::Microphone);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), no_microphone);
    failed = check_device_hresult(AUDCLNT_E_DEVICE_INVALIDATED, SoundSource::Computer);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), no_output);
}

// Through the real COM calls: Wine without a sound server has no audio device at all.
TEST(CoreAudio, ReportsNoDeviceForEitherSourceWithoutASoundServer) {
    if (!running_under_wine()) GTEST_SKIP() << "this Windows may well have sound devices";
    if (sound_server_running()) GTEST_SKIP() << "a sound server is running";
    Win32AudioDevices devices;
    Win32Platform platform;
    const std::pair<SoundSource, const std::string&> sources[] = {{SoundSource::Microphone, no_microphone},
                                                                  {SoundSource::Computer, no_output}};
    for (const auto& [source, text] : sources) {
        SCOPED_TRACE(text);
        Result<AudioCapture> capture = AudioCapture::open(devices, platform, source);
        ASSERT_FALSE(capture);
        EXPECT_EQ(capture.error(), text);
        Result<LevelMeter> meter = LevelMeter::open(devices, platform, source);
        ASSERT_FALSE(meter);
        EXPECT_EQ(meter.error(), text);
    }
}

// --- With a sound server (tests/e2e/cases/sound_capture_through_sound_server.sh) ------

class CoreAudioSoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sound_server_running()) GTEST_SKIP() << "needs the sound server of its end-to-end case";
    }

    // `duration` of the microphone's samples, read every 10 ms as the player does. The
    // stream's first samples take a while to come under Wine, so this counts samples,
    // not time (and gives up after 10 s more).
    std::vector<float> record(AudioCapture& capture, std::chrono::milliseconds duration) {
        const std::size_t wanted = capture.format().rate * static_cast<std::size_t>(duration.count()) / 1000;
        std::vector<float> samples;
        const auto give_up = std::chrono::steady_clock::now() + duration + 10s;
        while (samples.size() < wanted && std::chrono::steady_clock::now() < give_up) {
            Result<void> read = capture.read(samples);
            EXPECT_TRUE(read) << (read ? "" : read.error());
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_GE(samples.size(), wanted);
        return samples;
    }

    Win32AudioDevices devices;
    Win32Platform platform;
};

TEST_F(CoreAudioSoundServer, ComputerSourceReportsNoOutputWhereLoopbackIsMissing) {
    Result<AudioCapture> capture = AudioCapture::open(devices, platform, SoundSource::Computer);
    if (!running_under_wine() && capture) GTEST_SKIP() << "this system captures its output";
    ASSERT_FALSE(capture);
    EXPECT_EQ(capture.error(), no_output);
}

TEST_F(CoreAudioSoundServer, MicrophoneDeliversWhatIsPlayedAtItsAmplitude) {
    Result<AudioCapture> capture = AudioCapture::open(devices, platform, SoundSource::Microphone);
    ASSERT_TRUE(capture) << capture.error();
    const MixFormat format = capture->format();
    const std::vector<float> samples = record(capture.value(), 2500ms);
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.05f);

    // The 1 kHz part is heard in the band that holds 1 kHz.
    SoundAnalyser analyser(format.rate);
    std::vector<SoundFrame> frames;
    analyser.push(samples, frames);
    const auto& bands = analyser.bands();
    const auto bin = static_cast<unsigned>(1000.0f * static_cast<float>(analyser.fft_size()) / static_cast<float>(format.rate));
    const auto band = static_cast<std::size_t>(
        std::find_if(bands.begin(), bands.end(), [&](const SoundBand& b) { return bin >= b.lo && bin < b.hi; }) - bands.begin());
    ASSERT_LT(band, bands.size());
    const bool heard = std::any_of(frames.begin(), frames.end(), [&](const SoundFrame& frame) {
        return frame[band] > -30 && std::max_element(frame.begin(), frame.end()) - frame.begin() == static_cast<std::ptrdiff_t>(band);
    });
    EXPECT_TRUE(heard);
}

// Wine 8's devices do not activate IAudioMeterInformation ("Invalid/unknown iid"), so
// there the meter cannot open and level waits have no level.
TEST_F(CoreAudioSoundServer, MicrophoneLevelMeterSeesThePlayedLevel) {
    Result<LevelMeter> meter = LevelMeter::open(devices, platform, SoundSource::Microphone);
    if (running_under_wine() && !meter) GTEST_SKIP() << "this Wine has no peak meter: " << meter.error();
    ASSERT_TRUE(meter) << meter.error();
    float loudest = 0;
    for (int i = 0; i < 150; ++i) {
        Result<float> level = meter->peak();
        ASSERT_TRUE(level) << level.error();
        EXPECT_GE(level.value(), 0.0f);
        EXPECT_LE(level.value(), 1.0f);
        loudest = std::max(loudest, level.value());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(loudest, 0.3f);
}

TEST_F(CoreAudioSoundServer, MicrophoneRecordingIsFoundInTheLiveSound) {
    Result<AudioCapture> capture = AudioCapture::open(devices, platform, SoundSource::Microphone);
    ASSERT_TRUE(capture) << capture.error();
    SoundAnalyser analyser(capture->format().rate);
    std::vector<SoundFrame> recorded;
    analyser.push(record(capture.value(), 1500ms), recorded);
    Result<SoundFingerprint> trimmed = trim_recording(recorded);
    ASSERT_TRUE(trimmed) << trimmed.error();
    const std::optional<std::vector<SoundFrame>> stored = decode_sound_sample(encode_sound_sample(trimmed.value()));
    ASSERT_TRUE(stored);

    SoundMatcher matcher(*stored);
    float best = 0;
    std::vector<float> samples;
    std::vector<SoundFrame> live;
    const auto end = std::chrono::steady_clock::now() + 4s;
    while (std::chrono::steady_clock::now() < end && best < 0.9f) {
        samples.clear();
        live.clear();
        ASSERT_TRUE(capture->read(samples));
        analyser.push(samples, live);
        for (const SoundFrame& frame : live) best = std::max(best, matcher.push(frame));
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(best, 0.9f) << "the sound plays once a second";

    // The same recording as a run's Sound action: the player hears it through the
    // system's devices and goes on (a time-out would stop the run with its text).
    capture = Failure{"closed"}; // one capture at a time
    const std::shared_ptr<Engine> engine = Engine::create(platform, State{}, windows_detection_devices()).engine;
    Action::Sound wait;
    wait.source = SoundSource::Microphone;
    wait.specific = true;
    wait.sample = encode_sound_sample(trimmed.value());
    wait.match_level = 0.8f;
    wait.timeout_ms = 8000;
    wait.on_fail = OnFail::Stop;
    engine->playing = true;
    const RunTicket ticket = engine->announce_run("Playing…");
    run_player(engine, {Action{wait}}, {}, RunOrigin::KeyMacro, ticket);
    EXPECT_EQ(engine->status.get(), "Playback finished");
}

} // namespace
} // namespace pentilay
