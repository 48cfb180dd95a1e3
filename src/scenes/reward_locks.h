#pragma once
// Reward locks of the dress-up and make-over scenes: some items of a page carry a lock icon
// and cannot be dragged; tapping the icon offers a rewarded video, and once the child has
// watched it the item opens for good (the key "REWARD" + LevelName + item number holds 1),
// the icon goes and a particle effect plays on the item.
//
// `RewardLocks` is the one implementation for the three behaviours that have locks. It holds
// their reward-lock fields; each behaviour names them at the end of its own field list, says
// which slots and panel make up its current page (RewardPage) and passes the data that tells
// it apart (RewardLockVariant).

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"

namespace fs::game {

/// What tells the three behaviours' locks apart.
struct RewardLockVariant {
    /// World units from the slot to its icon along x (the dress-up scenes put it to the left).
    float iconOffsetX = 0;
    /// Slot names read "Drag-" + number: the number is what follows the first '-'.
    bool numberAfterDash = false;
    /// The make-over's debug lines: "ButtonID-----" + number for every compared entry, and the
    /// slot index before each lock and again when the lock is placed.
    bool logCompares = false;
    /// The Christmas scene's debug lines when a lock is placed: index, places, previous place.
    bool logPlaces = false;
};

class RewardLocks {
public:
    // The reward-lock fields (each behaviour declares them, in this order, last).
    bool isRewardAvailable = false;               // locks are on in this scene
    std::vector<Ref<SceneObject>> RewardButtons;  // lock icons, by slot index of the page
    std::vector<Ref<SceneObject>> AdPopups;       // [0] the offer (confirm: PlayVideoAds), [1] the notice
    Ref<SceneObject> RewardButtonParent;          // not used by the code
    std::vector<int> RewardLockID;                // the locked item numbers

    /// Rebuilds the locks of the current page (a delayed call after every page change).
    void CheckRewardLocks();
    /// A lock icon was tapped: the offer when a video is ready, else the notice and a request.
    void RewardButtonClick(Ref<SceneObject> obj);
    /// The offer's confirm button: shows the video, which calls VideoAdComplete when watched.
    void PlayVideoAds();
    void VideoAdComplete();

protected:
    /// The page the locks act on now.
    struct LockPage {
        std::vector<SceneObject*> slots;      // the current slots, by index
        std::vector<SceneObject*> draggable;  // what the check makes draggable first
        SceneObject* panel = nullptr;         // where the icons go
        ParticleSystem* effect = nullptr;     // RewardPart
    };

    explicit RewardLocks(RewardLockVariant variant) : variant_(variant) {}
    RewardLocks(const RewardLocks&) = default;
    virtual ~RewardLocks() = default;

    /// The current page; throws SceneDataError when the scene data lacks part of it.
    virtual LockPage RewardPage() const = 0;
    /// The behaviour these locks belong to (a reward that arrives after it is gone is dropped).
    virtual Behaviour& LockOwner() = 0;

    /// Start step: "UnlockAll" = 1 switches the locks off.
    void ApplyUnlockAll();
    /// One icon place per slot.
    void MakeRewardPlaces(std::size_t slots) { Rewpos.assign(slots, Vec3{}); }

    Ref<SceneObject> curRewardButton;  // the icon tapped last; none once its reward is in
    std::vector<Vec3> Rewpos;          // where each icon was placed, by slot index

public:
    std::string LevelName;  // the scene's part of the reward keys

private:
    void LockItem(SceneObject& obj, int id, const LockPage& page);
    void RewardUnlock();
    /// The item number a slot or icon name carries; 0 (with a log line) when it holds none.
    int ItemNumber(const std::string& name);

    RewardLockVariant variant_;
    std::string tappedItem_;  // the name curRewardButton had when it was tapped
};

}  // namespace fs::game
