#pragma once
// The shop floor of the nine stores. A customer walks in, the player scrolls the shelf with
// two arrows and drags items into the shopping bag; each item let go within 2.0 world units
// of the bag (x and y only) is bought: a drop cue, a burst of stars, a copy in both bags, the
// running total and count stored. The billing button then sends the customer out, and the
// billing panel (Billing) takes over.
//
// The nine stores differ only in their scene data. `Store` is the one implementation; each
// store is a class of its own (for its own static `instance`) made by StoreOf.

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services.h"
#include "platform/input/event_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "scenes/cheer.h"

namespace fs::game {

class Store : public Behaviour, public TapPlaces, public WhatIsLeft {
public:
    Required<SceneObject> RightEndPos;  // the shelf's position at the right end of the scroll
    Required<SceneObject> LeftEndPos;   // and at the left end
    Required<SceneObject> ScrollBg;     // the shelf; the items sit on it
    Required<SceneObject> RightArrow;
    Required<SceneObject> LeftArrow;
    Required<SceneObject> ParentObj;  // drag layer
    Required<SceneObject> popup;
    Required<Image> OptionImg;
    /// The bag: its first child holds the bought copies, that child's first two children
    /// mark the left and right x of the copies.
    Required<SceneObject> BagHit;
    Required<SceneObject> CharStartPos;
    Required<SceneObject> CharStopPos;
    Required<SceneObject> CharEndPos;
    Required<SceneObject> CharObj;
    Required<SceneObject> BillingObj;  // the billing panel, hidden until the customer has left
    Required<ParticleSystem> StarPart;
    /// The bag on the billing panel; its first two children mark the left and right x.
    Required<SceneObject> BillingBag;
    Required<Image> DuplicateObj;      // template of the copy in BagHit (its y and z are used)
    Required<Image> BillingDuplicate;  // template of the copy in BillingBag
    Required<SceneObject> BillingBtn;
    bool MoveRight = false;
    bool MoveLeft = false;
    std::vector<int> PriceVal;  // by item number
    std::vector<int> DressArr;  // order of the option pictures, shuffled on arrival
    std::vector<SpriteRef> DressSpr;
    std::vector<Ref<Text>> PriceTxt;  // price tags, by item number
    int TotalPrice = 0;
    /// The sound manager's clip played when an item is let go away from the bag; -1: none.
    int MissSnd = -1;
    /// The count of what is in the bag, in pictures: child k shows the k+1-th item bought.
    Ref<SceneObject> CountPics;
    /// How near the bag (world units, x and y only) an item let go is bought; the scene data
    /// gives it with the ring that shows it.
    float DropRadius = 0;

    /// n = 0 scrolls toward the right end, n = 1 toward the left end; other n change nothing.
    void MoveArrowClickFun(int n);
    void MoveArrowClickUpFun();
    /// A swipe across the shelf's background: the shelf follows the finger, held between its
    /// ends, and coasts on a little when let go while moving; a swipe stops the arrows' scroll
    /// and the glide of a tap, an arrow stops the coast.
    void OnSwipeBegin();
    void OnSwipe();
    void OnSwipeEnd();
    /// Begin-drag of a shelf item; the item's name is its number.
    void OnBeginDrag(Ref<SceneObject> Obj);
    void OnDrag();
    void OnEndDrag();
    void BillingBtnFun();
    void ShowPopup();
    /// The customer is at the counter.
    void OnComplete();
    /// The customer has left: the billing panel is shown.
    void GoToBilling();

    void CheckSceneData(std::vector<std::string>& problems) const;
    /// Where a tap sends the item: the drop place its drag would end at.
    std::optional<TapRoute> TapRouteFor(SceneObject& item) override;
    /// At the counter, what the counter asks for next; on the floor, the shelf arrow.
    SceneObject* NextStep() override;

