#pragma once
// The game's one sound player: eleven audio sources (music and ten effects) and three clip
// lists, on the object tagged "Audio" that survives scene loads. Scenes reach it through
// SettingsManager's cues, not directly.

#include <array>
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "platform/engine/services.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"

namespace fs::game {

class AudioManager final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The manager, set before its first frame; none once it is gone.
    static inline EngineStatic<AudioManager> instance;

    Ref<AudioSource> bgmSrc;
    Ref<AudioSource> btnClickSrc;
    Ref<AudioSource> settingClickSrc;
    Ref<AudioSource> revealSrc;
    Ref<AudioSource> dropSrc;
    Ref<AudioSource> levelFinishSrc;
    Ref<AudioSource> particleSrc1;
    Ref<AudioSource> particleSrc2;
    Ref<AudioSource> specialSrc1;  // one cue at a time
    Ref<AudioSource> specialSrc2;  // cues over each other
    Ref<AudioSource> LoopSnd;
    std::vector<ClipRef> BGMClips;
    std::vector<ClipRef> clips;
    std::vector<ClipRef> particleClips;
    float BGMvolume = 1;
    float soundVolume = 1;

    /// Music track n, looping, from its start.
    void ChangeBGM(int n);
    /// Resumes paused music, or starts it when it is not playing.
    void PlayBGM();
    void PauseBGM();
    void PlayBtnClickSnd(int n);
    /// Cue n on specialSrc1, unless that source still sounds.
    void PlayAtOnce(int n);
    /// Cue n on specialSrc2, over whatever it plays.
    void PlayAtOnce1(int n);
    void PlayParticle1Snd(int n);
    void PlayParticle2Snd(int n);
    void PlayLoopSnd(int n);
    void StopLoopSnd();
    /// Stops the click, particle and special sources; music, LoopSnd and the single-cue
    /// sources go on.
    void StopSounds();
    void StopPartSounds();
    void BGMVolumeControl();
    void SoundVolumeControl();
    void VolumeControl();
    /// n ≠ 0 flips the music switch; the music is muted exactly while it is off. Returns it.
    bool BGMControl(int n);
    /// n ≠ 0 flips the effects switch; the ten effect sources are muted while it is off.
    bool SoundControl(int n);

    /// Every source set in the scene.
    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(AudioManager, (Behaviour),
                         (bgmSrc, btnClickSrc, settingClickSrc, revealSrc, dropSrc, levelFinishSrc, particleSrc1,
                          particleSrc2, specialSrc1, specialSrc2, LoopSnd, BGMClips, clips, particleClips, BGMvolume,
                          soundVolume, ChangeBGM, PlayBGM, PauseBGM, PlayBtnClickSnd, PlayAtOnce, PlayAtOnce1,
                          PlayParticle1Snd, PlayParticle2Snd, PlayLoopSnd, StopLoopSnd, StopSounds, StopPartSounds,
                          BGMVolumeControl, SoundVolumeControl, VolumeControl, BGMControl, SoundControl),
                         (), ())

protected:
    void Awake() override;
    void Start() override;

private:
    /// The ten effect sources, in the order they are always handled.
    std::array<AudioSource*, 10> Effects() const;

    bool isBGMPlaying = false;
    bool isSoundPlaying = false;
};

}  // namespace fs::game
