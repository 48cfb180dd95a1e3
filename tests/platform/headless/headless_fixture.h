/*
 * Runs scenes without a display and leaves evidence that tests can compare. HeadlessTest writes
 * scene texts to a temporary folder, points the process-wide assets root and preferences at test
 * versions, and puts the old ones back at the end. Start must be called before Run or Object,
 * since it makes the engine, its recording services and the runner. Input played by a script
 * reaches the scene's buttons and triggers, which call Probe's operations by name, and Probe
 * answers in the debug log, the preferences or the services.
 */
#pragma once
// A temporary assets folder with two small scenes, a headless engine over it, and a probe
// behaviour that reports what the pointer, the keys and the clock did.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/recording_services.h"
#include "platform/input/event_system.h"
#include "platform/run/script.h"
#include "platform/scene/assets.h"
#include "platform/scene/components.h"
#include "platform/scene/scene.h"
#include "platform/storage/preferences.h"

namespace fs::testing {

/// Logs what reaches it; a dragged object follows the pointer.
class Probe : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    ClipRef clip;
    int quitAtFrame = 0;  // asks to quit in that frame (0: never)
    // Counts calls of Dragging, including those made while no object is held.
    int drags = 0;

    // Leaves two traces, a log line and a stored count, so a test can check preferences as well as
    // events.
    void Clicked() {
        DebugLog::Log("clicked");
        Preferences().SetInt("Clicks", Preferences().GetInt("Clicks") + 1);
    }
    void Down() { DebugLog::Log("down"); }
    void Up() { DebugLog::Log("up"); }
    // The object comes from the event: this is the one entry in the play scene marked dynamic. It
    // must be alive, as its name is read unchecked.
    void BeginDrag(Ref<SceneObject> o) {
        dragged_ = o;
        DebugLog::Log("begin " + o->Name());
    }
    void Dragging() {
        ++drags;
        Engine& e = Engine::Current();
        // The object's position jumps to the pointer, with no grab offset kept. In the play scene
        // a pointer 108 pixels right of the screen's centre gives x = 1. The z is set to 0 rather
        // than taken from the conversion.
        const Vec3 p = e.Events().ScreenToWorld(e.Input().PointerPosition());
        if (dragged_) dragged_->SetPosition({p.x, p.y, 0});
    }
    void EndDrag() {
        // Logs "?" when the object has been destroyed during the drag or no drag was begun.
        DebugLog::Log("end " + (dragged_ ? dragged_->Name() : std::string("?")));
        dragged_ = nullptr;
    }
    // Does nothing when the owner has no AudioSource.
    void PlayClip() {
        if (auto* a = Owner().GetComponent<AudioSource>()) a->PlayOneShot(clip);
    }
    void AskQuit() { Engine::Current().Services().Quit(); }
    void Open() { Engine::Current().Services().OpenURL("https://example.org/?id=1"); }

    // Scene texts refer to these members by name, as fields such as clip or as operations such as
    // Clicked, so a renamed one must change in both places.
    BOOST_DESCRIBE_CLASS(Probe, (Behaviour),
                         (clip, quitAtFrame, Clicked, Down, Up, BeginDrag, Dragging, EndDrag, PlayClip, AskQuit, Open),
                         (), ())

protected:
    void Awake() override { DebugLog::Log("probe awake"); }
    // Puts one random draw in the log, so the logs of two runs also show whether their random
    // numbers agree.
    void Start() override { DebugLog::Log("random " + std::to_string(Engine::Current().RandomRange(0, 1000000))); }
    void Update() override {
        Engine& e = Engine::Current();
        if (e.Input().BackKeyDown()) DebugLog::Log("back");
        // Compares for equality, so the request is made in that one frame and not repeated in
        // later ones.
        if (quitAtFrame > 0 && e.FrameCount() == quitAtFrame) e.Services().Quit();
    }
    void OnDestroy() override {
        Engine& e = Engine::Current();
        // Rounds to whole milliseconds, so a clock that has summed to 0.4999999 s still prints 500
        // and not 499.
        DebugLog::Log("destroyed at frame " + std::to_string(e.FrameCount()) + ", " +
                      std::to_string(std::lround(e.GameClock() * 1000)) + " ms");
    }

private:
    // May go empty by itself when the object is destroyed, hence the tests before each use after
    // the drag has begun.
    Ref<SceneObject> dragged_;
};

