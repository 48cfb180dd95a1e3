/*
 * Brings in the exit question when the back key goes down and turns its answer into a slide out or
 * a quit. While isPanelIn is set, Update ignores further presses; ClosePanel clears it.
 */
#include "support/exit_panel.h"

#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "platform/scene/components.h"
#include "support/extension_methods.h"

namespace fs::game {

void ExitPanel::Awake() {
    Engine& engine = EngineOf(*this);
    engine.DontDestroyOnLoad(Owner());
    // One tagged object means this panel stays. A count of two or more makes this one go, although
    // it was marked to survive loads just before.
    if (engine.FindAllWithTag("GameController").size() < 2) return;
    // The first scene's panel stays the only one; going inactive keeps this copy from seeing
    // the back key before it is gone.
    Owner().SetActive(false);
    engine.Destroy(Owner());
}

void ExitPanel::Update() {
    if (!EngineOf(*this).Input().BackKeyDown() || isPanelIn) return;
    isPanelIn = true;
    PanelIn();
}

void ExitPanel::PanelIn() {
    FS_NEED(BlockPanel).SetActive(true);
    ExtensionMethods::Play(FS_NEED(Panel), "movein", true);
}

void ExitPanel::ClosePanel() {
    isPanelIn = false;
    FS_NEED(BlockPanel).SetActive(false);
    // Visible is true here as well: the panel must stay active for its way out to be seen.
    ExtensionMethods::Play(FS_NEED(Panel), "moveout", true);
}

void ExitPanel::ExitApplication() { EngineOf(*this).Services().Quit(); }

void ExitPanel::CheckSceneData(std::vector<std::string>& problems) const {
    if (!Panel)
        problems.emplace_back("Panel is not set");
    else if (!Panel->GetComponent<Animator>())
        problems.emplace_back("Panel has no Animator");
    if (!BlockPanel) problems.emplace_back("BlockPanel is not set");
}

}  // namespace fs::game
