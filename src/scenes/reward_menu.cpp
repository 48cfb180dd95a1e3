/*
 * Locks a random handful of draggable items and opens them one at a time for watched videos. Start
 * shuffles the candidates; StartReward builds a button per chosen item, then locks the items by
 * the stored flags. A tap goes through rewardAdClick, which notes the button, and closeAndPlayAd,
 * which shows the video, to onVideoComplete, which opens the item. One index links rewardObjs,
 * rewardBtns, levelsComplete and the number in a button's name, so these must keep the same order
 * and length.
 */
#include "scenes/reward_menu.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "platform/storage/preferences.h"
#include "scenes/rewarded_video.h"
#include "support/extension_methods.h"
#include "support/preference_keys.h"

namespace fs::game {
namespace {

using X = ExtensionMethods;

// Multiplies the sprite's world size: a sprite 0.8 units wide gives a button 120 wide.
constexpr float kButtonRatio = 150;

}  // namespace

void RewardMenu::Start() {
    instance = this;
    if (isTesting) isAvailable = true;
    // Runs before UnlockAll and the flag string are read, so both are read from the emptied store.
    if (resetAll) Preferences().DeleteAll();
    // A negative TotalDress would turn into a huge unsigned size; max makes it 0.
    RandomArr.assign(static_cast<std::size_t>(std::max(TotalDress, 0)), 0);
    rewardObjs.assign(static_cast<std::size_t>(RewardCount), nullptr);
    X::GenerateRandArray(TheWorld(*this), RandomArr, TotalDress);
    if (rewardOnStart && PrefKeys::UnlockAll.Get() == 0) StartReward();
    FS_NEED(RewardBtnD).SetActive(false);
}

void RewardMenu::StartReward() {
    SceneObject& templateBtn = FS_NEED(RewardBtnD);
    // If RandomArr begins 7, 2, the first two items are TotalDressArr[7] and TotalDressArr[2].
    // RandomArr needs at least RewardCount entries.
    for (int i = 0; i < RewardCount; ++i) FS_AT(rewardObjs, i) = FS_AT(TotalDressArr, FS_AT(RandomArr, i));
    std::vector<SceneObject*> items;
    for (const auto& item : rewardObjs) items.push_back(&Need(item, "candidate"));
    std::vector<SceneObject*> parents;
    if (alignWithObj)
        for (std::size_t i = 0; i < items.size(); ++i)
            parents.push_back(&Need(FS_AT(ParentObj, static_cast<long long>(i)), "button parent"));

    rewardLength = static_cast<int>(rewardObjs.size());
    rewardBtns.assign(rewardObjs.size(), nullptr);
    for (auto& btn : rewardBtns)
        btn = &CreateSceneObject(templateBtn, X::GetSprite(templateBtn), X::GetPosition(templateBtn), Owner(), 0,
                                 kButtonRatio, 0);
    rewardDefault.clear();
    for (std::size_t i = 0; i < rewardBtns.size(); ++i) {
        SceneObject& btn = *rewardBtns[i];
        rewardDefault += "0";
        btn.SetName("RewardBtn-" + std::to_string(i));
        if (alignWithObj) {
            btn.SetParent(parents[i], true);
            btn.SetPosition(items[i]->Position());
            const Vec3 at = btn.Position();
            // An item at (2, 5, 1) with an offset of (0.5, -1) puts its button at (2.5, 4, 1).
            btn.SetPosition({at.x + BtnOffset.x, at.y + BtnOffset.y, at.z});
        }
    }
    levelsComplete.assign(rewardBtns.size(), std::string());
    const StringPref flags = PrefKeys::RewardButtons(rewardName);
    if (flags.Get().empty()) flags.Set(rewardDefault);
    // Read back because the default may just have been written. With five buttons, a stored "01"
    // becomes 0, 1, 0, 0, 0; characters past the fifth are ignored.
    const std::string s = flags.Get();
    if (isTesting) DebugLog::Log("Start Check: " + s);
    // A shorter string (another writer of the key, a damaged store) leaves the rest locked.
    for (std::size_t i = 0; i < levelsComplete.size(); ++i) levelsComplete[i] = i < s.size() ? s.substr(i, 1) : "0";
    for (std::size_t i = 0; i < levelsComplete.size(); ++i) {
        if (levelsComplete[i] == "1")
            rewardBtns[i]->SetActive(false);
        else
            X::EnableDrag(*items[i], false);
    }
}

SceneObject& RewardMenu::CreateSceneObject(const SceneObject& obj, const SpriteRef& spr, Vec3 pos,
                                           SceneObject& parentObj, int /*itemID*/, float ratio, int /*groupID*/) {
    SceneObject& copy = EngineOf(parentObj).Instantiate(obj);
    copy.SetPosition(pos);
    copy.SetRotation(Quat{});
    copy.SetParent(&parentObj, true);
    // Overrides the position set above: pos now counts from the parent, so under an unrotated,
    // unscaled parent at (100, 0, 0) a pos of (10, 20, 0) ends at (110, 20, 0) in the world.
    copy.SetLocalPosition(pos);
    copy.SetLocalScale({1, 1, 1});
    return SetSprite(copy, spr, ratio);
}

SceneObject& RewardMenu::SetSprite(SceneObject& obj, const SpriteRef& spr, float ratio) {
    return X::SetSprite(obj, spr, ratio, obj.ActiveSelf());
}

void RewardMenu::rewardAdClick(Ref<SceneObject> rew) {
    SceneObject& offer = FS_NEED(adPop1);
    SceneObject& notice = FS_NEED(adPop2);
    if (RewardedVideo::IsReady()) {
        const std::string& name = Need(rew, "reward button").Name();
        const auto dash = name.find('-');
        // Parsed before anything is recorded, so a name that fails to parse leaves the earlier tap
        // as it was. "RewardBtn-3" gives 3; the range is left to FS_AT in onVideoComplete.
        const int id =
            ParseNumber(dash == std::string::npos ? std::string_view{} : std::string_view(name).substr(dash + 1),
                        "reward button number");
        offer.SetActive(true);
        curRewardId = id;
        curRewardBtn = rew;
    } else {
        RewardedVideo::Request();
        notice.SetActive(true);
    }
}

void RewardMenu::closeAndPlayAd() {
    FS_NEED(adPop1).SetActive(false);
    if (isTesting) return;
    RewardedVideo::Show(*this, "onVideoComplete", [this] { onVideoComplete(); });
}

void RewardMenu::videoAvailable() { isAvailable = true; }

void RewardMenu::onVideoComplete() {
    SceneObject* btn = curRewardBtn.Get();
    if (!btn) {
        DebugLog::Log(LogName() + ": a reward arrived, but no reward button was tapped for it");
        return;
    }
    SceneObject& item = Need(FS_AT(rewardObjs, curRewardId), "rewarded item");
    std::string& flag = FS_AT(levelsComplete, curRewardId);
    curRewardBtn = nullptr;
    X::VisibleObj(*btn, false);
    ParticleSystem& effect = FS_NEED(rewardPart);
    effect.Owner().SetPosition(btn->Position());
    effect.Play();
    X::EnableDrag(item, true);
    flag = "1";
    // The joined flags go only to the debug line; the stored string is not changed, so the next
    // start reads the old flags.
    std::string joined;
    for (const auto& f : levelsComplete) joined += f;
    if (isTesting) DebugLog::Log("End Check: " + joined);
    isAvailable = false;
    // Raised last, when the item is already draggable and its flag set.
    unlockHome.Invoke();
}

// Only the buttons go: items still locked stay undraggable.
void RewardMenu::OnReward() {
    rewardOnStart = false;
    for (const auto& btn : rewardBtns) Need(btn, "reward button").SetActive(false);
}

// Checks the sizes StartReward relies on and gathers the problems instead of stopping at the
// first. With TotalDress 4, for example, RandomArr[4] would be out of range for the fifth item.
void RewardMenu::CheckSceneData(std::vector<std::string>& problems) const {
    if (TotalDress < RewardCount)
        problems.push_back("TotalDress is " + std::to_string(TotalDress) + ", fewer than the " +
                           std::to_string(RewardCount) + " items locked");
    if (static_cast<long long>(TotalDressArr.size()) < TotalDress)
        problems.push_back("TotalDressArr has " + std::to_string(TotalDressArr.size()) + " entries for TotalDress " +
                           std::to_string(TotalDress));
    for (std::size_t i = 0; i < TotalDressArr.size(); ++i)
        if (!TotalDressArr[i]) problems.push_back("TotalDressArr[" + std::to_string(i) + "] is not set");
    if (alignWithObj && static_cast<int>(ParentObj.size()) < RewardCount)
        problems.push_back("ParentObj has " + std::to_string(ParentObj.size()) + " entries for " +
                           std::to_string(RewardCount) + " aligned buttons");
    if (RewardBtnD) {
        // The buttons are sized to their picture, and fade out through a canvas group.
        if (!RewardBtnD->GetComponent<Image>()) problems.push_back("RewardBtnD has no Image");
        if (!RewardBtnD->GetComponent<RectTransform>()) problems.push_back("RewardBtnD has no RectTransform");
        if (!RewardBtnD->GetComponent<CanvasGroup>()) problems.push_back("RewardBtnD has no CanvasGroup");
    }
}

}  // namespace fs::game
