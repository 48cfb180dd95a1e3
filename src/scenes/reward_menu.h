#pragma once
// The reward menu: a scene of items the child can drag, five of which are picked at random
// at start and locked, each with a reward button on or near it. Tapping a button offers a
// rewarded video; once it has been watched, the item can be dragged, the button fades out
// while a particle effect plays on it, and unlockHome is raised. A string of "0"/"1" flags
// under the key rewardName says which buttons start open. Unlocks last the visit.
//
// The menu only locks and opens: the dragging is the scene's other behaviours' (a dress-up
// board in the game's own scene).

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "platform/engine/services.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/events.h"

namespace fs::game {

/// A rectangle of scene data: x and y (and a size the menu does not use).
struct Rectangle {
    float x = 0, y = 0, width = 0, height = 0;
};
BOOST_DESCRIBE_STRUCT(Rectangle, (), (x, y, width, height))

class RewardMenu final : public Behaviour {
public:
    FS_COMPONENT_TYPE()

    std::vector<Ref<SceneObject>> rewardBtns;     // made by StartReward, one per locked item
    std::vector<Ref<SceneObject>> rewardObjs;     // the locked items, chosen at start
    std::vector<Ref<SceneObject>> ParentObj;      // per reward: its button's parent when aligned
    std::vector<Ref<SceneObject>> TotalDressArr;  // the candidates
    int TotalDress = 18;                          // candidates taken from the start of TotalDressArr
    std::vector<int> RandomArr;                   // random order of the candidates, made at start
    Ref<SceneObject> curRewardBtn;                // the button of the reward in progress
    Required<SceneObject> adPop1;                 // the offer (its confirm button: closeAndPlayAd)
    Required<SceneObject> adPop2;                 // the notice when no video is ready
    Required<SceneObject> RewardBtnD;             // template of the buttons; hidden at start
    Required<ParticleSystem> rewardPart;          // played on a button when its item opens
    std::string rewardName;                       // key of the flag string
    std::string rewardDefault;                    // one "0" per button (StartReward rebuilds it)
    std::vector<std::string> levelsComplete;      // per reward: "1" open, else the stored flag
    bool isTesting = false;                       // no video; the flags go to the debug log
    bool resetAll = false;                        // delete every preference at start
    bool rewardOnStart = false;                   // build the buttons at start
    bool alignWithObj = false;                    // each button on its item, moved by BtnOffset
    Rectangle BtnOffset;                          // x and y added to an aligned button's position
    EventList unlockHome;                         // raised after every reward

    /// The menu that started last (none once it is gone); nothing reads it.
    static inline EngineStatic<RewardMenu> instance;

    /// Picks five candidates, makes their buttons and locks those the flags leave locked.
    void StartReward();
    /// A reward button was tapped (passing the button).
    void rewardAdClick(Ref<SceneObject> rew);
    /// The offer's confirm button.
    void closeAndPlayAd();
    void videoAvailable();
    /// The watched video's reward: the item of the reward in progress opens.
    void onVideoComplete();
    /// No more rewards this visit: every button hidden.
    void OnReward();

    /// A copy of obj at world position pos under parentObj, then at local position pos with
    /// scale 1, showing spr at `ratio` (itemID and groupID are not used).
    static SceneObject& CreateSceneObject(const SceneObject& obj, const SpriteRef& spr, Vec3 pos,
                                          SceneObject& parentObj, int itemID, float ratio, int groupID);
    /// obj shows spr, sized to the sprite's world size times ratio.
    static SceneObject& SetSprite(SceneObject& obj, const SpriteRef& spr, float ratio);

    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(RewardMenu, (Behaviour),
                         (rewardBtns, rewardObjs, ParentObj, TotalDressArr, TotalDress, RandomArr, curRewardBtn, adPop1,
                          adPop2, RewardBtnD, rewardPart, rewardName, rewardDefault, levelsComplete, isTesting,
                          resetAll, rewardOnStart, alignWithObj, BtnOffset, unlockHome, StartReward, rewardAdClick,
                          closeAndPlayAd, videoAvailable, onVideoComplete, OnReward),
                         (), ())

protected:
    void Start() override;

private:
    int RewardCount = 5;   // items locked
    int rewardLength = 0;  // reward buttons
    int curRewardId = 0;   // index of the reward in progress
    int sInd = 0;          // not used by the code
    bool isAvailable = false;
};

}  // namespace fs::game
