#include "support/settings_manager.h"

#include "platform/core/checked.h"
#include "platform/core/engine.h"
#include "support/preference_keys.h"

namespace fs::game {

void SettingsManager::Awake() { Instance = this; }

void SettingsManager::Start() {
    Instance = this;
    VolumeControl();
    Invoke("GetAudioManager", 0.3f);
}

void SettingsManager::GetAudioManager() {
    if (SceneObject* tagged = Engine::Current().FindWithTag("Audio"))
        if (auto* found = tagged->GetComponent<AudioManager>()) audioMngr = found;
    VolumeControl();
}

void SettingsManager::VolumeControl() {
    // Room for the settings popup: its controls take the stored values here, before the
    // volumes reach the audio manager.
    AudioManager* audio = audioMngr.Get();
    if (!audio) return;
    audio->BGMvolume = PrefKeys::BGMVolume.Get();
    audio->soundVolume = PrefKeys::SoundVolume.Get();
    audio->BGMVolumeControl();
    audio->SoundVolumeControl();
}

void SettingsManager::PlaySource(Ref<AudioSource> AudioManager::*source, const char* name) {
    if (AudioManager* audio = audioMngr.Get()) Need(audio->*source, name).Play();
}

void SettingsManager::BtnClickSnd() { PlaySource(&AudioManager::btnClickSrc, "btnClickSrc"); }
void SettingsManager::SettingBtnClickSnd() { PlaySource(&AudioManager::settingClickSrc, "settingClickSrc"); }
void SettingsManager::RevealSnd() { PlaySource(&AudioManager::revealSrc, "revealSrc"); }
void SettingsManager::DropSnd() { PlaySource(&AudioManager::dropSrc, "dropSrc"); }
void SettingsManager::LevelFinishSnd() { PlaySource(&AudioManager::levelFinishSrc, "levelFinishSrc"); }

void SettingsManager::PlayAtOnce(int n) {
    if (AudioManager* audio = audioMngr.Get()) audio->PlayAtOnce(n);
}
void SettingsManager::PlayAtOnce1(int n) {
    if (AudioManager* audio = audioMngr.Get()) audio->PlayAtOnce1(n);
}
void SettingsManager::PlayParticleSnd(int n) {
    if (AudioManager* audio = audioMngr.Get()) audio->PlayParticle1Snd(n);
}
void SettingsManager::PlayLoopSnd(int n) {
    if (AudioManager* audio = audioMngr.Get()) audio->PlayLoopSnd(n);
}
void SettingsManager::StopLoopSnd() {
    if (AudioManager* audio = audioMngr.Get()) audio->StopLoopSnd();
}
void SettingsManager::StopSounds() {
    if (AudioManager* audio = audioMngr.Get()) audio->StopSounds();
}
void SettingsManager::StopPartSounds() {
    if (AudioManager* audio = audioMngr.Get()) audio->StopPartSounds();
}
void SettingsManager::PlayBGM() {
    if (AudioManager* audio = audioMngr.Get()) audio->PlayBGM();
}
void SettingsManager::PauseBGM() {
    if (AudioManager* audio = audioMngr.Get()) audio->PauseBGM();
}
void SettingsManager::ChangeBGM(int n) {
    if (AudioManager* audio = audioMngr.Get()) audio->ChangeBGM(n);
}

}  // namespace fs::game
