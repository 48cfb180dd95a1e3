/*
 * Polls the toggle each frame and copies the matching sprite reference to the image, doing nothing
 * while either is missing.
 */
#include "ui/toggle_picture.h"

namespace Tormeli::UI::Api {

void TogglePicture::Update() {
    const fs::Toggle* toggle = Owner().GetComponent<fs::Toggle>();
    fs::Image* shown = image.Get();
    if (!toggle || !shown) return;
    const fs::SpriteRef& want = toggle->IsOn() ? onSprite : offSprite;
    // Assigns only on a difference, so an unchanged toggle causes no write.
    if (shown->sprite != want) shown->sprite = want;
}

void TogglePicture::CheckSceneData(std::vector<std::string>& problems) const {
    if (!Owner().GetComponent<fs::Toggle>()) problems.emplace_back("TogglePicture needs a Toggle on its object");
    if (!image) problems.emplace_back("image is not set");
}

}  // namespace Tormeli::UI::Api
