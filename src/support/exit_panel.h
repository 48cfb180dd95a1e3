#pragma once
// The exit question that the back key (Escape on the desktop) brings in on any scene. It comes
// with the first scene and survives every load; a copy that a later scene brings removes itself.

#include <boost/describe.hpp>

#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace fs::game {

class ExitPanel final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The question, with animation states "movein" and "moveout".
    Ref<SceneObject> Panel;
    /// Shown while the question is in, so nothing behind it takes a touch.
    Ref<SceneObject> BlockPanel;

    void PanelIn();
    /// The no button.
    void ClosePanel();
    /// The yes button: the program ends after this frame.
    void ExitApplication();

    bool IsPanelIn() const { return isPanelIn; }
    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(ExitPanel, (Behaviour), (Panel, BlockPanel, PanelIn, ClosePanel, ExitApplication), (), ())

protected:
    void Awake() override;
    void Update() override;

private:
    bool isPanelIn = false;
};

}  // namespace fs::game
