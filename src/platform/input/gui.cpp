/*
 * Turns Label and Button calls into drawing commands and answers clicks without keeping any state
 * per button. Step empties the frame's lists, and the widget calls then refill them in call order.
 * A press is tested against the rectangles still there from the last pass, so a button has to be
 * drawn before it can be pressed. The press and release points are stored, and Button compares
 * both with the rectangle it is given.
 */
#include "platform/input/gui.h"

namespace fs::gui {

Style LabelStyle() { return {}; }

Style ButtonStyle() {
    return {.textColor = {1, 1, 1, 1}, .alignment = TextAnchor::MiddleCenter, .background = {0.2f, 0.2f, 0.2f, 0.85f}};
}

GuiSystem::GuiSystem(World& world) : engine_(world) { engine_.Events().AddLayer(*this, kGuiLayer); }

// Flips y about the screen height: on a screen 1080 pixels high, y 1000 becomes 80.
Vec2 GuiSystem::ToGui(Vec2 screen) const { return {screen.x, engine_.ScreenSize().y - screen.y}; }

void GuiSystem::Step(float, float) {
    commands_.clear();
    buttons_.clear();
    labels_.clear();
    pointer_ = ToGui(engine_.Input().PointerPosition());
}

bool GuiSystem::TakePress(Vec2 screen) {
    const Vec2 at = ToGui(screen);
    for (const Rect& r : buttons_) {  // those of the last frame: presses come before OnGUI
        if (r.Contains(at)) {
            pressedAt_ = at;
            held_ = true;
            return true;
        }
    }
    return false;
}

std::string GuiSystem::Covering(Vec2 screen) const {
    const Vec2 at = ToGui(screen);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].Contains(at)) return "the GUI button '" + labels_[i] + "'";
    return {};
}

void GuiSystem::PointerReleased(Vec2 screen) {
    held_ = false;
    releasedAt_ = ToGui(screen);
    // The release counts for the frame it came in and lapses when the count moves on, so nothing
    // has to reset it.
    releasedFrame_ = engine_.FrameCount();
}

bool GuiSystem::Released(Vec2& from, Vec2& at) const {
    from = pressedAt_;
    at = releasedAt_;
    return releasedFrame_ == engine_.FrameCount();
}

namespace {

int sizeOf(const Style& s) { return s.fontSize > 0 ? s.fontSize : kDefaultFontSize; }

void addText(GuiSystem& g, const Rect& rect, std::string_view text, const Style& style) {
    if (text.empty()) return;
    g.Add({.kind = Command::Kind::Text,
           .rect = rect,
           .color = style.textColor,
           .text = std::string(text),
           .fontSize = sizeOf(style),
           .alignment = style.alignment});
}

}  // namespace

void Label(World& world, const Rect& rect, std::string_view text, const Style& style) {
    GuiSystem& g = world.System<GuiSystem>();
    // The box goes in before the text, so the text is drawn over it.
    if (style.background.a > 0) g.Add({.kind = Command::Kind::Box, .rect = rect, .color = style.background});
    addText(g, rect, text, style);
}

bool Button(World& world, const Rect& rect, std::string_view text, const Style& style) {
    GuiSystem& g = world.System<GuiSystem>();
    g.AddButton(rect, text);
    const bool over = rect.Contains(g.Pointer());
    Color box = style.background;
    if (over) {
        // Lighter under the pointer, lighter still while held, so a child sees it respond.
        const float lift = g.Held() ? 0.25f : 0.12f;
        // With ButtonStyle, 0.2 grey becomes 0.32 under the pointer and 0.45 while held. Alpha is
        // kept, so a style without a box stays without one.
        box = {box.r + lift, box.g + lift, box.b + lift, box.a};
    }
    if (box.a > 0) g.Add({.kind = Command::Kind::Box, .rect = rect, .color = box});
    addText(g, rect, text, style);
    Vec2 from{}, at{};
    return g.Released(from, at) && rect.Contains(at) && rect.Contains(from);
}

const std::vector<Command>& Commands(World& engine) { return engine.System<GuiSystem>().Commands(); }

}  // namespace fs::gui
