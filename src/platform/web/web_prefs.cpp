#include "platform/web/web_prefs.h"

#include <emscripten.h>

#include "platform/web/page.h"

namespace fs::web {
namespace {

class Synced;
// The store of the running program, for what the page tells it.
Synced* current = nullptr;

class Synced final : public PreferencesStore {
public:
    explicit Synced(std::unique_ptr<PreferencesStore> store) : store_(std::move(store)) { current = this; }
    ~Synced() override {
        if (current == this) current = nullptr;
    }

    std::optional<PrefValue> Find(std::string_view key) const override { return store_->Find(key); }
    bool Set(std::string_view key, PrefValue value) override { return Written(store_->Set(key, std::move(value))); }
    // The page cannot wait for the browser's storage: the write is handed over at once (and
    // kept until it is stored), and the browser is asked to keep what the child earns.
    bool SetDurable(std::string_view key, PrefValue value) override {
        const bool ok = store_->SetDurable(key, std::move(value));
        if (ok) fs_web_earned();
        return Written(ok);
    }
    void DeleteAll() override {
        store_->DeleteAll();
        fs_web_files_written();
    }
    PrefEntries Entries() const override { return store_->Entries(); }
    bool ReplaceAll(const PrefEntries& entries) override {
        const bool ok = store_->ReplaceAll(entries);
        fs_web_files_written();
        return ok;
    }
    void Sync() override {
        store_->Sync();
        fs_web_files_written();
    }

private:
    bool Written(bool ok) {
        if (ok) fs_web_files_written();
        return ok;
    }
    std::unique_ptr<PreferencesStore> store_;
};

}  // namespace

std::unique_ptr<PreferencesStore> SyncedAfterWrites(std::unique_ptr<PreferencesStore> store) {
    return std::make_unique<Synced>(std::move(store));
}

}  // namespace fs::web

// The parents' area reads this key (support/preference_keys.h): 1 a refusal not yet said to the
// parent, 2 said; a promise given later forgets it, so that a new refusal is said again.
EMSCRIPTEN_KEEPALIVE void fs_web_storage_kept(int kept) {
    using fs::web::current;
    if (!current) return;
    constexpr std::string_view key = "StorageNotKept";
    const std::optional<fs::PrefValue> stored = current->Find(key);
    const auto* known = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
    if (kept) {
        if (known && *known != 0) current->Set(key, fs::PrefValue(std::int32_t{0}));
    } else if (!known || *known == 0) {
        current->Set(key, fs::PrefValue(std::int32_t{1}));
    }
}
