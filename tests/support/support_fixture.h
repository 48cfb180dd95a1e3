#pragma once
// A fresh engine per test with a fresh memory store, the debug log captured quietly, and a
// behaviour that records the messages tweens send it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/headless/recording_services.h"
#include "platform/scene/components.h"
#include "platform/storage/preferences.h"

namespace fs::game::testing {

/// Records the messages it receives, with the watched object's position at that moment.
class Receiver : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Ref<SceneObject> watched;
    std::vector<std::string> got;
    std::vector<Vec3> positions;
    std::vector<float> values;
    std::vector<int> ints;

    void OnComplete() { Note("OnComplete"); }
    void Arrived(int n) { ints.push_back(n), Note("Arrived"); }
    void Tick(float v) { values.push_back(v), Note("Tick"); }

    BOOST_DESCRIBE_CLASS(Receiver, (Behaviour), (OnComplete, Arrived, Tick), (), ())

private:
    void Note(const char* what) {
        got.emplace_back(what);
        positions.push_back(watched ? watched->Position() : Vec3{});
    }
};

class SupportTest : public ::testing::Test {
protected:
    SupportTest() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
        RegisterType<Receiver>("Receiver");
    }

    void Frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    SceneObject& Make(std::string name, Vec3 at = {}) {
        SceneObject& o = engine.CreateObject(std::move(name));
        o.SetPosition(at);
        return o;
    }
    /// A camera named "Main Camera" 100 units behind the canvas plane, as in the game's scenes.
    Camera& MainCamera(Vec3 at = {0, 0, -100}) {
        SceneObject& o = Make("Main Camera", at);
        return o.AddComponent<Camera>();
    }
    /// Moves the pointer to a screen point (the engine reads it in the next frame).
    void PointAt(Vec2 screen) {
        engine.Input().PointerMove(screen);
        Frames(1);
    }

    Engine engine{std::make_unique<RecordingServices>()};
};

}  // namespace fs::game::testing
