#pragma once
// Every key the game keeps in the preferences store, with its kind and the default a read
// gives when it is missing. Readers and writers go through these, never through bare text,
// so a key's name, kind and default are written down once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/preferences.h"

namespace fs::game {

/// One key of the store: its name, and the default a read gives when it is missing (or is
/// stored with another kind). T is std::int32_t, float or std::string.
template <class T>
class PrefKey {
public:
    PrefKey(std::string name, T defaultValue) : name_(std::move(name)), default_(std::move(defaultValue)) {}

    const std::string& Name() const { return name_; }
    const T& Default() const { return default_; }

    /// The stored value, or the key's default.
    T Get() const { return Get(default_); }
    /// The stored value, or `otherDefault`: for the one reader whose default differs (the
    /// settings popup's music and sound buttons read the volumes with 0.0).
    T Get(const T& otherDefault) const;
    /// False when the value did not reach the file (it is kept in memory; the store logs why).
    bool Set(const T& value) const { return Preferences().Set(name_, PrefValue(value)); }
    /// A write that is on the disk when this returns: for what a child earns (a level finished,
    /// an item unlocked after a video), which a power cut must not take back.
    bool SetDurable(const T& value) const { return Preferences().SetDurable(name_, PrefValue(value)); }
    bool IsStored() const { return Preferences().HasKey(name_); }

private:
    std::string name_;
    T default_;
};

template <>
inline std::int32_t PrefKey<std::int32_t>::Get(const std::int32_t& d) const {
    return Preferences().GetInt(name_, d);
}
template <>
inline float PrefKey<float>::Get(const float& d) const {
    return Preferences().GetFloat(name_, d);
}
template <>
inline std::string PrefKey<std::string>::Get(const std::string& d) const {
    return Preferences().GetString(name_, d);
}

using IntPref = PrefKey<std::int32_t>;
using FloatPref = PrefKey<float>;
using StringPref = PrefKey<std::string>;

namespace PrefKeys {

/// Running total of the last store visit (stores write it, the billing counter reads it).
inline const IntPref TotalPrice{"TotalPrice", 0};
/// Number of items bought in the last store visit.
inline const IntPref TotalBuyDress{"TotalBuyDress", 0};
/// The first-run sound defaults have been written.
inline const IntPref SetVolume{"SetVolume", 0};
/// Music and effects volumes of the sound manager and the settings popup, 0.0 to 1.0.
inline const FloatPref BGMVolume{"BGMVolume", 1.0f};
inline const FloatPref SoundVolume{"SoundVolume", 1.0f};
/// Switches of the settings popup, 1 on and 0 off; nothing acts on them.
inline const IntPref Vibrate{"Vibrate", 1};
inline const IntPref MiniTutor{"MiniTutor", 1};
/// Volumes of the volume panel; kept apart from BGMVolume and SoundVolume.
inline const FloatPref MUSICVOL{"MUSICVOL", 1.0f};
inline const FloatPref SFXVOL{"SFXVOL", 1.0f};
/// Everything unlocked (set from outside the game).
inline const IntPref UnlockAll{"UnlockAll", 0};
/// Advertisements switched off (set from outside the game); exactly 1 turns interstitials off.
inline const IntPref NoAds{"NoAds", 0};
inline const IntPref NotificationManagerEnabled{"Notification_Manager_Enabled", 1};
/// The model's look as the child chose it: her skin tone (0 light to 4 dark), her hair's colour
/// and its kind, each the number of its picture in the chooser. Read checked: a number no
/// chooser writes reads as the first.
inline const IntPref ModelSkinTone{"ModelSkinTone", 0};
inline const IntPref ModelHairColour{"ModelHairColour", 0};
inline const IntPref ModelHairKind{"ModelHairKind", 0};
/// The browser did not promise to keep the game's storage (a browser's page writes it when it
/// asks): kStorageNotKeptUnsaid until the parents' area has said so once, then kStorageNotKeptSaid.
inline const IntPref StorageNotKept{"StorageNotKept", 0};
inline constexpr std::int32_t kStorageNotKeptUnsaid = 1;
inline constexpr std::int32_t kStorageNotKeptSaid = 2;
/// The first-launch reminder has been scheduled.
inline const IntPref FirstLaunched{"FIRST_LAUNCHED_KEY", 0};

/// The parents' area's counts, per day (support/daily_tally.h): seconds played, and the ads
/// the game put on the screen.
inline const StringPref PlayedSecondsByDay{"PlayedSecondsByDay", ""};
inline const StringPref AdsSeenBannersByDay{"AdsSeenBannersByDay", ""};
inline const StringPref AdsSeenInterstitialsByDay{"AdsSeenInterstitialsByDay", ""};
inline const StringPref AdsSeenVideosByDay{"AdsSeenVideosByDay", ""};
/// The play timer a parent set: 0 (off), 15, 30, 45 or 60 minutes; read through
/// PlayTimerMinutesChecked.
inline const IntPref PlayTimerMinutes{"PlayTimerMinutes", 0};
/// Seconds played since the timer was set or a parent last let play go on.
inline const IntPref PlayTimerUsedSeconds{"PlayTimerUsedSeconds", 0};

/// The stored play timer when it is one of the choices, else 0 (off, with one log line).
std::int32_t PlayTimerMinutesChecked();
/// The choices of the play timer, in minutes (0 is off).
inline constexpr std::int32_t kPlayTimerChoices[] = {0, 15, 30, 45, 60};

/// A store's completion, named by the billing counter's LevelName; written 1, never read.
IntPref LevelDone(std::string_view levelName);
/// A rewarded item unlocked by a watched video: "REWARD", the level, the item number in
/// decimal, no separators ("REWARDXmas12").
IntPref Reward(std::string_view levelName, int item);
/// The reward menu's buttons, one "0" or "1" character each, named by its rewardName.
StringPref RewardButtons(std::string_view rewardName);

/// Name, kind and default of a fixed key, for checks that walk them all.
struct KeyInfo {
    std::string name;
    PrefValue defaultValue;
};
/// The fixed keys above, in this order.
std::vector<KeyInfo> FixedKeys();

}  // namespace PrefKeys
}  // namespace fs::game
