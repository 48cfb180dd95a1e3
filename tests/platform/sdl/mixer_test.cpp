/*
 * Checks how the desktop mixer plays the engine's audio sources. Calls on an AudioSource pass
 * through a recorder to the desktop services and their mixer, and the tests then ask the mixer
 * which channels sound and how loud. Some tests write WAV files with known samples to check
 * cutting and looping exactly; others decode the game's own sounds and compare them with their
 * definitions. The dummy device plays in real time, so the tests about a sound's end really wait.
 * The assets root is shared by the whole process, and the file fixture puts it back after each
 * test.
 */
#include "platform/sdl/mixer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/recording_services.h"
#include "platform/scene/components.h"
#include "platform/sdl/desktop_services.h"

namespace fs::testing {
namespace {

// SDL's dummy audio device plays in real time into nothing: every test machine has one.
class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        DebugLog::SetEcho(false);
        // SDL reads this variable when it opens audio, so it has to be set before the services are
        // made on the next line.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto s = std::make_unique<sdl::DesktopServices>(true);
        // The plain pointers are taken before ownership moves on: the recorder takes the desktop
        // services, and the engine takes the recorder. The tests reach both through these
        // pointers.
        services = s.get();
        // A script's recording in front of the desktop's, as a scripted run in a window has.
        auto recording = std::make_unique<RecordingServices>(std::move(s));
        recorder = recording.get();
        engine = std::make_unique<Engine>(std::move(recording));
        source = &engine->CreateObject("Speaker").AddComponent<AudioSource>();
        source->clip = Clip("Music", 5);
    }
    ~MixerTest() override {
        // The engine goes first, while the driver variable is still set. The pointers to the
        // services, the recorder and the source must not be used after it.
        engine.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    // A clip with only a name and a length: it has no file, so its sound is made up and not
    // decoded.
    static ClipRef Clip(std::string name, float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = seconds;
        return c;
    }
    sdl::Mixer& M() { return services->GetMixer(); }

    // These three do not own what they point to; all of it lives as long as the engine below.
    sdl::DesktopServices* services;
    RecordingServices* recorder;
    std::unique_ptr<Engine> engine;
    AudioSource* source;
};

TEST_F(MixerTest, OwnClipRestartsOnItsChannelAndOneShotsMixOverIt) {
    // Without an open device the counts below would mean nothing, so the test stops here.
    ASSERT_TRUE(M().IsOpen());
    source->Play();
    const int channel = M().OwnChannel(*source);
    // A source without a channel of its own gives -1, as after Stop below.
    ASSERT_GE(channel, 0);
    EXPECT_EQ(M().Sounding(*source), 1);
    source->Play();  // again: the same channel, started over
    EXPECT_EQ(M().OwnChannel(*source), channel);
    EXPECT_EQ(M().Sounding(*source), 1);
    source->PlayOneShot(Clip("Drop", 3));
    source->PlayOneShot(Clip("Drop", 3));
    // Its own clip and two one-shots make three. The same clip name twice does not merge them, and
    // none of them takes over the source's own channel.
    EXPECT_EQ(M().Sounding(*source), 3);
    EXPECT_EQ(M().OwnChannel(*source), channel);
    // The recorder notes each call in order, the restart too, although the mixer had only one
    // music channel sounding.
    EXPECT_EQ(recorder->played, (std::vector<std::string>{"Music", "Music", "Drop", "Drop"}));

    source->Pause();
    // Pause covers the one-shots as well as the source's own clip: a paused sound does not count
    // as sounding, and UnPause brings back all three.
    EXPECT_EQ(M().Sounding(*source), 0);
    source->UnPause();
    EXPECT_EQ(M().Sounding(*source), 3);
    source->Stop();
    EXPECT_EQ(M().Sounding(*source), 0);
    // Stop also gives up the source's own channel, where Pause keeps its place.
    EXPECT_EQ(M().OwnChannel(*source), -1);
}

TEST_F(MixerTest, VolumeAndMuteAreFollowedEveryFrame) {
    source->Play();
    const int channel = M().OwnChannel(*source);
    // The default volume of a source is the mixer's full one, 128.
    EXPECT_EQ(M().ChannelVolume(channel), MIX_MAX_VOLUME);
    struct Case {
        float volume;
        bool mute;
        int expected;
    };
    // The volume scales 128 and is held to the range: 0.5 gives 64, 0.25 gives 32, 2 stays at 128
    // and -1 ends at 0. Mute gives 0 whatever the volume; the cases after it show that the sound
    // comes back.
    for (const Case c : {Case{0.5f, false, 64}, Case{0.5f, true, 0}, Case{2, false, MIX_MAX_VOLUME}, Case{-1, false, 0},
                         Case{0.25f, false, 32}}) {
        source->volume = c.volume;
        source->mute = c.mute;
        // Volume and mute are plain fields that are set without a call, so a sound already playing
        // takes them over here.
        M().Update();
        EXPECT_EQ(M().ChannelVolume(channel), c.expected) << c.volume << " " << c.mute;
    }
}

TEST_F(MixerTest, ADestroyedSourceFallsSilent) {
    source->Play();
    source->PlayOneShot(Clip("Drop", 3));
    // The channel is noted while the source exists; after the destruction only this number may be
    // used, not the source.
    const int channel = M().OwnChannel(*source);
    AudioSource& other = engine->CreateObject("Other").AddComponent<AudioSource>();
    other.clip = Clip("Other", 5);
    other.Play();
    engine->DestroyImmediate(source->Owner());
    // Nobody called Stop, so it is this update that has to silence the sounds of a source that is
    // gone.
    M().Update();
    EXPECT_EQ(Mix_Playing(channel), 0);
    // Only the destroyed source's sounds end; the other source plays on.
    EXPECT_EQ(M().Sounding(other), 1);
    // Its channel is free for the next sound.
    AudioSource& next = engine->CreateObject("Next").AddComponent<AudioSource>();
    next.clip = Clip("Next", 5);
    next.Play();
    EXPECT_GE(M().OwnChannel(next), 0);
}

// A music clip of a file: the decoded file's loop period, cut sample-exact, loops on its channel.
class MixerFileTest : public MixerTest {
protected:
    // The old root is saved before the body sets a new one, so the destructor can put it back. The
    // MixerTest part is built first and torn down last, so the mixer is there for the whole life
    // of the folder.
    MixerFileTest() : savedRoot(Assets::Root()) {
        dir = std::filesystem::temp_directory_path() / ("fs_mixer_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "music");
        Assets::SetRoot(dir);
    }
    ~MixerFileTest() override {
        Assets::SetRoot(savedRoot);
        std::filesystem::remove_all(dir);
    }
    /// A WAV file in the device's own format (44100 Hz, stereo, 16 bits): nothing resampled, so
    /// the cut can be checked sample by sample. Frame i holds i on the left and -i on the right.
    void WriteWav(const std::string& name, int frames) {
        // Samples are stored left, right, left, right. Frame numbers have to fit a short, so a
        // file may hold at most 32768 frames.
        std::vector<short> data;
        for (int i = 0; i < frames; ++i) data.insert(data.end(), {static_cast<short>(i), static_cast<short>(-i)});
        const auto bytes = static_cast<std::uint32_t>(data.size() * sizeof(short));
        std::ofstream out(dir / "music" / name, std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size leaves out its own first 8 bytes, so it is 36 bytes of header plus the
        // data: 500 frames are 500 x 4 = 2000 bytes, and the size is 2036. In the format block, 1
        // means plain PCM, followed by 2 channels, the rate, the bytes per second, 4 bytes per
        // frame and 16 bits per sample.
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2), u32(44100),
            u32(44100 * 4), u16(4), u16(16), out.write("data", 4), u32(bytes);
        out.write(reinterpret_cast<const char*>(data.data()), bytes);
    }
    // Start and length are in frames at the file's own rate, and the clip's length in seconds
    // follows from them: 8820 / 44100 = 0.2.
    static ClipRef FileClip(std::string file, int rate, long start, long length) {
        auto c = std::make_shared<AudioClip>();
        c->name = "Tune";
        c->file = std::move(file);
        c->fileRate = rate;
        c->loopStart = start;
        c->loopLength = length;
        c->length = static_cast<float>(length) / static_cast<float>(rate);
        return c;
    }

    std::filesystem::path savedRoot, dir;
};

TEST_F(MixerFileTest, AFilesLoopPeriodIsCutSampleExactAndKeepsLooping) {
    ASSERT_TRUE(M().IsOpen());
    // The file has to reach past the loop's end at 1000 + 8820 = 9820, and 12000 frames do.
    WriteWav("tune.wav", 12000);
    const ClipRef clip = FileClip("music/tune.wav", 44100, 1000, 8820);  // 0.2 s from frame 1000
    const auto tune = M().TuneOf(*clip);
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->rate, 44100);
    ASSERT_EQ(tune->channels, 2);
    ASSERT_EQ(tune->Frames(), 8820u);
    for (int i : {0, 1, 4410, 8819}) {
        // Frame i of the tune is frame 1000 + i of the file, so the last one, 8819, holds 9819 on
        // the left. A cut that is off by one frame would show in each of these values.
        EXPECT_EQ(tune->samples[2 * i], 1000 + i) << i;
        EXPECT_EQ(tune->samples[2 * i + 1], -(1000 + i)) << i;
    }
    source->clip = clip;
    source->loop = true;
    source->Play();
    EXPECT_EQ(M().Sounding(*source), 1);
    // The dummy device plays in real time: past its 0.2 s the period starts over.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    M().Update();
    EXPECT_EQ(M().Sounding(*source), 1) << "still sounding three periods on";

