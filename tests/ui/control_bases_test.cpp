#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/storage/preferences.h"
#include "ui/control_bases.h"

namespace Tormeli::UI::Api {
namespace {

// At file scope because the engine creates the probes and they have no link to the test. The
// fixture's constructor empties it, or entries from an earlier test would show up in the next.
std::vector<std::string> calls;  // what the test behaviours and subscribers saw, in order

class ProbeButton final : public ButtonBase {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(ProbeButton, (ButtonBase), (), (), ())
protected:
    void OnClick() override { calls.emplace_back("OnClick"); }
};

class ProbeToggle final : public ToggleBase {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(ProbeToggle, (ToggleBase), (), (), ())
protected:
    void OnValueChanged(bool isOn) override { calls.push_back(isOn ? "OnValueChanged on" : "OnValueChanged off"); }
};

class ProbeImage final : public ImageBase {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(ProbeImage, (ImageBase), (), (), ())
};

class UiBasesTest : public ::testing::Test {
protected:
    UiBasesTest() {
        fs::DebugLog::SetEcho(false);
        fs::InstallPreferences(fs::MakeMemoryPreferences());
        fs::RegisterEngineTypes();
        fs::RegisterType<ProbeButton>("ProbeButton");
        fs::RegisterType<ProbeToggle>("ProbeToggle");
        fs::RegisterType<ProbeImage>("ProbeImage");
        RegisterUiTypes();
        calls.clear();
    }
    // Control is the engine's component and Base the behaviour under test, both on one new object.
    // The engine owns them, so the reference is good only as long as the object lives.
    template <class Control, class Base>
    Base& Make() {
        fs::SceneObject& o = engine.CreateObject("Element");
        o.AddComponent<Control>();
        return o.AddComponent<Base>();
    }
    // The text is copied into the subscriber, which is called long after this function has
    // returned.
    void Note(Common::IEvent<>& e, std::string what) {
        e.Subscribe([what] { calls.push_back(what); });
    }

    fs::Engine engine;
};

// The state starts false while the behaviour is enabled. The first Toggle() gives true, the second
// false and disables it; SetState(false) then changes nothing but still raises a third event.
// Subscribers must therefore expect repeated values.
TEST_F(UiBasesTest, ToggleTwiceFromTheStartRaisesTrueThenFalseAndLeavesTheBehaviourDisabled) {
    TextBase& text = Make<fs::Text, TextBase>();
    std::vector<bool> seen;
    text.OnStateChanged().Subscribe([&](bool s) { seen.push_back(s); });
    EXPECT_FALSE(text.State());
    EXPECT_TRUE(text.Enabled()) << "state and enabled flag disagree until the first SetState";
    text.Toggle();
    EXPECT_TRUE(text.Enabled());
    text.Toggle();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(text.Enabled());
    text.SetState(false);
    EXPECT_EQ(seen.size(), 3u) << "the same state again still raises";
}

TEST_F(UiBasesTest, SubscribersAreCalledInSubscriptionOrder) {
    TextBase& text = Make<fs::Text, TextBase>();
    for (const char* who : {"first", "second", "third"})
        text.OnStateChanged().Subscribe([who](bool) { calls.emplace_back(who); });
    text.SetState(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(UiBasesTest, APressCallsOnClickBeforeTheClickedSubscribers) {
    ProbeButton& button = Make<fs::Button, ProbeButton>();
    Note(button.OnClickedEvent(), "OnClickedEvent");
    ASSERT_NE(button.ButtonComponent(), nullptr);
    button.ButtonComponent()->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"OnClick", "OnClickedEvent"}));
}

TEST_F(UiBasesTest, ADisabledButtonBaseIgnoresPressesButNotClickAndReattachesOnce) {
    ProbeButton& button = Make<fs::Button, ProbeButton>();
    Note(button.OnClickedEvent(), "OnClickedEvent");
    button.SetState(false);
    button.ButtonComponent()->Press();
    EXPECT_TRUE(calls.empty());
    // Click() does not go through the engine's button, so it runs the hook and the event even
    // while the base is disabled.
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"OnClick", "OnClickedEvent"}));
    calls.clear();
    button.SetState(true);
    button.SetState(true);  // enabled already: nothing attached a second time
    // Switching the object off and on is another way to disable and enable the base, and so
    // another chance to attach twice.
    button.Owner().SetActive(false);
    button.Owner().SetActive(true);
    button.ButtonComponent()->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"OnClick", "OnClickedEvent"}));
    // Two listeners, matching the two entries above. If enabling attached again without detaching,
    // this count and the calls would both grow.
    EXPECT_EQ(button.ButtonComponent()->onClick.ListenerCount(), 2u);
}

TEST_F(UiBasesTest, ToggleChangesReachOnValueChangedThenItsEventWhileEnabled) {
    ProbeToggle& toggle = Make<fs::Toggle, ProbeToggle>();
    toggle.OnValueChangedEvent().Subscribe([](bool on) { calls.push_back(on ? "event on" : "event off"); });
    fs::Toggle& control = *toggle.ToggleComponent();
    control.SetIsOn(false);
    control.SetIsOn(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnValueChanged off", "event off", "OnValueChanged on", "event on"}));
    calls.clear();
    toggle.SetState(false);
    // The control was left on, so this is a real change and the silence comes from the disabled
    // base.
    control.SetIsOn(false);
    EXPECT_TRUE(calls.empty()) << "a disabled base hears nothing";
}

TEST_F(UiBasesTest, SetTextAndSetSpriteChangeTheControlWithoutRaisingTheirEvents) {
    TextBase& text = Make<fs::Text, TextBase>();
    ProbeImage& image = engine.CreateObject("Picture").AddComponent<fs::Image>().Owner().AddComponent<ProbeImage>();
    // One counter for both events, so a single 0 at the end covers the text and the image.
    int raised = 0;
    text.OnValueChangedEvent().Subscribe([&](const std::string&) { ++raised; });
    image.OnValueChangedEvent().Subscribe([&](const std::string&) { ++raised; });
    text.SetText("Hello");
    auto sprite = std::make_shared<const fs::Sprite>();
    image.SetSprite(sprite);
    EXPECT_EQ(text.TextComponent()->text, "Hello");
    // Compares shared pointers: the image must hold the very sprite that was passed in, not an
    // equal copy.
    EXPECT_EQ(image.ImageComponent()->sprite, sprite);
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace Tormeli::UI::Api
