/*
 * Puts lock icons on a page's items and takes one off once a video has been watched.
 * CheckRewardLocks clears the page and relocks it from RewardLockID and the stored reward keys. A
 * tap records the icon and its name, PlayVideoAds shows the video, and RewardUnlock stores the key
 * and opens the item. Names tie the steps together: an icon takes its slot's name, and ItemNumber
 * turns that name into the number used in the key.
 */
#include "scenes/reward_locks.h"

#include <cstdio>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/checked.h"
#include "scenes/rewarded_video.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"

namespace fs::game {
namespace {

using X = ExtensionMethods;

std::string Place(Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

void RewardLocks::ApplyUnlockAll() {
    if (PrefKeys::UnlockAll.Get() == 1) isRewardAvailable = false;
}

// With numberAfterDash, "Drag-7" is read as "7"; a name without a dash passes on empty text. A
// SceneDataError becomes 0, so such a slot can be locked by an entry 0 in RewardLockID.
int RewardLocks::ItemNumber(const std::string& text) {
    std::string_view name = text;
    if (variant_.numberAfterDash) {
        const auto dash = name.find('-');
        name = dash == std::string_view::npos ? std::string_view{} : name.substr(dash + 1);
    }
    try {
        return ParseNumber(name, "item number");
    } catch (const SceneDataError&) {
        DebugLog::Log(LockOwner().LogName() + ": '" + text + "' carries no item number; it counts as item 0");
        return 0;
    }
}

void RewardLocks::CheckRewardLocks() {
    const LockPage page = RewardPage();
    std::vector<SceneObject*> icons;
    for (const auto& icon : RewardButtons) icons.push_back(&Need(icon, "lock icon"));
    for (SceneObject* icon : icons) {
        icon->SetParent(page.panel, true);
        icon->SetActive(false);
    }
    // Dragging is switched on before any lock is set; doing it later would free the items LockItem
    // has just locked.
    for (SceneObject* slot : page.draggable) X::EnableDrag(*slot, true);
    for (std::size_t id = 0; id < page.slots.size(); ++id) {
        SceneObject& slot = *page.slots[id];
        const int number = ItemNumber(slot.Name());
        // RewardLockID holds item numbers while icons go by slot index: with 7 in the list, slot 2
        // named "Drag-7" gets RewardButtons[2], unless the key for item 7 holds anything but 0.
        for (int locked : RewardLockID) {
            if (variant_.logCompares) DebugLog::Log("ButtonID-----" + std::to_string(number));
            if (locked != number || PrefKeys::Reward(LevelName, number).Get() != 0) continue;
            if (variant_.logCompares) DebugLog::Log(std::to_string(id));
            // A slot the data gave no icon (or place) stays open; the other slots are still locked.
            GuardedCall(LockOwner(), "LockItem", [&] { LockItem(slot, static_cast<int>(id), page); });
        }
    }
}

void RewardLocks::LockItem(SceneObject& obj, int id, const LockPage& page) {
    SceneObject& icon = Need(FS_AT(RewardButtons, id), "lock icon");
    Vec3& place = FS_AT(Rewpos, id);
    if (variant_.logCompares) DebugLog::Log(std::to_string(id));
    if (variant_.logPlaces) {
        DebugLog::Log(std::to_string(id));
        DebugLog::Log(std::to_string(Rewpos.size()));
        DebugLog::Log(Place(place));
    }
    // place refers into Rewpos, so this also records the new position: a slot at x 3 with an
    // offset of -1.5 puts the icon at 1.5.
    place = At(page.slots, id, "the current slots")->Position();
    place.x += variant_.iconOffsetX;
    icon.SetPosition(place);
    icon.SetParent(page.panel, true);
    icon.SetActive(true);
    icon.SetName(obj.Name());
    X::EnableDrag(obj, false);
}

void RewardLocks::RewardButtonClick(Ref<SceneObject> obj) {
    SceneObject& offer = Need(FS_AT(AdPopups, 0), "offer popup");
    SceneObject& notice = Need(FS_AT(AdPopups, 1), "no-video notice");
    curRewardButton = obj;
    // Copied now, because CheckRewardLocks may rename the icon before the reward arrives.
    tappedItem_ = Need(obj, "lock icon").Name();
    if (RewardedVideo::IsReady()) {
        offer.SetActive(true);
    } else {
        RewardedVideo::Request();
        notice.SetActive(true);
    }
}

void RewardLocks::PlayVideoAds() {
    Need(FS_AT(AdPopups, 0), "offer popup").SetActive(false);
    // The reward may come after the scene is gone: it then finds no behaviour and is dropped.
    Behaviour& owner = LockOwner();
    // The callback holds a bare this, so LockOwner must be a behaviour that does not outlive this
    // object.
    RewardedVideo::Show(owner, "VideoAdComplete", [this] { VideoAdComplete(); });
}

void RewardLocks::VideoAdComplete() { RewardUnlock(); }

void RewardLocks::RewardUnlock() {
    SceneObject* icon = curRewardButton.Get();
    if (!icon) {
        DebugLog::Log(LockOwner().LogName() + ": a reward arrived, but no lock icon was tapped for it");
        return;
    }
    DebugLog::Log("Got Reward Call from Ads");
    DebugLog::Log("Rewarding Method Started");
    // The item is the one the child tapped: a page change since may have put the icon on
    // another locked item. Stored first, so that whatever the page lacks below, the child
    // keeps what the video earned.
    const std::string item = tappedItem_;
    // A second reward for the same tap now stops at the check above.
    curRewardButton = nullptr;
    PrefKeys::Reward(LevelName, ItemNumber(item))
        .SetDurable(1);  // earned with a video: on the disk before the item opens
    const LockPage page = RewardPage();
    // If the icon was tapped on "Drag-3" and now sits on "Drag-8", it stays there as that item's
    // lock; only the slot named "Drag-3" is opened, if the page has it.
    const bool iconOnItem = icon->Name() == item;
    if (iconOnItem) icon->SetParent(page.panel, true);
    for (SceneObject* slot : page.slots) {
        if (slot->Name() != item) continue;
        X::EnableDrag(*slot, true);
        if (page.effect) {
            page.effect->Owner().SetPosition(slot->Position());
            page.effect->Play();
        } else {
            DebugLog::Log(LockOwner().LogName() + ": RewardPart is missing; the item opens without its effect");
        }
        break;
    }
    if (iconOnItem) {
        icon->SetActive(false);
        icon->SetName("REWARD");
    }
    DebugLog::Log("Rewarding Method Ended");
}

}  // namespace fs::game
