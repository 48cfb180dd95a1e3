#include "scenes/model_look.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/checked.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

/// The stored choice of `key`, or 0 (the first) when it is missing or no choice of `count`; a
/// value no chooser could have written is said once.
int Read(const IntPref& key, int count) {
    if (!key.IsStored()) return 0;
    const int v = key.Get();
    if (v >= 0 && v < count) return v;
    DebugLog::Log("ModelLook: the stored " + key.Name() + " " + std::to_string(v) + " is no choice of " +
                  std::to_string(count) + "; the first is taken");
    return 0;
}

void Click() {
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->BtnClickSnd();
}

}  // namespace

// Read before the first frame is drawn, after what the scene's loading stored.
void ModelLook::Start() {
    auto turn = [this](int v, int count) { return count > 0 ? ((v + Shift) % count + count) % count : 0; };
    const int tones = static_cast<int>(Tones.size()), colours = static_cast<int>(HairColours.size());
    Tone = turn(Read(PrefKeys::ModelSkinTone, tones), tones);
    HairColour = turn(Read(PrefKeys::ModelHairColour, colours), colours);
    HairKind = turn(Read(PrefKeys::ModelHairKind, HairKinds), HairKinds);
    Apply();
    // Before her first dress-up or make-over, the child makes her look like herself.
    if (SceneObject* chooser = Chooser.Get()) chooser->SetActive(!PrefKeys::ModelSkinTone.IsStored());
}

void ModelLook::Apply() {
    auto tint = [](const std::vector<Ref<Image>>& parts, const std::vector<Color>& colours, int n) {
        if (n < 0 || static_cast<std::size_t>(n) >= colours.size()) return;
        for (const auto& part : parts)
            if (Image* image = part.Get()) {
                const float alpha = image->color.a;
                image->color = colours[static_cast<std::size_t>(n)];
                image->color.a = alpha;
            }
    };
    tint(SkinParts, Tones, Tone);
    tint(HairParts, HairColours, HairColour);
    // The chooser shows which of each row is on her now.
    auto mark = [](const Ref<SceneObject>& plate, const std::vector<Ref<SceneObject>>& buttons, int n) {
        SceneObject* m = plate.Get();
        if (!m || n < 0 || static_cast<std::size_t>(n) >= buttons.size()) return;
        if (const SceneObject* b = buttons[static_cast<std::size_t>(n)].Get()) {
            const Vec3 at = b->LocalPosition();
            m->SetLocalPosition({at.x, at.y, m->LocalPosition().z});
        }
    };
    mark(ToneMark, ToneButtons, Tone);
    mark(ColourMark, ColourButtons, HairColour);
    mark(KindMark, KindButtons, HairKind);
    const std::size_t per = KindParts.size();
    for (std::size_t i = 0; i < per; ++i) {
        const std::size_t k = static_cast<std::size_t>(HairKind) * per + i;
        if (Image* image = KindParts[i].Get(); image && k < KindSprs.size()) image->sprite = KindSprs[k];
    }
}

void ModelLook::Take(int& shown, int n, const IntPref& key) {
    Click();
    shown = n;
    Apply();
    key.Set(shown);
}

void ModelLook::PickTone(int n) {
    FS_AT(Tones, n);
    Take(Tone, n, PrefKeys::ModelSkinTone);
}

void ModelLook::PickHairColour(int n) {
    FS_AT(HairColours, n);
    Take(HairColour, n, PrefKeys::ModelHairColour);
}

void ModelLook::PickHairKind(int n) {
    if (n < 0 || n >= HairKinds)
        throw SceneDataError("hair kind " + std::to_string(n) + " of " + std::to_string(HairKinds));
    Take(HairKind, n, PrefKeys::ModelHairKind);
}

void ModelLook::OpenChooser() {
    Click();
    FS_NEED(Chooser).SetActive(true);
}

void ModelLook::CloseChooser() {
    Click();
    // Each pick kept its own key; a first close keeps the tone on show, which marks the choice
    // made. One write each: the storage of a browser may have little room.
    if (!PrefKeys::ModelSkinTone.IsStored()) PrefKeys::ModelSkinTone.Set(Tone);
    FS_NEED(Chooser).SetActive(false);
}

void ModelLook::CheckSceneData(std::vector<std::string>& problems) const {
    auto row = [&](const char* name, const Ref<SceneObject>& mark, const std::vector<Ref<SceneObject>>& buttons,
                   std::size_t choices) {
        if (mark.Get() && buttons.size() != choices)
            problems.push_back(std::string(name) + " has " + std::to_string(buttons.size()) + " buttons for " +
                               std::to_string(choices) + " choices");
    };
    row("ToneButtons", ToneMark, ToneButtons, Tones.size());
    row("ColourButtons", ColourMark, ColourButtons, HairColours.size());
    row("KindButtons", KindMark, KindButtons, static_cast<std::size_t>(std::max(HairKinds, 0)));
    if (Tones.empty()) problems.push_back("Tones is empty");
    if (HairColours.empty()) problems.push_back("HairColours is empty");
    if (HairKinds < 1) problems.push_back("HairKinds is " + std::to_string(HairKinds));
    if (KindSprs.size() != KindParts.size() * static_cast<std::size_t>(std::max(HairKinds, 0)))
        problems.push_back("KindSprs has " + std::to_string(KindSprs.size()) + " pictures for " +
                           std::to_string(KindParts.size()) + " parts and " + std::to_string(HairKinds) + " kinds");
}

}  // namespace fs::game
