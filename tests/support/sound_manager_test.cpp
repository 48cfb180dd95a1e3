/*
 * Runs the sound code in a headless engine and checks what cues do to the audio sources. Scenes
 * are put together as JSON text, built by the scene loader and stepped in frames of 0.01 s, so
 * waits and clip lengths become frame counts. Most cues go through SettingsManager, which finds
 * the AudioManager by its tag about 0.3 s after it starts; tests that expect sound step past that
 * point first. Plays are counted by clip name in the recorded services, while volume, mute and
 * position are read from the sources themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/scene_file_loader.h"
#include "platform/headless/recording_services.h"
#include "support/audio_manager.h"
#include "support/preference_keys.h"
#include "support/registration.h"
#include "support/settings_manager.h"
#include "support_fixture.h"

namespace fs::game::testing {
namespace {

// Each name is used three times: for the child object, for the AudioManager field that points to
// it and for the clip it plays. A source the loader requires has to be listed here, or the scenes
// in these tests are refused.
constexpr const char* kSources[] = {"bgmSrc",      "btnClickSrc",    "settingClickSrc", "revealSrc",
                                    "dropSrc",     "levelFinishSrc", "particleSrc1",    "particleSrc2",
                                    "specialSrc1", "specialSrc2",    "LoopSnd"};

// The name goes into the JSON unescaped, so it must not hold quotes or backslashes.
std::string Clip(const std::string& name, float length) {
    return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) + "}";
}

/// An object tagged "Audio" with an AudioManager and one child per source; each source has
/// its own clip named after it. The music starts by itself and loops.
std::string AudioObject() {
    std::string children, fields;
    for (const char* s : kSources) {
        const bool music = std::string(s) == "bgmSrc";
        children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + s +
                    R"(", "components": [{"type": "AudioSource", "clip": )" + Clip(s, music ? 5.0f : 0.5f) +
                    (music ? R"(, "playOnAwake": true, "loop": true)" : "") + "}]}";
        // Every field starts with a comma because it follows the "type" entry; the children above
        // need one only between them.
        fields += std::string(R"(, ")") + s + R"(": "./)" + s + R"(")";
    }
    const std::string lists = R"(, "BGMClips": [)" + Clip("Tune0", 4) + "," + Clip("Tune1", 4) + R"(], "clips": [)" +
                              Clip("Cue0", 0.4f) + "," + Clip("Cue1", 0.4f) + "," + Clip("Cue2", 0.4f) +
                              R"(], "particleClips": [)" + Clip("Sparkle", 0.3f) + "]";
    return R"({"name": "Audio", "tag": "Audio", "components": [{"type": "AudioManager")" + fields + lists +
           R"(}], "children": [)" + children + "]}";
}

class SoundTest : public SupportTest {
protected:
    // Scenes name their components by type, so the types must be registered before the first Load.
    SoundTest() { RegisterSupportTypes(); }

    void Load(const std::string& name, const std::vector<std::string>& objects) {
        std::string text = R"({"objects": [)";
        for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? "," : "") + objects[i];
        text += "]}";
        BuiltScene built = engine.Loader().Build(text, name + ".json", name);
        // An ASSERT in a helper leaves only the helper: the scene is not added, but the calling
        // test goes on with the failure recorded.
        ASSERT_TRUE(built) << (built.errors.empty() ? std::string("?") : built.errors.front());
        engine.AddScene(std::move(built.scene), false);
    }
    static std::string Settings() { return R"({"name": "Settings", "components": [{"type": "SettingsManager"}]})"; }

    // Looks below the current AudioManager, so after a second scene is loaded it still gives the
    // sources of the surviving one. It needs a living manager and the name of one of its children.
    AudioSource& Source(const char* name) {
        AudioManager* a = AudioManager::instance.Get();
        EXPECT_NE(a, nullptr);
        return *a->Owner().FindChild(name)->GetComponent<AudioSource>();
    }
    // Counts exact clip names over the whole test, so later expectations add to earlier ones.
    long long Plays(const std::string& clip) {
        const auto& p = Recorded(engine).played;
        return std::count(p.begin(), p.end(), clip);
    }
    SettingsManager& Cues() { return *SettingsManager::Instance.Get(); }
};

TEST_F(SoundTest, CuesReachTheAudioManagerOnlyAfterItIsLookedUp) {
    Load("Shop", {AudioObject(), Settings()});
    Frames(1);  // Start: Instance set, the look-up scheduled
    ASSERT_TRUE(SettingsManager::Instance);
    ASSERT_TRUE(AudioManager::instance);
    Frames(10);
    Cues().DropSnd();
    EXPECT_EQ(Plays("dropSrc"), 0) << "0.1 s in: the cue goes nowhere";
    // These 18 frames and the next 3 bracket the look-up: 0.28 s after the first frame it is still
    // pending, at 0.31 s it has run. The margins absorb rounding in the summed frame times.
    Frames(18);
    Cues().DropSnd();
    EXPECT_EQ(Plays("dropSrc"), 0) << "0.28 s in: still nowhere";
    Frames(3);
    EXPECT_TRUE(Cues().audioMngr) << "found by its tag after 0.3 s";
    Cues().DropSnd();
    Cues().LevelFinishSnd();
    EXPECT_EQ(Plays("dropSrc"), 1);
    EXPECT_EQ(Plays("levelFinishSrc"), 1);
    EXPECT_TRUE(DebugLog::Lines().empty());
}

TEST_F(SoundTest, WithoutAnAudioManagerEveryCueDoesNothing) {
    Load("Quiet", {Settings()});
    // Twice the look-up delay, so the cues below come after the search has had its chance.
    Frames(60);
    Cues().DropSnd();
    Cues().PlayAtOnce(0);
    Cues().StopSounds();
    Cues().ChangeBGM(1);
    EXPECT_TRUE(Recorded(engine).played.empty());
    EXPECT_TRUE(DebugLog::Lines().empty()) << "nothing to report either";
}

TEST_F(SoundTest, PlayAtOnceWaitsForItsSourceWhilePlayAtOnce1Overlaps) {
    Load("Spa", {AudioObject(), Settings()});
    Frames(40);
    Cues().PlayAtOnce(2);
    Frames(10);
    // Only 0.1 s into a 0.4 s clip. The cue is dropped, not queued: the count later goes from 3 to
    // 4 with a single new call.
    Cues().PlayAtOnce(2);
    EXPECT_EQ(Plays("Cue2"), 1) << "specialSrc1 still plays the first cue";
    Cues().PlayAtOnce1(2);
    Frames(10);
    Cues().PlayAtOnce1(2);
    EXPECT_EQ(Plays("Cue2"), 3) << "specialSrc2 mixes one over the other";
    // By then 10 + 10 + 30 frames, or 0.5 s, have passed since the first cue.
    Frames(30);  // the first cue (0.4 s) is over
    Cues().PlayAtOnce(2);
    EXPECT_EQ(Plays("Cue2"), 4);
}

TEST_F(SoundTest, StopSoundsLeavesMusicLoopAndSingleCueSourcesPlaying) {
    Load("Spa", {AudioObject(), Settings()});
    Frames(40);
    SettingsManager& s = Cues();
    s.PlayLoopSnd(0);
    s.SettingBtnClickSnd();
    s.RevealSnd();
    s.DropSnd();
    s.LevelFinishSnd();
    s.BtnClickSnd();
    s.PlayAtOnce(1);
    s.PlayAtOnce1(1);
    s.PlayParticleSnd(0);
    AudioManager::instance->PlayParticle2Snd(0);
    AudioManager::instance->PlayBtnClickSnd(0);
    // Proves that all eleven sources play before StopSounds, so a silent one afterwards was
    // stopped by it. No frame is stepped in between, so no short clip can run out by itself.
    for (const char* name : kSources) EXPECT_TRUE(Source(name).IsPlaying()) << name;

    s.StopSounds();
    const std::pair<const char*, bool> expected[] = {
        {"bgmSrc", true},        {"LoopSnd", true},        {"settingClickSrc", true}, {"revealSrc", true},
        {"dropSrc", true},       {"levelFinishSrc", true}, {"btnClickSrc", false},    {"particleSrc1", false},
        {"particleSrc2", false}, {"specialSrc1", false},   {"specialSrc2", false},
    };
    for (const auto& [name, playing] : expected) EXPECT_EQ(Source(name).IsPlaying(), playing) << name;
    s.StopLoopSnd();
    EXPECT_FALSE(Source("LoopSnd").IsPlaying());
}

TEST_F(SoundTest, ASecondAudioManagerRemovesItselfAndTheMusicGoesOn) {
    Load("First", {AudioObject(), Settings()});
    Frames(30);
    AudioManager* first = AudioManager::instance.Get();
    ASSERT_NE(first, nullptr);
    AudioSource& music = Source("bgmSrc");
    const float before = music.Time();
    EXPECT_EQ(Plays("bgmSrc"), 1);

    Load("Second", {AudioObject(), Settings()});
    // Long enough for the new SettingsManager to do its own look-up by tag, after the copy has
    // gone. The music is still well inside its 5 s clip, so its time cannot have wrapped and the
    // comparison with before holds.
    Frames(40);
    EXPECT_EQ(AudioManager::instance.Get(), first) << "the first stays the only one";
    EXPECT_EQ(engine.FindAllWithTag("Audio").size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<AudioManager>(true).size(), 1u) << "the copy is gone";
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_GT(music.Time(), before) << "no restart";
    EXPECT_EQ(Plays("bgmSrc"), 1) << "the copy's music never started";
    EXPECT_EQ(Cues().audioMngr.Get(), first) << "the new scene's cues find the first";
}

TEST_F(SoundTest, StoredVolumesAndSwitchesReachTheSources) {
    // Stored before the scene loads, so the values are there when the managers start. 0.25 differs
    // from the default of 1.0, which shows that it was really read.
    PrefKeys::BGMVolume.Set(0.25f);
    PrefKeys::SoundVolume.Set(0.0f);
    Load("Menu", {AudioObject(), Settings()});
    Frames(40);
    EXPECT_FLOAT_EQ(Source("bgmSrc").volume, 0.25f);
    for (const char* name : kSources)
        if (std::string(name) != "bgmSrc") {
            EXPECT_FLOAT_EQ(Source(name).volume, 0.0f) << name;
        }

    AudioManager& a = *AudioManager::instance;
    EXPECT_TRUE(a.BGMControl(0)) << "0 only reports";
    EXPECT_FALSE(Source("bgmSrc").mute);
    // The result says whether the sound is on, the opposite of mute: passing 1 switches the music
    // off and returns false. SoundControl below shows the way back, where a second 1 returns true.
    EXPECT_FALSE(a.BGMControl(1));
    EXPECT_TRUE(Source("bgmSrc").mute);
    EXPECT_FALSE(a.SoundControl(1));
    EXPECT_TRUE(Source("LoopSnd").mute);
    EXPECT_TRUE(Source("btnClickSrc").mute);
    EXPECT_TRUE(Source("bgmSrc").mute) << "the music keeps its own switch";
    EXPECT_TRUE(a.SoundControl(1));
    EXPECT_FALSE(Source("dropSrc").mute);
}

TEST_F(SoundTest, MusicTracksChangePauseAndResume) {
    Load("Menu", {AudioObject(), Settings()});
    Frames(40);
    Cues().ChangeBGM(1);
    AudioSource& music = Source("bgmSrc");
    EXPECT_EQ(music.clip->name, "Tune1");
    EXPECT_TRUE(music.loop);
    // Puts the 4 s tune at about 0.6 s, clear of both its start and its loop point, so a restart
    // could not pass for a resume.
    Frames(60);
    Cues().PauseBGM();
    const float at = music.Time();
    Frames(30);
    EXPECT_FALSE(music.IsPlaying());
    Cues().PlayBGM();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Time(), at) << "resumed where it was";
    // Resuming does not count as another play.
    EXPECT_EQ(Plays("Tune1"), 1);

    // Empties the log so that the single line expected below can come only from the bad track
    // number.
    DebugLog::Clear();
    // The list holds two tunes, numbers 0 and 1, so 7 is past its end; the tune already set stays
    // in place.
    SendMessage(Cues().Owner(), "ChangeBGM", 7);
    EXPECT_THAT(DebugLog::Lines(), ::testing::ElementsAre(::testing::HasSubstr("BGMClips")))
        << "a track number past the list is one log line";
    EXPECT_EQ(music.clip->name, "Tune1");
}

TEST_F(SoundTest, TheLoaderRefusesAnAudioManagerWithoutItsSources) {
    BuiltScene built = engine.Loader().Build(
        R"({"objects": [{"name": "Audio", "tag": "Audio", "components": [{"type": "AudioManager"}]}]})", "bad.json",
        "Bad");
    EXPECT_FALSE(built);
    // One error for each name in kSources, so all missing sources are reported at once; the absent
    // clip lists add none.
    EXPECT_EQ(built.errors.size(), 11u);
    EXPECT_THAT(built.errors.front(), ::testing::HasSubstr("bgmSrc is not set"));
}

}  // namespace
}  // namespace fs::game::testing
