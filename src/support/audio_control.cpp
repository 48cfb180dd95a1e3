#include "support/audio_control.h"

#include <string>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "support/preference_keys.h"

namespace fs::game {
namespace {

/// The clip `n` of `clips`, or null (with one log line when n lies outside the list).
const ClipRef* ClipAt(const std::vector<ClipRef>& clips, int n, const char* list) {
    // Returns a pointer so callers can tell a bad index (null, logged) from an unset entry (a
    // pointer to an empty clip, skipped silently).
    if (n >= 0 && static_cast<std::size_t>(n) < clips.size()) return &clips[static_cast<std::size_t>(n)];
    DebugLog::Log("AudioControl: clip " + std::to_string(n) + " is outside " + list + " (" +
                  std::to_string(clips.size()) + " entries), nothing played");
    return nullptr;
}

// The settings panel cannot work without a player, so a missing one is an error here, whereas a
// button click just stays silent.
AudioControl& Player() { return Need(AudioControl::instance, "AudioControl of the scene"); }

}  // namespace

void AudioControl::Awake() { instance = this; }

void AudioControl::Play(int n) {
    AudioSource* source = PlaySound.Get();
    if (!source) return;
    if (const ClipRef* clip = ClipAt(SingleClips, n, "SingleClips"); clip && *clip) source->PlayOneShot(*clip);
}

void AudioControl::PlayLoops(int n) {
    AudioSource* source = PlayLoop.Get();
    if (!source) return;
    if (const ClipRef* clip = ClipAt(LoopClips, n, "LoopClips"); clip && *clip) {
        // The source holds one clip, so a new loop replaces the old one; a bad index leaves the
        // current loop running.
        source->clip = *clip;
        source->Play();
    }
}

void AudioControl::PlayBtnClick() {
    if (AudioSource* s = BtnClick.Get()) s->Play();
}

void AudioControl::StopLoop() {
    if (AudioSource* s = PlayLoop.Get()) s->Stop();
}

void AudioControl::BGVolumeControl(float n) { FS_NEED(BGM).volume = n; }

void AudioControl::SfxVolumeControl(float n) {
    // Covers the three effect sources, skipping unset ones; the music has its own control.
    for (const auto* source : {&PlaySound, &PlayLoop, &BtnClick})
        if (AudioSource* s = source->Get()) s->volume = n;
}

void SceneMusic::Update() {
    AudioManager* manager = AudioManager::instance.Get();
    AudioSource* theirs = manager ? manager->bgmSrc.Get() : nullptr;
    if (!theirs) return;
    // Every frame: a cue (PlayBGM, ChangeBGM) may have started it again.
    if (theirs->IsPlaying()) {
        theirs->Pause();
        // Remembered only when this scene did the pausing, so OnDestroy does not start music that
        // was already silent.
        rested_ = manager;
    }
    const AudioControl* player = Owner().GetComponent<AudioControl>();
    // The scene's own music follows the manager's mute state, and a volume of 0 counts as muted.
    if (AudioSource* mine = player ? player->BGM.Get() : nullptr) mine->mute = theirs->mute || theirs->volume == 0;
}

void SceneMusic::OnDestroy() {
    // Not when the whole game ends: nothing is heard any more.
    if (AudioManager* manager = rested_.Get(); manager && Engine::HasCurrent()) manager->PlayBGM();
}

void AreaMusic::Update() {
    if (done_) return;
    // In Update, not Start: the first scene's sound manager may begin in this same frame.
    AudioManager* manager = AudioManager::instance.Get();
    AudioSource* music = manager ? manager->bgmSrc.Get() : nullptr;
    if (!music) return;
    done_ = true;
    const auto& tracks = manager->BGMClips;
    if (BGM < 0 || static_cast<std::size_t>(BGM) >= tracks.size() || !tracks[static_cast<std::size_t>(BGM)]) {
        DebugLog::Log("AreaMusic: track " + std::to_string(BGM) + " is not among the sound manager's " +
                      std::to_string(tracks.size()) + " BGMClips, the music goes on");
        return;
    }
    // The same track goes on as it is, paused or not: a pause is someone else's to lift.
    if (music->clip && music->clip->name == tracks[static_cast<std::size_t>(BGM)]->name) return;
    manager->ChangeBGM(BGM);
}

void ButtonNew::OnEnable() {
    Button* button = Owner().GetComponent<Button>();
    // A listener already held is kept, so a click never sounds twice.
    if (!button || listener_) return;
    // Listeners run after the bindings: the button's own click comes first.
    listener_ = button->onClick.AddListener([](const MessageArg&) {
        if (AudioControl* player = AudioControl::instance.Get()) player->PlayBtnClick();
    });
}

void ButtonNew::OnDisable() {
    if (Button* button = Owner().GetComponent<Button>(); button && listener_) button->onClick.RemoveListener(listener_);
    // Emptied so that the next OnEnable registers again.
    listener_ = {};
}

namespace {

/// Whether the settings popup switched the game's music (or sounds) off: then a slider here
/// shows nothing heard, and moving it up switches them on again, so that the one volume a
/// parent meets does what it shows.
bool SwitchedOff(const FloatPref& key) { return key.IsStored() && key.Get() == 0.0f; }

void SwitchOn(const FloatPref& key, float AudioManager::*volume, void (AudioManager::*apply)()) {
    key.Set(1.0f);
    if (AudioManager* manager = AudioManager::instance.Get()) {
        manager->*volume = 1.0f;
        (manager->*apply)();
    }
    DebugLog::Log("SettingPanel: " + key.Name() + " switched on again by the slider");
}

}  // namespace

void SettingPanel::Start() { CheckSliderStatus(); }

void SettingPanel::Update() {
    const auto show = [](const Ref<Slider>& slider, const FloatPref& off, float volume) {
        if (Slider* s = slider.Get()) {
            const float shown = SwitchedOff(off) ? 0.0f : volume;
            if (s->Value() != shown) s->SetValueWithoutNotify(shown);
        }
    };
    show(MusicSlider, PrefKeys::BGMVolume, MusicVolume);
    show(SfxSlider, PrefKeys::SoundVolume, SfxVolume);
}

void SettingPanel::CheckSliderStatus() {
    MusicVolume = PrefKeys::MUSICVOL.Get();
    SfxVolume = PrefKeys::SFXVOL.Get();
    // Without notifying: setting them must not store what was just read.
    FS_NEED(MusicSlider).SetValueWithoutNotify(SwitchedOff(PrefKeys::BGMVolume) ? 0.0f : MusicVolume);
    FS_NEED(SfxSlider).SetValueWithoutNotify(SwitchedOff(PrefKeys::SoundVolume) ? 0.0f : SfxVolume);
    Player().BGVolumeControl(MusicVolume);
    Player().SfxVolumeControl(SfxVolume);
}

void SettingPanel::AdjustMusicVolume(Slider* s) {
    MusicVolume = Need(s, "the music slider").Value();
    if (MusicVolume > 0 && SwitchedOff(PrefKeys::BGMVolume))
        SwitchOn(PrefKeys::BGMVolume, &AudioManager::BGMvolume, &AudioManager::BGMVolumeControl);
    PrefKeys::MUSICVOL.Set(MusicVolume);
    Player().BGVolumeControl(MusicVolume);
}

void SettingPanel::AdjustSfxVolume(Slider* s) {
    SfxVolume = Need(s, "the effects slider").Value();
    if (SfxVolume > 0 && SwitchedOff(PrefKeys::SoundVolume))
        SwitchOn(PrefKeys::SoundVolume, &AudioManager::soundVolume, &AudioManager::SoundVolumeControl);
    PrefKeys::SFXVOL.Set(SfxVolume);
    Player().SfxVolumeControl(SfxVolume);
}

void SettingPanel::CheckSceneData(std::vector<std::string>& problems) const {
    if (!MusicSlider) problems.emplace_back("MusicSlider is not set");
    if (!SfxSlider) problems.emplace_back("SfxSlider is not set");
}

}  // namespace fs::game
