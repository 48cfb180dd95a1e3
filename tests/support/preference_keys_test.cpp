/*
 * Checks preference keys against a fresh in-memory store: how built names are put together, which
 * default a missing key gives back, and that a key reads only a value of its own kind.
 */
#include "support/preference_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "support_fixture.h"

namespace fs::game::testing {
namespace {

TEST_F(SupportTest, BuiltKeysHaveNoSeparators) {
    EXPECT_EQ(PrefKeys::Reward("Xmas", 12).Name(), "REWARDXmas12");
    // The number is appended even when it is 0 and the text before it is empty.
    EXPECT_EQ(PrefKeys::Reward("", 0).Name(), "REWARD0");
    EXPECT_EQ(PrefKeys::LevelDone("BeachLevel").Name(), "BeachLevel");
    EXPECT_EQ(PrefKeys::Reward("Xmas", 12).Get(), 0);
    EXPECT_EQ(PrefKeys::RewardButtons("DressRewards").Get(), "");
}

TEST_F(SupportTest, FixedKeysAreDistinctAndReadTheirDefaultsAfterDeleteAll) {
    const auto keys = PrefKeys::FixedKeys();
    std::set<std::string> names;
    // insert returns false in second for a name already in the set, so the failure names the
    // duplicate.
    for (const auto& k : keys) EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
    EXPECT_EQ(keys.size(), 23u);

    // Each value differs from its key's default (0, 1.0 and 1), so reading the default afterwards
    // proves that DeleteAll removed it.
    PrefKeys::TotalPrice.Set(35);
    PrefKeys::BGMVolume.Set(0.0f);
    PrefKeys::Vibrate.Set(0);
    Preferences().DeleteAll();
    EXPECT_EQ(PrefKeys::TotalPrice.Get(), 0);
    EXPECT_FLOAT_EQ(PrefKeys::BGMVolume.Get(), 1.0f);
    EXPECT_EQ(PrefKeys::Vibrate.Get(), 1);
    EXPECT_FLOAT_EQ(PrefKeys::MUSICVOL.Get(), 1.0f) << "missing, read as 1.0";
    EXPECT_FALSE(PrefKeys::MUSICVOL.IsStored());
    // A default passed to Get replaces the key's own 1.0 for that one read.
    EXPECT_FLOAT_EQ(PrefKeys::BGMVolume.Get(0.0f), 0.0f) << "the music button's own default";
}

TEST_F(SupportTest, KeysKeepTheirKinds) {
    PrefKeys::TotalPrice.Set(25);
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(*Preferences().Find("TotalPrice")));
    PrefKeys::SoundVolume.Set(0.5f);
    EXPECT_TRUE(std::holds_alternative<float>(*Preferences().Find("SoundVolume")));
    // A key written with another kind reads as missing.
    Preferences().SetFloat("TotalBuyDress", 3.0f);
    EXPECT_EQ(PrefKeys::TotalBuyDress.Get(), 0);
    EXPECT_NE(PrefKeys::BGMVolume.Name(), PrefKeys::MUSICVOL.Name()) << "two music volumes, two keys";
}

}  // namespace
}  // namespace fs::game::testing
