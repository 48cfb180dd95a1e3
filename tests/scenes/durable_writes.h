#pragma once
// A memory store that remembers which keys were written durably, for tests of the code that
// stores what a child earns.

#include <set>
#include <string>
#include <string_view>

#include "platform/storage/preferences.h"

namespace fs::game::testing {

class DurableWrites final : public PreferencesStore {
public:
    /// Installs a new recorder as the game's store and returns it (owned by the store slot).
    static DurableWrites& Install() {
        auto owned = std::make_unique<DurableWrites>();
        DurableWrites& recorder = *owned;
        InstallPreferences(std::move(owned));
        return recorder;
    }

    std::optional<PrefValue> Find(std::string_view key) const override { return values_->Find(key); }
    bool Set(std::string_view key, PrefValue value) override {
        durable_.erase(std::string(key));
        return values_->Set(key, std::move(value));
    }
    bool SetDurable(std::string_view key, PrefValue value) override {
        durable_.insert(std::string(key));
        return values_->Set(key, std::move(value));
    }
    void DeleteAll() override {
        durable_.clear();
        values_->DeleteAll();
    }
    PrefEntries Entries() const override { return values_->Entries(); }
    void Sync() override { ++syncs_; }

    /// True when the last write of `key` was durable.
    bool Durable(std::string_view key) const { return durable_.count(std::string(key)) != 0; }
    int Syncs() const { return syncs_; }

private:
    std::unique_ptr<PreferencesStore> values_ = MakeMemoryPreferences();
    std::set<std::string> durable_;
    int syncs_ = 0;
};

}  // namespace fs::game::testing
