#include "platform/sdl/scene_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/render/shapes.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/vector_picture.h"

namespace fs::sdl {
namespace {

constexpr int kShapePixels = 128;      // long side of a drawn shape, at least
constexpr int kMaxShapePixels = 1024;  // and at most
// Text textures not used for this many frames are dropped once there are many of them.
constexpr long long kTextKeepFrames = 120;
constexpr std::size_t kTextTexturesKept = 256;
// Pictures from files (photos, large) are dropped when not drawn for this many frames.
constexpr long long kFileKeepFrames = 120;
// The least size a picture from a file is kept at (its longer side, in pixels).
constexpr int kFileLeast = 64;
constexpr char kFileKey = static_cast<char>('0' + static_cast<int>(Sprite::Kind::File));
constexpr char kShapeKey = static_cast<char>('0' + static_cast<int>(Sprite::Kind::Shape));
// Shapes drawn this large (up to 4 MiB each) are dropped like file pictures when not drawn.
constexpr int kLargeShapePixels = 512;
// A picture drawn from its SVG is drawn at the least of these sizes (its longer side, pixels)
// that covers what it shows: at most half again its size, and a few pictures a picture.
constexpr int kVectorSizes[] = {32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096};
// Pictures drawn from SVG are kept within this many pixels (4 bytes each: 64 MiB): past it, what
// the last frame did not draw goes, the longest unused first.
constexpr long long kVectorPixelsKept = 16LL * 1024 * 1024;
// The key of a picture drawn from an SVG ends in this and its size.
constexpr char kVectorMark[] = "#svg";

bool IsVector(const std::string& key) { return key.find(kVectorMark) != std::string::npos; }

int VectorSize(float longSide) {
    for (int s : kVectorSizes)
        if (s >= longSide) return s;
    return kVectorSizes[std::size(kVectorSizes) - 1];
}

/// A texture worth dropping when unused: a file picture, or a large shape (its key ends in
/// '#' and its pixel size).
bool Droppable(const std::string& key) {
    if (key.empty()) return false;
    if (key[0] == kFileKey || IsVector(key)) return true;
    if (key[0] != kShapeKey) return false;
    const auto hash = key.rfind('#');
    return hash != std::string::npos && std::atoi(key.c_str() + hash + 1) >= kLargeShapePixels;
}

/// `s` made no larger than `longSide` pixels on its longer side, its proportions kept (`s` is
/// freed when a smaller one is made).
SDL_Surface* shrunk(SDL_Surface* s, int longSide) {
    const int side = std::max(s->w, s->h);
    if (side <= longSide) return s;
    const double f = static_cast<double>(longSide) / side;
    const int w = std::max(1, static_cast<int>(std::lround(s->w * f)));
    const int h = std::max(1, static_cast<int>(std::lround(s->h * f)));
    SDL_Surface* from = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!from || !to || SDL_SoftStretchLinear(from, nullptr, to, nullptr) != 0) {
        if (from) SDL_FreeSurface(from);
        if (to) SDL_FreeSurface(to);
        return s;  // drawn at its own size rather than not at all
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(s);
    return to;
}

// Clamped before scaling, since 1.2 would come to 306 and wrap round in a byte. 0.5 becomes 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Surface* surfaceOf(const Pixels& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row, because SDL may pad the surface's rows while the source has none.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(&p.rgba[static_cast<std::size_t>(y) * p.width * 4], p.width * 4,
                    static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    return s;
}

/// Decodes one UTF-8 code point at `i` (advancing it); U+FFFD for a bad byte.
std::uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    // The first byte tells how many follow. F0 9F 98 80 has three more: 0 grows to 1F, then 7D8,
    // then 1F600.
    const auto c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
    if (c >= 0x80 && extra == 0) return 0xFFFD;
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so decoding goes on with it as the start of the next
        // code point. This also catches a sequence cut off by the end of the string.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

/// True when the font has a glyph for each code point that is drawn on its own (joiners,
/// variation selectors and skin-tone modifiers only shape their neighbours).
bool emojiProvided(TTF_Font* font, const std::string& text) {
    // Stays false for an empty text or one made of modifiers alone, which would show nothing; the
    // caller then uses the placeholder.
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodePoint(text, i);
        if (cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF)) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
        any = true;
    }
    return any;
}

