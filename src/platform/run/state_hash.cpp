/*
 * Folds the engine's state into one 64-bit value and returns it as hex text, so that two runs can
 * be compared by a single string. Frame count, game clock and the number of log lines go in first,
 * then chosen fields of the objects in the order ForEachObject visits them. Each byte is mixed
 * into the value left by those before it, so the order of the calls is part of the result.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/run/program.h"
#include "platform/scene/components.h"

namespace fs {
namespace {

/// FNV-1a, 64 bits: enough to tell two runs apart, and the same on every machine.
struct Hash {
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void Text(std::string_view s) {
        // The length goes in first so that "ab" then "c" differs from "a" then "bc"; the cast
        // makes it eight bytes whatever the width of size_t.
        Number(static_cast<std::uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    template <class T>
    void Number(T v) {
        Bytes(&v, sizeof v);
    }
    void Point(Vec3 v) {
        Number(v.x);
        Number(v.y);
        Number(v.z);
    }
};

}  // namespace

std::string StateHash(Engine& engine) {
    Hash h;
    h.Number(engine.FrameCount());
    h.Number(engine.GameClock());
    h.Number(static_cast<std::uint64_t>(DebugLog::Lines().size()));
    engine.ForEachObject([&](SceneObject& o) {
        h.Text(o.Path());
        h.Number(o.ActiveSelf());
        h.Point(o.Position());
        h.Point(o.LocalScale());
        if (const auto* rect = o.GetComponent<RectTransform>()) {
            h.Number(rect->sizeDelta.x);
            h.Number(rect->sizeDelta.y);
        }
        if (const auto* img = o.GetComponent<Image>()) {
            h.Text(img->sprite ? img->sprite->name : std::string());
            h.Number(img->color.a);
            h.Number(img->fillAmount);
        }
        if (const auto* text = o.GetComponent<Text>()) h.Text(text->text);
        if (const auto* group = o.GetComponent<CanvasGroup>()) h.Number(group->alpha);
    });
    char out[17];
    // Sixteen zero-padded digits and the terminator fill the 17 chars.
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h.h));
    return out;
}

}  // namespace fs
