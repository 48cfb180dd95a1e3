/*
 * Checks what belongs to one engine and how long it lasts: services made on demand, static slots
 * whose value depends on the current engine, and handles to an interface. Engines are opened in
 * nested scopes, so their construction and destruction decide which one is current. The handle
 * test instead uses the fixture's engine and contrasts a component with a plain object.
 */
#include "platform/engine/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace fs::testing {
namespace {

// Noted's destructor writes here; null keeps it silent. It points at a test's local vector, so it
// must be cleared before that vector goes.
std::vector<std::string>* gone = nullptr;

struct Counter {
    int value = 0;
};
struct Noted {
    std::string name = "noted";
    ~Noted() {
        if (gone) gone->push_back(name + (Engine::HasCurrent() ? " with its engine" : " after its engine"));
    }
};

class Contract {
public:
    virtual ~Contract() = default;
    virtual std::string Name() const = 0;
};

// Contract knows nothing of the engine, but this class is also a component, so a Contract pointer
// to it can still lead to an engine object.
class Standing : public Recorder, public Contract {
public:
    std::string Name() const override { return "standing"; }
};

class Plain : public Contract {
public:
    std::string Name() const override { return "plain"; }
};

TEST(EngineLocal, TwoEnginesOneAfterTheOtherHaveTheirOwnServices) {
    std::vector<std::string> log;
    gone = &log;
    Counter* first = nullptr;
    {
        Engine engine;
        first = &engine.Local<Counter>();
        first->value = 7;
        EXPECT_EQ(&engine.Local<Counter>(), first) << "one per engine";
        engine.Local<Noted>();
        EXPECT_EQ(engine.FindLocal<Noted>()->name, "noted");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"noted with its engine"}));
    {
        Engine engine;
        // Must come before the Local call below, which would create the counter; FindLocal only
        // looks.
        EXPECT_EQ(engine.FindLocal<Counter>(), nullptr) << "a new engine makes its own";
        EXPECT_EQ(engine.Local<Counter>().value, 0);
    }
    gone = nullptr;
}

TEST(EngineLocal, AStaticInstanceBelongsToTheEngineThatSetIt) {
    // Static, so it outlives the engines below, yet what it reads changes with the current one.
    static EngineStatic<SceneObject> instance;
    EXPECT_FALSE(instance) << "no engine";
    instance = nullptr;  // no engine: nothing to set, nothing breaks
    {
        Engine engine;
        SceneObject& o = engine.CreateObject("Holder");
        instance = &o;
        EXPECT_EQ(instance.Get(), &o);
        EXPECT_EQ(instance->Name(), "Holder");
        {
            Engine inner;  // current while it lives
            EXPECT_FALSE(instance) << "the inner engine has none";
        }
        EXPECT_EQ(instance.Get(), &o) << "the outer engine's again";
        engine.Destroy(o);
        engine.Step(0.1f);
        EXPECT_FALSE(instance) << "its object is gone";
        // Left set when the engine ends, so the last check shows that nothing carries over to the
        // later engine.
        instance = &engine.CreateObject("Next");
    }
    Engine later;
    EXPECT_FALSE(instance) << "a later engine starts with none";
}

TEST_F(EngineTest, AHandleReadsAbsentOnceItsBehaviourIsDestroyed) {
    SceneObject& o = engine.CreateObject("Loading");
    auto& standing = o.AddComponent<Standing>();
    Handle<Contract> handle(&standing);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->Name(), "standing");
    EXPECT_EQ(Handle<Contract>::Of(static_cast<Contract*>(&standing)), handle);

    engine.Destroy(o);
    EXPECT_TRUE(handle) << "destroying waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);

    Plain plain;
    EXPECT_FALSE(Handle<Contract>::Of(&plain)) << "not an engine object: nothing to hold weakly";
    // The temporary shared pointer is gone after this line, so the handle itself must keep the
    // object alive.
    Handle<Contract> owned(std::make_shared<Plain>());
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->Name(), "plain");
}

}  // namespace
}  // namespace fs::testing
