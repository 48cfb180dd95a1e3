#pragma once
// The camera button at the end of a dress-up, make-over or spa: it shows once the scene's own
// way on (done or next) is shown, and keeps a picture of the model in the photo folder. It
// stands beside that way on and never holds it up.

#include <boost/describe.hpp>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"

namespace fs::game {

class PhotoButton final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// A layout rectangle around the model: what the photo shows.
    Ref<SceneObject> Frame;
    /// The camera shows while this object is active (the scene's done or next button).
    Ref<SceneObject> ShowWith;
    /// The button itself (a child, so that this behaviour keeps running while it is hidden).
    Ref<SceneObject> CameraBtn;
    /// The button's picture; shows TakenSprite once the photo is kept.
    Ref<Image> Icon;
    SpriteRef TakenSprite;
    /// Shown for a moment as the photo is taken (may be unset).
    Ref<SceneObject> Flash;
    /// Controls inside the frame that are no part of her picture (the look's button beside her
    /// head): hidden for one drawn frame, the photo taken from that frame, then shown again.
    std::vector<Ref<SceneObject>> HiddenInPhoto;

    /// The camera button: one photo per visit, written through the platform's renderer.
    void TakePhoto();
    void HideFlash();

    bool Taken() const { return taken_; }
    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(PhotoButton, (Behaviour),
                         (Frame, ShowWith, CameraBtn, Icon, TakenSprite, Flash, HiddenInPhoto, TakePhoto, HideFlash),
                         (), ())

protected:
    void Update() override;

private:
    void Capture();

    bool taken_ = false;
    std::vector<Ref<SceneObject>> hidden_;  // what TakePhoto hid, shown again once the photo is taken
    long long hiddenAt_ = -1;               // the frame they were hidden in; -1: none waits
};

/// The screen pixels (origin top left) that `frame`'s layout rectangle covers through the
/// scene's main camera.
PixelRect ScreenRectOf(const SceneObject& frame);

}  // namespace fs::game
