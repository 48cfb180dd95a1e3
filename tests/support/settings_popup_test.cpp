/*
 * Runs the settings popup in a scene built as JSON and checks that the preference store, the
 * button pictures and the audio sources agree after a press. Tests that need a stored value set it
 * before Start(), because the popup reads the store while it loads. Start() then waits until the
 * popup has found the audio manager; a press before that would do nothing. Most presses call the
 * handler directly through Popup(), while the toggles go through their scene bindings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "menus_fixture.h"
#include "support/audio_manager.h"
#include "support/preference_keys.h"
#include "support/settings_manager.h"

namespace fs::game::testing {
namespace {

Json Sprite(const std::string& emoji) { return {{"emoji", emoji}}; }
// An animator state of 0.8 s with one key at the origin and one at x. State(300) slides the row
// out; State(0) has two equal keys at the origin. The waits in the spin test are chosen around
// these 0.8 s.
Json State(float x) {
    return {{"length", 0.8},
            {"keys", {{{"time", 0}, {"localPosition", {0, 0, 0}}}, {{"time", 0.8}, {"localPosition", {x, 0, 0}}}}}};
}

/// The popup: settings button, backdrop, the sliding row with the music and sound buttons,
/// the two toggles and the music slider; `withSlider` false leaves the sliders unset.
Json PopupScene(bool withSlider = true) {
    Json manager = {{"type", "SettingsManager"},
                    {"settingsBtn", "Popup/SettingsBtn"},
                    {"btnsMask", "Popup/Mask"},
                    {"btns", "Popup/Row"},
                    {"bgmBtn", "Popup/Row/Music"},
                    {"soundBtn", "Popup/Row/Sound"},
                    {"VibrateToggle", "Popup/Vibrate"},
                    {"TutorialToggle", "Popup/Tutor"},
                    {"btnSprs", {Sprite("🎵"), Sprite("🔇"), Sprite("🔊"), Sprite("🔈")}}};
    if (withSlider) manager["BGMSlider"] = "Popup/MusicSlider";
    const Json image = {{"type", "Image"}, {"sprite", "shape:circle"}};
    Json popup =
        Obj("Popup", Json::array(),
            {Obj("SettingsBtn", {image, ClickButton({Bind("/Settings", "SettingsControl")})}), Obj("Mask", {image}),
             Obj("Row",
                 {{{"type", "Animator"}, {"states", {{"SettingsAnimIn", State(300)}, {"SettingsAnimOut", State(0)}}}}},
                 {Obj("Music", {image, ClickButton({Bind("/Settings", "BGMVolumeControl")})}),
                  Obj("Sound", {image, ClickButton({Bind("/Settings", "SoundVolumeControl")})})}),
             Obj("Vibrate", {{{"type", "Toggle"}, {"onValueChanged", {Bind("/Settings", "vibrateToggleControl")}}}}),
             Obj("Tutor", {{{"type", "Toggle"}, {"onValueChanged", {Bind("/Settings", "TutorialToggleControl")}}}}),
             Obj("MusicSlider", {{{"type", "Slider"}}})});
    // Child 1 is the Mask. It starts hidden, so a test that finds it active knows that opening the
    // popup showed it.
    popup["children"][1]["active"] = false;
    // The order matters: one test erases element 0 to remove the audio rig, and another edits
    // element 2 to break the manager.
    return Json::array({AudioRig(), popup, Obj("Settings", {manager})});
}

class PopupTest : public MenusTest {
protected:
    /// Loads the popup scene and waits until the audio manager has been found.
    void Start(bool withSlider = true) {
        WriteScene("Shop", PopupScene(withSlider));
        Open("Shop");
        // The manager looks for the audio object 0.3 s after its start, so 0.35 s is just past
        // that moment.
        Seconds(0.35f);
        ASSERT_TRUE(Popup().audioMngr);
    }
    // Looked up anew on each call, so after a scene change it gives the new scene's manager. A
    // reference kept from before the change must not be used afterwards.
    SettingsManager& Popup() { return *SettingsManager::Instance.Get(); }
    // Compares the picture on the button with an entry of btnSprs: 0 is music on, 1 music off, 2
    // sound on and 3 sound off. at() throws if the list is too short.
    bool Shows(const std::string& button, int sprite) {
        return Get<Image>("Popup/Row/" + button).sprite == Popup().btnSprs.at(static_cast<std::size_t>(sprite));
    }
    AudioSource& Music() { return Get<AudioSource>("Audio/bgmSrc"); }
    float Turn() { return At("Popup/SettingsBtn").LocalRotation().EulerAngles().z; }
};

TEST_F(PopupTest, TheMusicButtonPressedTwiceFromOnStoresOffThenOn) {
    PrefKeys::BGMVolume.Set(1.0f);
    Start();
    EXPECT_TRUE(Shows("Music", 0));
    Popup().BGMVolumeControl();
    EXPECT_EQ(PrefKeys::BGMVolume.Get(), 0.0f);
    EXPECT_TRUE(Shows("Music", 1));
    // BGmOn is true while the button shows off, and the next press then stores 1.0.
    EXPECT_TRUE(Popup().BGmOn);
    EXPECT_EQ(Music().volume, 0.0f);
    Popup().BGMVolumeControl();
    EXPECT_EQ(PrefKeys::BGMVolume.Get(), 1.0f);
    EXPECT_TRUE(Shows("Music", 0));
    EXPECT_EQ(Music().volume, 1.0f);
}

// One missing key is read with two defaults. The slider and the music source take 1.0, the button
// takes 0.0, so the first press counts as switching on and stores 1.0 although the music was
// already audible.
TEST_F(PopupTest, MissingMusicVolumePlaysAtOneWhileTheButtonShowsOff) {
    Start();
    EXPECT_EQ(Get<Slider>("Popup/MusicSlider").Value(), 1.0f);
    EXPECT_EQ(Music().volume, 1.0f);
    EXPECT_TRUE(Shows("Music", 1));
    EXPECT_TRUE(Popup().BGmOn);
    EXPECT_FALSE(PrefKeys::BGMVolume.IsStored());
    Popup().BGMVolumeControl();
    EXPECT_EQ(PrefKeys::BGMVolume.Get(), 1.0f);
    EXPECT_TRUE(Shows("Music", 0));
}

TEST_F(PopupTest, TheMusicSliderShowsTheStoredVolumeAndOnlyTheButtonStoresOneOrNothing) {
    PrefKeys::BGMVolume.Set(0.6f);
    Start();
    Slider& slider = Get<Slider>("Popup/MusicSlider");
    EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
    // A value other than exactly 0 counts as on: the press switches the music off.
    Popup().BGMVolumeControl();
    // The 0.6 is not remembered: the first press stores 0.0 and the second stores 1.0.
    EXPECT_EQ(PrefKeys::BGMVolume.Get(), 0.0f);
    EXPECT_EQ(slider.Value(), 0.0f);
    Popup().BGMVolumeControl();
    EXPECT_EQ(PrefKeys::BGMVolume.Get(), 1.0f);
    EXPECT_EQ(slider.Value(), 1.0f);
    // The slider itself stores nothing: the key stays 1.0 or 0.0.
    slider.SetValue(0.3f);
    EXPECT_EQ(PrefKeys::BGMVolume.Get(), 1.0f);
    EXPECT_EQ(Music().volume, 1.0f);
}

TEST_F(PopupTest, TheSoundButtonSwitchesEveryEffectAllOrNothing) {
    PrefKeys::SoundVolume.Set(1.0f);
    Start(false);
    EXPECT_TRUE(Shows("Sound", 2));
    Popup().SoundVolumeControl();
    EXPECT_EQ(PrefKeys::SoundVolume.Get(), 0.0f);
    EXPECT_TRUE(Shows("Sound", 3));
    EXPECT_EQ(Get<AudioSource>("Audio/dropSrc").volume, 0.0f);
    // No music volume was stored, so this 1.0 is the default and shows that the sound button left
    // the source alone.
    EXPECT_EQ(Music().volume, 1.0f) << "the music is not an effect";
    Popup().SoundVolumeControl();
    EXPECT_EQ(PrefKeys::SoundVolume.Get(), 1.0f);
    EXPECT_EQ(Get<AudioSource>("Audio/LoopSnd").volume, 1.0f);
}

TEST_F(PopupTest, WithoutAnAudioManagerTheSwitchesDoNothingButThePicturesFollowTheStore) {
    PrefKeys::SoundVolume.Set(0.0f);
    Json scene = PopupScene();
    scene.erase(0);  // no object tagged "Audio"
    // Start() cannot be used here, because it asserts that the audio manager was found.
    WriteScene("Quiet", scene);
    Open("Quiet");
    Seconds(0.35f);
    EXPECT_TRUE(Shows("Sound", 3));
    Popup().SoundVolumeControl();
    Popup().BGMVolumeControl();
    // Both presses leave the store as it was: the sound key keeps 0.0 and the music key is still
    // missing.
    EXPECT_EQ(PrefKeys::SoundVolume.Get(), 0.0f);
    EXPECT_FALSE(PrefKeys::BGMVolume.IsStored());
    EXPECT_TRUE(Shows("Sound", 3));
}

TEST_F(PopupTest, OpeningSpinsBackwardsFiveDegreesAFrameAndClosingHidesTheBackdropLater) {
    Start();
    Button& button = Get<Button>("Popup/SettingsBtn");
    Popup().SettingsControl();
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(At("Popup/Mask").ActiveSelf());
    EXPECT_EQ(Get<Animator>("Popup/Row").CurrentState(), "SettingsAnimIn");
    // Degrees added in each frame while the button spins: -5 when opening, +5 when closing. Two
    // frames therefore give -10, whatever the frame time.
    EXPECT_EQ(Popup().RotSpeed(), -5);
    Frames(1, kDt);
    EXPECT_NEAR(Turn(), -5, 1e-3);
    Frames(1, kDt);
    EXPECT_NEAR(Turn(), -10, 1e-3) << "per frame, not per second";
    Seconds(0.8f);
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(Popup().IsRotating());
    // The final angle depends on how many frames fit into the spin, so it is measured here and the
    // closing turn is checked relative to it.
    const float stopped = Turn();
    Frames(5, kDt);
    EXPECT_EQ(Turn(), stopped);
    EXPECT_TRUE(Popup().IsSettingsOpen());

    Popup().SettingsControl();
    EXPECT_EQ(Get<Animator>("Popup/Row").CurrentState(), "SettingsAnimOut");
    Frames(1, kDt);
    EXPECT_NEAR(Turn(), stopped + 5, 1e-3);
    Seconds(0.7f);
    EXPECT_TRUE(At("Popup/Mask").ActiveSelf()) << "the backdrop stays while the row slides in";
    // The backdrop goes away between 0.7 s and 0.85 s after the first closing frame, which fits
    // the 0.8 s slide.
    Seconds(0.15f);
    EXPECT_FALSE(At("Popup/Mask").ActiveSelf());
    EXPECT_FALSE(Popup().IsSettingsOpen());
}

TEST_F(PopupTest, TheSettingsButtonCannotBePressedWhileItSpins) {
    Start();
    // A direct call does not go through the button, so it works whatever interactable says. It
    // accounts for the single click sound; if the Press() below got through, the popup would be
    // closed and the count would be 2.
    Popup().SettingsControl();
    Get<Button>("Popup/SettingsBtn").Press();  // as a tap while it turns
    EXPECT_TRUE(Popup().IsSettingsOpen());
    EXPECT_EQ(Get<AudioSource>("Audio/settingClickSrc").PlayCount(), 1);
}

TEST_F(PopupTest, TogglesShowAndStoreTheirSwitches) {
    PrefKeys::Vibrate.Set(0);
    Start();
    EXPECT_FALSE(Get<Toggle>("Popup/Vibrate").IsOn());
    EXPECT_FALSE(Popup().isVibrate);
    // MiniTutor was never stored, so the toggle shows its default, on.
    EXPECT_TRUE(Get<Toggle>("Popup/Tutor").IsOn());
    EXPECT_TRUE(Popup().isTutorial);
    Get<Toggle>("Popup/Vibrate").SetIsOn(true);
    EXPECT_EQ(PrefKeys::Vibrate.Get(), 1);
    Get<Toggle>("Popup/Tutor").SetIsOn(false);
    EXPECT_EQ(PrefKeys::MiniTutor.Get(), 0);
    // The store already holds 0 here. Code that needs the current switch must read the key, not
    // this field.
    EXPECT_TRUE(Popup().isTutorial) << "the fields keep what was loaded";
}

TEST_F(PopupTest, HomeMenuAndRestartLoadTheirScenesDirectlyThenClick) {
    WriteScene("Home", PopupScene());
    WriteScene("Menu", PopupScene());
    Start();
    // The cases run in this order for a reason: GotoRestart loads the active scene again, which is
    // Menu only because the case before it went there.
    const struct {
        std::function<void(SettingsManager&)> go;
        const char* scene;
    } cases[] = {{[](SettingsManager& s) { s.GotoHome(0); }, "Home"},
                 {[](SettingsManager& s) { s.GotoMenu(7); }, "Menu"},
                 {[](SettingsManager& s) { s.GotoRestart(); }, "Menu"}};
    for (const auto& c : cases) {
        SettingsManager& before = Popup();
        // A Ref turns false once its object is destroyed, so it can be tested after the scene
        // change, when the plain reference no longer may be.
        const Ref<SettingsManager> old = &before;
        // The audio manager outlives the scenes and its count goes on growing, so each case
        // compares with the count just before it.
        const long long clicks = Get<AudioSource>("Audio/btnClickSrc").PlayCount();
        c.go(before);
        EXPECT_EQ(Get<AudioSource>("Audio/btnClickSrc").PlayCount(), clicks + 1) << c.scene;
        Frames(1, kDt);
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene);
        Seconds(0.35f);
        EXPECT_FALSE(old) << c.scene << ": the old scene's manager is gone";
        EXPECT_TRUE(Popup().audioMngr) << c.scene << ": the new one found the audio manager";
    }
}

TEST_F(PopupTest, RestartStartsTheSceneAgainWithTheSameAudioManager) {
    Start();
    AudioManager* first = Popup().audioMngr.Get();
    // Opened first, so that finding the popup closed after the restart proves the state was built
    // anew.
    Popup().SettingsControl();
    Frames(1, kDt);
    Popup().GotoRestart();
    Frames(1, kDt);
    EXPECT_EQ(engine.ActiveScene().Name(), "Shop");
    EXPECT_FALSE(Popup().IsSettingsOpen()) << "from its beginning: closed";
    Seconds(0.35f);
    EXPECT_EQ(Popup().audioMngr.Get(), first);
    // The reloaded scene brings its own audio object; a count of one means that this copy has gone
    // and the first has stayed.
    EXPECT_EQ(engine.FindAllWithTag("Audio").size(), 1u);
}

TEST_F(PopupTest, APopupMissingAPartIsRefusedWhenLoaded) {
    Json scene = PopupScene();
    // Element 2 is the Settings object and its component 0 the manager. Erasing picture 3 leaves
    // three of the four pictures.
    scene[2]["components"][0].erase("btns");
    scene[2]["components"][0]["btnSprs"].erase(3);
    const auto problems = Problems(scene);
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("btns is not set")));
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("btnSprs needs 4 pictures")));
    EXPECT_TRUE(Problems(Json::array({AudioRig(), Obj("Settings", {{{"type", "SettingsManager"}}})})).empty())
        << "cues only: no popup at all";
}

}  // namespace
}  // namespace fs::game::testing
