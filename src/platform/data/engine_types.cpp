// The engine's own components and behaviours, registered with the type registry so that scene
// data may name them.
#include "platform/data/registration.h"
#include "platform/scene/components.h"
#include "platform/scene/mover.h"

namespace fs {

void RegisterEngineTypes() {
    static const bool once = [] {
        RegisterType<RectTransform>("RectTransform");
        RegisterType<Image>("Image");
        RegisterType<Text>("Text");
        RegisterType<CanvasGroup>("CanvasGroup");
        RegisterType<Animator>("Animator");
        RegisterType<ParticleSystem>("ParticleSystem");
        RegisterType<AudioSource>("AudioSource");
        RegisterType<Slider>("Slider");
        RegisterType<Toggle>("Toggle");
        RegisterType<Button>("Button");
        RegisterType<EventTrigger>("EventTrigger");
        RegisterType<Camera>("Camera");
        RegisterType<Mover>("Mover");
        return true;
    }();
    (void)once;
}

}  // namespace fs
