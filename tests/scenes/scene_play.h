#pragma once
// Playing a scene in a test as a child would: scene data built here (JSON, through the scene
// loader, so the loader's checks run), a fresh engine and memory store per test, frames of a
// fixed 1/60 s, and the pointer pressed, moved and released at world points through the
// "Main Camera". A table case may make an `Engine` of its own for a fresh scene; the helpers
// act on the current engine. A sound rig (AudioManager and SettingsManager) lets tests count the cues.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/headless/recording_services.h"
#include "platform/scene/components.h"
#include "platform/storage/preferences.h"
#include "scenes/dress_up.h"
#include "scenes/make_over.h"
#include "scenes/registration.h"
#include "scenes/spa.h"

namespace fs::game::testing {

using Json = nlohmann::json;

// ---- Scene data -------------------------------------------------------------------------------

inline Json Node(std::string name, Vec3 at = {}, Json components = Json::array(), Json children = Json::array()) {
    Json o = {{"name", std::move(name)}, {"position", {at.x, at.y, at.z}}};
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

inline Json Rect(float w, float h) { return {{"type", "RectTransform"}, {"sizeDelta", {w, h}}}; }
inline Json Picture(const std::string& emoji, bool hittable = true) {
    return {{"type", "Image"}, {"sprite", "emoji:" + emoji}, {"raycastTarget", hittable}};
}
/// A sprite of its own size, so that tests can tell pictures apart by their width.
inline Json Sized(const std::string& emoji, float w, float h) { return {{"emoji", emoji}, {"size", {w, h}}}; }

/// A button that sends `op` (with `arg`, when given) to the object at `target`.
inline Json ButtonNode(std::string name, Vec3 at, const std::string& target, const std::string& op,
                       Json arg = nullptr) {
    Json binding = {{"target", target}, {"operation", op}};
    if (!arg.is_null()) binding["arg"] = std::move(arg);
    return Node(std::move(name), at,
                {Rect(90, 70),
                 {{"type", "Image"}, {"sprite", "shape:roundrect"}},
                 {{"type", "Button"}, {"onClick", {binding}}}});
}

/// Begin-drag (passing the object), drag and end-drag bound to three operations of `target`.
inline Json DragEvents(const std::string& target, const std::string& begin, const std::string& drag,
                       const std::string& end) {
    return {{"type", "EventTrigger"},
            {"beginDrag", {{{"target", target}, {"operation", begin}, {"dynamic", true}}}},
            {"drag", {{{"target", target}, {"operation", drag}}}},
            {"endDrag", {{{"target", target}, {"operation", end}}}}};
}

/// An audio manager with a clip on every source, and the scene's settings manager pointing at it.
inline Json SoundRig() {
    const Json clip = {{"length", 0.5}, {"wave", "sine"}, {"frequency", 440}};
    const char* sources[] = {"bgmSrc",      "btnClickSrc",    "settingClickSrc", "revealSrc",
                             "dropSrc",     "levelFinishSrc", "particleSrc1",    "particleSrc2",
                             "specialSrc1", "specialSrc2",    "LoopSnd"};
    Json manager = {{"type", "AudioManager"}, {"clips", {clip, clip, clip, clip}}};
    Json children = Json::array();
    for (const char* s : sources) {
        manager[s] = std::string("./") + s;
        children.push_back(Node(s, {}, {{{"type", "AudioSource"}, {"clip", clip}}}));
    }
    Json audio = Node("Audio", {}, {manager}, children);
    audio["tag"] = "Audio";
    return {audio, Node("Settings", {}, {{{"type", "SettingsManager"}, {"audioMngr", "/Audio"}}})};
}

/// A scene of `objects` with the game's camera: orthographic, half-height 5, 100 units behind
/// the canvas plane (the dragged object lands on z = 0), and the sound rig.
inline Json SceneOf(Json objects) {
    Json all = {Node("Main Camera", {0, 0, -100}, {{{"type", "Camera"}, {"orthographicSize", 5}}})};
    for (auto& o : SoundRig()) all.push_back(o);
    for (auto& o : objects) all.push_back(o);
    return {{"name", "Test"}, {"objects", all}};
}

// ---- Playing --------------------------------------------------------------------------------

class ScenePlay : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    ScenePlay() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
        RegisterSceneTypes();
    }

    /// The loader's problems with `scene` (none: it would load).
    std::vector<std::string> Problems(const Json& scene) {
        return Eng().Loader().Build(scene.dump(), "test.json", "Test").errors;
    }
    /// One of the loader's problems with `scene` says `problem`.
    void ExpectAProblemSaying(const Json& scene, const std::string& problem) {
        const auto problems = Problems(scene);
        bool found = false;
        for (const auto& p : problems) found = found || p.find(problem) != std::string::npos;
        EXPECT_TRUE(found) << "problems: " << ::testing::PrintToString(problems);
    }

    /// Loads `scene` and runs its first frame (every behaviour has started).
    void Load(const Json& scene) {
        BuiltScene built = Eng().Loader().Build(scene.dump(), "test.json", "Test");
        for (const auto& e : built.errors) ADD_FAILURE() << e;
        ASSERT_TRUE(built);
        Eng().AddScene(std::move(built.scene), false);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Eng().Step(kDt);
    }
    /// Frames until `seconds` of game time have passed.
    void Wait(double seconds) {
        const double end = Eng().GameClock() + seconds - 1e-6;
        while (Eng().GameClock() < end) Eng().Step(kDt);
    }

    /// The object at a path of names from a scene root, active or not.
    SceneObject& Object(const std::string& path) {
        SceneObject* found = nullptr;
        Eng().ForEachObject([&](SceneObject& o) {
            if (!found && o.Path() == path) found = &o;
        });
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool Active(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    std::string NameOf(const std::string& path) { return Object(path).Name(); }

    Vec2 Screen(Vec3 world) {
        const Vec3 s = Get<Camera>("Main Camera").WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // The pointer, one frame per event.
    void Press(Vec3 world) {
        Eng().Input().PointerDown(Screen(world));
        Frames(1);
    }
    void MoveTo(Vec3 world) {
        Eng().Input().PointerMove(Screen(world));
        Frames(1);
    }
    void Release(Vec3 world) {
        Eng().Input().PointerUp(Screen(world));
        Frames(1);
    }
    /// Press on the object, move to `to` in `steps` moves (a drag event each), release there.
    void Drag(const std::string& path, Vec3 to, int steps = 4) {
        const Vec3 from = Object(path).Position();
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(Vec3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }
    void Click(const std::string& path) {
        const Vec3 at = Object(path).Position();
        Press(at);
        Release(at);
    }

    /// Clip starts on a source of the sound rig.
    long long Plays(const std::string& source) { return Get<AudioSource>("Audio/" + source).PlayCount(); }
    /// Entries of the debug log that name `what` (the engine's skipped-call lines, …).
    std::size_t LogLinesWith(const std::string& what) {
        std::size_t n = 0;
        for (const auto& l : DebugLog::Lines()) n += l.find(what) != std::string::npos;
        return n;
    }

    /// The current engine: the fixture's, or one a test case makes for a scene of its own.
    static Engine& Eng() { return Engine::Current(); }

    Engine engine{std::make_unique<RecordingServices>()};
};

}  // namespace fs::game::testing
