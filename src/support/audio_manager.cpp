/*
 * Plays music, cues and loops on the audio sources set in the scene, and applies volumes and mute
 * switches to them. Awake runs the duplicate check first; Start then publishes `instance`, the way
 * in for other code, and turns both switches on. Volume and mute are separate: the volume methods
 * copy the public volume fields onto the sources, while the mute switches are private state
 * flipped here. Whatever handles the effects as a group goes through one table of sources, which
 * leaves the music out.
 */
#include "support/audio_manager.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/scene/checked.h"

namespace fs::game {
namespace {

using SourceField = Ref<AudioSource> AudioManager::*;
// Must hold as many rows as the array in Effects() has slots: with fewer, its loop would read past
// the table; with more, the extra sources would miss volume and mute changes. The names serve the
// error texts.
constexpr std::pair<SourceField, const char*> kEffects[] = {
    {&AudioManager::btnClickSrc, "btnClickSrc"},
    {&AudioManager::settingClickSrc, "settingClickSrc"},
    {&AudioManager::dropSrc, "dropSrc"},
    {&AudioManager::revealSrc, "revealSrc"},
    {&AudioManager::levelFinishSrc, "levelFinishSrc"},
    {&AudioManager::particleSrc1, "particleSrc1"},
    {&AudioManager::particleSrc2, "particleSrc2"},
    {&AudioManager::specialSrc1, "specialSrc1"},
    {&AudioManager::specialSrc2, "specialSrc2"},
    {&AudioManager::LoopSnd, "LoopSnd"},
};

void SilenceAll(SceneObject& o) {
    for (auto* s : o.GetComponents<AudioSource>()) s->Stop();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) SilenceAll(o.Child(i));
}

}  // namespace

void AudioManager::Awake() {
    Engine& engine = EngineOf(*this);
    engine.DontDestroyOnLoad(Owner());
    // The count includes this object, so 1 means it is alone and 2 means an earlier manager has
    // survived a scene load.
    if (engine.FindAllWithTag("Audio").size() < 2) return;
    // A later scene brought its own copy: the first one stays the only one. Going inactive
    // keeps this copy's sources from starting at all (and from being found by tag).
    SilenceAll(Owner());
    Owner().SetActive(false);
    engine.Destroy(Owner());
}

// Both switches are false until this runs, so BGMControl(0) before it would mute the music.
void AudioManager::Start() {
    instance = this;
    isBGMPlaying = true;
    isSoundPlaying = true;
}

std::array<AudioSource*, 10> AudioManager::Effects() const {
    std::array<AudioSource*, 10> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = &Need(this->*kEffects[i].first, kEffects[i].second);
    return out;
}

void AudioManager::ChangeBGM(int n) {
    AudioSource& music = FS_NEED(bgmSrc);
    music.clip = FS_AT(BGMClips, n);
    music.loop = true;
    music.Play();
}

void AudioManager::PlayBGM() {
    AudioSource& music = FS_NEED(bgmSrc);
    // UnPause comes first to keep the place in a paused track; Play is left for music that was
    // stopped or never started.
    music.UnPause();
    if (!music.IsPlaying()) music.Play();
}

void AudioManager::PauseBGM() { FS_NEED(bgmSrc).Pause(); }

void AudioManager::PlayBtnClickSnd(int n) { FS_NEED(btnClickSrc).PlayOneShot(FS_AT(clips, n)); }

void AudioManager::PlayAtOnce(int n) {
    AudioSource& src = FS_NEED(specialSrc1);
    // Looked up before the busy check, so a number outside the list is noticed even while the
    // source sounds.
    const ClipRef& clip = FS_AT(clips, n);
    if (src.IsPlaying()) return;
    src.PlayOneShot(clip);
}

void AudioManager::PlayAtOnce1(int n) { FS_NEED(specialSrc2).PlayOneShot(FS_AT(clips, n)); }

// Replaces the source's clip, so a new cue cuts off the one before, where PlayOneShot would mix
// them. The number counts in particleClips, not clips.
void AudioManager::PlayParticle1Snd(int n) {
    AudioSource& src = FS_NEED(particleSrc1);
    src.clip = FS_AT(particleClips, n);
    src.Play();
}

void AudioManager::PlayParticle2Snd(int n) {
    AudioSource& src = FS_NEED(particleSrc2);
    src.clip = FS_AT(particleClips, n);
    src.Play();
}

void AudioManager::PlayLoopSnd(int n) {
    AudioSource& src = FS_NEED(LoopSnd);
    src.clip = FS_AT(clips, n);
    src.loop = true;
    src.Play();
}

void AudioManager::StopLoopSnd() { FS_NEED(LoopSnd).Stop(); }

// An unset source is skipped here, whereas the play methods require theirs.
void AudioManager::StopSounds() {
    for (auto field : {&AudioManager::btnClickSrc, &AudioManager::particleSrc1, &AudioManager::particleSrc2,
                       &AudioManager::specialSrc1, &AudioManager::specialSrc2})
        if (AudioSource* s = (this->*field).Get()) s->Stop();
}

void AudioManager::StopPartSounds() { FS_NEED(particleSrc2).Stop(); }

// Writing BGMvolume alone changes nothing heard; this call has to follow it.
void AudioManager::BGMVolumeControl() { FS_NEED(bgmSrc).volume = BGMvolume; }

void AudioManager::SoundVolumeControl() {
    for (AudioSource* s : Effects()) s->volume = soundVolume;
}

void AudioManager::VolumeControl() {
    BGMVolumeControl();
    SoundVolumeControl();
}

// With n = 0 the switch is only applied again and reported. From on, n = 1 mutes and returns
// false, and a following n = 0 returns false too. Muted music keeps running, so switching it on
// does not restart the track.
bool AudioManager::BGMControl(int n) {
    AudioSource& music = FS_NEED(bgmSrc);
    if (n != 0) isBGMPlaying = !isBGMPlaying;
    music.mute = !isBGMPlaying;
    return isBGMPlaying;
}

bool AudioManager::SoundControl(int n) {
    // Fetched before the flip, so that a missing source is met while switch and mutes still agree.
    const auto effects = Effects();
    if (n != 0) isSoundPlaying = !isSoundPlaying;
    for (AudioSource* s : effects) s->mute = !isSoundPlaying;
    return isSoundPlaying;
}

void AudioManager::CheckSceneData(std::vector<std::string>& problems) const {
    if (!bgmSrc) problems.push_back("bgmSrc is not set");
    for (const auto& [field, name] : kEffects)
        if (!(this->*field)) problems.push_back(std::string(name) + " is not set");
}

}  // namespace fs::game
