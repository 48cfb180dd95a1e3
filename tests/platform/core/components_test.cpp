#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/headless/recording_services.h"
#include "platform/scene/components.h"

namespace fs::testing {
namespace {

TEST_F(EngineTest, CrossFadesRunOnGameOrRealTime) {
    auto& o = engine.CreateObject("Pic");
    auto& img = o.AddComponent<Image>();
    // The last argument picks real time: 30 frames of 0.01 s take a one-second fade from 1 to 0.7,
    // even at time scale 0.
    img.CrossFadeAlpha(0, 1, true);
    engine.SetTimeScale(0);
    Frames(30, 0.01f);
    EXPECT_NEAR(img.renderedAlpha, 0.7f, 1e-4) << "real time goes on while the game clock stands";
    // This fade replaces the first and starts from the 0.7 reached so far.
    img.CrossFadeAlpha(1, 1, false);
    Frames(30, 0.01f);
    EXPECT_NEAR(img.renderedAlpha, 0.7f, 1e-4) << "game time does not";
    engine.SetTimeScale(1);
    // One frame more than the fade's second, so rounding in the summed steps cannot leave it just
    // short.
    Frames(101, 0.01f);
    EXPECT_FLOAT_EQ(img.renderedAlpha, 1.0f);
    EXPECT_EQ(img.color, Color{}) << "the colour is left alone";
}

TEST_F(EngineTest, AudioSourcesPlayLoopPauseAndStop) {
    auto& o = engine.CreateObject("Audio");
    auto& src = o.AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "drop";
    clip->length = 0.5f;
    src.clip = clip;
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    Frames(60, 0.01f);
    EXPECT_FALSE(src.IsPlaying()) << "a clip ends after its length";

    src.loop = true;
    src.Play();
    // 1.2 s is more than two lengths of the clip, so only looping keeps it playing.
    Frames(120, 0.01f);
    EXPECT_TRUE(src.IsPlaying());
    src.Pause();
    EXPECT_FALSE(src.IsPlaying());
    src.UnPause();
    EXPECT_TRUE(src.IsPlaying());
    src.PlayOneShot(clip);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    // Two Play calls and one PlayOneShot make three starts; loop repeats and UnPause add none.
    EXPECT_EQ(Recorded(engine).played, (std::vector<std::string>{"drop", "drop", "drop"}));
    EXPECT_EQ(src.PlayCount(), 3);
}

TEST_F(EngineTest, AOneShotSoundsUntilItEndsOrTheSourceStops) {
    auto& src = engine.CreateObject("Cues").AddComponent<AudioSource>();
    auto cue = std::make_shared<AudioClip>();
    cue->length = 0.3f;
    // The source has no clip of its own, so IsPlaying must take one-shots into account: true at
    // 0.2 s of 0.3 s, false at 0.31 s.
    src.PlayOneShot(cue);
    EXPECT_TRUE(src.IsPlaying());
    Frames(20, 0.01f);
    EXPECT_TRUE(src.IsPlaying());
    Frames(11, 0.01f);
    EXPECT_FALSE(src.IsPlaying());
    src.PlayOneShot(cue);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(EngineTest, ParticlesCountWhatWasEmittedAndFade) {
    auto& o = engine.CreateObject("Stars");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.Emit(30);
    ps.Emit(0);
    EXPECT_EQ(ps.EmittedCount(), 30);
    EXPECT_EQ(ps.Particles().size(), 30u);
    Frames(61, 1.0f / 60);
    EXPECT_FALSE(ps.IsAlive()) << "gone after their lifetime";
    // The count is a running total, so it stays at 30 after the particles are gone.
    EXPECT_EQ(ps.EmittedCount(), 30);
}

TEST_F(EngineTest, AnimatorPlaysNamedStatesFromTheirStart) {
    auto& o = engine.CreateObject("Sticker");
    auto& an = o.AddComponent<Animator>();
    AnimationState wobble;
    wobble.length = 1;
    wobble.keys = {{.time = 0, .localScale = Vec3{1, 1, 1}}, {.time = 1, .localScale = Vec3{2, 2, 2}}};
    an.states["Wobble"] = wobble;
    an.Play("Wobble");
    Frames(50, 0.01f);
    // Half a second lies midway between the keys, so scale 1 to 2 gives 1.5.
    EXPECT_NEAR(o.LocalScale().x, 1.5f, 1e-4);
    an.enabled = false;
    Frames(20, 0.01f);
    EXPECT_NEAR(o.LocalScale().x, 1.5f, 1e-4) << "a disabled controller holds";
    an.enabled = true;
    an.Play("Wobble");
    // No frame runs after Play: the state's first key is applied at once.
    EXPECT_NEAR(o.LocalScale().x, 1.0f, 1e-4);
    DebugLog::Clear();
    an.Play("Missing");
    EXPECT_EQ(DebugLog::Lines(), std::vector<std::string>{"Animator on Sticker: no state 'Missing'"});
}

TEST_F(EngineTest, SlidersAndTogglesReportChangedValues) {
    auto& o = engine.CreateObject("Settings");
    auto& slider = o.AddComponent<Slider>();
    auto& toggle = o.AddComponent<Toggle>();
    std::vector<std::string> seen;
    slider.onValueChanged.AddListener(
        [&](const MessageArg& v) { seen.push_back("slider " + std::to_string(std::get<float>(v))); });
    const auto id = toggle.onValueChanged.AddListener(
        [&](const MessageArg& v) { seen.push_back(std::get<bool>(v) ? "on" : "off"); });
    slider.SetValue(2);  // clamped to 1
    slider.SetValue(1);  // unchanged: no event
    slider.SetValueWithoutNotify(0.5f);
    toggle.SetIsOn(false);
    // Once its listener is removed, switching the toggle back on leaves no entry in seen.
    toggle.onValueChanged.RemoveListener(id);
    toggle.SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"slider 1.000000", "off"}));
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
}

}  // namespace
}  // namespace fs::testing
