/*
 * Typed reads over a key-value store, an in-memory store, and the single slot holding the store in
 * use. Reads go through Find and check the kind of what it returns, so they work the same for any
 * store put in the slot.
 */
#include "platform/storage/preferences.h"

#include <map>

namespace fs {

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto v = Find(key);
    if (v)
        if (auto* i = std::get_if<std::int32_t>(&*v)) return *i;
    // Reached for a missing key and for another kind alike; a stored float 2.0 is not converted to
    // 2.
    return defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Find(key);
    if (v)
        if (auto* f = std::get_if<float>(&*v)) return *f;
    return defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Find(key);
    if (v)
        if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return std::string(defaultValue);
}

namespace {

class MemoryPreferences final : public PreferencesStore {
public:
    std::optional<PrefValue> Find(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view key, PrefValue value) override {
        values_.insert_or_assign(std::string(key), std::move(value));
        return true;
    }
    void DeleteAll() override { values_.clear(); }
    PrefEntries Entries() const override { return {values_.begin(), values_.end()}; }

private:
    // The transparent comparison lets Find look up a string_view without building a string.
    std::map<std::string, PrefValue, std::less<>> values_;
};

// Built on first use with a memory store, so the slot is filled before anyone reads it.
std::unique_ptr<PreferencesStore>& current() {
    static std::unique_ptr<PreferencesStore> store = MakeMemoryPreferences();
    return store;
}

}  // namespace

std::unique_ptr<PreferencesStore> MakeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

PreferencesStore& Preferences() { return *current(); }

std::unique_ptr<PreferencesStore> InstallPreferences(std::unique_ptr<PreferencesStore> store) {
    auto old = std::move(current());
    // A null store is replaced by an empty memory store, which keeps Preferences() from
    // dereferencing null.
    current() = store ? std::move(store) : MakeMemoryPreferences();
    return old;
}

}  // namespace fs
