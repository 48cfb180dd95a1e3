#include "support/audio_manager.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/scene/checked.h"

namespace fs::game {
namespace {

using SourceField = Ref<AudioSource> AudioManager::*;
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
    if (engine.FindAllWithTag("Audio").size() < 2) return;
    // A later scene brought its own copy: the first one stays the only one. Going inactive
    // keeps this copy's sources from starting at all (and from being found by tag).
    SilenceAll(Owner());
    Owner().SetActive(false);
    engine.Destroy(Owner());
}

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
    AudioSource& music = Need(bgmSrc, "bgmSrc");
    music.clip = At(BGMClips, n, "BGMClips");
    music.loop = true;
    music.Play();
}

void AudioManager::PlayBGM() {
    AudioSource& music = Need(bgmSrc, "bgmSrc");
    music.UnPause();
    if (!music.IsPlaying()) music.Play();
}

void AudioManager::PauseBGM() { Need(bgmSrc, "bgmSrc").Pause(); }

void AudioManager::PlayBtnClickSnd(int n) { Need(btnClickSrc, "btnClickSrc").PlayOneShot(At(clips, n, "clips")); }

void AudioManager::PlayAtOnce(int n) {
    AudioSource& src = Need(specialSrc1, "specialSrc1");
    const ClipRef& clip = At(clips, n, "clips");
    if (src.IsPlaying()) return;
    src.PlayOneShot(clip);
}

void AudioManager::PlayAtOnce1(int n) { Need(specialSrc2, "specialSrc2").PlayOneShot(At(clips, n, "clips")); }

void AudioManager::PlayParticle1Snd(int n) {
    AudioSource& src = Need(particleSrc1, "particleSrc1");
    src.clip = At(particleClips, n, "particleClips");
    src.Play();
}

void AudioManager::PlayParticle2Snd(int n) {
    AudioSource& src = Need(particleSrc2, "particleSrc2");
    src.clip = At(particleClips, n, "particleClips");
    src.Play();
}

void AudioManager::PlayLoopSnd(int n) {
    AudioSource& src = Need(LoopSnd, "LoopSnd");
    src.clip = At(clips, n, "clips");
    src.loop = true;
    src.Play();
}

void AudioManager::StopLoopSnd() { Need(LoopSnd, "LoopSnd").Stop(); }

void AudioManager::StopSounds() {
    for (auto field : {&AudioManager::btnClickSrc, &AudioManager::particleSrc1, &AudioManager::particleSrc2,
                       &AudioManager::specialSrc1, &AudioManager::specialSrc2})
        if (AudioSource* s = (this->*field).Get()) s->Stop();
}

void AudioManager::StopPartSounds() { Need(particleSrc2, "particleSrc2").Stop(); }

void AudioManager::BGMVolumeControl() { Need(bgmSrc, "bgmSrc").volume = BGMvolume; }

void AudioManager::SoundVolumeControl() {
    for (AudioSource* s : Effects()) s->volume = soundVolume;
}

void AudioManager::VolumeControl() {
    BGMVolumeControl();
    SoundVolumeControl();
}

bool AudioManager::BGMControl(int n) {
    AudioSource& music = Need(bgmSrc, "bgmSrc");
    if (n != 0) isBGMPlaying = !isBGMPlaying;
    music.mute = !isBGMPlaying;
    return isBGMPlaying;
}

bool AudioManager::SoundControl(int n) {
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
