#pragma once
// The preferences store: a persistent map from string keys to one value each, an integer,
// a float or a string, whose kind is kept. Everything the game remembers across runs is here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fs {

using PrefValue = std::variant<std::int32_t, float, std::string>;

/// A store of preference values. Main thread only.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    /// The stored value of `key`, if any.
    virtual std::optional<PrefValue> Find(std::string_view key) const = 0;
    /// Replaces the value and its kind. A write that cannot be made durable is logged and
    /// the value is kept in memory for the rest of the run.
    virtual void Set(std::string_view key, PrefValue value) = 0;
    /// Removes every key.
    virtual void DeleteAll() = 0;

    // A read names its kind: a key missing, or stored with another kind, yields the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const { return Find(key).has_value(); }

    void SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
};

/// Values kept in memory only; for tests.
std::unique_ptr<PreferencesStore> MakeMemoryPreferences();

/// The store the game uses while it runs (the memory store until one is installed).
PreferencesStore& Preferences();
/// Installs `store` as the game's store; returns the one it replaces.
std::unique_ptr<PreferencesStore> InstallPreferences(std::unique_ptr<PreferencesStore> store);

}  // namespace fs
