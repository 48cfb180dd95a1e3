/*
 * Checks that the in-memory preference store keeps a value together with its kind and falls back
 * to the caller's default for a missing key or another kind.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

TEST(MemoryPreferences, KeepsKindsAndDefaults) {
    auto prefs = MakeMemoryPreferences();
    prefs->SetInt("TotalPrice", 35);
    prefs->SetFloat("BGMVolume", 0.5f);
    prefs->SetString("rewards", "0101");
    EXPECT_EQ(prefs->GetInt("TotalPrice"), 35);
    EXPECT_FLOAT_EQ(prefs->GetFloat("BGMVolume", 1.0f), 0.5f);
    EXPECT_EQ(prefs->GetString("rewards"), "0101");
    // Another kind under the same key reads as missing.
    EXPECT_EQ(prefs->GetInt("BGMVolume", 7), 7);
    EXPECT_FLOAT_EQ(prefs->GetFloat("missing", 1.0f), 1.0f);
    // Writing a string over the integer replaces the kind too, so the integer read gives -1.
    prefs->SetString("TotalPrice", "x");
    EXPECT_EQ(prefs->GetInt("TotalPrice", -1), -1);
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("rewards"));
}

}  // namespace
}  // namespace fs
