/*
 * Checks how a component class comes to have one instance. Instance() takes one that already lives
 * in the engine, else copies a template stored under the class's name, else makes an object named
 * after the class; a surplus component destroys its own object. The pointer to the instance is
 * static for each class and outlives an engine, so each test uses its own number for Only and
 * registers it first. Tests with a template write its file before they ask.
 */
#include "framework/singleton.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "platform/base/log.h"
#include "platform/data/registration.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace Tormeli::Common {
namespace {

// Each test class has state of its own, so every test starts with no instance.
template <int N>
class Only final : public Singleton<Only<N>> {
public:
    FS_COMPONENT_TYPE()
    int inis = 0;
    // The base class depends on N, so its member is found only through this->.
    bool Doomed() const { return this->WillBeDestroyed(); }
    // The flag is static and stays off for this class until the process ends, so the class number
    // that uses it should serve no other test.
    static void KeepOnlyForThisScene() { Singleton<Only<N>>::dontDestroyOnLoad = false; }
    BOOST_DESCRIBE_CLASS(Only, (fs::Behaviour), (), (), ())

protected:
    // Counts the one-time setup, so the tests can tell an instance that was told of its role from
    // one that was not, or was told twice.
    void Ini() override { ++inis; }
};

template <int N>
void Register() {
    // Registered as "Only4", which is the type name inside a template, while the object and the
    // template file are named "Only<4>".
    fs::RegisterType<Only<N>>("Only" + std::to_string(N));
}

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        fs::DebugLog::SetEcho(false);
        fs::DebugLog::Clear();
    }
    fs::Engine engine;
};

// Asks for the instance while its scene starts, before the singletons' own creation steps.
class Asker final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    static inline Only<1>* got = nullptr;
    BOOST_DESCRIBE_CLASS(Asker, (fs::Behaviour), (), (), ())

protected:
    // The result goes to a static member, because the test has no other hold on what happens while
    // the scene starts.
    void Awake() override { got = Only<1>::Instance(fs::TheWorld(*this)); }
};

TEST_F(SingletonTest, TheFirstFoundIsTheInstanceAndTheOthersGoWithTheirObjects) {
    Register<1>();
    fs::RegisterType<Asker>("Asker");
    // Built detached, as a scene file is: nothing runs until the scene is added.
    auto scene = std::make_unique<fs::Scene>("S", -1);
    auto asker = std::make_unique<fs::SceneObject>("Asker");
    asker->AddComponent<Asker>();
    auto first = std::make_unique<fs::SceneObject>("C");
    auto& c = first->AddComponent<Only<1>>();
    auto second = std::make_unique<fs::SceneObject>("D");
    second->AddComponent<Only<1>>();
    // The order of the roots matters: the asker comes first, so it asks before either singleton
    // has been through its own creation step.
    scene->AddRoot(std::move(asker));
    scene->AddRoot(std::move(first));
    scene->AddRoot(std::move(second));
    engine.AddScene(std::move(scene), false);
    EXPECT_EQ(Asker::got, &c);
    EXPECT_EQ(c.inis, 0);  // found before its creation step: it becomes the instance untold
    // The surplus object is only marked until the frame ends, hence the step before looking for
    // it.
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.Find("D"), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Only<1>>().size(), 1u);
    EXPECT_EQ(Only<1>::Instance(engine), &c);
}

TEST_F(SingletonTest, ASecondCreatedWhileOneLivesDestroysItsOwnObject) {
    Register<2>();
    auto& first = engine.CreateObject("First").AddComponent<Only<2>>();
    auto& second = engine.CreateObject("Second").AddComponent<Only<2>>();
    // The later one gives way at once, but its object can still be found until the step below.
    EXPECT_TRUE(second.Doomed());
    EXPECT_FALSE(first.Doomed());
    EXPECT_EQ(Only<2>::Instance(engine), &first);
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.Find("Second"), nullptr);
    EXPECT_EQ(first.inis, 1);
}

TEST_F(SingletonTest, WithNothingToFindAnObjectNamedAfterTheClassIsMadeAndKept) {
    Register<3>();
    // This call only reads the stored pointer. It neither searches nor creates, so it is null
    // before the first Instance().
    EXPECT_EQ(Only<3>::UnSafeInstance(), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Only<3>>(true).size(), 0u);  // asking that made nothing
    Only<3>* made = Only<3>::Instance(engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "Only<3>");
    EXPECT_EQ(made->Owner().GetComponents<Only<3>>().size(), 1u);
    EXPECT_EQ(made->inis, 1);
    EXPECT_EQ(made->Owner().OwnerScene(), &engine.KeptScene());
    EXPECT_EQ(Only<3>::Instance(engine), made);
    // Asking again must not repeat the setup.
    EXPECT_EQ(made->inis, 1);
}

