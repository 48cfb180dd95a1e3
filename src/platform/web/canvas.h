#pragma once
// Draws a frame on the page's Canvas 2D: the draw list (and the ads SDK's screen over it) as
// one array of numbers handed to the page's JavaScript per frame, pictures and strings named
// once by number. Emoji come from the device's own colour font; shapes are the engine's.
//
// Commands, each a code and its numbers (positions in viewport pixels, colours 0..1):
//   0 frame   x y w h (the viewport in the canvas)  r g b (background)
//   1 image   picture(-1: a plain rectangle) r g b a  x0 y0 x1 y1 x2 y2 x3 y3 (bottom left,
//             bottom right, top right, top left)  n (0: whole) u0 v0 … (the visible part of
//             the unit square, a fan)
//   2 text    string r g b a  cx cy  pixels  wrap(0: none)
//   3 particle picture(-1: a plain square) r g b a  cx cy size
//   4 box     r g b a  x y w h
//   5 label   string r g b a  x y w h  pixels  anchor(0..8, as gui::TextAnchor)
//   6 picture picture  x y w h (an ad's, untinted)

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/render/draw_list.h"

namespace fs::web {

class Canvas {
public:
    /// Draws what the engine shows into `viewport` of the canvas; a frame that would show the
    /// same picture again leaves the canvas as it is (a still scene costs no drawing).
    void Draw(Engine& engine, PixelRect viewport);
    /// The numbers of the last frame (for the page; kept for the next frame's storage).
    const std::vector<float>& Commands() const { return out_; }
    /// Files outside the assets were written or removed: each picture of one is read again
    /// when next drawn (a removed photo's name may come back with another picture).
    void FilesChanged();

private:
    int Picture(const Sprite& sprite, float aspect);
    int Emoji(const std::string& emoji);
    int String(const std::string& text);
    void Colour(Color c);
    void Image(const DrawView& view, const DrawImage& image);

    DrawList list_;
    std::vector<adsdk::AdItem> ads_;
    std::vector<float> out_;
    std::vector<float> shown_;  // the commands the canvas shows
    std::unordered_map<std::string, int> pictures_, strings_;
    std::unordered_set<std::string> stale_;  // keys of file pictures to read again
    int star_ = -1;
};

}  // namespace fs::web