/// A "rect" shape is the plain rectangle: filled, not copied from a picture, which the
/// software renderer does many times faster for a backdrop.
bool plainRect(const Sprite& s) { return s.kind == Sprite::Kind::Shape && s.source == "rect"; }

bool axisAligned(const std::array<Vec2, 4>& p) {
    constexpr float eps = 0.01f;
    // Corner 0 to 1 is the width and 0 to 3 the height. A mirrored rectangle passes as well, and
    // DrawImage() flips it; one turned by 90 degrees does not, as its width then runs along y.
    return std::abs(p[0].y - p[1].y) < eps && std::abs(p[3].y - p[2].y) < eps && std::abs(p[0].x - p[3].x) < eps &&
           std::abs(p[1].x - p[2].x) < eps;
}

}  // namespace

SDL_Color ToSdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
    for (auto* map : {&sprites_, &texts_})
        for (auto& [key, t] : *map)
            if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto* t : {&placeholder_, &star_})
        if (t->texture) SDL_DestroyTexture(t->texture);
    if (still_) SDL_DestroyTexture(still_);
}

void SceneRenderer::KeepStillLayer(bool keep) {
    keepStill_ = keep;
    if (!keep) ForgetStillLayer();
}

void SceneRenderer::ForgetStillLayer() {
    if (still_) SDL_DestroyTexture(still_);
    still_ = nullptr;
    stillItems_.clear();
    lastItems_.clear();
}

// Takes ownership of the surface and frees it even when no texture can be made, so callers read
// its size beforehand. Null passes through, which lets a failed load be handed straight in.
SDL_Texture* SceneRenderer::FromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

SceneRenderer::Texture* SceneRenderer::Placeholder() {
    // Made on first need and kept; if that fails, the next call tries again.
    if (!placeholder_.texture) {
        const Pixels p = PlaceholderPixels(64);
        placeholder_ = {FromSurface(surfaceOf(p)), p.width, p.height};
        // Replaces the smooth scaling set by FromSurface(), so that the pattern keeps hard edges
        // when enlarged.
        if (placeholder_.texture) SDL_SetTextureScaleMode(placeholder_.texture, SDL_ScaleModeNearest);
    }
    return placeholder_.texture ? &placeholder_ : nullptr;
}

SceneRenderer::Texture* SceneRenderer::Star() {
    if (!star_.texture)
        if (auto p = DrawShape("star", 64, 64)) star_ = {FromSurface(surfaceOf(*p)), p->width, p->height};
    return star_.texture ? &star_ : nullptr;
}

void SceneRenderer::Missing(const Sprite& sprite, const std::string& why) {
    const std::string& name = sprite.name.empty() ? sprite.source : sprite.name;
    // insert() reports whether the name is new, so a sprite drawn every frame is logged once.
    if (missing_.insert(name).second)
        DebugLog::Log("Sprite '" + name + "' cannot be drawn (" + why + "); showing a placeholder");
}

