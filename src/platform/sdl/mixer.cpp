/*
 * Plays the scene's sounds through SDL_mixer. Play turns a clip into one of two things: a chunk
 * held whole in the device's format, or, for a clip with a loop period, a Tune kept at its file's
 * rate and converted piece by piece by a TunePlayer while it sounds. Both are cached by clip key.
 * Entry i of channels_ describes mixer channel i: Play fills it, Stop clears it, and Update has to
 * run regularly to follow volume changes and release channels that have ended.
 */
#include "platform/sdl/mixer.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/base/log.h"
#include "platform/scene/assets.h"
#include "platform/scene/components.h"

namespace fs::sdl {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 128;
constexpr std::size_t kFeedFrames = 2048;  // frames of a tune handed to its converter at a time
constexpr std::size_t kCarrierFrames = 4096;

/// A clip with a loop period is a tune.
bool IsTune(const AudioClip& clip) { return clip.FromFile() && clip.loopLength > 0; }

void RenderTune(int, void* stream, int len, void* player) {
    static_cast<TunePlayer*>(player)->Render(static_cast<Uint8*>(stream), len);
}
// Called when the effect leaves the channel; once PlayTune has released the player, this is what
// frees it.
void TuneDone(int, void* player) { delete static_cast<TunePlayer*>(player); }
}  // namespace

TunePlayer::TunePlayer(std::shared_ptr<const Tune> tune, bool loop, Uint16 format, int channels, int rate)
    : tune_(std::move(tune)), loop_(loop) {
    // No stream is made for an empty tune. Render relies on this: with zero frames a looping
    // player would rewind for ever without producing a byte.
    if (tune_ && tune_->Frames() > 0)
        stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(tune_->channels), tune_->rate, format,
                                     static_cast<Uint8>(channels), rate);
}

TunePlayer::~TunePlayer() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

void TunePlayer::Render(Uint8* out, int bytes) {
    if (!stream_) {
        std::memset(out, 0, static_cast<std::size_t>(bytes));
        return;
    }
    const std::size_t frames = tune_->Frames();
    const auto width = static_cast<std::size_t>(tune_->channels);
    while (SDL_AudioStreamAvailable(stream_) < bytes && !flushed_) {
        if (next_ >= frames) {
            if (!loop_) {
                // Flushing pushes out the samples the converter was holding back for more input;
                // flushed_ keeps it from being fed or flushed again.
                SDL_AudioStreamFlush(stream_);
                flushed_ = true;
                break;
            }
            next_ = 0;  // the period again, straight on from its last frame
        }
        // A tune of 5000 frames goes in as 2048, 2048 and 904. The converter is not flushed at the
        // wrap, so the period repeats without a gap.
        const std::size_t n = std::min(kFeedFrames, frames - next_);
        if (SDL_AudioStreamPut(stream_, tune_->samples.data() + next_ * width,
                               static_cast<int>(n * width * sizeof(Sint16))) != 0)
            break;
        next_ += n;
    }
    const int got = std::max(0, SDL_AudioStreamGet(stream_, out, bytes));
    if (got < bytes) std::memset(out + got, 0, static_cast<std::size_t>(bytes - got));
}

// Halting first ends every channel, which also frees the tune players through TuneDone, so no
// channel still reads a chunk when it is freed. The audio subsystem is shut down only if Open
// started it.
Mixer::~Mixer() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (carrier_) Mix_FreeChunk(carrier_);
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
/// False when no sound system can be there: asking ALSA anyway fills the terminal with its
/// complaints (as on a CI machine or a server). SDL_AUDIODRIVER always gets its try.
bool soundSystemPresent() {
    if (std::getenv("SDL_AUDIODRIVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, ec)) return true;
    return std::getenv("PULSE_SERVER") != nullptr;
}
}  // namespace

// If the device fails to open after the subsystem was started, startedAudio_ stays set and the
// destructor still shuts it down.
bool Mixer::Open(std::string* error) {
    if (open_) return true;
    if (!soundSystemPresent()) {
        if (error) *error = "no audio device";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        startedAudio_ = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for, so its real values are read back; later
    // conversions and byte counts use them.
    Mix_QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    format_ = format;
    channelsOut_ = channels;
    channels_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), {});
    open_ = true;
    return true;
}

