#pragma once
// Shows a toggle's state as one of two pictures, so a child sees whether it is on.

#include <boost/describe.hpp>

#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace Tormeli::UI::Api {

/// Sits on the object of a Toggle; every frame `image` shows onSprite or offSprite.
class TogglePicture final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    fs::Ref<fs::Image> image;
    fs::SpriteRef onSprite;
    fs::SpriteRef offSprite;

    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(TogglePicture, (fs::Behaviour), (image, onSprite, offSprite), (), ())

protected:
    void Start() override { Update(); }
    void Update() override;
};

}  // namespace Tormeli::UI::Api
