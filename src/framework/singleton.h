#pragma once
// A base for scene behaviours of which exactly one may exist. `S` derives from Singleton<S>;
// S::Instance(world) finds the one live object of S, removes surplus copies with their whole scene
// objects, or makes one on demand: a copy of the template "Singleton/<class name>" among the
// resources when there is one, otherwise a new object named after the class. By default the
// instance survives scene loads.

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "framework/exceptions.h"
#include "framework/type_name.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"

namespace Tormeli::Common {

template <class S>
class Singleton : public fs::Behaviour {
public:
    /// The instance, found or made in `world`.
    static S* Instance(fs::World& world) { return GetInstance(world); }
    /// The stored instance as it is, live or not, without finding or making anything. Compare
    /// its address only: a stale one must not be used.
    static S* UnSafeInstance() { return instance.Raw(); }

    /// Finds or makes the instance (under the class's lock). Null only when the template
    /// carries no S; later calls try again. A resource "Singleton/<class name>" that is stored
    /// but is no scene object is an InvalidCastException (and the lock is released).
    static S* GetInstance(fs::World& world) {
        if (instance) return instance.Get();
        std::lock_guard lock(instanceLock);
        auto& engine = fs::EngineOf(world);
        const auto found = engine.FindObjectsOfType<S>();
        if (!found.empty()) {
            instance = found.front();
            for (std::size_t i = 1; i < found.size(); ++i) engine.Destroy(found[i]->Owner());
        }
        if (!instance) {
            const std::string name(SimpleName(TypeName<S>()));
            const std::string path = "Singleton/" + name;
            if (const fs::SceneObject* original = engine.Loader().LoadResource(path)) {
                instance = engine.Instantiate(*original).template GetComponent<S>();
            } else if (StoredResource(path)) {
                throw InvalidCastException("The resource '" + path + "' is not a scene object");
            } else {
                instance = &engine.CreateObject(name).template AddComponent<S>();
            }
            // A template copied inactive has not run its creation step yet.
            if (Singleton* made = instance.Get(); made && !made->initialised) {
                made->initialised = true;
                made->Ini();
            }
        }
        return instance.Get();
    }

protected:
    Singleton() = default;

    bool WillBeDestroyed() const { return willDestroy; }
    /// The derived class's one-time initialisation.
    virtual void Ini() {}

    /// The creation step: a surplus object destroys its own scene object; the first becomes
    /// the instance.
    void Awake() override {
        auto& engine = fs::EngineOf(*this);
        if (instance && instance.Get() != this) {
            willDestroy = true;
            engine.Destroy(Owner());
            return;
        }
        if (!instance) {
            instance = static_cast<S*>(this);
            if (!initialised) {
                initialised = true;
                Ini();
            }
        }
        if (dontDestroyOnLoad) engine.DontDestroyOnLoad(instance->Owner());
    }

    /// Whether the instance's hierarchy survives scene loads; set before the first instance.
    static inline bool dontDestroyOnLoad = true;

private:
    // A resource file under that path, whatever it holds.
    static bool StoredResource(const std::string& path) {
        const auto file = fs::Assets::Resolve("resources/" + path + ".json");
        std::error_code error;
        return file && std::filesystem::is_regular_file(*file, error);
    }

    static inline fs::Ref<S> instance;
    static inline std::mutex instanceLock;

    bool initialised = false;
    bool willDestroy = false;
};

}  // namespace Tormeli::Common
