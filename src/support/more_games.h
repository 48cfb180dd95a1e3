#pragma once
// The more-games button, and the parents' gate that stands before anything that leaves the
// game or belongs to the parents (the store link, the notification switch): a sum written in
// words that a reading adult answers by tapping digits, a new one each time.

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

class ParentsGate final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The panel shown while the gate asks (with a blocker over the whole screen).
    Ref<SceneObject> Panel;
    /// The question, for the parent to read.
    Ref<Text> Question;
    /// The digits tapped so far, and a mark for each one still to come.
    Ref<Text> Answer;

    /// Shows the panel with a new question; a right answer passes `guard`.
    void Open(GatedButton& guard);
    /// A digit button (0 to 9).
    void Digit(int n);
    /// The way out: nothing passes.
    void Close();

    bool IsOpen() const;
    /// The sum the panel asks for (tests read it instead of the words).
    int Expected() const { return expected_; }
    static std::string Words(int n);

    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(ParentsGate, (Behaviour), (Panel, Question, Answer, Digit, Close), (), ())

private:
    void NewQuestion();
    void ShowAnswer();

    Ref<GatedButton> guard_;
    int expected_ = 0;
    std::string typed_;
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
