/*
 * Keeps the runs as a stack linked through enclosing_, with innermost at its top. Making a run
 * pushes it and destroying it pops it, so runs must end in the reverse order of their making.
 * Sprites and clips are cached per run under a mutex because loader threads use them too.
 */
#include "platform/scene/run_context.h"

#include <atomic>

#include "platform/base/log.h"
#include "platform/storage/preferences.h"

namespace fs {

namespace {
// Read by loader threads too (their sprites and clips), while the main thread runs.
std::atomic<RunContext*> innermost{nullptr};
}  // namespace

// The process's run owns the type table and never enters innermost; Current falls back to it.
RunContext::RunContext(ProcessTag) : ownTypes_(std::make_unique<TypeRegistry>()), types_(ownTypes_.get()) {}

// Current still means the enclosing run here, since innermost changes only in the body. The assets
// folder is copied, so changing it later in one run leaves the other alone.
RunContext::RunContext()
    : assetsRoot_(Current().AssetsRoot()), types_(&Current().Types()), enclosing_(innermost.load()) {
    innermost.store(this);
}

// Once the delegated constructor has finished, the destructor runs even if this body throws, so
// innermost is still put back.
RunContext::RunContext(RunSetup setup) : RunContext() {
    previousEcho_ = DebugLog::Echo();
    restoreEcho_ = true;
    DebugLog::SetEcho(setup.echoLog);
    if (setup.clearLog) DebugLog::Clear();
    if (setup.preferences) UsePreferences(std::move(setup.preferences));
}

RunContext::~RunContext() {
    if (previousPreferences_) InstallPreferences(std::move(previousPreferences_));
    if (restoreEcho_) DebugLog::SetEcho(previousEcho_);
    innermost.store(enclosing_);
}

RunSetup RunSetup::Quiet() { return {.preferences = MakeMemoryPreferences(), .echoLog = false, .clearLog = true}; }

void RunContext::UsePreferences(std::unique_ptr<PreferencesStore> store) {
    auto previous = InstallPreferences(std::move(store));
    // Only the first store displaced belongs to the enclosing run; stores displaced by later calls
    // are this run's own and are dropped.
    if (!previousPreferences_) previousPreferences_ = std::move(previous);
}

RunContext& RunContext::Current() {
    if (RunContext* run = innermost.load()) return *run;
    static RunContext process{ProcessTag{}};
    return process;
}

bool RunContext::FirstTime(std::string_view key) {
    std::lock_guard lock(cacheMutex_);
    return asked_.emplace(key).second;
}

std::string RunContext::KeyOf(std::string_view name) const {
    std::string key = assetsRoot_.native();
    // The zero character keeps folder and name apart: without it, "a" with "bc" and "ab" with "c"
    // would share a key.
    key += '\0';
    key += name;
    return key;
}

SpriteRef RunContext::FindSprite(std::string_view key) const {
    std::lock_guard lock(cacheMutex_);
    auto it = sprites_.find(KeyOf(key));
    return it == sprites_.end() ? nullptr : it->second;
}

ClipRef RunContext::FindClip(std::string_view key) const {
    std::lock_guard lock(cacheMutex_);
    auto it = clips_.find(KeyOf(key));
    return it == clips_.end() ? nullptr : it->second;
}

SpriteRef RunContext::KeepSprite(std::string_view key, SpriteRef sprite) {
    std::lock_guard lock(cacheMutex_);
    // When two threads have read the same sprite, the first one kept wins and both callers get it.
    return sprites_.try_emplace(KeyOf(key), std::move(sprite)).first->second;
}

ClipRef RunContext::KeepClip(std::string_view key, ClipRef clip) {
    std::lock_guard lock(cacheMutex_);
    return clips_.try_emplace(KeyOf(key), std::move(clip)).first->second;
}

}  // namespace fs
