#pragma once
// Scenes for the popup, panel and gate tests, written as JSON and built through the scene
// loader (so its checks run), into scene files of a folder of the test's own when a test
// loads scenes by name.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/scene_file_loader.h"
#include "support/registration.h"
#include "support_fixture.h"

namespace fs::game::testing {

using Json = nlohmann::json;

inline Json Obj(std::string name, Json components = Json::array(), Json children = Json::array()) {
    Json o = {{"name", std::move(name)}};
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}
inline Json Source(const std::string& clip, float length = 0.5f) {
    return {{"type", "AudioSource"}, {"clip", {{"name", clip}, {"length", length}}}};
}
inline Json ClickButton(Json onClick = Json::array()) { return {{"type", "Button"}, {"onClick", std::move(onClick)}}; }
inline Json Bind(const std::string& target, const std::string& op, Json arg = nullptr) {
    Json b = {{"target", target}, {"operation", op}};
    if (!arg.is_null()) b["arg"] = std::move(arg);
    return b;
}

/// The object tagged "Audio" with an AudioManager whose every source has a clip named after it.
inline Json AudioRig() {
    const char* sources[] = {"bgmSrc",      "btnClickSrc",    "settingClickSrc", "revealSrc",
                             "dropSrc",     "levelFinishSrc", "particleSrc1",    "particleSrc2",
                             "specialSrc1", "specialSrc2",    "LoopSnd"};
    Json manager = {{"type", "AudioManager"}};
    Json children = Json::array();
    for (const char* s : sources) {
        manager[s] = std::string("./") + s;
        children.push_back(Obj(s, {Source(s)}));
    }
    Json audio = Obj("Audio", {manager}, children);
    audio["tag"] = "Audio";
    return audio;
}

class MenusTest : public SupportTest {
protected:
    MenusTest() {
        RegisterSupportTypes();
        dir_ =
            std::filesystem::temp_directory_path() / ("fs_menus_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        engine.Loader().SetScenesFolder(dir_);
    }
    ~MenusTest() override { std::filesystem::remove_all(dir_); }

    /// Writes scene `name` of `objects` where LoadScene finds it.
    void WriteScene(const std::string& name, const Json& objects) {
        // {one} is that object itself, not a list of it.
        const Json list = objects.is_object() ? Json::array({objects}) : objects;
        std::ofstream(dir_ / (name + ".json")) << Json{{"name", name}, {"objects", list}}.dump();
    }
    /// Loads a written scene by name and runs its first frame.
    void Open(const std::string& name) {
        ASSERT_TRUE(engine.Loader().LoadSceneNow(name)) << name << ": " << ::testing::PrintToString(DebugLog::Lines());
        Frames(1, kDt);
    }
    /// The loader's problems with scene data of `objects`.
    std::vector<std::string> Problems(const Json& objects) {
        return engine.Loader().Build(Json{{"objects", objects}}.dump(), "test.json", "Test").errors;
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }

    SceneObject& At(const std::string& path) {
        SceneObject* found = nullptr;
        engine.ForEachObject([&](SceneObject& o) {
            if (!found && o.Path() == path) found = &o;
        });
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    void Back() {
        engine.Input().BackKey();
        Frames(1, kDt);
    }

    static constexpr float kDt = 1.0f / 60;
    std::filesystem::path dir_;
};

}  // namespace fs::game::testing
