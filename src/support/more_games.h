#pragma once
// The more-games button, and the parents' gate that stands before anything that leaves the
// game or belongs to the parents (the store link, the notification switch, removing a photo).

#include <boost/describe.hpp>
#include <string>
#include <string_view>

#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/events.h"
#include "platform/scene/reflect.h"

namespace fs::game {

/// The app store's developer page of the publisher, its query value percent-encoded.
std::string MoreGamesAddress();
/// `value` with every byte but the unreserved ones (letters, digits, - . _ ~) as %XX.
std::string PercentEncode(std::string_view value);

class MoreGamesManager final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// Opens the publisher's page through the platform's URL opener.
    void MoreBtnClickFun();
    BOOST_DESCRIBE_CLASS(MoreGamesManager, (Behaviour), (MoreBtnClickFun), (), ())
};

class GatedButton;

/// A gate a reading adult passes at once and random taps do not: a sum in words whose answer
/// always has three digits, typed in order (a back key takes the last one away) and sent by
/// holding the confirm key until its bar is full. Two wrong answers give a rest, shown by a
/// picture and a draining bar, before the next question; shutting the gate does not end it.
class ParentsGate final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The panel shown while the gate asks (with a blocker over the whole screen).
    Ref<SceneObject> Panel;
    /// The question, for the parent to read.
    Ref<Text> Question;
    /// The digits typed so far, and a mark for each one still to come.
    Ref<Text> Answer;
    /// The digit keys, the back key and the confirm key: hidden during a rest.
    Ref<SceneObject> Pad;
    /// The confirm key's bar, filled while the key is held.
    Ref<Image> Hold;
    /// The picture of a rest, shown instead of the pad.
    Ref<SceneObject> Rest;
    /// The rest's bar, draining as the rest runs out (may be unset).
    Ref<Image> RestBar;
    /// How long the confirm key is held to send the answer.
    float holdSeconds = 1.5f;
    /// How long a rest after two wrong answers lasts.
    float restSeconds = 10;

    /// Shows the panel with a new question (or the rest, while one runs); a right answer
    /// passes `guard`.
    void Open(GatedButton& guard);
    /// A digit key (0 to 9): typed when the answer has room for it.
    void Digit(int n);
    /// The back key: the last digit typed goes.
    void Back();
    /// The confirm key pressed and let go (bound to its pointer down and up).
    void HoldDown();
    void HoldUp();
    /// The way out: nothing passes.
    void Close();

    bool IsOpen() const;
    bool Resting() const { return restLeft_ > 0; }
    /// The sum the panel asks for (tests read it instead of the words).
    int Expected() const { return expected_; }
    /// `n` (0 to 999) in words: "three hundred and twenty-four".
    static std::string Words(int n);

    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(ParentsGate, (Behaviour),
                         (Panel, Question, Answer, Pad, Hold, Rest, RestBar, holdSeconds, restSeconds, Digit, Back,
                          HoldDown, HoldUp, Close),
                         (), ())

protected:
    void Update() override;

private:
    void NewQuestion();
    void ShowAnswer();
    void ShowHold();
    void Send();
    void StartRest();
    void EndRest();

    Ref<GatedButton> guard_;
    int expected_ = 0;
    std::string typed_;
    bool holding_ = false;
    float held_ = 0;
    int wrong_ = 0;       // wrong answers since the last rest or pass
    float restLeft_ = 0;  // seconds of the rest still to run
};

/// Sits on a button whose click asks the gate (`Ask`); only a right answer runs onPassed, after
/// flipping `toggle` when one is set.
class GatedButton final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Ref<ParentsGate> gate;
    /// A switch the gate guards: flipped on a right answer.
    Ref<Toggle> toggle;
    EventList onPassed;

    void Ask();
    void Passed();

    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(GatedButton, (Behaviour), (gate, toggle, onPassed, Ask), (), ())
};

}  // namespace fs::game