Mix_Chunk* Mixer::FileChunk(const AudioClip& clip) {
    const auto path = Assets::Resolve(clip.file);
    Mix_Chunk* whole = path ? Mix_LoadWAV(path->string().c_str()) : nullptr;
    if (!whole) {
        DebugLog::Log("No sound from '" + clip.file + "': " + (path ? Mix_GetError() : "outside assets/"));
        return nullptr;
    }
    // The decoded file is at the device's rate and channels: its loop period cut out of it is the
    // chunk that loops. The few samples past both ends keep a decoder's delay out of the period.
    const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channelsOut_);
    const std::size_t frames = whole->alen / frame;
    // For a clip counted at 22050 Hz and a device at 44100, scale is 2, so a loopStart of 1000
    // becomes frame 2000.
    const double scale = static_cast<double>(rate_) / clip.fileRate;
    const auto first = static_cast<std::size_t>(std::llround(static_cast<double>(clip.loopStart) * scale));
    const auto count = static_cast<std::size_t>(std::llround(static_cast<double>(clip.loopLength) * scale));
    if (count == 0 || first + count > frames) {
        if (clip.loopLength > 0) DebugLog::Log("'" + clip.file + "' is shorter than its loop: played whole");
        return whole;
    }
    auto* samples = static_cast<Uint8*>(SDL_malloc(count * frame));
    Mix_Chunk* chunk = samples ? Mix_QuickLoad_RAW(samples, static_cast<Uint32>(count * frame)) : nullptr;
    if (chunk) {
        std::memcpy(samples, whole->abuf + first * frame, count * frame);
        chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    } else {
        SDL_free(samples);
    }
    Mix_FreeChunk(whole);
    return chunk;
}

// Loads a tune's period on first use and returns the kept one afterwards. Play tells the two kinds
// of null apart through wholeFiles_: a period that does not fit its file is played as a chunk,
// while a file that could not be read stays silent.
std::shared_ptr<const Tune> Mixer::KeptTune(const AudioClip& clip) {
    if (!IsTune(clip)) return nullptr;
    const std::string key = ClipKey(clip);
    if (auto it = tunes_.find(key); it != tunes_.end()) return it->second;
    if (wholeFiles_.count(key)) return nullptr;
    // The entry is made before loading, so on failure a null stays behind and the file is not
    // opened again on the next play.
    std::shared_ptr<const Tune>& kept = tunes_[key];
    const auto path = Assets::Resolve(clip.file);
    SF_INFO info{};
    SNDFILE* file = path ? sf_open(path->string().c_str(), SFM_READ, &info) : nullptr;
    if (!file) {
        DebugLog::Log("No sound from '" + clip.file + "': " + (path ? sf_strerror(nullptr) : "outside assets/"));
        return nullptr;
    }
    // The loop period is counted at the clip's rate; the file is read at its own.
    const double scale = static_cast<double>(info.samplerate) / clip.fileRate;
    auto first = static_cast<sf_count_t>(std::llround(static_cast<double>(clip.loopStart) * scale));
    auto count = static_cast<sf_count_t>(std::llround(static_cast<double>(clip.loopLength) * scale));
    auto tune = std::make_shared<Tune>();
    tune->rate = info.samplerate;
    tune->channels = info.channels;
    // Read from the start (a compressed file seeks only roughly), keeping only the period.
    std::vector<Sint16> block(kFeedFrames * static_cast<std::size_t>(std::max(1, info.channels)));
    sf_count_t at = 0;
    for (;;) {
        const sf_count_t got = sf_readf_short(file, block.data(), static_cast<sf_count_t>(kFeedFrames));
        if (got <= 0) break;
        // from and to bound the part of this block inside the period. For a period of 2000 frames
        // from 3000, the block at 0 gives 2048 to 2048, nothing; the block at 2048 gives 952 to
        // 2048, which is 1096 frames; the block at 4096 gives 0 to 904, the rest.
        const sf_count_t from = std::clamp<sf_count_t>(first - at, 0, got);
        const sf_count_t to = std::clamp<sf_count_t>(first + count - at, 0, got);
        if (to > from)
            tune->samples.insert(tune->samples.end(), block.begin() + from * info.channels,
                                 block.begin() + to * info.channels);
        at += got;
    }
    sf_close(file);
    if (info.channels < 1 || info.samplerate <= 0 || count <= 0 || first + count > at) {
        wholeFiles_.insert(key);  // played whole, as a sound
        return nullptr;
    }
    tune->samples.shrink_to_fit();
    return kept = std::move(tune);
}

