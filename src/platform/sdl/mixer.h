#pragma once
// Sound through SDL2_mixer: each audio source's own clip on a channel of its own (played
// again: restarted on it; looped when the source loops), one-shots on any free channel so
// that they mix, pause, volume and mute followed every frame. Clips are synthesised (or their
// files decoded) once and kept. A tune (a file with a loop period) is kept as its period at the
// file's own rate and channels, a quarter of the device's format for the game's mono 22.05 kHz
// music, and converted to the device's as it plays, the period fed round and round to the
// converter so that the wrap is as seamless as the period itself.

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace fs {
class AudioSource;
struct AudioClip;
}  // namespace fs

namespace fs::sdl {

/// A tune's loop period as its file holds it: interleaved 16-bit samples.
struct Tune {
    std::vector<Sint16> samples;
    int rate = 0;
    int channels = 1;
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

/// A tune playing on a channel: the converter to the device's format and the frame fed next.
class TunePlayer {
public:
    TunePlayer(std::shared_ptr<const Tune> tune, bool loop, Uint16 format, int channels, int rate);
    ~TunePlayer();
    TunePlayer(const TunePlayer&) = delete;
    TunePlayer& operator=(const TunePlayer&) = delete;
    bool Ready() const { return stream_ != nullptr; }
    /// Fills `out` with `bytes` of the device's format; silence past the end of a tune that
    /// does not loop.
    void Render(Uint8* out, int bytes);

private:
    std::shared_ptr<const Tune> tune_;
    SDL_AudioStream* stream_ = nullptr;
    std::size_t next_ = 0;  // frame of the period fed next
    bool loop_;
    bool flushed_ = false;
};

class Mixer {
public:
    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Opens the audio device (starting SDL's audio part if needed); false, with the
    /// reason, when there is none: the game then runs silent.
    bool Open(std::string* error = nullptr);
    bool IsOpen() const { return open_; }

    void Play(const AudioSource& source, const AudioClip& clip, bool oneShot);
    /// Stops the source's own clip and its one-shots.
    void Stop(const AudioSource& source);
    void Pause(const AudioSource& source, bool paused);
    /// Applies volume and mute changes, silences sources that were destroyed and forgets
    /// channels that finished. Once a frame.
    void Update();

    /// Channels now sounding for `source` (own clip and one-shots), for tests.
    int Sounding(const AudioSource& source) const;
    /// The channel of the source's own clip, or -1.
    int OwnChannel(const AudioSource& source) const;
    /// Mixer volume (0..128) of a channel.
    int ChannelVolume(int channel) const;
    /// The sound a clip plays, made (or its file decoded) when not yet; null when there is none.
    const Mix_Chunk* Sound(const AudioClip& clip) { return open_ ? Chunk(clip) : nullptr; }
    /// The period a tune keeps (decoded when not yet); null for a clip that is no tune or has
    /// no sound.
    std::shared_ptr<const Tune> TuneOf(const AudioClip& clip) { return open_ ? KeptTune(clip) : nullptr; }
    /// Bytes of decoded sound kept, every clip and tune together.
    std::size_t KeptBytes() const;
    Uint16 Format() const { return format_; }
    int Rate() const { return rate_; }
    int ChannelsOut() const { return channelsOut_; }

private:
    struct Channel {
        Ref<const AudioSource> source;  // reads as none once the source is destroyed
        bool used = false;
        bool own = false;
        bool Of(const AudioSource& s) const { return used && source.Get() == &s; }
    };
    Mix_Chunk* Chunk(const AudioClip& clip);
    /// The loop period of a clip's file, decoded; the whole file when it names none.
    Mix_Chunk* FileChunk(const AudioClip& clip);
    std::shared_ptr<const Tune> KeptTune(const AudioClip& clip);
    /// Starts the tune on `channel`; false when it cannot.
    bool PlayTune(int channel, const AudioClip& clip, bool loop);
    int FreeChannel();
    static int VolumeOf(const AudioSource& source);

    bool open_ = false;
    bool startedAudio_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channelsOut_ = 2;
    std::vector<Channel> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, std::shared_ptr<const Tune>> tunes_;
    std::set<std::string> wholeFiles_;  // tunes shorter than their period: played whole as sounds
    Mix_Chunk* carrier_ = nullptr;      // the silence a tune's channel plays under its converter
};

}  // namespace fs::sdl
