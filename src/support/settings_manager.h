#pragma once
// The settings manager of a scene: the sound cues that scene behaviours ask for, forwarded to
// the long-lived AudioManager, which it finds by the "Audio" tag 0.3 s after the scene starts.
// The same behaviour runs the scene's settings popup: a spinning settings button that slides a
// row of buttons in and out, stored music and sound switches, two stored toggles, optional
// volume sliders, and the ways home, to the menu and back to the scene's start.

#include <boost/describe.hpp>
#include <vector>

#include "platform/scene/assets.h"
#include "platform/scene/components.h"

#include "platform/engine/services.h"
#include "platform/scene/behaviour.h"
#include "support/audio_manager.h"

namespace fs::game {

class SettingsManager final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The settings manager of the current scene; none once its scene is gone.
    static inline EngineStatic<SettingsManager> Instance;

    /// Where the cues go; may be set in the scene, replaced by the one found by tag.
    Ref<AudioManager> audioMngr;

    // The popup, set in the scene. The sliders and toggles may be unset.
    Ref<Slider> BGMSlider;
    Ref<Slider> soundSlider;
    Ref<Toggle> VibrateToggle;
    Ref<Toggle> TutorialToggle;
    /// Spins while the row moves; its Button is disabled meanwhile.
    Ref<SceneObject> settingsBtn;
    /// Backdrop shown while the row is out.
    Ref<SceneObject> btnsMask;
    /// The row, with animation states "SettingsAnimIn" and "SettingsAnimOut".
    Ref<SceneObject> btns;
    Ref<SceneObject> bgmBtn;
    Ref<SceneObject> soundBtn;
    /// Music on, music off, sound on, sound off.
    std::vector<SpriteRef> btnSprs;
    /// True while the music (sounds) are switched off; recomputed at start.
    bool BGmOn = false;
    bool SFXOn = false;
    bool isVibrate = false;
    bool isTutorial = false;

    // Sound cues: each does nothing while there is no live audio manager.
    void BtnClickSnd();
    void SettingBtnClickSnd();
    void RevealSnd();
    void DropSnd();
    void LevelFinishSnd();
    void PlayAtOnce(int n);
    void PlayAtOnce1(int n);
    void PlayParticleSnd(int n);
    void PlayLoopSnd(int n);
    void StopLoopSnd();
    void StopSounds();
    void StopPartSounds();
    void PlayBGM();
    void PauseBGM();
    void ChangeBGM(int n);

    /// Takes the AudioManager of the object tagged "Audio" (keeps the one it has when there
    /// is none), then applies the stored volumes. Runs 0.3 s after start.
    void GetAudioManager();
    /// Sets the controls from the stored values and applies the stored volumes to the audio
    /// manager.
    void VolumeControl();

    // ---- The popup's controls ----------------------------------------------------------------
    /// Slides the row out (or in): the button spins for 0.8 s and cannot be pressed meanwhile.
    void SettingsControl();
    /// Music on/off, stored as 1.0 or 0.0; nothing without an audio manager.
    void BGMVolumeControl();
    void SoundVolumeControl();
    /// Store the toggles' state, 1 on and 0 off.
    void vibrateToggleControl();
    void TutorialToggleControl();
    /// Load "Home", "Menu" or the current scene straight through the engine, then click.
    void GotoHome(int n);
    void GotoMenu(int n);
    void GotoRestart();
    void EnableSettingsBtn();
    void HideMask();

    /// The spin of the settings button, degrees per frame (negative while opening).
    float RotSpeed() const { return rotSpeed; }
    bool IsSettingsOpen() const { return isSettingsOpen; }
    bool IsRotating() const { return isRotating; }

    /// The row and its pictures set in the scene (four pictures).
    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(SettingsManager, (Behaviour),
                         (audioMngr, BGMSlider, soundSlider, VibrateToggle, TutorialToggle, settingsBtn, btnsMask, btns,
                          bgmBtn, soundBtn, btnSprs, BGmOn, SFXOn, isVibrate, isTutorial, BtnClickSnd,
                          SettingBtnClickSnd, RevealSnd, DropSnd, LevelFinishSnd, PlayAtOnce, PlayAtOnce1,
                          PlayParticleSnd, PlayLoopSnd, StopLoopSnd, StopSounds, StopPartSounds, PlayBGM, PauseBGM,
                          ChangeBGM, GetAudioManager, VolumeControl, SettingsControl, BGMVolumeControl,
                          SoundVolumeControl, vibrateToggleControl, TutorialToggleControl, GotoHome, GotoMenu,
                          GotoRestart, EnableSettingsBtn, HideMask),
                         (), ())

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// `source` of the audio manager, played from its start; nothing without a manager.
    void PlaySource(Ref<AudioSource> AudioManager::*source, const char* name);
    struct Switch;
    /// Music or sound on/off: picture, volume, applied and stored (1.0 or 0.0).
    void Flip(const Switch& s);
    static const Switch& MusicSwitch();
    static const Switch& SoundSwitch();
    /// Loads `scene` single, then the click through the (new) scene's settings manager.
    void LoadDirectly(const std::string& scene);

    float rotSpeed = 0;
    bool isSettingsOpen = false;
    bool isRotating = false;
};

}  // namespace fs::game
