#pragma once
// Plays the game's own store scenes as a player would: loads the scene files (optionally
// with changed data), runs frames of a fixed time, and drives the pointer through the
// "Main Camera". The debug log is captured quietly; the preferences are a fresh memory store.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/headless/recording_services.h"
#include "platform/scene/components.h"
#include "platform/scene/message.h"
#include "platform/storage/preferences.h"
#include "scenes/billing.h"
#include "scenes/registration.h"
#include "scenes/store.h"

namespace fs::game::testing {

using Json = nlohmann::json;

/// One play of a game scene on an engine of its own: frames of a fixed time, objects by their
/// path from a root of the active scene, the pointer in world units through the main camera.
class ScenePlayer {
public:
    static constexpr float kDt = 1.0f / 60;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    void Wait(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

    SceneObject& Obj(const std::string& path) {
        SceneObject* root = engine.ActiveScene().FindRoot(path.substr(0, path.find('/')));
        SceneObject* o =
            root && path.find('/') != std::string::npos ? root->FindPath(path.substr(path.find('/') + 1)) : root;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    Vec2 Screen(Vec3 world) {
        const Vec3 s = engine.Find("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Press(const SceneObject& o) {
        engine.Input().PointerDown(Screen(o.Position()));
        Frames(1);
    }
    void Release() {
        engine.Input().PointerUp(engine.Input().PointerPosition());
        Frames(1);
    }
    /// Presses `o`, moves the pointer to `to` in `moves` frames (there after six) and lets go there.
    void Drag(const SceneObject& o, Vec3 to, int moves = 6) {
        const Vec2 from = Screen(o.Position()), end = Screen(to);
        engine.Input().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= moves; ++i) {
            engine.Input().PointerMove(from + (end - from) * std::min(1.0f, static_cast<float>(i) / 6));
            Frames(1);
        }
        engine.Input().PointerUp(end);
        Frames(1);
    }
    void Drag(const std::string& path, const std::string& to, int moves = 6) {
        Drag(Obj(path), Obj(to).Position(), moves);
    }
    void Click(const SceneObject& o) {
        Press(o);
        Release();
    }
    void Click(const std::string& path) { Click(Obj(path)); }

    Engine engine{std::make_unique<RecordingServices>()};
};

class SceneTest : public ::testing::Test, public ScenePlayer {
protected:
    SceneTest() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
        RegisterSceneTypes();
    }

    static Json SceneData(const std::string& name) {
        std::ifstream in(std::string(FS_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }
    /// The store behaviour's entry in a store scene's data.
    static Json& StoreData(Json& scene) { return scene["objects"][1]["add"]["."]["components"][0]; }
    /// The shelf items of a store scene's data.
    static Json& ShelfData(Json& scene) { return scene["objects"][1]["add"]["Shelf"]["children"]; }
    /// The fields of the billing counter that a store scene sets over the layout's.
    static Json& BillingData(Json& scene) {
        return scene["objects"][1]["overrides"]["Billing"]["components"]["Billing"];
    }

    /// Builds scene data; the problems the loader found, one per line (empty when it loaded).
    std::vector<std::string> Problems(const Json& scene) {
        return engine.Loader().Build(scene.dump(), "test.json", scene.value("name", "Test")).errors;
    }
    /// A change to a store's scene data and the one problem the loader must find in it.
    struct DataCase {
        const char* what;
        std::function<void(Json&)> change;
        const char* problem;
    };
    /// Each change, made alone to the data of `store`, gives exactly its one problem.
    void ExpectOneProblemEach(const std::vector<DataCase>& cases, const std::string& store = "Beach") {
        for (const auto& c : cases) {
            Json scene = SceneData(store);
            c.change(scene);
            const auto problems = Problems(scene);
            ASSERT_EQ(problems.size(), 1u) << c.what << ": " << ::testing::PrintToString(problems);
            EXPECT_THAT(problems[0], ::testing::HasSubstr(c.problem)) << c.what;
        }
    }
    /// Loads the scene data and runs its first frame.
    void Load(const Json& scene) {
        BuiltScene built = engine.Loader().Build(scene.dump(), "test.json", scene.value("name", "Test"));
        ASSERT_TRUE(built) << (built.errors.empty() ? "?" : built.errors.front());
        engine.AddScene(std::move(built.scene), false);
        Frames(1);
    }
    void LoadStore(const std::string& name = "Beach", const std::function<void(Json&)>& change = {}) {
        Json scene = SceneData(name);
        if (change) change(scene);
        Load(scene);
    }

    Store& Shop() { return *Obj("Shop").GetComponent<Store>(); }
    Billing& Counter() { return *Obj("Shop/Billing").GetComponent<Billing>(); }
};

}  // namespace fs::game::testing
