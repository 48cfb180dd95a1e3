#pragma once
// Where a scene's pictures stand, as the layout tests measure them: boxes in world units.

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "platform/input/touch_areas.h"
#include "platform/scene/components.h"

namespace fs::game::testing {

/// The object's layout rectangle in the world, as shown; empty without a RectTransform.
inline ScreenBox WorldRect(const SceneObject& o) {
    ScreenBox box;
    const auto* r = o.GetComponent<RectTransform>();
    if (!r) return box;
    const Vec3 s = ShownScale(o), at = o.Position();
    box.Add({at.x - r->pivot.x * r->sizeDelta.x * s.x, at.y - r->pivot.y * r->sizeDelta.y * s.y});
    box.Add({at.x + (1 - r->pivot.x) * r->sizeDelta.x * s.x, at.y + (1 - r->pivot.y) * r->sizeDelta.y * s.y});
    return box;
}

/// The model's measures, assets/model/body.json: her pictures' rectangles hold much empty space.
inline nlohmann::json ModelBody() {
    std::ifstream in(std::string(FS_SOURCE_DIR) + "/assets/model/body.json");
    return nlohmann::json::parse(in);
}

/// Part `name` of the model at `model`, by ModelBody()'s measures, as shown.
inline ScreenBox BodyPart(const SceneObject& model, const nlohmann::json& body, const std::string& name) {
    const auto& r = body["parts"][name];
    const Vec3 at = model.Position(), s = ShownScale(model);
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    ScreenBox box;
    box.Add({at.x + (x - w / 2) * s.x, at.y + (y - h / 2) * s.y});
    box.Add({at.x + (x + w / 2) * s.x, at.y + (y + h / 2) * s.y});
    return box;
}

inline bool Overlap(const ScreenBox& a, const ScreenBox& b) { return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t; }

}  // namespace fs::game::testing
