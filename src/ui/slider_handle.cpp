/*
 * Maps the slider's value to a fraction of its range and then to the handle's local x, leaving y
 * and z as they were.
 */
#include "ui/slider_handle.h"

namespace Tormeli::UI::Api {

void SliderHandle::Update() {
    const fs::Slider* slider = Owner().GetComponent<fs::Slider>();
    fs::SceneObject* knob = handle.Get();
    if (!slider || !knob) return;
    const float span = slider->maxValue - slider->minValue;
    // An empty or reversed range counts as 0 instead of dividing by zero.
    const float t = span > 0 ? (slider->Value() - slider->minValue) / span : 0;
    fs::Vec3 at = knob->LocalPosition();
    // With length 300 and centre 0, t = 0.25 gives x = -75.
    at.x = centre + (t - 0.5f) * length;
    knob->SetLocalPosition(at);
}

void SliderHandle::CheckSceneData(std::vector<std::string>& problems) const {
    if (!Owner().GetComponent<fs::Slider>()) problems.emplace_back("SliderHandle needs a Slider on its object");
    if (!handle) problems.emplace_back("handle is not set");
}

}  // namespace Tormeli::UI::Api
