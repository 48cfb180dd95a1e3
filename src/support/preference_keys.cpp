/*
 * Builds the preference keys named after a level or a reward, checks the stored play timer, and
 * lists the fixed keys with their defaults. Making a key touches no storage; that happens when its
 * Get or Set is called.
 */
#include "support/preference_keys.h"

#include <algorithm>

#include "platform/base/log.h"

namespace fs::game::PrefKeys {

IntPref LevelDone(std::string_view levelName) { return IntPref(std::string(levelName), 0); }

IntPref Reward(std::string_view levelName, int item) {
    return IntPref("REWARD" + std::string(levelName) + std::to_string(item), 0);
}

StringPref RewardButtons(std::string_view rewardName) { return StringPref(std::string(rewardName), ""); }

std::int32_t PlayTimerMinutesChecked() {
    const std::int32_t stored = PlayTimerMinutes.Get();
    // A number outside the choices, such as 20, is logged and read as 0, while the stored value
    // stays as it is.
    if (std::find(std::begin(kPlayTimerChoices), std::end(kPlayTimerChoices), stored) != std::end(kPlayTimerChoices))
        return stored;
    DebugLog::Log("Stored PlayTimerMinutes " + std::to_string(stored) + " is no choice of the timer: off");
    return 0;
}

std::vector<KeyInfo> FixedKeys() {
    std::vector<KeyInfo> out;
    // Generic, because the keys hold whole numbers, floats and text; PrefValue keeps each default
    // in its own kind.
    auto add = [&out](const auto& key) { out.push_back({key.Name(), PrefValue(key.Default())}); };
    add(TotalPrice);
    add(TotalBuyDress);
    add(SetVolume);
    add(BGMVolume);
    add(SoundVolume);
    add(Vibrate);
    add(MiniTutor);
    add(MUSICVOL);
    add(SFXVOL);
    add(UnlockAll);
    add(NoAds);
    add(NotificationManagerEnabled);
    add(FirstLaunched);
    add(StorageNotKept);
    add(PlayedSecondsByDay);
    add(AdsSeenBannersByDay);
    add(AdsSeenInterstitialsByDay);
    add(AdsSeenVideosByDay);
    add(PlayTimerMinutes);
    add(PlayTimerUsedSeconds);
    add(ModelSkinTone);
    add(ModelHairColour);
    add(ModelHairKind);
    return out;
}

}  // namespace fs::game::PrefKeys
