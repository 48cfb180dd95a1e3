#include "platform/sdl/mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/scene/components.h"
#include "platform/engine/engine.h"
#include "platform/base/log.h"
#include "platform/engine/recording_services.h"
#include "platform/sdl/desktop_services.h"

namespace fs::testing {
namespace {

// SDL's dummy audio device plays in real time into nothing: every test machine has one.
class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        DebugLog::SetEcho(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto s = std::make_unique<sdl::DesktopServices>(true);
        services = s.get();
        // A script's recording in front of the desktop's, as a scripted run in a window has.
        auto recording = std::make_unique<RecordingServices>(std::move(s));
        recorder = recording.get();
        engine = std::make_unique<Engine>(std::move(recording));
        source = &engine->CreateObject("Speaker").AddComponent<AudioSource>();
        source->clip = Clip("Music", 5);
    }
    ~MixerTest() override {
        engine.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    static ClipRef Clip(std::string name, float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = seconds;
        return c;
    }
    sdl::Mixer& M() { return services->GetMixer(); }

    sdl::DesktopServices* services;
    RecordingServices* recorder;
    std::unique_ptr<Engine> engine;
    AudioSource* source;
};

TEST_F(MixerTest, OwnClipRestartsOnItsChannelAndOneShotsMixOverIt) {
    ASSERT_TRUE(M().IsOpen());
    source->Play();
    const int channel = M().OwnChannel(*source);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(M().Sounding(*source), 1);
    source->Play();  // again: the same channel, started over
    EXPECT_EQ(M().OwnChannel(*source), channel);
    EXPECT_EQ(M().Sounding(*source), 1);
    source->PlayOneShot(Clip("Drop", 3));
    source->PlayOneShot(Clip("Drop", 3));
    EXPECT_EQ(M().Sounding(*source), 3);
    EXPECT_EQ(M().OwnChannel(*source), channel);
    EXPECT_EQ(recorder->played, (std::vector<std::string>{"Music", "Music", "Drop", "Drop"}));

    source->Pause();
    EXPECT_EQ(M().Sounding(*source), 0);
    source->UnPause();
    EXPECT_EQ(M().Sounding(*source), 3);
    source->Stop();
    EXPECT_EQ(M().Sounding(*source), 0);
    EXPECT_EQ(M().OwnChannel(*source), -1);
}

TEST_F(MixerTest, VolumeAndMuteAreFollowedEveryFrame) {
    source->Play();
    const int channel = M().OwnChannel(*source);
    EXPECT_EQ(M().ChannelVolume(channel), MIX_MAX_VOLUME);
    struct Case {
        float volume;
        bool mute;
        int expected;
    };
    for (const Case c : {Case{0.5f, false, 64}, Case{0.5f, true, 0}, Case{2, false, MIX_MAX_VOLUME}, Case{-1, false, 0},
                         Case{0.25f, false, 32}}) {
        source->volume = c.volume;
        source->mute = c.mute;
        M().Update();
        EXPECT_EQ(M().ChannelVolume(channel), c.expected) << c.volume << " " << c.mute;
    }
}

TEST_F(MixerTest, ADestroyedSourceFallsSilent) {
    source->Play();
    source->PlayOneShot(Clip("Drop", 3));
    const int channel = M().OwnChannel(*source);
    AudioSource& other = engine->CreateObject("Other").AddComponent<AudioSource>();
    other.clip = Clip("Other", 5);
    other.Play();
    engine->DestroyImmediate(source->Owner());
    M().Update();
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(M().Sounding(other), 1);
    // Its channel is free for the next sound.
    AudioSource& next = engine->CreateObject("Next").AddComponent<AudioSource>();
    next.clip = Clip("Next", 5);
    next.Play();
    EXPECT_GE(M().OwnChannel(next), 0);
}

TEST(ClipKey, NamesEverythingASynthesisedClipIsMadeOf) {
    AudioClip a;
    a.name = "Drop";
    AudioClip b = a;
    EXPECT_EQ(ClipKey(a), ClipKey(b));
    for (auto change : {+[](AudioClip& c) { c.frequency = 220; }, +[](AudioClip& c) { c.wave = "square"; },
                        +[](AudioClip& c) { c.notes = {523}; }, +[](AudioClip& c) { c.length = 1; },
                        +[](AudioClip& c) { c.slide = 10; }, +[](AudioClip& c) { c.volume = 0.1f; }}) {
        AudioClip c = a;
        change(c);
        EXPECT_NE(ClipKey(a), ClipKey(c));
    }
}

}  // namespace
}  // namespace fs::testing
