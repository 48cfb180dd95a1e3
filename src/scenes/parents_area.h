#pragma once
// The parents' area and what belongs to it: the door that leads there only through the
// parents' gate, the area itself (the play timer, time played, ads seen, the grown-ups'
// switches, progress reset, saved and read back), the play timer that winds the game down
// at a natural point.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace fs::game {

/// The scene of the parents' area.
inline constexpr const char* kParentsScene = "Parents";

/// Bound to a GatedButton's onPassed: opens the parents' area. The area opens only after this,
/// so nothing but a passed gate leads there.
class ParentsDoor final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    void Enter();
    /// Whether the door was passed since the area last opened (and forgets it).
    static bool TakeAdmission();

    BOOST_DESCRIBE_CLASS(ParentsDoor, (Behaviour), (Enter), (), ())

private:
    static inline EngineLocal<bool, struct ParentsAdmittedTag> admitted_;
};

class ParentsArea final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Ref<Text> TimerText;
    /// The timer's choice buttons, in the order of the choices (off, 15, 30, 45, 60).
    std::vector<Ref<Image>> TimerChoices;
    Ref<Text> PlayedText;
    Ref<Text> AdsText;
    Ref<Text> SpacingText;
    /// What the last save, read or reset did, for the parent.
    Ref<Text> StatusText;
    /// The second question before a reset.
    Ref<SceneObject> ResetConfirm;
    /// The page on what leaves the device.
    Ref<SceneObject> Info;
    /// Said at one visit when the browser did not promise to keep the progress.
    Ref<SceneObject> StorageNotice;
    /// Where the way out leads.
    std::string exitScene = "Home";

    void SetTimer(int minutes);
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void ExportProgress();
    void ImportProgress();
    void ShowInfo();
    void HideInfo();
    void Leave();
    /// The texts and choices from what is stored now.
    void Refresh();

    BOOST_DESCRIBE_CLASS(ParentsArea, (Behaviour),
                         (TimerText, TimerChoices, PlayedText, AdsText, SpacingText, StatusText, ResetConfirm, Info,
                          StorageNotice, exitScene, SetTimer, AskReset, ConfirmReset, CancelReset, ExportProgress,
                          ImportProgress, ShowInfo, HideInfo, Leave),
                         (), ())

protected:
    void Start() override;
    void Update() override;

private:
    void Status(const std::string& text);
    void Imported(const std::string& text, const std::string& from);
    bool closed_ = false;
    bool waitingForFile_ = false;
};

/// Counts the time played (per day, for the parents) and runs the play timer a parent set:
/// once it has run out, the game goes on to the end of what the child is doing (the visit or
/// the look), and at the next scene change (or at once on a scene between activities) a calm
/// goodbye stands over everything until a parent passes the gate. Lives on a long-lived object.
class PlayTimer final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    static inline EngineStatic<PlayTimer> Instance;

    /// The goodbye, over the whole screen, with the grown-ups' door.
    Ref<SceneObject> Goodbye;
    /// Scenes between activities: the goodbye comes there at once.
    std::vector<std::string> restingScenes{"Home", "Menu", "Gallery"};
    /// Seconds between two writes of the time played.
    float storeEvery = 10;

    bool TimeIsUp() const { return timeUp_; }
    bool SayingGoodbye() const;
    /// A parent passed the gate at the goodbye: play goes on from nothing, in the parents' area.
    void LetPlayOn();
    /// Seconds the timer has left; none when it is off.
    std::optional<int> SecondsLeft() const;
    /// The play of this run not yet stored, stored now.
    void Store();
    /// The play up to the engine's clock counted and stored now: the run ends or may end.
    void CountAndStore();

    BOOST_DESCRIBE_CLASS(PlayTimer, (Behaviour), (Goodbye, restingScenes, storeEvery, LetPlayOn), (), ())

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool StepFrame(float, float) override { return !surplus_; }
    double StepDue() const override;

private:
    void SayGoodbye();
    /// The real clock's time since the last count, counted as play unless nobody plays on `scene`.
    void Count(const std::string& scene);
    double unstored_ = 0;
    bool counted_ = false;
    double countedTo_ = 0;  // the real clock up to which play is counted
    double sinceStored_ = 0;
    bool timeUp_ = false;
    std::string scene_;
    bool surplus_ = false;
};

}  // namespace fs::game
