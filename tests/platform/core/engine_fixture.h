#pragma once
// A fresh engine per test, with the debug log captured quietly, and a recording behaviour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/headless/recording_services.h"

namespace fs::testing {

/// Writes every moment and message it receives into a shared journal.
class Recorder : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    int lastInt = 0;
    float lastFloat = 0;
    std::string lastString;
    Ref<SceneObject> lastObject;
    Ref<SceneObject> link;  // a reference for copy tests

    void Ping() { Note("Ping"); }
    void TakeInt(int v) { lastInt = v, Note("TakeInt " + std::to_string(v)); }
    void TakeFloat(float v) { lastFloat = v, Note("TakeFloat"); }
    void TakeString(std::string s) { lastString = s, Note("TakeString " + s); }
    void TakeObject(Ref<SceneObject> o) { lastObject = o, Note("TakeObject"); }
    void Fail() { throw SceneDataError("index 9 is outside PriceVal (8 entries)"); }
    void DestroySelf() { Engine::Current().Destroy(Owner()); }

    BOOST_DESCRIBE_CLASS(Recorder, (Behaviour),
                         (label, lastInt, link, Ping, TakeInt, TakeFloat, TakeString, TakeObject, Fail, DestroySelf),
                         (), ())

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        // Scene data names this type in a component's "type" field, so it is registered before a
        // test builds a scene.
        RegisterType<Recorder>("Recorder");
        Recorder::journal = &journal;
    }
    // This body runs before the members are destroyed, so hooks that fire while the engine goes
    // down find a null journal and note nothing.
    ~EngineTest() override { Recorder::journal = nullptr; }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    Recorder& AddRecorder(SceneObject& o, std::string label) {
        auto& r = o.AddComponent<Recorder>();
        r.label = std::move(label);
        return r;
    }
    /// The journal entries so far, then cleared.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }

    std::vector<std::string> journal;
    Engine engine{std::make_unique<RecordingServices>()};
};

}  // namespace fs::testing
