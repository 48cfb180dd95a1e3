// Engine figures: a message by name, a frame of a 1,000-object scene, loading such a scene.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/components.h"
#include "platform/tween/tween.h"

namespace fs {
namespace {

// Takes the "Hit" message in one benchmark and, through Update, gives the frame benchmark a small
// piece of work per behaviour.
class Counter : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    int hits = 0;
    float sum = 0;
    void Hit() { ++hits; }
    void Add(float v) { sum += v; }
    BOOST_DESCRIBE_CLASS(Counter, (Behaviour), (hits, Hit, Add), (), ())

protected:
    void Update() override { sum += 1; }
};

// Describes four methods but no Hit, so a search for that name finds no match here.
class Other : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    void Ping() {}
    void Pong(int) {}
    void Other1() {}
    void Other2() {}
    BOOST_DESCRIBE_CLASS(Other, (Behaviour), (Ping, Pong, Other1, Other2), (), ())
};

// The names must match the "type" strings that sceneOf writes. The library may call a benchmark
// function several times, so this runs repeatedly in one process.
void registerTypes() {
    RegisterType<Counter>("Counter");
    RegisterType<Other>("Other");
}

void BM_MessageToObjectWithFourBehaviours(benchmark::State& state) {
    registerTypes();
    DebugLog::SetEcho(false);
    Engine engine;
    auto& o = engine.CreateObject("Target");
    o.AddComponent<Other>();
    o.AddComponent<Other>();
    // The one receiver sits third of four, with behaviours that lack the method on both sides.
    auto& c = o.AddComponent<Counter>();
    o.AddComponent<Other>();
    for (auto _ : state) SendMessage(o, "Hit");
    benchmark::DoNotOptimize(c.hits);
}
BENCHMARK(BM_MessageToObjectWithFourBehaviours);

/// A scene file of `objects` objects under a canvas: images, texts, and 100 behaviours.
std::string sceneOf(int objects) {
    std::string s = R"({"objects": [{"name": "Main Camera", "position": [0,0,-10], "components": [{"type": "Camera"}]},
        {"name": "Canvas", "scale": 0.01, "children": [)";
    // The camera and the canvas count towards `objects`, so 1000 gives 998 children. They fill
    // rows of 40, spaced 40 apart: child 41 is in column 1, row 1, at (-760, -360).
    for (int i = 0; i < objects - 2; ++i) {
        if (i) s += ",";
        s += R"({"name": ")" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 40 * 40 - 800) + "," +
             std::to_string(i / 40 * 40 - 400) +
             R"(], "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},)";
        s += i % 3 ? R"({"type": "Image", "sprite": "emoji:👗"})" : R"({"type": "Text", "text": "$25"})";
        // Children 0, 10, up to 990 get a Counter, which makes 100 behaviours for 1000 objects.
        if (i % 10 == 0) s += R"(, {"type": "Counter"})";
        s += "]}";
    }
    return s + "]}]}";
}

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    registerTypes();
    DebugLog::SetEcho(false);
    Engine engine;
    // Made once outside the loop, so writing the text is not part of the load time.
    const std::string text = sceneOf(1000);
    for (auto _ : state) {
        auto built = engine.Loader().Build(text, "scenes/Big.json", "Big");
        if (!built) state.SkipWithError("scene did not build");
        benchmark::DoNotOptimize(built.scene);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

void BM_FrameOf1000ObjectsWith100BehavioursAnd100Tweens(benchmark::State& state) {
    registerTypes();
    DebugLog::SetEcho(false);
    Engine engine;
    auto built = engine.Loader().Build(sceneOf(1000), "scenes/Big.json", "Big");
    engine.AddScene(std::move(built.scene), false);
    auto& canvas = *engine.Find("Canvas");
    for (int i = 0; i < 100; ++i) {
        // Every ninth child from 1 to 892, within the 998 there are. These indexes all leave
        // remainder 1 when divided by 3, so the tweened children are images, not texts.
        auto& item = canvas.Child(static_cast<std::size_t>(i * 9 + 1));
        // Looping keeps the load steady: a single 5-second tween would be over after about 300
        // steps, and later frames would have less to do.
        Tweens::Start({.owner = &item,
                       .kind = i % 2 ? TweenKind::Move : TweenKind::Scale,
                       .to = {1, 1, 1},
                       .duration = 5,
                       .loop = LoopMode::PingPong});
    }
    // One untimed step keeps work done only in the first frame out of the figure.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["tweens"] = Tweens::Count(engine);
}
BENCHMARK(BM_FrameOf1000ObjectsWith100BehavioursAnd100Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fs