TEST_F(SingletonTest, ATemplateAmongTheResourcesIsPreferred) {
    Register<4>();
    const auto dir = fs::Assets::Root() / "resources" / "Singleton";
    std::filesystem::create_directories(dir);
    const auto file = dir / "Only<4>.json";
    std::ofstream(file) << R"({"name": "FromTemplate", "tag": "T", "components": [{"type": "Only4"}]})";
    Only<4>* made = Only<4>::Instance(engine);
    // Removed before the assertions, since a failed one leaves the test at once and would leave
    // the template in the shared assets folder.
    std::filesystem::remove(file);
    // The folder may hold the templates of others, so it goes only when nothing is left in it.
    if (std::filesystem::is_empty(dir)) std::filesystem::remove(dir);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "FromTemplate");
    EXPECT_EQ(made->inis, 1);
}

TEST_F(SingletonTest, AStaleInstanceIsKeptByUnSafeInstanceAndReplacedByInstance) {
    Register<5>();
    Only<5>* first = Only<5>::Instance(engine);
    engine.DestroyImmediate(first->Owner());
    EXPECT_EQ(Only<5>::UnSafeInstance(), first);  // the address only
    Only<5>* second = Only<5>::Instance(engine);
    ASSERT_NE(second, nullptr);
    // The new instance is not required to differ from `first`: it may be given the address that
    // was just freed.
    EXPECT_EQ(Only<5>::UnSafeInstance(), second);
    EXPECT_EQ(engine.FindObjectsOfType<Only<5>>(true).size(), 1u);
}

TEST_F(SingletonTest, WithoutDontDestroyOnLoadTheInstanceLastsOneScene) {
    Register<6>();
    // Must come before the first Instance(), so that the object is made without being moved to the
    // kept scene.
    Only<6>::KeepOnlyForThisScene();
    Only<6>* first = Only<6>::Instance(engine);
    EXPECT_NE(first->Owner().OwnerScene(), &engine.KeptScene());
    // Replaces the loaded scene and takes the first instance with it; the next call has to notice
    // that and make another in the new scene.
    engine.AddScene(std::make_unique<fs::Scene>("Next", -1), false);
    Only<6>* second = Only<6>::Instance(engine);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Only<6>>(true).size(), 1u);
    EXPECT_EQ(second->Owner().OwnerScene(), &engine.ActiveScene());
}

// A folder of resources of the test's own, put in place of the assets folder while it lives.
class OwnResources {
public:
    // The old root is saved in the initialiser list, before the body puts another in its place.
    OwnResources() : before_(fs::Assets::Root()) {
        // The process number in the name keeps test programs that run at the same time out of each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("fs-singleton-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "resources" / "Singleton");
        fs::Assets::SetRoot(dir_);
    }
    ~OwnResources() {
        // The root is put back before the folder is deleted, so it never names a folder that is
        // gone.
        fs::Assets::SetRoot(before_);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file when the test asks for the instance.
        std::ofstream(dir_ / "resources" / "Singleton" / (name + ".json")) << text;
    }

private:
    std::filesystem::path before_, dir_;
};

TEST_F(SingletonTest, AStoredTemplateThatIsNoSceneObjectIsATypeMismatchAndTheLockIsReleased) {
    Register<7>();
    OwnResources resources;
    // Valid JSON, but an array where a scene object is needed, so the error comes from the type
    // and not from parsing.
    resources.Write("Only<7>", "[1, 2, 3]");
    try {
        Only<7>::Instance(engine);
        ADD_FAILURE() << "no type-mismatch error";
    } catch (const InvalidCastException& e) {
        EXPECT_NE(std::string(e.what()).find("Singleton/Only<7>"), std::string::npos) << e.what();
    }
    // The failed call leaves nothing behind, and it does not fall back to an object named after
    // the class.
    EXPECT_TRUE(engine.FindObjectsOfType<Only<7>>(true).empty());
    EXPECT_EQ(engine.Find("Only<7>"), nullptr);
    // Another caller gets the same error instead of waiting for a lock left held.
    auto second = std::async(std::launch::async, [this] {
        // Runs on a thread of its own, because a lock that its holder may take again would not
        // show that it was left held.
        try {
            Only<7>::Instance(engine);
        } catch (const InvalidCastException&) {
            return true;
        }
        return false;
    });
    ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(second.get());
}

TEST_F(SingletonTest, ATemplateCarryingAnotherClassLeavesNoInstanceAndTheNextCallTriesAgain) {
    Register<8>();
    Register<9>();
    OwnResources resources;
    // The template is stored for class 8 but carries only a component of class 9.
    resources.Write("Only<8>", R"({"name": "Other", "components": [{"type": "Only9"}]})");
    EXPECT_EQ(Only<8>::Instance(engine), nullptr);
    // The null result is not remembered, so this call looks for the template and copies it once
    // more.
    EXPECT_EQ(Only<8>::Instance(engine), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<Only<8>>(true).empty());
    // Each call copied the template again, and the copies are of the other class.
    int copies = 0;
    engine.ForEachObject([&](fs::SceneObject& o) { copies += o.Name() == "Other"; }, true);
    EXPECT_EQ(copies, 2);
    // The other class keeps its own single instance: the second copy goes at the frame's end.
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.FindObjectsOfType<Only<9>>(true).size(), 1u);
    EXPECT_TRUE(engine.FindObjectsOfType<Only<8>>(true).empty());
}

}  // namespace
}  // namespace Tormeli::Common
