#pragma once
// Sound through SDL2_mixer: each audio source's own clip on a channel of its own (played
// again: restarted on it; looped when the source loops), one-shots on any free channel so
// that they mix, pause, volume and mute followed every frame. Clips are synthesised (or their
// files decoded) once and kept.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace fs {
class AudioSource;
struct AudioClip;
}  // namespace fs

namespace fs::sdl {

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
    int FreeChannel();
    static int VolumeOf(const AudioSource& source);

    bool open_ = false;
    bool startedAudio_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channelsOut_ = 2;
    std::vector<Channel> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace fs::sdl
