#pragma once
// The immediate-mode GUI of the OnGUI pass: labels and buttons placed by rectangles in screen
// pixels (origin top left), redrawn every frame. Calls only record what to draw; each back
// end draws the recorded commands on top of the scene. Main thread, inside OnGUI.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/event_system.h"
#include "platform/scene/world.h"
#include "platform/services/input.h"

namespace fs::gui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Font size used when a style leaves it at 0, pixels.
constexpr int kDefaultFontSize = 16;

struct Style {
    int fontSize = 0;  // pixels; 0: kDefaultFontSize
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color background{0, 0, 0, 0};  // box behind the text; transparent: none
};

/// White text, upper left, no box.
Style LabelStyle();
/// White text, centred, on a dark box.
Style ButtonStyle();

/// One thing to draw: a filled box, or text placed in its rectangle by its anchor. A "\n"
/// in the text is a line break.
struct Command {
    enum class Kind { Box, Text } kind = Kind::Box;
    Rect rect;
    Color color;
    std::string text;
    int fontSize = kDefaultFontSize;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
};

/// Draws `text` in `rect` in the GUI of `world` (an OnGUI passes its own: TheWorld(*this)).
void Label(World& world, const Rect& rect, std::string_view text, const Style& style = LabelStyle());
/// Draws a button in the GUI of `world`; true in the pass of the frame in which a press that
/// began on it is released over it.
bool Button(World& world, const Rect& rect, std::string_view text, const Style& style = ButtonStyle());

/// Records the GUI of one engine and follows its pointer; made on first use. As a layer of
/// pointer input it takes the presses that land on a button it drew in the last frame, so the
/// scene under that button does not see them.
class GuiSystem final : public FrameSystem, public PointerLayer {
public:
    explicit GuiSystem(World& world);
    /// Clears last frame's commands and reads the pointer (runs before the OnGUI pass).
    void Step(float gameDt, float realDt) override;
    /// Nothing of its own is timed: the OnGUI pass draws what frames bring, and a press is input.
    double NextDue() const override { return std::numeric_limits<double>::infinity(); }
    const std::vector<Command>& Commands() const { return commands_; }

    void Add(Command c) { commands_.push_back(std::move(c)); }
    /// Pointer in GUI pixels (origin top left).
    Vec2 Pointer() const { return pointer_; }
    bool Held() const { return held_; }
    /// True in the frame a press this layer took was released, at `at`, having gone down at
    /// `from`.
    bool Released(Vec2& from, Vec2& at) const;
    /// A button drawn this frame: presses on it are the GUI's in the next frame.
    void AddButton(const Rect& rect, std::string_view label) {
        buttons_.push_back(rect);
        labels_.emplace_back(label);
    }

    bool TakePress(Vec2 screen) override;
    void PointerReleased(Vec2 screen) override;
    std::string Covering(Vec2 screen) const override;

private:
    Vec2 ToGui(Vec2 screen) const;

    World& engine_;
    std::vector<Command> commands_;
    std::vector<Rect> buttons_;  // drawn since the last Step
    std::vector<std::string> labels_;
    Vec2 pointer_{}, pressedAt_{}, releasedAt_{};
    bool held_ = false;
    long long releasedFrame_ = -1;
};

/// This frame's commands of `engine` (empty when no behaviour has drawn any GUI yet).
const std::vector<Command>& Commands(World& engine);

}  // namespace fs::gui