// World units: camera half-height 5 at 1920×1080, so 108 pixels to a unit; canvas units are
// 100 to a world unit.
inline constexpr const char* kPlayScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Game", "components": [{"type": "Probe", "clip": "Beep"}, {"type": "AudioSource"}]},
  {"name": "Canvas", "scale": 0.01, "children": [
    {"name": "Press", "position": [-500, 300], "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Game", "operation": "Clicked"}]},
      {"type": "EventTrigger",
       "pointerDown": [{"target": "/Game", "operation": "Down"}],
       "pointerUp": [{"target": "/Game", "operation": "Up"}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "Press"}]}]},
    {"name": "Box", "position": [0, 0], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "EventTrigger",
       "beginDrag": [{"target": "/Game", "operation": "BeginDrag", "dynamic": true}],
       "drag": [{"target": "/Game", "operation": "Dragging"}],
       "endDrag": [{"target": "/Game", "operation": "EndDrag"}]}]},
    {"name": "Corner", "position": [300, -200], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100], "pivot": [0, 0]}, {"type": "Image"}]},
    {"name": "Under", "position": [500, 300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]},
    {"name": "Over", "position": [500, 300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]},
    {"name": "Glass", "position": [-500, -300], "components": [
      {"type": "CanvasGroup", "blocksRaycasts": false},
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]},
    {"name": "Quit", "position": [-300, -300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Game", "operation": "AskQuit"}]}]},
    {"name": "Sound", "position": [-100, -300], "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Game", "operation": "PlayClip"},
                                     {"target": "/Game", "operation": "Open"}]}]},
    {"name": "Hidden", "active": false, "children": [{"name": "Inner"}]}
  ]}
]})";

// Needs no input to end: its probe asks to quit at frame 30. It has neither camera nor canvas.
inline constexpr const char* kQuitterScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "Probe", "quitAtFrame": 30}]}
]})";

// Marker exists in this scene and not in the others, so finding it tells that this one is loaded.
inline constexpr const char* kSecondScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Marker"}
]})";

/// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> n{0};
        // The process id separates test processes running side by side, and the counter separates
        // folders within one process: process 4711 gets fs-headless-4711-0, then
        // fs-headless-4711-1.
        path_ = std::filesystem::temp_directory_path() /
                ("fs-headless-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which would end the
        // program if it left a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    // Makes the parent folders as needed and replaces an existing file. Binary mode writes line
    // endings just as given.
    void Write(const std::filesystem::path& relative, std::string_view text) const {
        const auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

/// Assets with the scenes "Play" and "Second", a memory preferences store, the debug log
/// captured quietly. The engine is made by Start() so tests can set things first.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() : oldRoot_(Assets::Root()) {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        // Scene files name component types as text, so the types are registered before a test
        // loads one.
        RegisterEngineTypes();
        RegisterType<Probe>("Probe");
        // Quitter is written below but left out of this list.
        assets.Write("scenes/build.json", R"(["Play", "Second"])");
        assets.Write("scenes/Play.json", kPlayScene);
        assets.Write("scenes/Second.json", kSecondScene);
        assets.Write("scenes/Quitter.json", kQuitterScene);
        assets.Write("sounds/Beep.json", R"({"length": 0.1, "frequency": 880})");
        Assets::SetRoot(assets.Path());
        // Installing hands back the previous store, which is kept so that the destructor can
        // reinstall it.
        oldPrefs_ = InstallPreferences(MakeMemoryPreferences());
    }
    ~HeadlessTest() override {
        // The runner refers to the engine, so it goes first. The engine goes next, while the
        // test's preferences and assets root are still in place for any OnDestroy code; only then
        // are the old ones restored.
        runner.reset();
        engine.reset();
        InstallPreferences(std::move(oldPrefs_));
        Assets::SetRoot(oldRoot_);
    }

    /// Makes the engine and loads `scene` (none when empty).
    void Start(const std::string& scene = "Play", float dt = HeadlessRunner::kDefaultDt) {
        // The old engine goes first: an engine restores the one that was current before it.
        runner.reset();
        engine.reset();
        auto s = std::make_unique<RecordingServices>();
        // The pointer is taken before ownership moves to the engine. It is valid only as long as
        // that engine, so read it again after another Start.
        services = s.get();
        engine = std::make_unique<Engine>(std::move(s));
        if (!scene.empty()) {
            // On failure this leaves Start at once, with the engine made but the runner still
            // null.
            ASSERT_TRUE(engine->Loader().LoadSceneNow(scene));
        }
        runner = std::make_unique<HeadlessRunner>(*engine, dt);
    }

    // Needs a runner, so Start must have succeeded first. "t.txt" is the name given to the script
    // text.
    ScriptResult Run(std::string_view text) { return RunScript(*runner, text, "t.txt"); }

    /// The object at `path` from a root of a loaded scene ("Canvas/Box").
    SceneObject& Object(std::string_view path) {
        // "Canvas/Box" splits at 6 into the root "Canvas" and the rest "Box". Without a slash the
        // whole path is the root's name.
        const auto slash = path.find('/');
        SceneObject* o = nullptr;
        for (auto& scene : engine->Scenes())
            for (std::size_t i = 0; !o && i < scene->RootCount(); ++i) {
                SceneObject& root = scene->Root(i);
                if (root.Name() != path.substr(0, slash)) continue;
                // When the root matches but the rest is not found, o stays null and the search
                // goes on to later roots, so two scenes may have roots of the same name.
                o = slash == std::string_view::npos ? &root : root.FindPath(path.substr(slash + 1));
            }
        // Throwing makes a mistyped path fail the test with its name, and lets callers use the
        // reference unchecked.
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }

    // Declared before the engine and runner, so it is destroyed after them and the files outlast
    // both.
    TempFolder assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessRunner> runner;
    // Not owned; null until Start.
    RecordingServices* services = nullptr;

private:
    std::filesystem::path oldRoot_;
    std::unique_ptr<PreferencesStore> oldPrefs_;
};

}  // namespace fs::testing