SceneRenderer::Texture* SceneRenderer::SpriteTexture(const SpriteRef& sprite, float aspect, float longSide) {
    // Round rectangles keep round corners: one picture per proportion, in steps of a quarter.
    float bucket = 1;
    int shapePixels = kShapePixels;
    std::string key;
    key.reserve(sprite->source.size() + 16);
    key += static_cast<char>('0' + static_cast<int>(sprite->kind));
    if (sprite->kind == Sprite::Kind::Png) {
        // A picture under assets/ is the assets folder's: another run's folder has its own.
        key += Assets::Root().native();
        key += '\0';
    }
    key += sprite->source;
    if (sprite->kind == Sprite::Kind::Shape && sprite->source == "roundrect") {
        bucket = std::clamp(std::round(aspect * 4) / 4, 0.25f, 8.0f);
        key += '@' + std::to_string(static_cast<int>(bucket * 4));
    }
    // A picture from a file is kept no larger than it is drawn (in powers of two, at least
    // kFileLeast): a page of big photos holds a few MiB, not the photos' full size.
    int filePixels = 0;
    if (sprite->kind == Sprite::Kind::File && longSide > 0) {
        filePixels = kFileLeast;
        while (filePixels < longSide) filePixels *= 2;
        key += '#' + std::to_string(filePixels);
    }
    if (sprite->kind == Sprite::Kind::Shape) {
        // Drawn no smaller than half its size on screen (powers of two: a few pictures a shape).
        while (shapePixels < kMaxShapePixels && shapePixels * 2 < longSide) shapePixels *= 2;
        key += '#' + std::to_string(shapePixels);
    }
    // A picture under assets/ with an SVG beside it is drawn from that at the size it shows.
    const Vector* vector = sprite->kind == Sprite::Kind::Png ? VectorOf(key, sprite->source) : nullptr;
    int vectorWidth = 0, vectorHeight = 0;
    if (vector) {
        const int side =
            VectorSize(longSide > 0 ? longSide : static_cast<float>(std::max(vector->width, vector->height)));
        const double f = static_cast<double>(side) / std::max(vector->width, vector->height);
        vectorWidth = std::max(1, static_cast<int>(std::lround(vector->width * f)));
        vectorHeight = std::max(1, static_cast<int>(std::lround(vector->height * f)));
        key += kVectorMark + std::to_string(side);
    }
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : Placeholder();
    }
    Texture t;
    if (vector) {
        std::string error;
        if (SDL_Surface* s = DrawSvg(vector->file, vectorWidth, vectorHeight, error)) {
            t = {FromSurface(s), vectorWidth, vectorHeight};
            if (t.texture) {
                t.lastUsed = frame_;
                return &(sprites_[key] = t);
            }
            error = SDL_GetError();
        }
        // The PNG rendered from it still shows the picture, at its one size.
        if (missingVectors_.insert(vector->file.string()).second)
            DebugLog::Log("Sprite '" + sprite->name + "' cannot be drawn from its SVG (" + error +
                          "); drawing its PNG");
    }
    switch (sprite->kind) {
        case Sprite::Kind::Shape: {
            const int w = bucket >= 1 ? shapePixels : std::max(8, static_cast<int>(shapePixels * bucket));
            const int h = bucket >= 1 ? std::max(8, static_cast<int>(shapePixels / bucket)) : shapePixels;
            if (auto p = DrawShape(sprite->source, w, h))
                t = {FromSurface(surfaceOf(*p)), p->width, p->height};
            else
                Missing(*sprite, "no shape of that name");
            break;
        }
        case Sprite::Kind::Emoji: {
            TTF_Font* font = Fonts::Get().Emoji();
            if (!font) {
                Missing(*sprite, "no emoji font");
                break;
            }
            if (!emojiProvided(font, sprite->source)) {
                Missing(*sprite, "not in the emoji font");
                break;
            }
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, sprite->source.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) t = {nullptr, s->w, s->h};
            t.texture = FromSurface(s);
            if (!t.texture) Missing(*sprite, TTF_GetError());
            break;
        }
        case Sprite::Kind::Png: {
            const auto path = Assets::Resolve(sprite->source);
            SDL_Surface* s = path ? IMG_Load(path->string().c_str()) : nullptr;
            if (s) t = {nullptr, s->w, s->h};
            t.texture = FromSurface(s);
            if (!t.texture) Missing(*sprite, path ? "no such picture under assets/" : "outside assets/");
            break;
        }
        case Sprite::Kind::File: {
            // Keyed by the full path: two photos never share a texture. The header first: a
            // picture of too many pixels is never decoded.
            const auto size = PngSize(sprite->source);
            if (size && static_cast<long long>(size->first) * size->second > kMostPicturePixels) {
                Missing(*sprite, std::to_string(size->first) + "x" + std::to_string(size->second) +
                                     " pixels, more than a picture may have");
                break;
            }
            SDL_Surface* s = size ? IMG_Load(sprite->source.c_str()) : nullptr;
            if (s && filePixels > 0) s = shrunk(s, filePixels);
            if (s) t = {nullptr, s->w, s->h};
            t.texture = FromSurface(s);
            if (!t.texture) Missing(*sprite, "not a readable picture");
            break;
        }
    }
    t.lastUsed = frame_;
    auto& stored = sprites_[key] = t;
    return stored.texture ? &stored : Placeholder();
}

