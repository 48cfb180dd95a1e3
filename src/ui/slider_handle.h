#pragma once
// Shows a slider's value as a handle along its track, so a child sees how loud it is.

#include <boost/describe.hpp>

#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace Tormeli::UI::Api {

/// Sits on the object of a Slider; every frame `handle` stands at the value's place on a track
/// of `length` canvas units centred on `centre` (local x of the handle).
class SliderHandle final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    fs::Ref<fs::SceneObject> handle;
    float length = 300;
    float centre = 0;

    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(SliderHandle, (fs::Behaviour), (handle, length, centre), (), ())

protected:
    void Start() override { Update(); }
    void Update() override;
};

}  // namespace Tormeli::UI::Api