// Returns the clip's chunk, made on first use and kept until the destructor. A null from a failed
// attempt is kept too, so it is not tried again.
Mix_Chunk* Mixer::Chunk(const AudioClip& clip) {
    const std::string key = ClipKey(clip);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    if (clip.FromFile()) return chunks_[key] = FileChunk(clip);
    std::vector<short> samples = clip.Synthesize(rate_);
    Mix_Chunk* chunk = nullptr;
    SDL_AudioCVT cvt;
    if (!samples.empty() &&
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate_, format_, static_cast<Uint8>(channelsOut_), rate_) >= 0) {
        cvt.len = static_cast<int>(samples.size() * sizeof(short));
        // SDL_ConvertAudio works in place, so the buffer has to hold the largest intermediate
        // size, len times len_mult. Going from mono to stereo at 16 bits alone turns 2000 bytes
        // into 4000.
        cvt.buf = static_cast<Uint8*>(
            SDL_malloc(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(std::max(1, cvt.len_mult))));
        if (cvt.buf) {
            std::memcpy(cvt.buf, samples.data(), static_cast<std::size_t>(cvt.len));
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                // len_cvt is set by the conversion only, so without one the source length counts.
                const int len = cvt.needed ? cvt.len_cvt : cvt.len;
                chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(len));
                if (chunk) chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
            }
            if (!chunk) SDL_free(cvt.buf);
        }
    }
    chunks_[key] = chunk;
    return chunk;
}

int Mixer::VolumeOf(const AudioSource& s) {
    if (s.mute) return 0;
    // A volume of 0.5 gives 64 of MIX_MAX_VOLUME's 128; values outside 0 to 1 are clamped.
    return static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A channel is free only when its entry is cleared and the mixer has nothing on it, so an ended
// sound's channel comes back after Update. When all are taken the count doubles, 32 to 64 to 128,
// and the first new channel is returned; -1 means none could be added.
int Mixer::FreeChannel() {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (!channels_[c].used && !Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    if (channels_.size() >= kMostChannels) return -1;
    const int before = static_cast<int>(channels_.size());
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(kMostChannels, before * 2))));
    return static_cast<int>(channels_.size()) > before ? before : -1;
}

