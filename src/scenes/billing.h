#pragma once
// The billing counter of every store: shows the stored count and total, brings the customer
// to the counter, lays out banknotes worth the total, then takes three drags in turn: every
// note into the cash machine (within 3.0 world units), the printed sticker onto the bag and
// the bag to the customer (within 2.0). A hand hint shows each next drag; at the end the
// store's level key is stored as 1 and the next button is shown.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"

namespace fs::game {

class Billing final : public Behaviour, public TapPlaces {
public:
    FS_COMPONENT_TYPE()
    Required<SceneObject> parentObj;  // the cash tray; notes are made under it
    Required<Image> DuplicateItem;    // template of one note
    Required<SceneObject> CharObj;
    Required<SceneObject> CharStartPos;
    Required<SceneObject> CharStopPos;
    Required<SceneObject> machine;   // the cash machine
    Required<SceneObject> hand;      // the hint
    Required<SceneObject> printer;   // hidden until every note is paid; its first child holds the sticker
    Required<CanvasGroup> Bag1;      // the bag to hand over, draggable once the sticker is on it
    Required<Animator> sticker2;     // the sticker in the printer
    Required<SceneObject> sticker1;  // the sticker as shown on the bag
    Required<SceneObject> HandMove;  // start of the hint from the printer to the bag
    Required<SceneObject> CharEndPos;
    Required<ParticleSystem> StarPart;
    Required<SceneObject> NextBtn;
    Required<SceneObject> FinalPart;
    Required<Text> TotalItemTxt;
    Required<Text> TotalPriceTxt;
    Required<Text> StickerTxt1;
    Required<Text> StickerTxt2;
    int totalValue = 0;         // part of the total not yet laid out in notes
    int coinCount = 0;          // notes still to be paid
    std::vector<int> moneyVal;  // value of each kind of note, ascending
    std::vector<SpriteRef> MoneySpr;
    std::string LevelName;  // preference key stored as 1 when the bag is handed over
    /// The sound manager's clip played when a note, the sticker or the bag is let go away
    /// from its target; -1: none.
    int MissSnd = -1;
    /// How far apart the notes are laid out, canvas units under the tray, centred on it: fanned
    /// so that a child can count them (zero: one stack).
    Vec3 fanStep{};
    /// At most this many notes a row (0: one row, however many): a large total is laid out in
    /// rows `fanRowStep` apart (canvas units, from one row to the next), the rows centred on the
    /// tray too, so that the notes stay on the tray and off the customer beside it.
    int fanPerRow = 0;
    Vec3 fanRowStep{};
    /// How near (world units, all three axes) a note let go is paid: from the cash machine; and
    /// the sticker and the bag are handed on: from the bag, from the customer. The scene data
    /// gives them with the rings that show them.
    float MachineRadius = 0;
    float BagRadius = 0;

    void cashBeginDrag(Ref<SceneObject> obj);
    void CashOnDrag();
    void DropCash();
    void beginDragSticker();
    void onDragSticker();
    void endDragSticker();
    void beginDragBag();
    void onDragBag();
    void endDragBag();
    /// The customer is at the counter: the cash is laid out, largest notes first.
    void OnComplete();

    void CheckSceneData(std::vector<std::string>& problems) const;

    BOOST_DESCRIBE_CLASS(Billing, (Behaviour),
                         (parentObj, DuplicateItem, CharObj, CharStartPos, CharStopPos, machine, hand, printer, Bag1,
                          sticker2, sticker1, HandMove, CharEndPos, StarPart, NextBtn, FinalPart, TotalItemTxt,
                          TotalPriceTxt, StickerTxt1, StickerTxt2, totalValue, coinCount, moneyVal, MoneySpr, LevelName,
                          MissSnd, fanStep, fanPerRow, fanRowStep, MachineRadius, BagRadius, cashBeginDrag, CashOnDrag,
                          DropCash, beginDragSticker, onDragSticker, endDragSticker, beginDragBag, onDragBag,
                          endDragBag, OnComplete),
                         (), ())

    /// Where a tap sends the item: the drop place its drag would end at.
    std::optional<TapRoute> TapRouteFor(SceneObject& item) override;
    /// The next note to pay, the sticker, or the bag; none once the bag is handed over.
    SceneObject* NextStep();

protected:
    void OnEnable() override;

private:
    void MakeNote(std::size_t kind);
    void Missed() const;

    Ref<SceneObject> curObj;
    Vec3 Pos{};
};

}  // namespace fs::game
