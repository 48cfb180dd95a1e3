#pragma once
// The preferences store: a persistent map from string keys to one value each, an integer,
// a float or a string, whose kind is kept. Everything the game remembers across runs is here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fs {

using PrefValue = std::variant<std::int32_t, float, std::string>;
/// Every key with its value, in key order.
using PrefEntries = std::vector<std::pair<std::string, PrefValue>>;

/// A store of preference values. Main thread only.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    /// The stored value of `key`, if any.
    virtual std::optional<PrefValue> Find(std::string_view key) const = 0;
    /// Replaces the value and its kind. Returns false when the write did not reach the file:
    /// the value is then kept in memory for the rest of the run (and tried again with the next
    /// write), and the failure is logged once per kind.
    virtual bool Set(std::string_view key, PrefValue value) = 0;
    /// As Set, and the value is on the disk when this returns, so that a power cut cannot take
    /// it back (a synced commit, a few milliseconds on a disk: for what a child earns, a level
    /// finished or an item unlocked, never for a slider).
    virtual bool SetDurable(std::string_view key, PrefValue value) { return Set(key, std::move(value)); }
    /// Removes every key.
    virtual void DeleteAll() = 0;
    /// Every key stored, in key order.
    virtual PrefEntries Entries() const = 0;
    /// Every key replaced by `entries` (distinct keys), in one step where the store can: a file
    /// holds the old keys or the new ones, never a mix. On the disk when this returns.
    virtual bool ReplaceAll(const PrefEntries& entries) {
        DeleteAll();
        bool ok = true;
        for (const auto& [key, value] : entries) ok = SetDurable(key, value) && ok;
        return ok;
    }
    /// Makes every write so far durable and keeps the journal small; called at every scene
    /// change. Costs a sync of the disk when something was written since the last one.
    virtual void Sync() {}

    // A read names its kind: a key missing, or stored with another kind, yields the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const { return Find(key).has_value(); }

    bool SetInt(std::string_view key, std::int32_t value) { return Set(key, value); }
    bool SetFloat(std::string_view key, float value) { return Set(key, value); }
    bool SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }
};

/// Values kept in memory only; for tests.
std::unique_ptr<PreferencesStore> MakeMemoryPreferences();

/// The store the game uses while it runs (the memory store until one is installed).
PreferencesStore& Preferences();
/// Installs `store` as the game's store; returns the one it replaces.
std::unique_ptr<PreferencesStore> InstallPreferences(std::unique_ptr<PreferencesStore> store);

}  // namespace fs