// A source has at most one channel of its own, restarted by each normal play. One-shots take a
// free channel each, so they can overlap, and they ignore the source's loop flag.
void Mixer::Play(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    if (!open_) return;
    const bool tune = IsTune(clip) && KeptTune(clip);
    Mix_Chunk* chunk = tune ? nullptr : IsTune(clip) && !wholeFiles_.count(ClipKey(clip)) ? nullptr : Chunk(clip);
    if (!tune && !chunk) return;
    int channel = oneShot ? -1 : OwnChannel(source);
    if (channel >= 0)
        Mix_HaltChannel(channel);  // played again: starts over on its channel
    else
        channel = FreeChannel();
    if (channel < 0) return;  // every channel busy: this sound is dropped
    Mix_Volume(channel, VolumeOf(source));
    const bool loop = !oneShot && source.loop;
    if (tune ? !PlayTune(channel, clip, loop) : Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
    channels_[static_cast<std::size_t>(channel)] = {Ref<const AudioSource>(&source), true, !oneShot};
}

// Plays a tune by looping the silent carrier chunk on the channel, with an effect that replaces
// its samples by the player's. On false nothing is playing and a player already made has been
// freed.
bool Mixer::PlayTune(int channel, const AudioClip& clip, bool loop) {
    if (!carrier_) {
        // Silence the converter writes over; only its length matters.
        const std::size_t bytes =
            kCarrierFrames * static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channelsOut_);
        auto* samples = static_cast<Uint8*>(SDL_calloc(1, bytes));
        carrier_ = samples ? Mix_QuickLoad_RAW(samples, static_cast<Uint32>(bytes)) : nullptr;
        if (!carrier_) {
            SDL_free(samples);
            return false;
        }
        carrier_->allocated = 1;
    }
    auto player = std::make_unique<TunePlayer>(KeptTune(clip), loop, format_, channelsOut_, rate_);
    if (!player->Ready()) return false;
    const std::shared_ptr<const Tune> tune = KeptTune(clip);
    // The channel is not playing now: its converter is in place before its first sound, and goes
    // (TuneDone) when the channel ends or is halted.
    TunePlayer* raw = player.release();
    if (Mix_RegisterEffect(channel, RenderTune, TuneDone, raw) == 0) {
        delete raw;
        return false;
    }
    // Once through: the carrier stops when the tune has been played (and a little of the
    // converter's tail).
    const int ms =
        loop ? -1 : static_cast<int>(std::ceil(1000.0 * static_cast<double>(tune->Frames()) / tune->rate)) + 20;
    // The carrier itself loops without end and ms is what stops it: 88200 frames at 44100 Hz give
    // 2000 + 20 = 2020 ms, while -1 sets no limit.
    if (Mix_PlayChannelTimed(channel, carrier_, -1, ms) < 0) {
        Mix_UnregisterEffect(channel, RenderTune);  // its done callback frees the player
        return false;
    }
    return true;
}

std::size_t Mixer::KeptBytes() const {
    std::size_t n = 0;
    for (const auto& [key, chunk] : chunks_)
        if (chunk) n += chunk->alen;
    for (const auto& [key, tune] : tunes_)
        if (tune) n += tune->samples.size() * sizeof(Sint16);
    return n;
}

// Ends the source's one-shots as well as its own sound. Clearing the entry lets FreeChannel hand
// the channel out without waiting for Update.
void Mixer::Stop(const AudioSource& source) {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].Of(source)) {
            Mix_HaltChannel(static_cast<int>(c));
            channels_[c] = {};
        }
}

void Mixer::Pause(const AudioSource& source, bool paused) {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].Of(source)) (paused ? Mix_Pause : Mix_Resume)(static_cast<int>(c));
}

void Mixer::Update() {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        Channel& ch = channels_[c];
        if (!ch.used) continue;
        const int channel = static_cast<int>(c);
        const AudioSource* s = ch.source.Get();
        if (!s) {
            Mix_HaltChannel(channel);  // its source is gone
            ch = {};
        } else if (!Mix_Playing(channel)) {
            // Mix_Playing also counts paused channels, so a paused sound keeps its entry and can
            // be resumed.
            ch = {};
        } else if (const int v = VolumeOf(*s); Mix_Volume(channel, -1) != v) {
            // Mix_Volume with -1 only reads the volume, so it is written just when the source's
            // volume or mute has changed it.
            Mix_Volume(channel, v);
        }
    }
}

int Mixer::Sounding(const AudioSource& source) const {
    int n = 0;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].Of(source) && Mix_Playing(static_cast<int>(c)) && !Mix_Paused(static_cast<int>(c))) ++n;
    return n;
}

// One-shots are passed over, so a normal play does not cut them off.
int Mixer::OwnChannel(const AudioSource& source) const {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].Of(source) && channels_[c].own) return static_cast<int>(c);
    return -1;
}

int Mixer::ChannelVolume(int channel) const { return open_ ? Mix_Volume(channel, -1) : 0; }

}  // namespace fs::sdl