    // Without loop it ends.
    source->loop = false;
    // The same clip is played again from its start, now to sound once for 0.2 s; the wait of 0.6 s
    // leaves ample room for it to end.
    source->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    M().Update();
    EXPECT_EQ(M().Sounding(*source), 0);
}

TEST_F(MixerFileTest, AMissingOrShortFileSaysSoAndNothingBreaks) {
    // The log is shared by the process, so it is emptied to make sure that the line found below is
    // from this test.
    DebugLog::Clear();
    source->clip = FileClip("music/none.mp3", 22050, 0, 100);
    source->Play();
    // A file that cannot be opened leaves the source silent instead of failing the call.
    EXPECT_EQ(M().Sounding(*source), 0);
    // Only the start of the line is compared, as the rest is the reason it could not be played.
    EXPECT_NE(std::find_if(DebugLog::Lines().begin(), DebugLog::Lines().end(),
                           [](const std::string& l) { return l.rfind("No sound from 'music/none.mp3': ", 0) == 0; }),
              DebugLog::Lines().end());
    WriteWav("short.wav", 500);
    // The loop would need 100 + 1000 = 1100 frames and the file has 500.
    source->clip = FileClip("music/short.wav", 44100, 100, 1000);
    const Mix_Chunk* sound = M().Sound(*source->clip);
    ASSERT_NE(sound, nullptr);
    // The chunk's length is in bytes: 4 to a frame of 16-bit stereo. All 500 frames are there, so
    // the loop's start of 100 is dropped as well.
    EXPECT_EQ(sound->alen, 500u * 4) << "played whole";
    EXPECT_EQ(DebugLog::Lines().back(), "'music/short.wav' is shorter than its loop: played whole");
}

// The game's own music as the desktop keeps it: each tune's period at the file's own rate and
// channels (a quarter of the device's stereo at 44.1 kHz), the step from its last sample back
// to its first like the steps inside it; and as the device hears it, the second time round
// exactly as the first, so the wrap adds nothing.
TEST_F(MixerFileTest, TheGamesTunesDecodeAndJoinWithoutASeam) {
    ASSERT_TRUE(M().IsOpen());
    const std::filesystem::path assets = std::filesystem::path(FS_SOURCE_DIR) / "assets";
    // This replaces the temporary root of the fixture; the destructor still restores the one saved
    // before.
    Assets::SetRoot(assets);
    int tunes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "sounds")) {
        std::ifstream in(entry.path());
        const auto def = nlohmann::json::parse(in);
        // Sounds without a file and those outside music/ are no tunes and are passed over.
        if (!def.contains("file") || def["file"].get<std::string>().rfind("music/", 0) != 0) continue;
        ++tunes;
        const std::string name = entry.path().stem().string();
        const ClipRef clip = FileClip(def["file"], def["rate"], def["loopStart"], def["loopLength"]);
        const auto tune = M().TuneOf(*clip);
        ASSERT_NE(tune, nullptr) << name;
        EXPECT_EQ(tune->rate, def["rate"].get<int>()) << name;
        // An ASSERT, because the code below takes each sample as one frame, which holds for a
        // single channel only.
        ASSERT_EQ(tune->channels, 1) << name;
        const std::size_t frames = tune->Frames();
        EXPECT_EQ(frames, def["loopLength"].get<std::size_t>()) << name;
        EXPECT_GE(static_cast<double>(frames) / tune->rate, 60.0) << name << " lasts a minute at least";
        const auto* s = tune->samples.data();
        std::vector<int> steps;
        for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Puts the 99th percentile in its place without sorting the rest: of 1000 steps, index
        // 990. The order of the others is changed, so they cannot be read as a sequence
        // afterwards.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        // When the loop wraps, the last sample is followed by the first. A jump larger than nearly
        // all steps inside the tune would be heard as a click.
        const int seam = std::abs(s[0] - s[frames - 1]);
        EXPECT_LE(seam, typical) << name;
        // A silent tune would pass the seam check with 0 against 0, so that case is ruled out
        // here.
        EXPECT_GT(typical, 0) << name << " is not silent";

        // Converted as the device plays it, round twice and a little.
        sdl::TunePlayer player(tune, true, M().Format(), M().ChannelsOut(), M().Rate());
        ASSERT_TRUE(player.Ready());
        // The output buffer below is made of shorts, which only fits a device with 16-bit samples.
        ASSERT_EQ(SDL_AUDIO_BITSIZE(M().Format()), 16);
        // The length of one round at the device's rate, to the nearest frame: 22050 frames at
        // 22050 Hz become 44100 at 44100 Hz.
        const auto period =
            static_cast<std::size_t>(std::llround(static_cast<double>(frames) * M().Rate() / tune->rate));
        const auto width = static_cast<std::size_t>(M().ChannelsOut());
        // The comparison below reads up to frame 2 x period + 4096, so two rounds and 8192 frames
        // more are enough.
        std::vector<short> out((2 * period + 8192) * width);
        // Rendered in blocks of 1024 frames, as a device asks for them, so the player has to keep
        // its place from one call to the next; the last block may be shorter.
        for (std::size_t at = 0; at < out.size(); at += 1024 * width) {
            const std::size_t n = std::min<std::size_t>(1024 * width, out.size() - at);
            player.Render(reinterpret_cast<Uint8*>(out.data() + at), static_cast<int>(n * sizeof(short)));
        }
        int differs = 0, peak = 0;
        // Looks at 4096 frames on each side of the first wrap and compares them with those one
        // period later, around the second wrap. Multiplying by the width picks the first channel.
        for (std::size_t i = period - 4096; i < period + 4096; ++i) {
            differs = std::max(differs, std::abs(out[(i + period) * width] - out[i * width]));
            peak = std::max(peak, std::abs(out[i * width]));
        }
        // A difference of 2 out of 32767 leaves room for rounding in the conversion.
        EXPECT_LE(differs, 2) << name << ": the second time round is the first";
        EXPECT_GT(peak, 100) << name << " is heard across the wrap";
    }
    // Guards the loop above: had it found no tunes, it would have passed without checking
    // anything.
    EXPECT_EQ(tunes, 4);
    // Kept small: the four periods as mono 16-bit samples, nothing at the device's format.
    std::size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "sounds")) {
        std::ifstream in(entry.path());
        const auto def = nlohmann::json::parse(in);
        if (def.contains("file") && def["file"].get<std::string>().rfind("music/", 0) == 0)
            kept += def["loopLength"].get<std::size_t>() * sizeof(short);
    }
    // The mixer reports exactly this many bytes, so neither the players' converted sound nor a
    // second copy of a tune is counted.
    EXPECT_EQ(M().KeptBytes(), kept);
}