SceneRenderer::Texture* SceneRenderer::TextTexture(const std::string& text, int pixels, int wrap, int align) {
    std::string key = text;
    // The separator keeps a text that ends in digits from running into the pixel size. Size, wrap
    // and alignment belong to the key because they change the rendered picture.
    key += '\x1f' + std::to_string(pixels) + ',' + std::to_string(wrap) + ',' + std::to_string(align);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        // Unlike sprites, text that cannot be rendered has no placeholder: callers get null and
        // draw nothing.
        return it->second.texture ? &it->second : nullptr;
    }
    Texture t;
    if (TTF_Font* font = Fonts::Get().Text(pixels)) {
        // Alignment is a setting of the font, which is shared, so it is set before each rendering.
        TTF_SetFontWrappedAlign(font, align);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<std::uint32_t>(std::max(0, wrap)));
        if (s) t = {nullptr, s->w, s->h};
        t.texture = FromSurface(s);
    }
    t.lastUsed = frame_;
    auto& stored = texts_[key] = t;
    return stored.texture ? &stored : nullptr;
}

const SceneRenderer::Vector* SceneRenderer::VectorOf(const std::string& key, const std::string& source) {
    auto [it, added] = vectors_.try_emplace(key);
    if (added) {
        const auto png = Assets::Resolve(source);
        const auto svg = png ? VectorSource(*png) : std::nullopt;
        const auto size = svg ? SvgSize(*svg) : std::nullopt;
        if (size) it->second = Vector{*svg, size->first, size->second};
    }
    return it->second.width > 0 ? &it->second : nullptr;
}

