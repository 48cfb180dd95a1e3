/*
 * Turns scene files into built scenes and hands them to the engine. LoadScene builds within the
 * call and LoadSceneAsync on a worker; both put an entry in one queue, which ApplyPending empties
 * from the front, Finish then adding the scene or marking its handle failed. LoadSceneNow bypasses
 * the queue. Names are checked against the build list, which is cached until the folder changes.
 * Object templates take a separate path and stay cached as long as the loader lives.
 */
#include "platform/engine/scene_file_loader.h"

#include <algorithm>
#include <fstream>

#include "platform/base/compat.h"
#include "platform/base/log.h"
#include "platform/data/field_io.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace fs {

SceneFileLoader::SceneFileLoader(Engine& engine) : engine_(engine), folder_(Assets::Root() / "scenes") {}

// A worker's build cannot be cancelled, so destruction blocks until each one has ended. A deferred
// build runs here on wait(), and its scene is dropped without being added.
SceneFileLoader::~SceneFileLoader() {
    for (auto& p : pending_)
        if (p->building.valid()) p->building.wait();
}

// Clearing the flag makes the next BuildList() read the new folder. Loads already queued are
// unaffected: they hold a built scene or their own copy of the path.
void SceneFileLoader::SetScenesFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    buildListRead_ = false;
}

// Names from build.json come first in their own order, then the remaining files sorted. With
// ["Menu", "Game"] in build.json and files Bonus, Game and Menu, the list is Menu, Game, Bonus, so
// Bonus has index 2. The reference is to the cached member, which is refilled after
// SetScenesFolder.
const std::vector<std::string>& SceneFileLoader::BuildList() {
    if (buildListRead_) return buildList_;
    // Set before reading, so a missing or malformed build.json is not read and logged again on
    // every lookup.
    buildListRead_ = true;
    buildList_.clear();
    std::ifstream in(folder_ / "build.json");
    if (in) {
        // With exceptions off, malformed JSON gives a discarded value, which is not an array and
        // so ends in the log line below.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_array()) {
            for (auto& n : j)
                if (n.is_string()) buildList_.push_back(n.get<std::string>());
        } else {
            DebugLog::Log((folder_ / "build.json").string() + ": expected a list of scene names");
        }
    }
    std::vector<std::string> rest;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder_, ec))
        if (e.path().extension() == ".json" && e.path().stem() != "build") {
            auto n = e.path().stem().string();
            if (std::find(buildList_.begin(), buildList_.end(), n) == buildList_.end()) rest.push_back(n);
        }
    // Directory order is unspecified; sorting keeps build indices the same from one machine to
    // another.
    std::sort(rest.begin(), rest.end());
    buildList_.insert(buildList_.end(), rest.begin(), rest.end());
    return buildList_;
}

int SceneFileLoader::BuildIndexOf(std::string_view name) {
    const auto& l = BuildList();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

// Asks the cached list, not the disk: a name in build.json counts even if its file is absent.
bool SceneFileLoader::Exists(std::string_view name) { return BuildIndexOf(name) >= 0; }

std::filesystem::path SceneFileLoader::SceneFile(std::string_view name) const {
    return folder_ / (std::string(name) + ".json");
}

BuiltScene SceneFileLoader::Build(std::string_view text, std::string file, std::string sceneName) {
    return BuildSceneText(limits, text, file, sceneName, BuildIndexOf(sceneName));
}

BuiltScene SceneFileLoader::BuildFile(std::string_view name) {
    BuiltScene out;
    const std::string file = "scenes/" + std::string(name) + ".json";
    // Names with a separator or a leading dot are refused even if build.json lists them, so the
    // path built below stays directly inside the scenes folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.starts_with(".") || !Exists(name)) {
        out.errors.push_back("no scene named '" + std::string(name) + "'");
        return out;
    }
    std::string err;
    const std::string text = ReadSceneText(SceneFile(name), limits.maxFileBytes, err);
    if (!err.empty()) {
        out.errors.push_back(file + ": file " + err);
        return out;
    }
    return Build(text, file, std::string(name));
}

bool SceneFileLoader::Known(std::string_view name) {
    if (!name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
        Exists(name))
        return true;
    DebugLog::Log("Scene '" + std::string(name) + "' not loaded: no scene named '" + std::string(name) + "'");
    return false;
}

// The file is read and built within this call, so the caller learns of a bad file at once; only
// adding the scene waits for ApplyPending. The entry has no future, which tells ApplyPending that
// it is ready.
bool SceneFileLoader::LoadScene(std::string_view name, LoadMode mode) {
    if (!Known(name)) return false;
    auto built = BuildFile(name);
    if (!built) {
        LogLoadErrors("Scene '" + std::string(name) + "' not loaded", built.errors);
        return false;
    }
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->mode = mode;
    p->built = std::move(built);
    pending_.push_back(std::move(p));
    return true;
}

bool SceneFileLoader::LoadScene(int buildIndex, LoadMode mode) {
    const auto& l = BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(l.size())) {
        DebugLog::Log("Scene " + std::to_string(buildIndex) + " not loaded: no scene has that build index");
        return false;
    }
    return LoadScene(l[static_cast<std::size_t>(buildIndex)], mode);
}

