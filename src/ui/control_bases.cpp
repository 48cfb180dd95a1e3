/*
 * Ties each screen element to the engine control on its own object. Awake looks the control up,
 * OnEnable subscribes to it and OnDisable unsubscribes, so OnEnable needs Awake to have run. An
 * element without its control stays silent, as every use checks the reference first.
 */
#include "ui/control_bases.h"

#include <variant>

#include "platform/data/registration.h"
#include "ui/slider_handle.h"
#include "ui/toggle_picture.h"

namespace Tormeli::UI::Api {

void UIComponent::SetState(bool state) {
    _state = state;
    // The state is stored before this call, so an enable or disable step that reads State() sees
    // the new value.
    SetEnabled(state);
    _onStateChanged.Raise(_state);
}

void ButtonBase::Awake() { _button = Owner().GetComponent<fs::Button>(); }

void ButtonBase::OnEnable() {
    fs::Button* button = _button.Get();
    // Listeners still held mean a second enable adds no second pair, which would handle each press
    // twice.
    if (!button || _clickListener) return;
    _clickListener = button->onClick.AddListener([this](const fs::MessageArg&) { OnClick(); });
    _raiseListener = button->onClick.AddListener([this](const fs::MessageArg&) { _onClickedEvent.Raise(); });
}

void ButtonBase::OnDisable() {
    if (fs::Button* button = _button.Get()) {
        button->onClick.RemoveListener(_clickListener);
        button->onClick.RemoveListener(_raiseListener);
    }
    // Empty handles let the next OnEnable pass its guard and subscribe again.
    _clickListener = _raiseListener = {};
}

void ButtonBase::Click() {
    // Bypasses the engine button, so other listeners on its onClick hear nothing.
    OnClick();
    _onClickedEvent.Raise();
}

void ImageBase::Awake() { _image = Owner().GetComponent<fs::Image>(); }

void ImageBase::SetSprite(fs::SpriteRef sprite) {
    if (fs::Image* image = _image.Get()) image->sprite = std::move(sprite);
}

void TextBase::Awake() { _text = Owner().GetComponent<fs::Text>(); }

void TextBase::SetText(std::string text) {
    if (fs::Text* label = _text.Get()) label->text = std::move(text);
}

void ToggleBase::Awake() { _toggle = Owner().GetComponent<fs::Toggle>(); }

void ToggleBase::OnEnable() {
    fs::Toggle* toggle = _toggle.Get();
    if (!toggle || _listener) return;
    _listener = toggle->onValueChanged.AddListener([this](const fs::MessageArg& value) {
        const bool* isOn = std::get_if<bool>(&value);
        if (!isOn) return;
        OnValueChanged(*isOn);
        RaiseValueChanged(*isOn);
    });
}

void ToggleBase::OnDisable() {
    if (fs::Toggle* toggle = _toggle.Get()) toggle->onValueChanged.RemoveListener(_listener);
    _listener = {};
}

void RegisterUiTypes() { fs::RegisterTypes<TextBase, TogglePicture, SliderHandle>(); }

}  // namespace Tormeli::UI::Api
