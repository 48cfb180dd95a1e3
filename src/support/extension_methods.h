#pragma once
// The helpers every scene behaviour uses to show, hide, place, scale, fade, tween and drag
// scene objects, and the game's two random permutations. No state: each helper acts at once
// or starts a tween that the tweening library runs frame by frame.
//
// A helper that needs a component the object lacks (a canvas group, an image, a layout
// rectangle, an animation controller) throws SceneDataError naming the object; the engine logs
// it as one line against the calling behaviour and goes on. Only EnableDrag adds what is
// missing. Positions are world units unless a name says local; times are seconds of game time
// (FadeTo: real time).

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"

namespace fs {
class World;
}

namespace fs::game {

class ExtensionMethods {
public:
    using ObjList = std::vector<Ref<SceneObject>>;
    ExtensionMethods() = delete;

    // ---- Visibility and input ------------------------------------------------------------
    /// Canvas-group alpha 1 or 0, interactable and blocks input = mode.
    static void VisibleObj(SceneObject& obj, bool mode);
    static void VisibleObj(const ObjList& obj, bool mode);
    /// Adds a canvas group when there is none; interactable and blocks input = mode.
    static void EnableDrag(SceneObject& obj, bool mode);
    static void EnableDrag(const ObjList& obj, bool mode);
    static void Active(const ObjList& obj, bool mode);
    /// Stops every tween of obj, then deactivates it.
    static void HideHand(SceneObject& obj);
    static void SetPositionAndVisible(SceneObject& obj, const SceneObject& targetObj, bool visible);
    /// Anchored position (-370, -180), then deactivates obj.
    static void HAdHideAndSetDefaultPos(SceneObject& obj);
    static void HAdHideAndSetPos(SceneObject& obj, Vec2 pos);

    // ---- Placement -------------------------------------------------------------------------
    static void SetPosition(SceneObject& obj, Vec3 Pos);
    static void SetPosition(SceneObject& obj, float posX, float posY, float posZ);
    static void SetPosition(SceneObject& obj, const SceneObject& targetObj);
    static void SetLocalPosition(SceneObject& obj, Vec3 Pos);
    static void SetLocalPosition(SceneObject& obj, float posX, float posY, float posZ);
    static Vec3 GetPosition(const SceneObject& obj);
    static Vec3 GetLocalPosition(const SceneObject& obj);
    static void SetScale(SceneObject& obj, float scaleValue);
    static void SetScale(SceneObject& obj, float scaleValueX, float scaleValueY, float scaleValueZ);
    static void SetScale(SceneObject& obj, const SceneObject& targetObj);
    static Vec3 GetScale(const SceneObject& obj);
    /// The sum of the local scales (not the mean).
    static Vec3 GetScale(const ObjList& obj);
    /// World rotation from Euler angles in degrees.
    static void SetRotation(SceneObject& obj, float rotValueX, float rotValueY, float rotValueZ);
    static void SetRotation(SceneObject& obj, const SceneObject& targetObj);
    static void SetPivot(SceneObject& obj, const SceneObject& targetObj);

    // ---- Pointer and geometry --------------------------------------------------------------
    /// Puts obj at the world point under the pointer, 100 units in front of the "Main Camera".
    static void getMousePosition(SceneObject& obj);
    /// Distance between the world positions, all three components.
    static float getDistance(const SceneObject& obj, const SceneObject& targetObj);
    /// Both |dx| < maxX and |dy| < maxY, world positions, strict.
    static bool CheckHit(const SceneObject& obj, const SceneObject& targetObj, float maxX, float maxY);
    /// Whether point `p` lies (in x and y) inside the object's layout rectangle as the world sees
    /// it, each side taken at least `least` long: a drop on the picture itself.
    static bool IsInside(const SceneObject& obj, Vec3 p, float least = 0);
    static float SetRange(const SceneObject& obj, float Value, float orgStartLimit, float orgEndLimit);
    static float SetRange(const SceneObject& obj, float Value, float orgStartLimit, float orgEndLimit,
                          float newStartLimit, float newEndLimit);

