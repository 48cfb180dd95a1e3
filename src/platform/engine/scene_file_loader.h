#pragma once
// Loading scenes and object templates from the JSON files under assets/ into the engine (the
// reading and building is data/scene_reader.h's).
//
// A scene file is checked whole before anything changes: a bad file is logged and leaves the
// current scene as it is. Loads by name are
// carried out at the end of the frame, so the behaviour that asked keeps running safely;
// asynchronous loads read, parse and build the scene on a worker thread while frames run, and
// only add it on the main thread.

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/scene_reader.h"
#include "platform/scene/scene.h"

namespace fs {

class Engine;

/// Progress of an asynchronous load: 0.1 to 0.9 while reading, parsing and building off the
/// main thread, 1 once the scene is in place.
class LoadHandle {
public:
    float Progress() const { return progress_.load(); }
    bool IsDone() const { return done_.load(); }
    /// True when the load ended without a scene (unknown name or a bad file).
    bool Failed() const { return failed_.load(); }
    /// A handle that stands for no load: done at once, progress 0, not failed.
    static std::shared_ptr<LoadHandle> NoLoad() {
        auto h = std::make_shared<LoadHandle>();
        h->done_ = true;
        return h;
    }

private:
    friend class SceneFileLoader;
    std::atomic<float> progress_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
};

enum class LoadMode { Single = 0, Additive = 1 };

class SceneFileLoader {
public:
    explicit SceneFileLoader(Engine& engine);
    ~SceneFileLoader();

    /// Scene names in build order (assets/scenes/build.json, else the files sorted by name).
    const std::vector<std::string>& BuildList();
    int BuildIndexOf(std::string_view name);
    bool Exists(std::string_view name);

    /// Checks the scene file now and loads it at the end of the frame. A bad or unknown
    /// scene is logged (one line per problem) and false returned; nothing changes.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Loads now, outside any frame (the program's first scene, the scripted runner, tests).
    bool LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
    /// Starts an asynchronous load; the handle reports progress and completion. An unknown
    /// name gives a handle that is already done and failed.
    std::shared_ptr<LoadHandle> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<LoadHandle> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);

    /// Builds a scene from JSON text (`file` names it in errors); nothing is added.
    BuiltScene Build(std::string_view text, std::string file, std::string sceneName);
    /// Reads and builds the scene file of `name`.
    BuiltScene BuildFile(std::string_view name);

    /// An object template stored under assets/resources/<path>.json, built once and kept;
    /// null when there is none (a bad file is logged).
    const SceneObject* LoadResource(std::string_view path);

    /// Carries out the loads that are due (called by the engine at the end of each frame).
    void ApplyPending();
    /// Whether a load waits to be carried out.
    bool Busy() const { return !pending_.empty(); }
    /// Files are looked up under this folder (default: the assets folder's scenes/).
    void SetScenesFolder(std::filesystem::path folder);
    LoadLimits limits;
    /// With this set, an asynchronous load finishes at the end of the frame in which it was
    /// asked for, whatever the worker's speed: headless runs and tests repeat frame for frame.
    bool waitForParsing = false;

private:
    struct Pending {
        std::string name;
        LoadMode mode = LoadMode::Single;
        std::shared_ptr<LoadHandle> handle;
        std::future<BuiltScene> building;  // async: read, parsed and built off the main thread
        BuiltScene built;
    };
    std::filesystem::path SceneFile(std::string_view name) const;
    /// True for a scene of the build list; otherwise logs the one line that says so.
    bool Known(std::string_view name);
    void Finish(Pending& p);

    Engine& engine_;
    std::filesystem::path folder_;
    std::vector<std::string> buildList_;
    bool buildListRead_ = false;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> resources_;
};

}  // namespace fs
