// The engine's own components and behaviours, registered with the type registry so that scene
// data may name them.
#include "platform/data/registration.h"
#include "platform/scene/components.h"
#include "platform/scene/mover.h"

namespace fs {

void RegisterEngineTypes() {
    static const bool once = [] {
        RegisterTypes<RectTransform, Image, Text, CanvasGroup, Animator, ParticleSystem, AudioSource, Slider, Toggle,
                      Button, EventTrigger, Camera, Mover>();
        return true;
    }();
    (void)once;
}

}  // namespace fs