    // ---- Images ----------------------------------------------------------------------------
    /// Sprite = spr; layout size = the sprite's bounds in world units times ratio; active =
    /// visible. Returns obj.
    static SceneObject& SetSprite(SceneObject& obj, const SpriteRef& spr, float ratio, bool visible);
    static const ObjList& SetSprite(const ObjList& obj, const SpriteRef& spr, float ratio, bool visible);
    static SpriteRef GetSprite(const SceneObject& obj);
    static void SetColor(SceneObject& obj, Color targetColor);
    static void FillValue(SceneObject& obj, float fillValue);
    static float getAlpha(const SceneObject& obj);
    /// The sum of the canvas-group alphas (not the mean); 0 for an empty list.
    static float getAlpha(const ObjList& obj);
    static void setAlpha(SceneObject& obj, float alpha);
    static void setAlpha(const ObjList& obj, float alpha);
    /// Activates obj, sets the image's rendered alpha to startVal and cross-fades it to endVal
    /// over `time` seconds of real time; the colour is left alone.
    static void FadeTo(SceneObject& obj, float startVal, float endVal, float time);
    static void FadeTo(const ObjList& obj, float startVal, float endVal, float time);

    // ---- Tweens (they belong to obj) ----------------------------------------------------------
    /// Activates obj, puts it at startPosObj and moves it to where endPosObj is now.
    static void moveTo(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj, float time);
    /// As above; on arrival sends onComplete to ScriptRef.
    static void moveTo(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj, float time,
                       SceneObject& ScriptRef, std::string_view onComplete);
    static void moveTo(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj, float time,
                       SceneObject& ScriptRef, std::string_view onComplete, int paramInt);
    /// Puts obj at startPosObj (without activating it) and moves it to Position.
    static void moveTo(SceneObject& obj, const SceneObject& startPosObj, Vec3 Position, float time);
    /// Moves obj back to Position in 0.3 s. HideAfterAnim has no effect.
    static void resetObjPos(SceneObject& obj, Vec3 Position, bool HideAfterAnim);
    /// The hint hand: activates obj and slides it from startPosObj to endPosObj, again and
    /// again (`time` a pass), until HideHand.
    static void arrowhandAnim(SceneObject& obj, const SceneObject& startPosObj, const SceneObject& endPosObj,
                              float time);
    static void scaleTo(SceneObject& obj, float x, float y, float z, float time);
    static void scaleTo(SceneObject& obj, float x, float y, float z, float time, SceneObject& ScriptRef,
                        std::string_view onComplete);
    static void scaleTo(SceneObject& obj, float x, float y, float z, float time, SceneObject& ScriptRef,
                        std::string_view onComplete, int paramInt);
    /// Scales to (x, y, z) and back, `time` each way, until stopped.
    static void scaleToLoop(SceneObject& obj, float x, float y, float z, float time);
    /// Local scale StartScale at once, then springs to endScale (overshooting) in `time`.
    static void popUp(SceneObject& obj, float StartScale, float endScale, float time);
    /// A float from fromValue to toValue: onUpdate with the value every frame, then onComplete.
    static void ValueUpdate(SceneObject& obj, float fromValue, float toValue, float time, SceneObject& ScriptRef,
                            std::string_view onUpdate, std::string_view onComplete);
    static void ValueUpdate(SceneObject& obj, float fromValue, float toValue, float time, SceneObject& ScriptRef,
                            std::string_view onUpdate);

    // ---- Animation -------------------------------------------------------------------------
    /// Active = Visible; enables the animation controller and plays StateName from its start.
    static void Play(SceneObject& obj, std::string_view StateName, bool Visible);
    static void EnableAnimation(SceneObject& obj, bool mode);

    // ---- Children --------------------------------------------------------------------------
    /// Entry i of obj = child i of objGroup; obj must have room for every child.
    static void getObjectsFromGroup(ObjList& obj, const SceneObject& objGroup);
    /// Entry i of objArr = child i of obj; objArr must have room for every child.
    static void getObjectsFromGroup(const SceneObject& obj, ObjList& objArr);
    static int Length(const SceneObject& obj);

    // ---- Random arrays (the random generator of the world given) ----------------------------
    /// The array's own values in a uniformly random order, in place.
    static std::vector<int>& ShuffleArray(World& world, std::vector<int>& ary);
    /// A random order of 0 … maxN − 1 in the first maxN cells (maxN 0: the whole array);
    /// later cells are left alone.
    static std::vector<int>& GenerateRandArray(World& world, std::vector<int>& ary, int maxN);
};

}  // namespace fs::game
