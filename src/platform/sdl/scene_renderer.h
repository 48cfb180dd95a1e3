#pragma once
// Draws a frame's draw list with an SDL_Renderer: a window's, or a software one on a surface
// for screenshots. Sprites and texts become textures once and are kept while in use.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/adsdk/ad_screen.h"
#include "platform/render/draw_list.h"

namespace fs {
class Engine;
}

namespace fs::sdl {

class SceneRenderer {
public:
    /// `renderer` is borrowed and must outlive this object.
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws `list` into `viewport` of the render target (pixels, origin top left), with
    /// black bars around it. Does not present.
    void Draw(const DrawList& list, PixelRect viewport);

    /// With a still layer, what did not change since the last frame (the items from the
    /// bottom up to the first that moved) is drawn once into a picture of its own and copied
    /// from there while it stays so: a looping hint redraws only itself and what lies above.
    void KeepStillLayer(bool keep);
    /// Forgets the still layer's picture (the renderer lost its target pictures).
    void ForgetStillLayer();

    /// Draws what the engine's ads SDK shows (banners, a full-screen ad) over what Draw drew,
    /// in `viewport`. Does not present. (ad_view.cpp)
    void DrawAds(Engine& engine, PixelRect viewport);

    struct Counts {
        int images = 0, texts = 0, particles = 0, gui = 0;
        std::size_t textures = 0;    // cached textures after the frame
        long long filePixels = 0;    // pixels of the pictures from files held after the frame
        long long vectorPixels = 0;  // pixels of the pictures drawn from SVG held after the frame
    };
    /// What the last Draw drew.
    const Counts& LastCounts() const { return counts_; }
    /// Names of the sprites that could not be found so far, each logged once.
    const std::set<std::string>& MissingSprites() const { return missing_; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long long lastUsed = 0;
    };
    /// `longSide`: the drawn size's longer side in pixels (0: unknown); shapes are drawn about
    /// that large, so that a big card keeps crisp edges.
    Texture* SpriteTexture(const SpriteRef& sprite, float aspect, float longSide = 0);
    /// An SVG beside a picture under assets/ (kept per picture key, looked for once).
    struct Vector {
        std::filesystem::path file;
        int width = 0, height = 0;  // its own size in pixels
    };
    const Vector* VectorOf(const std::string& key, const std::string& source);
    Texture* TextTexture(const std::string& text, int pixels, int wrap, int align);
    Texture* Placeholder();
    Texture* Star();
    SDL_Texture* FromSurface(SDL_Surface* surface);
    void Missing(const Sprite& sprite, const std::string& why);

    void DrawImage(const DrawView& view, const fs::DrawImage& image);
    void DrawText(const DrawView& view, const fs::DrawText& text);
    void DrawParticle(const DrawView& view, const fs::DrawParticle& particle);
    void DrawGui(const gui::Command& command);
    void Fill(const SDL_FRect& rect, SDL_Color colour);
    void Trim();
    void DrawItems(const DrawList& list, std::size_t from, std::size_t to);
    /// Copies the still layer into the viewport, drawing it anew first when what is still has
    /// changed; returns how many items from the start it holds (0: none, draw them all).
    std::size_t DrawStillLayer(const DrawList& list, const SDL_Rect& viewport);

    SDL_Renderer* renderer_;
    std::vector<adsdk::AdItem> adItems_;
    std::unordered_map<std::string, SpriteRef> adSprites_;
    std::unordered_map<std::string, Texture> sprites_;
    std::unordered_map<std::string, Texture> texts_;
    std::set<std::string> missing_;
    std::unordered_map<std::string, Vector> vectors_;
    std::set<std::string> missingVectors_;
    Texture placeholder_, star_;
    long long frame_ = 0;
    Counts counts_;
    bool keepStill_ = false;
    SDL_Texture* still_ = nullptr;
    int stillWidth_ = 0, stillHeight_ = 0;
    DrawView stillView_, lastView_;
    std::vector<DrawItem> stillItems_;  // what still_ shows, from the bottom
    std::vector<DrawItem> lastItems_;   // the last frame's items
};

/// An SDL colour from a float colour (each part clamped to 0..1).
SDL_Color ToSdl(Color c);

}  // namespace fs::sdl
