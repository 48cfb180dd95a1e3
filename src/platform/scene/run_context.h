#pragma once
// What one run of the program sets up once and reads from: where its assets are, the types its
// scene data may name, the sprites and clips read from those assets, its preferences and how
// its debug log is kept. Each run has its own (a run that ends takes its folder and caches with
// it, and gives back the preferences and log echo it found); the caches are keyed by the assets
// folder as well as the name, so a run (or a test) with another folder never gets the first
// folder's clips.
//
// A test or a tool sets up a whole run in one line, and the run ends with its scope:
//
//     RunContext run{RunSetup::Quiet()};  // memory preferences, a quiet and empty log
//
// An engine made while it lives is the current one until it goes (Engine::Current).

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/assets.h"
#include "platform/scene/reflect.h"

namespace fs {

class PreferencesStore;

/// What a run installs for its life, each part given back when it ends.
struct RunSetup {
    /// The preferences it reads and writes (null: the enclosing run's stay).
    std::unique_ptr<PreferencesStore> preferences;
    /// Whether the debug log is also written to stdout, and whether it starts empty.
    bool echoLog = true;
    bool clearLog = false;
    /// A fresh store in memory, the log kept quiet and emptied: what a test's run wants.
    static RunSetup Quiet();
};

class RunContext {
public:
    /// A run of its own from now until it is destroyed (a program run makes one, and so may a
    /// test): it starts in the assets folder of the run it was made in, with empty caches, and
    /// reads the program's one table of types. Runs nest; made and destroyed on the main thread.
    RunContext();
    /// As RunContext(), and installs what `setup` says until it ends.
    explicit RunContext(RunSetup setup);
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    /// The innermost run alive, or the process's own when none is.
    static RunContext& Current();

    const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }
    void SetAssetsRoot(std::filesystem::path root) { assetsRoot_ = std::move(root); }
    /// The types scene data may name: the program's classes, one table for every run.
    TypeRegistry& Types() { return *types_; }

    /// The preferences file this run was given (":memory:" when none is kept); empty when the
    /// run was not started as a program (a test's).
    const std::string& PreferencesPath() const { return preferencesPath_; }
    void SetPreferencesPath(std::string path) { preferencesPath_ = std::move(path); }
    /// Installs `store` as the preferences until the run ends (then the ones it found return).
    void UsePreferences(std::unique_ptr<PreferencesStore> store);
    /// True the first time this run asks with `key`, false after: for what is said once a run.
    bool FirstTime(std::string_view key);

    /// The sprite or clip read before under `key` from the current assets folder, or null.
    SpriteRef FindSprite(std::string_view key) const;
    ClipRef FindClip(std::string_view key) const;
    SpriteRef KeepSprite(std::string_view key, SpriteRef sprite);
    ClipRef KeepClip(std::string_view key, ClipRef clip);

private:
    struct ProcessTag {};
    explicit RunContext(ProcessTag);
    std::string KeyOf(std::string_view name) const;

    std::filesystem::path assetsRoot_ = std::filesystem::path(FS_SOURCE_DIR) / "assets";
    std::string preferencesPath_;
    std::set<std::string, std::less<>> asked_;
    std::unique_ptr<TypeRegistry> ownTypes_;  // the process's run only
    TypeRegistry* types_;
    RunContext* enclosing_ = nullptr;
    std::unique_ptr<PreferencesStore> previousPreferences_;  // the enclosing run's, given back
    bool previousEcho_ = true;
    bool restoreEcho_ = false;
    // Scenes are also built on loader threads: the caches are shared under this lock.
    mutable std::mutex cacheMutex_;
    std::unordered_map<std::string, SpriteRef> sprites_;
    std::unordered_map<std::string, ClipRef> clips_;
};

}  // namespace fs