// The sound manager's cues as the desktop decodes them: each as long as its clip says (a source
// counts as playing for that long), and heard.
TEST_F(MixerFileTest, TheGamesCuesDecodeToTheirLengths) {
    ASSERT_TRUE(M().IsOpen());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have been opened with other values than were asked for, so the sizes below
    // use what it really has.
    Mix_QuerySpec(&rate, &format, &channels);
    const std::filesystem::path assets = std::filesystem::path(FS_SOURCE_DIR) / "assets";
    Assets::SetRoot(assets);
    std::vector<std::string> cues;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "sounds")) {
        std::ifstream in(entry.path());
        const auto def = nlohmann::json::parse(in);
        if (!def.contains("file") || def["file"].get<std::string>().rfind("cues/", 0) != 0) continue;
        const std::string name = entry.path().stem().string();
        cues.push_back(name);
        const ClipRef clip = FileClip(def["file"], def["rate"], def["loopStart"], def["loopLength"]);
        const Mix_Chunk* sound = M().Sound(*clip);
        ASSERT_NE(sound, nullptr) << name;
        // Bytes to frames: 2 bytes per sample times the channels, so 4 bytes to a frame in stereo.
        const std::size_t frames = sound->alen / (2u * static_cast<unsigned>(channels));
        // Within a millisecond, which leaves room for rounding when the file is converted to the
        // device's rate.
        EXPECT_NEAR(static_cast<double>(frames) / rate, def["length"].get<double>(), 0.001) << name;
        const auto* s = reinterpret_cast<const short*>(sound->abuf);
        int peak = 0;
        for (std::size_t i = 0; i < frames * static_cast<unsigned>(channels); ++i)
            peak = std::max(peak, std::abs(s[i]));
        EXPECT_GT(peak, 3000) << name << " is heard";
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(cues.begin(), cues.end());
    EXPECT_EQ(cues, (std::vector<std::string>{"Click", "Drop", "LevelFinished", "Miss", "Reveal", "SettingsClick"}));
}

TEST(ClipKey, NamesEverythingASynthesisedClipIsMadeOf) {
    AudioClip a;
    a.name = "Drop";
    AudioClip b = a;
    // The key depends on a clip's content and not on which object it is, so equal clips have equal
    // keys.
    EXPECT_EQ(ClipKey(a), ClipKey(b));
    // The plus sign turns each lambda into a plain function pointer; without it each would have a
    // type of its own and the list would not compile. A field that shapes the sound but is missing
    // from the key would let two different clips pass for one.
    for (auto change : {+[](AudioClip& c) { c.frequency = 220; }, +[](AudioClip& c) { c.wave = "square"; },
                        +[](AudioClip& c) { c.notes = {523}; }, +[](AudioClip& c) { c.length = 1; },
                        +[](AudioClip& c) { c.slide = 10; }, +[](AudioClip& c) { c.volume = 0.1f; },
                        +[](AudioClip& c) { c.file = "music/a.mp3"; }}) {
        // A fresh copy for each change, so a key differs because of that one field alone.
        AudioClip c = a;
        change(c);
        EXPECT_NE(ClipKey(a), ClipKey(c));
    }
}

}  // namespace
}  // namespace fs::testing
