#pragma once
// Bases of screen elements that sit next to one engine control (button, image, text label,
// toggle) on the same object, take it when created, and give game code a typed event per
// control. The bases share the controls with their object; they do not own them.

#include <boost/describe.hpp>
#include <string>

#include "platform/scene/assets.h"
#include "platform/scene/components.h"
#include "ui/ui_component.h"

namespace Tormeli::UI::Api {

class IButton {
public:
    virtual ~IButton() = default;
    virtual Common::IEvent<>& OnClickedEvent() = 0;
    virtual fs::Button* ButtonComponent() const = 0;
    virtual void Click() = 0;
};

class IImage {
public:
    virtual ~IImage() = default;
    virtual Common::IEvent<const std::string&>& OnValueChangedEvent() = 0;
    virtual fs::Image* ImageComponent() const = 0;
    virtual void SetSprite(fs::SpriteRef sprite) = 0;
};

class IText {
public:
    virtual ~IText() = default;
    virtual Common::IEvent<const std::string&>& OnValueChangedEvent() = 0;
    virtual fs::Text* TextComponent() const = 0;
    virtual void SetText(std::string text) = 0;
};

class IToggle {
public:
    virtual ~IToggle() = default;
    virtual Common::IEvent<bool>& OnValueChangedEvent() = 0;
    virtual fs::Toggle* ToggleComponent() const = 0;
};

/// While enabled, a press of the button calls OnClick and then raises OnClickedEvent.
class ButtonBase : public UIComponent, public IButton {
public:
    ButtonBase() = default;
    /// A copy is attached to its own control when it is created and enabled.
    ButtonBase(const ButtonBase& other) : UIComponent(other) {}
    Common::IEvent<>& OnClickedEvent() override { return _onClickedEvent; }
    fs::Button* ButtonComponent() const override { return _button.Get(); }
    /// The same as a press, whether the behaviour is enabled or not.
    void Click() override;

    BOOST_DESCRIBE_CLASS(ButtonBase, (UIComponent), (Click), (), ())

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnClick() = 0;

private:
    fs::Ref<fs::Button> _button;
    Common::Event<> _onClickedEvent;
    fs::EventList::Listener _clickListener, _raiseListener;
};

class ImageBase : public UIComponent, public IImage {
public:
    ImageBase() = default;
    /// A copy is attached to its own control when it is created and enabled.
    ImageBase(const ImageBase& other) : UIComponent(other) {}
    /// Never raised by the base.
    Common::IEvent<const std::string&>& OnValueChangedEvent() override { return _onValueChangedEvent; }
    fs::Image* ImageComponent() const override { return _image.Get(); }
    void SetSprite(fs::SpriteRef sprite) override;

    BOOST_DESCRIBE_CLASS(ImageBase, (UIComponent), (), (), ())

protected:
    void Awake() override;

private:
    fs::Ref<fs::Image> _image;
    Common::Event<const std::string&> _onValueChangedEvent;
};

class TextBase : public UIComponent, public IText {
public:
    TextBase() = default;
    /// A copy is attached to its own control when it is created and enabled.
    TextBase(const TextBase& other) : UIComponent(other) {}
    FS_COMPONENT_TYPE()
    /// Never raised by the base.
    Common::IEvent<const std::string&>& OnValueChangedEvent() override { return _onValueChangedEvent; }
    fs::Text* TextComponent() const override { return _text.Get(); }
    void SetText(std::string text) override;

    BOOST_DESCRIBE_CLASS(TextBase, (UIComponent), (SetText), (), ())

protected:
    void Awake() override;

private:
    fs::Ref<fs::Text> _text;
    Common::Event<const std::string&> _onValueChangedEvent;
};

/// While enabled, every change of the toggle's value reaches OnValueChanged and then the
/// OnValueChangedEvent subscribers.
class ToggleBase : public UIComponent, public IToggle {
public:
    ToggleBase() = default;
    /// A copy is attached to its own control when it is created and enabled.
    ToggleBase(const ToggleBase& other) : UIComponent(other) {}
    Common::IEvent<bool>& OnValueChangedEvent() override { return _onValueChangedEvent; }
    fs::Toggle* ToggleComponent() const override { return _toggle.Get(); }

    BOOST_DESCRIBE_CLASS(ToggleBase, (UIComponent), (), (), ())

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnValueChanged(bool isOn) = 0;

private:
    void RaiseValueChanged(bool isOn) { _onValueChangedEvent.Raise(isOn); }

    fs::Ref<fs::Toggle> _toggle;
    Common::Event<bool> _onValueChangedEvent;
    fs::EventList::Listener _listener;
};

/// Registers TextBase (the one base that stands on its own), TogglePicture and SliderHandle.
void RegisterUiTypes();

}  // namespace Tormeli::UI::Api
