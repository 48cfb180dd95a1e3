/*
 * Flattens a frame into one array of floats: the scene's draw list first, then its GUI commands,
 * then the ad screen, so later entries lie over earlier ones. Pictures and strings are sent to the
 * page the first time a command needs them and afterwards go by number, which is why the helpers
 * that write commands also define pictures on the way. The numbers last as long as the Canvas,
 * since the maps behind them only grow. The finished array goes to the page only if it differs
 * from the last one sent or the page asks for a redraw.
 */
#include "platform/web/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/mobile_ads.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/render/shapes.h"
#include "platform/web/page.h"

namespace fs::web {
namespace {

/// Shapes are drawn once at this size (the longer side) and scaled; soft edges survive it.
constexpr int kShapePixels = 128;

bool plainRect(const Sprite& s) { return s.kind == Sprite::Kind::Shape && s.source == "rect"; }

void definePixels(int id, const Pixels& p) { fs_web_picture(id, 2, "", p.rgba.data(), p.width, p.height); }

}  // namespace

int Canvas::String(const std::string& text) {
    // The map's size before insertion is the new number: the first text gets 0, the next 1.
    // Removing entries would hand out a number already in use.
    auto [it, added] = strings_.try_emplace(text, static_cast<int>(strings_.size()));
    if (added) fs_web_string(it->second, text.data(), static_cast<int>(text.size()));
    return it->second;
}

int Canvas::Emoji(const std::string& emoji) {
    // The first character of a key tells the kinds apart (0 emoji, 1 shape, 2 Png, 3 File), so
    // equal sources of different kinds don't share a picture.
    auto [it, added] = pictures_.try_emplace("0" + emoji, static_cast<int>(pictures_.size()));
    if (added) fs_web_picture(it->second, 0, emoji.c_str(), nullptr, 0, 0);
    return it->second;
}

int Canvas::Picture(const Sprite& sprite, float aspect) {
    if (sprite.kind == Sprite::Kind::Emoji) return Emoji(sprite.source);
    // Round rectangles keep round corners: one picture per proportion, in steps of a quarter.
    float bucket = 1;
    const bool file = sprite.kind == Sprite::Kind::Png || sprite.kind == Sprite::Kind::File;
    std::string key = (sprite.kind == Sprite::Kind::File ? "3" : file ? "2" : "1") + sprite.source;
    if (sprite.kind == Sprite::Kind::Shape && sprite.source == "roundrect") {
        // An aspect of 1.6 gives 6.4 quarters, rounded to 6: bucket 1.5 and key suffix @6. Nearby
        // proportions share that picture instead of defining a new one for every size.
        bucket = std::clamp(std::round(aspect * 4) / 4, 0.25f, 8.0f);
        key += '@' + std::to_string(static_cast<int>(bucket * 4));
    }
    auto [it, added] = pictures_.try_emplace(key, static_cast<int>(pictures_.size()));
    // A known picture returns here unless its key is stale. Erasing the mark lets it be defined
    // again once, under the same number.
    if (!added && !stale_.erase(key)) return it->second;
    const int id = it->second;
    if (file) {
        const auto path = sprite.kind == Sprite::Kind::File ? std::optional(std::filesystem::path(sprite.source))
                                                            : Assets::Resolve(sprite.source);
        if (path) {
            // The pictures the game draws itself come with their SVG, which the page draws at
            // the size they show (and no PNG is sent to the page for them).
            const auto svg = sprite.kind == Sprite::Kind::Png ? VectorSource(*path) : std::nullopt;
            fs_web_picture(id, svg ? 3 : 1, (svg ? *svg : *path).c_str(), nullptr, 0, 0);
            return id;
        }
        // The placeholder is stored under the sprite's own number, so the next request returns
        // early and the message isn't logged every frame.
        DebugLog::Log("Sprite '" + sprite.name + "' cannot be drawn (outside assets/); showing a placeholder");
    } else {
        // The longer side stays at 128: bucket 1.5 gives 128 by 85, bucket 0.25 gives 32 by 128.
        // Shapes other than roundrect keep bucket 1 and are square.
        const int w = bucket >= 1 ? kShapePixels : std::max(8, static_cast<int>(kShapePixels * bucket));
        const int h = bucket >= 1 ? std::max(8, static_cast<int>(kShapePixels / bucket)) : kShapePixels;
        if (const auto p = DrawShape(sprite.source, w, h)) {
            // A round rectangle (a card, a board) may cover most of the screen: the page draws
            // it again at the size it shows, from these pixels until then.
            const bool redrawn = sprite.source == "roundrect";
            fs_web_picture(id, redrawn ? 4 : 2, sprite.source.c_str(), p->rgba.data(), p->width, p->height);
            return id;
        }
        DebugLog::Log("Sprite '" + sprite.name + "' cannot be drawn (no shape of that name); showing a placeholder");
    }
    definePixels(id, PlaceholderPixels());
    return id;
}

// Only marks the keys; Picture does the reading when a sprite next asks for one.
void Canvas::FilesChanged() {
    for (const auto& [key, id] : pictures_)
        if (key.starts_with('3')) stale_.insert(key);
}

void Canvas::Colour(Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) out_.push_back(std::clamp(v, 0.0f, 1.0f));
}

