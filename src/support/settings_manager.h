#pragma once
// The settings manager of a scene: the sound cues that scene behaviours ask for, forwarded to
// the long-lived AudioManager, which it finds by the "Audio" tag 0.3 s after the scene starts.
// The same behaviour runs the scene's settings popup.

#include <boost/describe.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/services.h"
#include "support/audio_manager.h"

namespace fs::game {

class SettingsManager final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The settings manager of the current scene; none once its scene is gone.
    static inline EngineStatic<SettingsManager> Instance;

    /// Where the cues go; may be set in the scene, replaced by the one found by tag.
    Ref<AudioManager> audioMngr;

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

    BOOST_DESCRIBE_CLASS(SettingsManager, (Behaviour),
                         (audioMngr, BtnClickSnd, SettingBtnClickSnd, RevealSnd, DropSnd, LevelFinishSnd, PlayAtOnce,
                          PlayAtOnce1, PlayParticleSnd, PlayLoopSnd, StopLoopSnd, StopSounds, StopPartSounds, PlayBGM,
                          PauseBGM, ChangeBGM, GetAudioManager, VolumeControl),
                         (), ())

protected:
    void Awake() override;
    void Start() override;

private:
    /// `source` of the audio manager, played from its start; nothing without a manager.
    void PlaySource(Ref<AudioSource> AudioManager::*source, const char* name);
};

}  // namespace fs::game
