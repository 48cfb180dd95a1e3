// A component's attach step sees the fields its scene data gave it: the loader sets them
// (overrides of a template and references included) before the step runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/assets.h"
#include "platform/scene/components.h"

namespace fs::testing {
namespace {

/// Notes, when it is attached, the fields it holds at that moment.
class AttachProbe : public Component {
public:
    FS_COMPONENT_TYPE()
    static inline std::vector<std::string>* seen = nullptr;
    std::string label;
    Ref<SceneObject> link;
    BOOST_DESCRIBE_CLASS(AttachProbe, (), (label, link), (), ())

protected:
    // The link is tested before its name is read, so a probe without one is noted as "second ->
    // none". The note has to be taken inside this step: read after loading, the fields would look
    // right even if they had been set too late.
    void OnAttached() override {
        if (seen) seen->push_back(label + (link ? " -> " + link->Name() : " -> none"));
    }
};

class AttachOrderTest : public EngineTest {
protected:
    AttachOrderTest() {
        RegisterType<AttachProbe>("AttachProbe");
        // The loader creates the probes, so a static pointer is how they reach this fixture's
        // vector. The destructor clears it because the vector is destroyed before the base class
        // is.
        AttachProbe::seen = &seen;
        root_ = std::filesystem::temp_directory_path() / ("fs-attach-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "resources");
        savedRoot_ = Assets::Root();
        Assets::SetRoot(root_);
    }
    ~AttachOrderTest() override {
        AttachProbe::seen = nullptr;
        Assets::SetRoot(savedRoot_);
        std::filesystem::remove_all(root_);
    }
    // Reports build errors with EXPECT, since ASSERT cannot be used in a function that returns a
    // value. The scene is then moved into the engine.
    Scene& Load(const std::string& text) {
        auto built = engine.Loader().Build(text, "scenes/Wobble.json", "Wobble");
        EXPECT_TRUE(built.errors.empty()) << ::testing::PrintToString(built.errors);
        return engine.AddScene(std::move(built.scene), false);
    }

    std::vector<std::string> seen;
    std::filesystem::path root_, savedRoot_;
};

// A JSON fragment without outer braces, to be joined into a component. The scale grows from 1 to 2
// over one second, so at time t it is 1 + t.
constexpr const char* kWobbleState = R"("states": {"Wobble": {"length": 1, "loop": true, "keys": [
    {"time": 0, "localScale": [1, 1, 1]}, {"time": 1, "localScale": [2, 2, 2]}]}})";

TEST_F(AttachOrderTest, AnAnimatorWithADefaultStatePlaysFromASceneFile) {
    Load(std::string(R"({"objects": [{"name": "Sticker", "components": [
        {"type": "Animator", "defaultState": "Wobble", )") +
         kWobbleState + "}]}]}");
    Frames(50, 0.01f);
    auto* an = engine.Find("Sticker")->GetComponent<Animator>();
    EXPECT_EQ(an->CurrentState(), "Wobble");
    EXPECT_NEAR(engine.Find("Sticker")->LocalScale().x, 1.5f, 1e-4) << "half way through its wobble";
}

TEST_F(AttachOrderTest, ATemplatesOverriddenDefaultStatePlays) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // Load needs the template.
    std::ofstream(root_ / "resources" / "sticker.json")
        << std::string(R"({"name": "Sticker", "components": [{"type": "Animator", )") + kWobbleState + "}]}";
    Load(R"({"objects": [{"template": "sticker", "name": "Star",
        "overrides": {".": {"components": {"Animator": {"defaultState": "Wobble"}}}}}]})");
    // 25 frames of 0.01 s reach 0.25 s, hence a scale of 1.25.
    Frames(25, 0.01f);
    EXPECT_NEAR(engine.Find("Star")->LocalScale().x, 1.25f, 1e-4);
}

TEST_F(AttachOrderTest, EveryComponentSeesItsFieldsAndReferencesWhenAttached) {
    // A links to B, which comes later in the text, so the link can only be filled in once both
    // objects exist.
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "AttachProbe", "label": "first", "link": "B"}]},
        {"name": "B", "components": [{"type": "AttachProbe", "label": "second"}]}]})");
    EXPECT_EQ(seen, (std::vector<std::string>{"first -> B", "second -> none"})) << "in the order of the file";
}

}  // namespace
}  // namespace fs::testing