    BOOST_DESCRIBE_CLASS(Store, (Behaviour),
                         (RightEndPos, LeftEndPos, ScrollBg, RightArrow, LeftArrow, ParentObj, popup, OptionImg, BagHit,
                          CharStartPos, CharStopPos, CharEndPos, CharObj, BillingObj, StarPart, BillingBag,
                          DuplicateObj, BillingDuplicate, BillingBtn, MoveRight, MoveLeft, PriceVal, DressArr, DressSpr,
                          PriceTxt, TotalPrice, MissSnd, CountPics, DropRadius, MoveArrowClickFun, MoveArrowClickUpFun,
                          OnSwipeBegin, OnSwipe, OnSwipeEnd, OnBeginDrag, OnDrag, OnEndDrag, BillingBtnFun, ShowPopup,
                          OnComplete, GoToBilling),
                         (), ())

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Sets the static `instance` of the concrete store.
    virtual void SetInstance() = 0;

private:
    void Buy(SceneObject& item);
    void PutBack(SceneObject& item);
    /// One step of the shelf toward its right end (dir < 0) or left end; true at the end.
    bool Scroll(int dir);
    /// Puts the shelf at x held between its ends, the arrows shown where it can go; true when held.
    bool PlaceShelf(float x);
    /// The shelf's x at the next item's place that way (or the end).
    float NextStop(int dir) const;
    /// A press of an arrow shorter than this many frames is a tap.
    static constexpr int kTapFrames = 12;
    /// A copy of `templ` with the item's sprite, under `holder` between its first two children.
    void PlaceCopy(const Image& templ, SceneObject& holder, const SpriteRef& sprite);

    Vec3 BgPos{};
    Vec3 pos{};
    int DressCount = 0;
    Ref<SceneObject> CurrObj;
    Ref<SceneObject> TempParent;
    int CurrId = 0;
    int TempIndex = 0;
    int heldFrames_ = 0;  // frames the arrow under the finger has scrolled
    int glide_ = 0;       // after a tap: the way the shelf goes on (-1, +1), 0 when still
    float glideTo_ = 0;   // and the x it stops at
    bool swiping_ = false;
    float swipeFrom_ = 0;   // the finger's world x where the swipe began
    float swipeShelf_ = 0;  // and the shelf's x then
    float swipeLastX_ = 0;  // the shelf's x at the last frame of the swipe
    float swipeSpeed_ = 0;  // and how far it moved in that frame
    float coast_ = 0;       // after a swipe: units a frame the shelf still moves
};

/// A store class with its own static instance.
template <class Self>
class StoreOf : public Store {
public:
    /// This store's behaviour, set when it is created; none once its scene is gone.
    static inline EngineStatic<Self> instance;
    BOOST_DESCRIBE_CLASS(StoreOf, (Store), (), (), ())

protected:
    void SetInstance() override { instance = static_cast<Self*>(this); }
};

#define FS_STORE_CLASS(NAME)                                    \
    class NAME final : public StoreOf<NAME> {                   \
    public:                                                     \
        FS_COMPONENT_TYPE()                                     \
        BOOST_DESCRIBE_CLASS(NAME, (StoreOf<NAME>), (), (), ()) \
    };

FS_STORE_CLASS(Beach)
FS_STORE_CLASS(Candy)
FS_STORE_CLASS(DivaFashion)
FS_STORE_CLASS(DiyFashion)
FS_STORE_CLASS(FabFashion)
FS_STORE_CLASS(Jwellery)
FS_STORE_CLASS(Sass)
FS_STORE_CLASS(ShoeShop)
FS_STORE_CLASS(XmasDress)

#undef FS_STORE_CLASS

/// The customer's face: it smiles (and springs) when she gets what she wished for.
class CustomerMood final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    Required<Image> face;
    SpriteRef happy;

    void Smile();

    BOOST_DESCRIBE_CLASS(CustomerMood, (Behaviour), (face, happy, Smile), (), ())
};

/// A mark (a star on a store's tile) shown when the store's level key holds 1.
class LevelDoneMark final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    std::string LevelName;
    Required<SceneObject> mark;

    BOOST_DESCRIBE_CLASS(LevelDoneMark, (Behaviour), (LevelName, mark), (), ())

protected:
    void Start() override;
};

/// True when both pictures are set and show the same thing.
bool SamePicture(const SpriteRef& a, const SpriteRef& b);

}  // namespace fs::game
