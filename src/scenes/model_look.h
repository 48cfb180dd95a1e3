#pragma once
// The model's look as the child chose it: her skin tone, her hair's colour and its kind. Every
// scene that shows her carries one; it tints her skin and hair pictures, swaps the hair's
// pictures for the chosen kind, and shows the picture-only chooser before the first choice (and
// whenever its small button is tapped). The choice is stored, and read back checked.

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "support/preference_keys.h"

namespace fs::game {

class ModelLook final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::vector<Color> Tones;           // skin tints, light to dark
    std::vector<Color> HairColours;     // hair tints
    int HairKinds = 1;                  // kinds of hair
    std::vector<Ref<Image>> SkinParts;  // tinted by the skin tone
    std::vector<Ref<Image>> HairParts;  // tinted by the hair colour
    std::vector<Ref<Image>> KindParts;  // their pictures change with the kind of hair
    /// Kind k's picture for KindParts[i] is KindSprs[k × KindParts.size() + i].
    std::vector<SpriteRef> KindSprs;
    Ref<SceneObject> Chooser;  // the chooser; none in a scene that only shows her
    // The chooser's buttons, one a choice, and the mark under each row's current pick (it
    // moves to the button picked; none in a scene without a chooser).
    std::vector<Ref<SceneObject>> ToneButtons, ColourButtons, KindButtons;
    Ref<SceneObject> ToneMark, ColourMark, KindMark;
    /// A store's customer is the child's look moved on by these many choices: the customers of
    /// the stores take the tones and hair in turn (0: the look itself).
    int Shift = 0;
    // The look on show.
    int Tone = 0;
    int HairColour = 0;
    int HairKind = 0;

    void PickTone(int n);
    void PickHairColour(int n);
    void PickHairKind(int n);
    void OpenChooser();
    /// Hides the chooser; the first close keeps the look on show as chosen.
    void CloseChooser();

    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(ModelLook, (Behaviour),
                         (Tones, HairColours, HairKinds, SkinParts, HairParts, KindParts, KindSprs, Chooser,
                          ToneButtons, ColourButtons, KindButtons, ToneMark, ColourMark, KindMark, Shift, Tone,
                          HairColour, HairKind, PickTone, PickHairColour, PickHairKind, OpenChooser, CloseChooser),
                         (), ())

protected:
    void Start() override;

private:
    void Apply();
    /// Shows choice `n` (checked by the caller) in `shown`, her look field, and stores it in `key`.
    void Take(int& shown, int n, const IntPref& key);
};

}  // namespace fs::game
