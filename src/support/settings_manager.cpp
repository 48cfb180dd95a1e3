/*
 * Keeps the settings popup, the AudioManager and the stored preferences in step, and passes sound
 * cues on to the AudioManager. At the start the stored values go into the sliders, toggles and
 * buttons, and once more after the AudioManager has been looked up by its tag. From then on the
 * music and sound buttons go through Flip, which changes picture, volume, stored value and slider
 * together. Without an AudioManager the cues are silent and Flip changes nothing.
 */
#include "support/settings_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/checked.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"
#include "support/vibration.h"

namespace fs::game {
namespace {

constexpr float kTurnTime = 0.8f;  // seconds the row moves and the settings button spins
constexpr float kSpin = 5;         // degrees per frame

void ShowPicture(const Ref<SceneObject>& button, const char* what, const SpriteRef& sprite) {
    Need(Need(button, what).GetComponent<Image>(), std::string(what) + " image").sprite = sprite;
}

// Writes 1 or 0 because VolumeControl takes exactly 1 as on and every other number as off.
void StoreSwitch(const Ref<Toggle>& toggle, const char* what, const IntPref& key) {
    key.Set(Need(toggle, what).IsOn() ? 1 : 0);
}

}  // namespace

void SettingsManager::Awake() { Instance = this; }

void SettingsManager::Start() {
    // Awake set this already; setting it again makes the manager that starts now the current one.
    Instance = this;
    VolumeControl();
    // The popup shows the stored values at once, and the lookup follows 0.3 seconds later. The
    // method is named by text, so renaming it means changing this line too.
    Invoke("GetAudioManager", 0.3f);
}

void SettingsManager::GetAudioManager() {
    // When the tagged object or its AudioManager is missing, audioMngr keeps what it had and the
    // popup is still refreshed.
    if (SceneObject* tagged = EngineOf(*this).FindWithTag("Audio"))
        if (auto* found = tagged->GetComponent<AudioManager>()) audioMngr = found;
    VolumeControl();
}

// Brings the popup and the AudioManager in line with the store. Sliders, toggles and buttons that
// are not set are skipped, so a scene may have only some of them.
void SettingsManager::VolumeControl() {
    // Without notifying: a slider bound to set the volume must not store what was just read.
    if (Slider* s = BGMSlider.Get()) s->SetValueWithoutNotify(PrefKeys::BGMVolume.Get());
    if (Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(PrefKeys::SoundVolume.Get());
    isVibrate = PrefKeys::Vibrate.Get() == 1;
    isTutorial = PrefKeys::MiniTutor.Get() == 1;
    if (Toggle* t = VibrateToggle.Get()) t->SetIsOn(PrefKeys::Vibrate.Get() == 1);
    if (Toggle* t = TutorialToggle.Get()) t->SetIsOn(PrefKeys::MiniTutor.Get() == 1);
    // The button pictures read a missing volume as 0.0 (off), while the volume itself reads
    // as 1.0: on a fresh store the music plays and the button shows it off.
    if (bgmBtn) {
        // True means the music is off: a stored 0.0 gives true and picks btnSprs[1], the off
        // picture.
        BGmOn = PrefKeys::BGMVolume.Get(0.0f) == 0.0f;
        ShowPicture(bgmBtn, "bgmBtn", FS_AT(btnSprs, BGmOn ? 1 : 0));
    }
    if (soundBtn) {
        // The same rule as for the music, with pictures 2 (on) and 3 (off).
        SFXOn = PrefKeys::SoundVolume.Get(0.0f) == 0.0f;
        ShowPicture(soundBtn, "soundBtn", FS_AT(btnSprs, SFXOn ? 3 : 2));
    }
    AudioManager* audio = audioMngr.Get();
    if (!audio) return;
    // Both fields are filled before the two calls below, which take no volume of their own.
    audio->BGMvolume = PrefKeys::BGMVolume.Get();
    audio->soundVolume = PrefKeys::SoundVolume.Get();
    audio->BGMVolumeControl();
    audio->SoundVolumeControl();
}

/// One on/off switch of the popup, the music's or the sounds', with its slider.
struct SettingsManager::Switch {
    // True while the switch is off. Pointers to members leave the state in the manager, so one
    // shared Switch works for whichever manager calls Flip.
    bool SettingsManager::*off;
    Ref<SceneObject> SettingsManager::*button;
    const char* name;
    int onPicture;  // btnSprs index; the off picture follows it
    float AudioManager::*volume;
    void (AudioManager::*apply)();
    // A reference, so the key must outlive the Switch; the keys used below are globals.
    const FloatPref& key;
    Ref<Slider> SettingsManager::*slider;
};

void SettingsManager::Flip(const Switch& s) {
    AudioManager* audio = audioMngr.Get();
    // Leaves before anything changes, so the picture and the stored volume cannot drift apart.
    if (!audio) return;
    bool& off = this->*s.off;
    // The flag still holds the old state here, and it turns over only after picture and volume are
    // chosen from it. With the music off, this shows btnSprs[0] and sets 1.0. An earlier slider
    // volume is not brought back: 0.4 goes to 0.0 and then to 1.0.
    ShowPicture(this->*s.button, s.name, FS_AT(btnSprs, off ? s.onPicture : s.onPicture + 1));
    audio->*s.volume = off ? 1.0f : 0.0f;
    off = !off;
    (audio->*s.apply)();
    s.key.Set(audio->*s.volume);
    // The slider shows what the button chose.
    if (Slider* slider = (this->*s.slider).Get()) slider->SetValueWithoutNotify(audio->*s.volume);
}

const SettingsManager::Switch& SettingsManager::MusicSwitch() {
    static const Switch s{&SettingsManager::BGmOn,
                          &SettingsManager::bgmBtn,
                          "bgmBtn",
                          0,
                          &AudioManager::BGMvolume,
                          &AudioManager::BGMVolumeControl,
                          PrefKeys::BGMVolume,
                          &SettingsManager::BGMSlider};
    return s;
}

const SettingsManager::Switch& SettingsManager::SoundSwitch() {
    static const Switch s{&SettingsManager::SFXOn,
                          &SettingsManager::soundBtn,
                          "soundBtn",
                          2,
                          &AudioManager::soundVolume,
                          &AudioManager::SoundVolumeControl,
                          PrefKeys::SoundVolume,
                          &SettingsManager::soundSlider};
    return s;
}

void SettingsManager::BGMVolumeControl() { Flip(MusicSwitch()); }
void SettingsManager::SoundVolumeControl() { Flip(SoundSwitch()); }

void SettingsManager::vibrateToggleControl() { StoreSwitch(VibrateToggle, "VibrateToggle", PrefKeys::Vibrate); }
void SettingsManager::TutorialToggleControl() { StoreSwitch(TutorialToggle, "TutorialToggle", PrefKeys::MiniTutor); }

void SettingsManager::SettingsControl() {
    Button& button = Need(FS_NEED(settingsBtn).GetComponent<Button>(), "settingsBtn button");
    SceneObject& row = FS_NEED(btns);
    // Blocked until EnableSettingsBtn runs, so a second click cannot start the opposite animation
    // while the row is still moving.
    button.interactable = false;
    isRotating = true;
    if (isSettingsOpen) {
        ExtensionMethods::Play(row, "SettingsAnimOut", true);
        // The mask stays active while the row moves out. This wait must not be longer than the
        // button's, or a late HideMask could take the mask from a row opened again.
        Invoke("HideMask", kTurnTime);
        rotSpeed = kSpin;
    } else {
        FS_NEED(btnsMask).SetActive(true);
        ExtensionMethods::Play(row, "SettingsAnimIn", true);
        rotSpeed = -kSpin;
    }
    // Turned over only after the branch above has used the old value to choose between closing and
    // opening.
    isSettingsOpen = !isSettingsOpen;
    Invoke("EnableSettingsBtn", kTurnTime);
    SettingBtnClickSnd();
}

void SettingsManager::EnableSettingsBtn() {
    Need(FS_NEED(settingsBtn).GetComponent<Button>(), "settingsBtn button").interactable = true;
    // Ends the spin in Update; the button keeps the angle it has reached.
    isRotating = false;
}

void SettingsManager::HideMask() { FS_NEED(btnsMask).SetActive(false); }

void SettingsManager::Update() {
    if (!isRotating) return;
    SceneObject& button = FS_NEED(settingsBtn);
    // The step is per update, not per second: at 60 updates a second, 0.8 seconds give 48 steps of
    // 5 degrees, 240 in all. Opening turns by the negative step and closing by the positive one.
    button.SetLocalRotation(button.LocalRotation() * Quat::Euler(0, 0, rotSpeed));
}

void SettingsManager::LoadDirectly(const std::string& scene) {
    EngineOf(*this).Loader().LoadScene(scene, LoadMode::Single);
    // The click goes through Instance rather than this object, so whichever manager is current
    // after the load call plays it; with none there is no sound.
    if (SettingsManager* current = Instance.Get()) current->BtnClickSnd();
}

void SettingsManager::GotoHome(int) { LoadDirectly("Home"); }
void SettingsManager::GotoMenu(int) { LoadDirectly("Menu"); }
void SettingsManager::GotoRestart() { LoadDirectly(EngineOf(*this).ActiveScene().Name()); }

void SettingsManager::CheckSceneData(std::vector<std::string>& problems) const {
    // A scene without the popup leaves all of it unset and uses the cues only; a popup must
    // have every part.
    const bool popup = settingsBtn || btnsMask || btns || bgmBtn || soundBtn || !btnSprs.empty();
    if (!popup) return;
    // Problems are gathered rather than stopping at the first, so one check reports every unset
    // part.
    const std::pair<bool, const char*> parts[] = {{bool(settingsBtn), "settingsBtn"},
                                                  {bool(btnsMask), "btnsMask"},
                                                  {bool(btns), "btns"},
                                                  {bool(bgmBtn), "bgmBtn"},
                                                  {bool(soundBtn), "soundBtn"}};
    for (const auto& [set, name] : parts)
        if (!set) problems.push_back(std::string(name) + " is not set");
    // The order is fixed by the indexes used above: music on, music off, sounds on, sounds off.
    if (btnSprs.size() != 4) problems.push_back("btnSprs needs 4 pictures, has " + std::to_string(btnSprs.size()));
    // The component checks skip unset parts, which the loop has already reported. SettingsControl
    // needs this Button and plays its animations on btns.
    if (settingsBtn && !settingsBtn->GetComponent<Button>()) problems.push_back("settingsBtn has no Button");
    if (btns && !btns->GetComponent<Animator>()) problems.push_back("btns has no Animator");
    if (bgmBtn && !bgmBtn->GetComponent<Image>()) problems.push_back("bgmBtn has no Image");
    if (soundBtn && !soundBtn->GetComponent<Image>()) problems.push_back("soundBtn has no Image");
}

void SettingsManager::PlaySource(Ref<AudioSource> AudioManager::*source, const char* name) {
    // A missing AudioManager is silently accepted, but once there is one, the source itself is
    // required.
    if (AudioManager* audio = audioMngr.Get()) Need(audio->*source, name).Play();
}

void SettingsManager::BtnClickSnd() { PlaySource(&AudioManager::btnClickSrc, "btnClickSrc"); }
void SettingsManager::SettingBtnClickSnd() { PlaySource(&AudioManager::settingClickSrc, "settingClickSrc"); }
void SettingsManager::RevealSnd() { PlaySource(&AudioManager::revealSrc, "revealSrc"); }
// Where the device vibrates, a drop and a finished level are felt as well as heard.
void SettingsManager::DropSnd() {
    PlaySource(&AudioManager::dropSrc, "dropSrc");
    // Asked for outside PlaySource, so it does not depend on an AudioManager being set.
    VibrateIfAllowed(TheWorld(*this), 30);
}
void SettingsManager::LevelFinishSnd() {
    PlaySource(&AudioManager::levelFinishSrc, "levelFinishSrc");
    VibrateIfAllowed(TheWorld(*this), 120);
}

// From here down the methods hand the call to the AudioManager with the number unchanged, and do
// nothing while none is set.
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
