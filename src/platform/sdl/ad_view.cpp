// The ads SDK's banners and full-screen ads, drawn over the scene and its GUI.

#include "platform/adsdk/mobile_ads.h"
#include "platform/engine/engine.h"
#include "platform/sdl/scene_renderer.h"

namespace fs::sdl {

// Rebuilds adItems_ for the viewport's size and draws it in list order, so a later item covers an
// earlier one.
void SceneRenderer::DrawAds(Engine& engine, PixelRect viewport) {
    adsdk::BuildAdScreen(engine.System<adsdk::MobileAds>(), {viewport.w, viewport.h}, adItems_);
    if (adItems_.empty()) return;
    const SDL_Rect vp{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.w),
                      static_cast<int>(viewport.h)};
    // Item positions are relative to the viewport's corner, which SDL adds while the viewport is
    // set.
    SDL_RenderSetViewport(renderer_, &vp);
    for (const adsdk::AdItem& item : adItems_) {
        if (const auto* command = std::get_if<gui::Command>(&item)) {
            DrawGui(*command);
            continue;
        }
        const auto& picture = std::get<adsdk::AdPicture>(item);
        // One sprite is kept per emoji, so later frames hand SpriteTexture the same one instead of
        // a new one.
        SpriteRef& sprite = adSprites_[picture.emoji];
        if (!sprite)
            sprite = std::make_shared<const Sprite>(
                Sprite{.kind = Sprite::Kind::Emoji, .source = picture.emoji, .name = "emoji:" + picture.emoji});
        Texture* tex = SpriteTexture(sprite, 1);
        if (!tex) continue;
        // SDL textures keep their colour and alpha modulation between draws, so a tint left by an
        // earlier draw has to be reset.
        SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->texture, 255);
        const SDL_FRect dst{picture.rect.x, picture.rect.y, picture.rect.width, picture.rect.height};
        SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
    }
    SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace fs::sdl
