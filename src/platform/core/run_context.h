#pragma once
// What one run of the program sets up once and reads from: where its assets are, the types its
// scene data may name, and the sprites and clips read from those assets. The caches are keyed by
// the assets folder as well as the name, so a run (or a test) with another folder never gets
// the first folder's clips.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/reflect.h"

namespace fs {

class RunContext {
public:
    /// The run of this process. Main thread.
    static RunContext& Current();

    const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }
    void SetAssetsRoot(std::filesystem::path root) { assetsRoot_ = std::move(root); }
    TypeRegistry& Types() { return types_; }

    /// The sprite or clip read before under `key` from the current assets folder, or null.
    SpriteRef FindSprite(std::string_view key) const;
    ClipRef FindClip(std::string_view key) const;
    SpriteRef KeepSprite(std::string_view key, SpriteRef sprite);
    ClipRef KeepClip(std::string_view key, ClipRef clip);

private:
    std::string KeyOf(std::string_view name) const;

    std::filesystem::path assetsRoot_ = std::filesystem::path(FS_SOURCE_DIR) / "assets";
    TypeRegistry types_;
    // Scenes are also built on loader threads: the caches are shared under this lock.
    mutable std::mutex cacheMutex_;
    std::unordered_map<std::string, SpriteRef> sprites_;
    std::unordered_map<std::string, ClipRef> clips_;
};

}  // namespace fs