void SceneRenderer::Trim() {
    // Pictures drawn from SVG past their bound: the longest unused go first, never one this
    // frame drew.
    long long vectorPixels = 0;
    for (const auto& [key, t] : sprites_)
        if (IsVector(key) && t.texture) vectorPixels += static_cast<long long>(t.width) * t.height;
    if (vectorPixels > kVectorPixelsKept) {
        std::vector<std::pair<long long, std::string>> unused;
        for (const auto& [key, t] : sprites_)
            if (IsVector(key) && t.lastUsed < frame_) unused.emplace_back(t.lastUsed, key);
        std::sort(unused.begin(), unused.end());
        for (const auto& [when, key] : unused) {
            if (vectorPixels <= kVectorPixelsKept) break;
            auto it = sprites_.find(key);
            vectorPixels -= static_cast<long long>(it->second.width) * it->second.height;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            sprites_.erase(it);
        }
    }
    if (frame_ % kFileKeepFrames == 0)
        std::erase_if(sprites_, [&](auto& entry) {
            if (!Droppable(entry.first) || frame_ - entry.second.lastUsed < kFileKeepFrames) return false;
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    if (texts_.size() <= kTextTexturesKept) return;
    std::erase_if(texts_, [&](auto& entry) {
        if (frame_ - entry.second.lastUsed < kTextKeepFrames) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void SceneRenderer::Draw(const DrawList& list, PixelRect viewport) {
    ++frame_;
    counts_ = {};
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect vp{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.w),
                      static_cast<int>(viewport.h)};
    SDL_RenderSetViewport(renderer_, &vp);
    const std::size_t still = keepStill_ ? DrawStillLayer(list, vp) : 0;
    if (still == 0) {
        const SDL_Color bg = ToSdl(list.view.background);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    DrawItems(list, still, list.items.size());
    for (const gui::Command& c : list.gui) DrawGui(c);
    if (keepStill_) {
        lastItems_ = list.items;
        lastView_ = list.view;
    }
    SDL_RenderSetViewport(renderer_, nullptr);
    Trim();
    counts_.textures = sprites_.size() + texts_.size();
    counts_.filePixels = 0;
    counts_.vectorPixels = 0;
    for (const auto& [key, t] : sprites_) {
        if (!t.texture) continue;
        if (!key.empty() && key[0] == kFileKey) counts_.filePixels += static_cast<long long>(t.width) * t.height;
        if (IsVector(key)) counts_.vectorPixels += static_cast<long long>(t.width) * t.height;
    }
}

void SceneRenderer::DrawItems(const DrawList& list, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const DrawItem& item = list.items[i];
        if (auto* image = std::get_if<fs::DrawImage>(&item))
            DrawImage(list.view, *image);
        else if (auto* text = std::get_if<fs::DrawText>(&item))
            DrawText(list.view, *text);
        else
            DrawParticle(list.view, std::get<fs::DrawParticle>(item));
    }
}

std::size_t SceneRenderer::DrawStillLayer(const DrawList& list, const SDL_Rect& vp) {
    // Fewer still items than this are cheaper drawn than copied as a whole picture.
    constexpr std::size_t kFewest = 2;
    const bool sameSize = still_ && stillWidth_ == vp.w && stillHeight_ == vp.h;
    const bool layerHolds = sameSize && !stillItems_.empty() && SameView(list.view, stillView_) &&
                            SamePrefix(list.items, stillItems_) == stillItems_.size();
    if (!layerHolds) {
        stillItems_.clear();
        const std::size_t k = SameView(list.view, lastView_) ? SamePrefix(list.items, lastItems_) : 0;
        if (k < kFewest) return 0;
        if (!sameSize) {
            if (still_) SDL_DestroyTexture(still_);
            still_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vp.w, vp.h);
            stillWidth_ = vp.w;
            stillHeight_ = vp.h;
            if (!still_) return 0;
        }
        if (SDL_SetRenderTarget(renderer_, still_) != 0) return 0;
        const SDL_Color bg = ToSdl(list.view.background);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, nullptr);
        DrawItems(list, 0, k);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetViewport(renderer_, &vp);
        stillItems_.assign(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(k));
        stillView_ = list.view;
    }
    SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, still_, nullptr, nullptr);
    return stillItems_.size();
}

void SceneRenderer::Fill(const SDL_FRect& rect, SDL_Color c) {
    // An opaque fill is a plain store: blending it costs the software renderer several times
    // as much, and large backdrops are the commonest pictures of all.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void SceneRenderer::DrawImage(const DrawView& view, const fs::DrawImage& image) {
    std::array<Vec2, 4> px;
    // Corners go to viewport pixels, where y grows downwards.
    for (int i = 0; i < 4; ++i) px[i] = view.ToPixels(image.corners[i]);
    const float width = std::hypot(px[1].x - px[0].x, px[1].y - px[0].y);
    const float height = std::hypot(px[3].x - px[0].x, px[3].y - px[0].y);
    // Skips images too thin to see and keeps the division for the aspect below away from zero.
    if (width < 0.01f || height < 0.01f) return;
    // Cheap reject of what lies wholly off the viewport.
    const auto [minX, maxX] = std::minmax({px[0].x, px[1].x, px[2].x, px[3].x});
    const auto [minY, maxY] = std::minmax({px[0].y, px[1].y, px[2].y, px[3].y});
    if (maxX < 0 || maxY < 0 || minX > view.pixels.x || minY > view.pixels.y) return;

    // No texture means a plain area of the image's colour: a "rect" shape, an image without a
    // sprite, or one whose placeholder could not be made.
    Texture* tex = image.sprite && !plainRect(*image.sprite)
                       ? SpriteTexture(image.sprite, width / height, std::max(width, height))
                       : nullptr;
    const SDL_Color c = ToSdl(image.color);
    ++counts_.images;
    const bool full = image.fillAmount >= 1;
    if (full && axisAligned(px)) {
        // The common case: a plain blit, which the software renderer does much faster than
        // triangles.
        const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        if (!tex) {
            Fill(dst, c);
            return;
        }
        SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex->texture, c.a);
        int flip = SDL_FLIP_NONE;
        // The target rectangle is built from the smallest and largest coordinates, which loses
        // mirroring, so the flips restore it. Upright, corner 3 lies above corner 0 and has the
        // smaller y.
        if (px[1].x < px[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (px[3].y > px[0].y) flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyExF(renderer_, tex->texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned, mirrored about a diagonal or partly filled: triangles over the visible part.
    const std::vector<Vec2> fan = FillPolygon(image.fillMethod, image.fillAmount);
    // The polygon outlines the visible part in the unit square; with fewer than three points there
    // is no area to draw.
    if (fan.size() < 3) return;
    std::vector<SDL_Vertex> v;
    v.reserve(fan.size());
    for (Vec2 uv : fan) {
        const Vec2 p = view.ToPixels(MapUnitSquare(image.corners, uv));
        // The unit square has y upwards and textures have it downwards, so point (0, 0) samples
        // the texture at (0, 1).
        v.push_back({{p.x, p.y}, c, {uv.x, 1 - uv.y}});
    }
    std::vector<int> idx;
    idx.reserve((fan.size() - 2) * 3);
    // Triangles fan out from point 0: five points give (0,1,2), (0,2,3) and (0,3,4), nine indices.
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    // The vertices carry the colour here, so a tint left on the shared texture by an earlier blit
    // is reset.
    if (tex) SDL_SetTextureColorMod(tex->texture, 255, 255, 255), SDL_SetTextureAlphaMod(tex->texture, 255);
    SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SceneRenderer::DrawText(const DrawView& view, const fs::DrawText& text) {
    const float ppu = view.PixelsPerUnit();
    // World units become pixels: a line height of 0.5 at 60 pixels a unit asks for size 30. A
    // zooming camera therefore makes new textures as it goes, which Trim() later clears.
    const int pixels = static_cast<int>(std::lround(text.lineHeight * ppu));
    if (pixels < 3) return;
    const int wrap = static_cast<int>(std::lround(text.wrapWidth * ppu));
    Texture* tex = TextTexture(text.text, pixels, wrap, TTF_WRAPPED_ALIGN_CENTER);
    if (!tex) return;
    Vec2 mid{};
    // The mean of the four corners is the text's centre. Nothing else is taken from them, so text
    // stays upright and unstretched even when its corners are turned.
    for (const Vec3& c : text.corners) mid = mid + view.ToPixels(c) * 0.25f;
    const SDL_Color c = ToSdl(text.color);
    SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex->texture, c.a);
    // Drawn at the texture's own size from a whole pixel, so that the glyphs are not resampled and
    // blurred.
    const SDL_FRect dst{std::round(mid.x - static_cast<float>(tex->width) / 2),
                        std::round(mid.y - static_cast<float>(tex->height) / 2), static_cast<float>(tex->width),
                        static_cast<float>(tex->height)};
    SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
    ++counts_.texts;
}

void SceneRenderer::DrawParticle(const DrawView& view, const fs::DrawParticle& particle) {
    const Vec2 p = view.ToPixels(particle.center);
    // The size is in world units and becomes the side of a square around the centre.
    const float s = particle.size * view.PixelsPerUnit();
    const SDL_Color c = ToSdl(particle.color);
    ++counts_.particles;
    if (particle.sprite && plainRect(*particle.sprite)) {
        Fill({p.x - s / 2, p.y - s / 2, s, s}, c);
        return;
    }
    // A particle without a sprite is drawn as a star.
    Texture* tex = particle.sprite ? SpriteTexture(particle.sprite, 1) : Star();
    if (!tex) return;
    SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex->texture, c.a);
    const SDL_FRect dst{p.x - s / 2, p.y - s / 2, s, s};
    SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
}

void SceneRenderer::DrawGui(const gui::Command& command) {
    ++counts_.gui;
    const auto& r = command.rect;
    const SDL_Color c = ToSdl(command.color);
    if (command.kind == gui::Command::Kind::Box) {
        // GUI rectangles are already viewport pixels with y downwards, so they skip the view's
        // conversion.
        Fill({r.x, r.y, r.width, r.height}, c);
        return;
    }
    // Alignment 5, for example, gives column 2 and row 1: right, middle.
    const int column = static_cast<int>(command.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(command.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const int align = column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                    : TTF_WRAPPED_ALIGN_RIGHT;
    // A wrap of 0 breaks lines just at the text's own newlines. `align` places the lines against
    // one another; the block as a whole is placed below.
    Texture* tex = TextTexture(command.text, command.fontSize, 0, align);
    if (!tex) return;
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    // In a box at x 10 of width 200, a text 50 wide starts at 10, 85 or 160. One wider than the
    // box is not clipped: centred, it sticks out on both sides.
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    const float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - h) / 2 : r.y + r.height - h;
    SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex->texture, c.a);
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
}

}  // namespace fs::sdl
