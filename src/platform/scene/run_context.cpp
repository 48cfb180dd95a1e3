#include "platform/scene/run_context.h"

#include <atomic>

namespace fs {

namespace {
// Read by loader threads too (their sprites and clips), while the main thread runs.
std::atomic<RunContext*> innermost{nullptr};
}  // namespace

RunContext::RunContext(ProcessTag) : ownTypes_(std::make_unique<TypeRegistry>()), types_(ownTypes_.get()) {}

RunContext::RunContext()
    : assetsRoot_(Current().AssetsRoot()), types_(&Current().Types()), enclosing_(innermost.load()) {
    innermost.store(this);
}

RunContext::~RunContext() { innermost.store(enclosing_); }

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
    return sprites_.try_emplace(KeyOf(key), std::move(sprite)).first->second;
}

ClipRef RunContext::KeepClip(std::string_view key, ClipRef clip) {
    std::lock_guard lock(cacheMutex_);
    return clips_.try_emplace(KeyOf(key), std::move(clip)).first->second;
}

}  // namespace fs
