/*
 * Caches sprites and clips under the current assets folder; entries of an earlier folder stay
 * stored and are found again if it is set back.
 */
#include "platform/core/run_context.h"

namespace fs {

RunContext& RunContext::Current() {
    static RunContext run;
    return run;
}

std::string RunContext::KeyOf(std::string_view name) const {
    std::string key = assetsRoot_.native();
    // Keeps folder and name apart: without it, "/a" with "bc" and "/ab" with "c" would share the
    // key "/abc".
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
    // When two threads read the same sprite, the first one kept wins and both get it.
    return sprites_.try_emplace(KeyOf(key), std::move(sprite)).first->second;
}

ClipRef RunContext::KeepClip(std::string_view key, ClipRef clip) {
    std::lock_guard lock(cacheMutex_);
    return clips_.try_emplace(KeyOf(key), std::move(clip)).first->second;
}

}  // namespace fs
