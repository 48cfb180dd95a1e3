#pragma once
// The menus' own small sound player, apart from the AudioManager and its keys: a music source,
// numbered one-shots and loops, and a click that ButtonNew buttons play. The volume panel
// (SettingPanel) drives its volumes and keeps them under "MUSICVOL" and "SFXVOL".

#include <boost/describe.hpp>
#include <vector>

#include "platform/engine/services.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/events.h"
#include "platform/scene/reflect.h"
#include "support/audio_manager.h"

namespace fs::game {

class AudioControl final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The player of the most recently created scene that has one.
    static inline EngineStatic<AudioControl> instance;

    Ref<AudioSource> BGM;
    Ref<AudioSource> PlaySound;
    Ref<AudioSource> PlayLoop;
    Ref<AudioSource> BtnClick;
    std::vector<ClipRef> SingleClips;
    std::vector<ClipRef> LoopClips;

    /// One-shot of SingleClips[n]; a number outside the list plays nothing and logs a line.
    void Play(int n);
    /// LoopClips[n] on PlayLoop; a number outside the list plays nothing and logs a line.
    void PlayLoops(int n);
    void PlayBtnClick();
    void StopLoop();
    void BGVolumeControl(float n);
    /// Volume of PlaySound, PlayLoop and BtnClick.
    void SfxVolumeControl(float n);

    BOOST_DESCRIBE_CLASS(AudioControl, (Behaviour),
                         (BGM, PlaySound, PlayLoop, BtnClick, SingleClips, LoopClips, Play, PlayLoops, PlayBtnClick,
                          StopLoop, BGVolumeControl, SfxVolumeControl),
                         (), ())

protected:
    void Awake() override;
};

/// Makes the music of its object's AudioControl the music heard in its scene: meanwhile the
/// sound manager's music rests (and goes on when the scene is gone), and the music switch of
/// the settings popup holds for this music too. Without it the two would play at once, and the
/// volume panel would move a music no one hears over the other.
class SceneMusic final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(SceneMusic, (Behaviour), (), (), ())

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Ref<AudioManager> rested_;
};

/// The tune of its scene's area: the sound manager's music track `BGM`, started when the scene
/// begins unless that track already plays (from store to store the music goes on).
class AreaMusic final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    int BGM = 0;
    BOOST_DESCRIBE_CLASS(AreaMusic, (Behaviour), (BGM), (), ())

protected:
    void Update() override;

private:
    bool done_ = false;
};

/// A button that clicks through the scene's AudioControl after its own click has run.
class ButtonNew final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    ButtonNew() = default;
    ButtonNew(const ButtonNew& other) : Behaviour(other) {}
    BOOST_DESCRIBE_CLASS(ButtonNew, (Behaviour), (), (), ())

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EventList::Listener listener_;
};

/// The volume panel: two sliders that set the AudioControl's volumes as they move and store
/// every change.
class SettingPanel final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Ref<Slider> MusicSlider;
    Ref<Slider> SfxSlider;

    /// The stored volumes onto the sliders and the player.
    void CheckSliderStatus();
    /// `s`: the slider that moved.
    void AdjustMusicVolume(Slider* s);
    void AdjustSfxVolume(Slider* s);

    float MusicVolumeNow() const { return MusicVolume; }
    float SfxVolumeNow() const { return SfxVolume; }
    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(SettingPanel, (Behaviour),
                         (MusicSlider, SfxSlider, CheckSliderStatus, AdjustMusicVolume, AdjustSfxVolume), (), ())

protected:
    void Start() override;
    /// The sliders show what is heard: nothing while the popup switched it off.
    void Update() override;

private:
    float MusicVolume = 1;
    float SfxVolume = 1;
};

}  // namespace fs::game