bool SceneFileLoader::LoadSceneNow(std::string_view name, LoadMode mode) {
    if (!Known(name)) return false;
    auto built = BuildFile(name);
    if (!built) {
        LogLoadErrors("Scene '" + std::string(name) + "' not loaded", built.errors);
        return false;
    }
    // Takes effect before this call returns, ahead of loads still in the queue.
    engine_.AddScene(std::move(built.scene), mode == LoadMode::Additive);
    return true;
}

std::shared_ptr<LoadHandle> SceneFileLoader::LoadSceneAsync(std::string_view name, LoadMode mode) {
    auto handle = std::make_shared<LoadHandle>();
    if (!Known(name)) {
        handle->failed_ = true;
        handle->done_ = true;
        return handle;
    }
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->mode = mode;
    p->handle = handle;
    // Everything the worker needs is copied here on the calling thread. BuildIndexOf may fill the
    // unlocked build list, and `limits` or the folder may change while the build runs.
    const auto path = SceneFile(name);
    const std::string file = "scenes/" + std::string(name) + ".json";
    const LoadLimits lim = limits;
    const std::string sceneName(name);
    const int buildIndex = BuildIndexOf(name);
    // Read, parsed and built here; only adding the scene is left to the main thread. Without
    // threads the build waits for the frame that applies it.
    p->building = std::async(kThreads ? std::launch::async : std::launch::deferred,
                             [path, file, lim, handle, sceneName, buildIndex] {
                                 // Held until the lambda returns, so it spans both the reading and
                                 // the building.
                                 OffThreadBuild offThread;
                                 handle->progress_ = 0.1f;
                                 std::string err;
                                 const std::string text = ReadSceneText(path, lim.maxFileBytes, err);
                                 handle->progress_ = 0.3f;
                                 if (!err.empty()) {
                                     BuiltScene out;
                                     out.errors.push_back(file + ": file " + err);
                                     return out;
                                 }
                                 BuiltScene out = BuildSceneText(lim, text, file, sceneName, buildIndex);
                                 handle->progress_ = 0.9f;
                                 return out;
                             });
    pending_.push_back(std::move(p));
    return handle;
}

std::shared_ptr<LoadHandle> SceneFileLoader::LoadSceneAsync(int buildIndex, LoadMode mode) {
    const auto& l = BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(l.size())) {
        // A bad index still gives a handle, never null, already done so that a caller polling
        // IsDone() does not wait forever.
        auto handle = std::make_shared<LoadHandle>();
        DebugLog::Log("Scene " + std::to_string(buildIndex) + " not loaded: no scene has that build index");
        handle->failed_ = true;
        handle->done_ = true;
        return handle;
    }
    return LoadSceneAsync(l[static_cast<std::size_t>(buildIndex)], mode);
}

void SceneFileLoader::ApplyPending() {
    // In request order; an async load that is still building holds back the ones after it.
    while (!pending_.empty()) {
        Pending& p = *pending_.front();
        if (p.building.valid()) {
            // A deferred build reports `deferred`, not `timeout`, so it goes on to get(), which
            // runs it here. With waitForParsing the poll is skipped and get() blocks until the
            // worker is finished.
            if (!waitForParsing && p.building.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
            p.built = p.building.get();
        }
        // Taken off the queue before Finish because AddScene starts the new objects, which may ask
        // for further loads and make the vector reallocate. Such loads are picked up by this same
        // loop.
        auto owned = std::move(pending_.front());
        pending_.erase(pending_.begin());
        Finish(*owned);
    }
}

void SceneFileLoader::Finish(Pending& p) {
    if (!p.built) {
        LogLoadErrors("Scene '" + p.name + "' not loaded", p.built.errors);
        if (p.handle) {
            // Set before done_, so that whoever sees the load done can already tell whether it
            // failed.
            p.handle->failed_ = true;
            p.handle->done_ = true;
        }
        return;
    }
    engine_.AddScene(std::move(p.built.scene), p.mode == LoadMode::Additive);
    if (p.handle) {
        p.handle->progress_ = 1.0f;
        p.handle->done_ = true;
    }
}

// The loader owns the returned object and hands out the same pointer on later calls. Failures are
// not cached, so a path that gave null is tried again next time.
const SceneObject* SceneFileLoader::LoadResource(std::string_view path) {
    if (auto it = resources_.find(path); it != resources_.end()) return it->second.get();
    auto file = Assets::Resolve("resources/" + std::string(path) + ".json");
    std::error_code ec;
    if (!file || !std::filesystem::exists(*file, ec)) return nullptr;
    // A template is a scene of one object that never runs.
    std::string err;
    const std::string text = ReadSceneText(*file, limits.maxFileBytes, err);
    const std::string name = "resources/" + std::string(path) + ".json";
    if (!err.empty()) {
        DebugLog::Log(name + ": file " + err);
        return nullptr;
    }
    auto built = BuildTemplateText(limits, text, name, std::string(path));
    if (!built || built.scene->RootCount() != 1) {
        LogLoadErrors("Template '" + std::string(path) + "' not loaded", built.errors);
        return nullptr;
    }
    // Ownership of the root moves out of the built scene, so the template survives when that scene
    // is destroyed on return.
    auto root = built.scene->RemoveRoot(built.scene->Root(0));
    const SceneObject* out = root.get();
    resources_.emplace(std::string(path), std::move(root));
    return out;
}

}  // namespace fs
