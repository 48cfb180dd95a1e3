#pragma once
// Reading scene files and object templates into detached objects.
//
// A file is checked whole: every problem is collected (file, JSON pointer, reason) and nothing
// of a bad file is kept. What is built is not in any world yet; adding a built scene is the
// loader's business (engine/scene_file_loader.h). Safe to call off the main thread.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene.h"

namespace fs {

struct LoadLimits {
    std::size_t maxFileBytes = 16u << 20;
    int maxDepth = 64;
    std::size_t maxObjects = 200000;
    int maxTemplateNesting = 8;
};

/// A scene built from its file but not yet added to a world.
struct BuiltScene {
    std::unique_ptr<Scene> scene;
    std::vector<std::string> errors;
    explicit operator bool() const { return scene != nullptr; }
};

/// The whole text of `path`, or empty with `error` set ("cannot be read", "is N bytes, over the
/// limit of M").
std::string ReadSceneText(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);

/// Builds scene `sceneName` from the JSON text of its file (`file` names it in errors).
BuiltScene BuildSceneText(const LoadLimits& limits, std::string_view text, const std::string& file,
                          const std::string& sceneName, int buildIndex);

/// Builds an object template's text as a scene of its one object (`file` names it in errors).
BuiltScene BuildTemplateText(const LoadLimits& limits, std::string_view text, const std::string& file,
                             const std::string& name);

/// Logs "<what>: N errors" and then each error, one line apiece.
void LogLoadErrors(std::string_view what, const std::vector<std::string>& errors);

}  // namespace fs
