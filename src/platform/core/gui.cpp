/*
 * Immediate-mode GUI: Step empties the command list and samples the pointer, then Label and Button
 * calls append boxes and text in drawing order. Button judges clicks from what Step stored, so
 * Step has to run before a frame's GUI calls.
 */
#include "platform/core/gui.h"

namespace fs::gui {

Style LabelStyle() { return {}; }

Style ButtonStyle() {
    return {.textColor = {1, 1, 1, 1}, .alignment = TextAnchor::MiddleCenter, .background = {0.2f, 0.2f, 0.2f, 0.85f}};
}

void GuiSystem::Step(float, float) {
    commands_.clear();
    Engine& e = Engine::Current();
    const InputState& in = e.Input();
    const Vec2 p = in.PointerPosition();
    // Flips y to count from the opposite edge: with a screen height of 600, an input y of 100
    // becomes 500.
    pointer_ = {p.x, e.ScreenSize().y - p.y};
    const bool held = in.PointerHeld();
    // Press and release are found by comparing with the previous step, so held_ must be updated
    // last.
    if (held && !held_) pressedAt_ = pointer_;
    released_ = held_ && !held;
    held_ = held;
}

namespace {

int sizeOf(const Style& s) { return s.fontSize > 0 ? s.fontSize : kDefaultFontSize; }

void addText(GuiSystem& g, const Rect& rect, std::string_view text, const Style& style) {
    if (text.empty()) return;
    g.Add({.kind = Command::Kind::Text, .rect = rect, .color = style.textColor, .text = std::string(text),
           .fontSize = sizeOf(style), .alignment = style.alignment});
}

}  // namespace

void Label(const Rect& rect, std::string_view text, const Style& style) {
    GuiSystem& g = Engine::Current().System<GuiSystem>();
    if (style.background.a > 0) g.Add({.kind = Command::Kind::Box, .rect = rect, .color = style.background});
    addText(g, rect, text, style);
}

bool Button(const Rect& rect, std::string_view text, const Style& style) {
    GuiSystem& g = Engine::Current().System<GuiSystem>();
    const bool over = rect.Contains(g.Pointer());
    Color box = style.background;
    if (over) {
        // Lighter under the pointer, lighter still while held, so a child sees it respond.
        const float lift = g.Held() ? 0.25f : 0.12f;
        // Alpha stays as it was, so a button with a fully transparent background gets no box even
        // under the pointer.
        box = {box.r + lift, box.g + lift, box.b + lift, box.a};
    }
    if (box.a > 0) g.Add({.kind = Command::Kind::Box, .rect = rect, .color = box});
    addText(g, rect, text, style);
    Vec2 from{};
    // Released must be evaluated first, since it is handed `from`, which the last test reads.
    // Releasing over the button is not enough: `from` must lie inside it too.
    return g.Released(from) && over && rect.Contains(from);
}

const std::vector<Command>& Commands(Engine& engine) { return engine.System<GuiSystem>().Commands(); }

}  // namespace fs::gui