void Canvas::Image(const DrawView& view, const DrawImage& image) {
    std::array<Vec2, 4> px;
    for (int i = 0; i < 4; ++i) px[i] = view.ToPixels(image.corners[i]);
    const auto [minX, maxX] = std::minmax({px[0].x, px[1].x, px[2].x, px[3].x});
    const auto [minY, maxY] = std::minmax({px[0].y, px[1].y, px[2].y, px[3].y});
    // Tests the bounding box, so a rotated image whose box touches the viewport is still sent.
    if (maxX < 0 || maxY < 0 || minX > view.pixels.x || minY > view.pixels.y) return;
    // Measured along the edges from the bottom left corner, so rotation doesn't change the
    // proportions. The size check below also keeps a zero height out of the division.
    const float width = std::hypot(px[1].x - px[0].x, px[1].y - px[0].y);
    const float height = std::hypot(px[3].x - px[0].x, px[3].y - px[0].y);
    if (width < 0.01f || height < 0.01f) return;
    std::vector<Vec2> fan;
    if (image.fillAmount < 1) {
        fan = FillPolygon(image.fillMethod, image.fillAmount);
        // Every early return has to come before the first push, or a partial command would shift
        // all the numbers after it.
        if (fan.size() < 3) return;
    }
    out_.push_back(1);
    out_.push_back(
        image.sprite && !plainRect(*image.sprite) ? static_cast<float>(Picture(*image.sprite, width / height)) : -1.0f);
    Colour(image.color);
    for (const Vec2& p : px) out_.insert(out_.end(), {p.x, p.y});
    out_.push_back(static_cast<float>(fan.size()));
    for (const Vec2& uv : fan) out_.insert(out_.end(), {uv.x, uv.y});
}

void Canvas::Draw(Engine& engine, PixelRect viewport) {
    BuildDrawList(engine, {viewport.w, viewport.h}, list_);
    const DrawView& view = list_.view;
    out_.clear();
    out_.insert(out_.end(), {0, viewport.x, viewport.y, viewport.w, viewport.h, view.background.r, view.background.g,
                             view.background.b});
    const float ppu = view.PixelsPerUnit();
    for (const DrawItem& item : list_.items) {
        if (const auto* image = std::get_if<DrawImage>(&item)) {
            Image(view, *image);
        } else if (const auto* text = std::get_if<DrawText>(&item)) {
            // The height is rounded before the test: 2.4 pixels becomes 2 and is dropped, 2.5
            // becomes 3 and is drawn.
            const float pixels = std::round(text->lineHeight * ppu);
            if (pixels < 3 || text->text.empty()) continue;
            Vec2 mid{};
            // The average of the four corners is the text's centre.
            for (const Vec3& c : text->corners) mid = mid + view.ToPixels(c) * 0.25f;
            out_.insert(out_.end(), {2, static_cast<float>(String(text->text))});
            Colour(text->color);
            out_.insert(out_.end(), {mid.x, mid.y, pixels, std::round(text->wrapWidth * ppu)});
        } else {
            const auto& p = std::get<DrawParticle>(item);
            const Vec2 at = view.ToPixels(p.center);
            int picture = -1;
            if (!p.sprite) {
                if (star_ < 0) {
                    star_ = static_cast<int>(pictures_.size());
                    // The entry is never looked up; it makes the map grow, so the next picture
                    // doesn't take the star's number. Its key can't match one from Picture or
                    // Emoji, which begin with a digit.
                    pictures_.emplace("\x01star", star_);
                    definePixels(star_, *DrawShape("star", 64, 64));
                }
                picture = star_;
            } else if (!plainRect(*p.sprite)) {
                picture = Picture(*p.sprite, 1);
            }
            out_.insert(out_.end(), {3, static_cast<float>(picture)});
            Colour(p.color);
            out_.insert(out_.end(), {at.x, at.y, p.size * ppu});
        }
    }
    // Shared by the engine's GUI and the ad screen. Both kinds end in the rectangle; a label adds
    // its font size and alignment after it.
    const auto gui = [&](const gui::Command& c) {
        if (c.kind == gui::Command::Kind::Box) {
            out_.push_back(4);
            Colour(c.color);
        } else {
            if (c.text.empty()) return;
            out_.insert(out_.end(), {5, static_cast<float>(String(c.text))});
            Colour(c.color);
        }
        out_.insert(out_.end(), {c.rect.x, c.rect.y, c.rect.width, c.rect.height});
        if (c.kind == gui::Command::Kind::Text)
            out_.insert(out_.end(), {static_cast<float>(c.fontSize), static_cast<float>(c.alignment)});
    };
    for (const gui::Command& c : list_.gui) gui(c);
    adsdk::BuildAdScreen(engine.System<adsdk::MobileAds>(), {viewport.w, viewport.h}, ads_);
    for (const adsdk::AdItem& item : ads_) {
        if (const auto* command = std::get_if<gui::Command>(&item)) {
            gui(*command);
            continue;
        }
        const auto& picture = std::get<adsdk::AdPicture>(item);
        out_.insert(out_.end(), {6, static_cast<float>(Emoji(picture.emoji)), picture.rect.x, picture.rect.y,
                                 picture.rect.width, picture.rect.height});
    }
    // Pictures and strings are named before their first use, so equal numbers are an equal picture.
    const bool lost = fs_web_dirty() != 0;
    // A lost canvas is redrawn even when the numbers are equal.
    if (!lost && out_ == shown_) return;
    fs_web_draw(out_.data(), static_cast<int>(out_.size()));
    // Copied rather than swapped, because Commands() must still return this frame's numbers.
    shown_ = out_;
}

}  // namespace fs::web
