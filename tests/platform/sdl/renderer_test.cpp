#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/engine_fixture.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/input/gui.h"
#include "platform/render/shapes.h"
#include "platform/scene/components.h"
#include "platform/scene/world.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/vector_picture.h"

namespace fs::testing {
namespace {

// 1600×900 pictures of a 16:9 view 10 units tall: 90 pixels to a world unit, (0, 0) at
// pixel (800, 450).
constexpr int kW = 1600, kH = 900;

/// A red button with a two-line white label.
class RedButtonPanel : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(RedButtonPanel, (Behaviour), (), (), ())

protected:
    void OnGUI() override {
        gui::Style s = gui::ButtonStyle();
        s.background = {1, 0, 0, 1};
        gui::Button(TheWorld(*this), {100, 100, 300, 150}, "Show\nInterstitial", s);
    }
};

class RendererTest : public EngineTest {
protected:
    RendererTest() : target(kW, kH) {
        EXPECT_TRUE(target.Ok()) << target.Error();
        engine.SetScreenSize({kW, kH});
    }
    void Load(const std::string& objects) {
        const std::string text = R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "backgroundColor": "#102030"}]},
          {"name": "Canvas", "scale": 0.01, "children": [)" +
                                 objects + "]}]}";
        auto built = engine.Loader().Build(text, "scenes/Test.json", "Test");
        ASSERT_TRUE(built) << ::testing::PrintToString(built.errors);
        engine.AddScene(std::move(built.scene), false);
    }
    /// The pixel at world point (x, y), as 0xRRGGBB.
    std::uint32_t At(float x, float y) {
        return target.Pixel(static_cast<int>(800 + x * 90), static_cast<int>(450 - y * 90));
    }
    void Draw() { target.Draw(engine); }
    /// Distinct colours in a square of world units around (x, y).
    std::set<std::uint32_t> Colours(float x, float y, float half) {
        std::set<std::uint32_t> out;
        for (float dy = -half; dy <= half; dy += 0.02f)
            for (float dx = -half; dx <= half; dx += 0.02f) out.insert(At(x + dx, y + dy));
        return out;
    }
    /// Loads a red square left of the centre and writes two pictures of 90 pixels: `red` of
    /// the square, `dark` of the background beside it.
    void RedAndDarkPictures(const std::filesystem::path& red, const std::filesystem::path& dark) {
        Load(R"({"name": "Red", "position": [-100, 0], "components": [
                   {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image", "color": "#ff0000"}]})");
        sdl::DesktopServices services(false);
        services.SetPictures(engine);
        std::string error;
        std::filesystem::create_directories(red.parent_path());
        std::filesystem::create_directories(dark.parent_path());
        ASSERT_TRUE(services.CapturePicture({710, 405, 90, 90}, red.string(), error)) << error;
        ASSERT_TRUE(services.CapturePicture({800, 405, 90, 90}, dark.string(), error)) << error;
    }
    static constexpr std::uint32_t kBackground = 0x102030;
    sdl::Offscreen target;
};

TEST_F(RendererTest, ImagesAreTintedLayeredInSiblingOrderAndFadeWithTheirGroup) {
    Load(R"(
      {"name": "Red", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                     {"type": "Image", "color": "#ff0000"}]},
      {"name": "Blue", "position": [100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                     {"type": "Image", "color": "#0000ff"}]},
      {"name": "Group", "position": [-400, 0], "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "White", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                         {"type": "Image", "color": "#ffffff"}]}]},
      {"name": "Disc", "position": [400, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                     {"type": "Image", "sprite": "shape:circle", "color": "#00ff00"}]})");
    Draw();
    EXPECT_EQ(At(-0.5f, 0), 0xff0000u);  // only the red square there
    EXPECT_EQ(At(0.5f, 0), 0x0000ffu);   // blue is the later sibling: on top where they overlap
    EXPECT_EQ(At(1.5f, 0), 0x0000ffu);
    EXPECT_EQ(At(0, 1.5f), kBackground);
    // Half of white over the background.
    const std::uint32_t half = At(-4, 0);
    EXPECT_NEAR(static_cast<int>(half >> 16), (0x10 + 0xff) / 2, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xff), (0x30 + 0xff) / 2, 2);
    // A tinted circle: green in the middle, nothing in the corners of its square.
    EXPECT_EQ(At(4, 0), 0x00ff00u);
    EXPECT_EQ(At(4.95f, 0.95f), kBackground);

    engine.Find("Canvas/Blue")->SetActive(false);
    Draw();
    EXPECT_EQ(At(0.5f, 0), 0xff0000u);
    EXPECT_EQ(At(1.5f, 0), kBackground);
}

TEST_F(RendererTest, AStillLayerDrawsTheSamePicturesAsDrawingEverything) {
    // Half-transparent pictures under and over a moving one, a still one changed in between.
    Load(R"(
      {"name": "Floor", "components": [{"type": "RectTransform", "sizeDelta": [1400, 800]},
                                       {"type": "Image", "color": "#336699"}]},
      {"name": "Shelf", "position": [-200, 100], "components": [{"type": "RectTransform", "sizeDelta": [500, 200]},
                                       {"type": "Image", "color": "#ff880080"}]},
      {"name": "Disc", "position": [300, -100], "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                       {"type": "Image", "sprite": "shape:circle", "color": "#00ff00"}]},
      {"name": "Hand", "components": [{"type": "RectTransform", "sizeDelta": [150, 150]},
                                      {"type": "Image", "sprite": "shape:circle", "color": "#ffffff"}]},
      {"name": "Glass", "position": [0, -50], "components": [{"type": "RectTransform", "sizeDelta": [900, 100]},
                                       {"type": "Image", "color": "#00000040"}]})");
    sdl::Offscreen layered(kW, kH);
    layered.Renderer().KeepStillLayer(true);
    SceneObject& hand = *engine.Find("Canvas/Hand");
    int fromLayer = 0;
    for (int frame = 0; frame < 8; ++frame) {
        hand.SetLocalPosition({-500.0f + 120.0f * static_cast<float>(frame), 20.0f * static_cast<float>(frame), 0});
        if (frame == 5) engine.Find("Canvas/Disc")->SetLocalPosition({-300, -200, 0});
        Draw();
        layered.Draw(engine);
        if (layered.Renderer().LastCounts().images < target.Renderer().LastCounts().images) ++fromLayer;
        int differing = 0;
        for (int y = 0; y < kH; y += 3)
            for (int x = 0; x < kW; x += 3) differing += layered.Pixel(x, y) != target.Pixel(x, y);
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    // The first frame, the second (nothing still yet) and the one after the disc moved draw all.
    EXPECT_GE(fromLayer, 4);
}

TEST_F(RendererTest, FillsShowOnlyTheFilledPart) {
    Load(R"(
      {"name": "Bar", "position": [-400, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
         {"type": "Image", "color": "#ffffff", "fillAmount": 0.5, "fillMethod": "Horizontal"}]},
      {"name": "Tall", "position": [0, 0], "components": [{"type": "RectTransform", "sizeDelta": [100, 200]},
         {"type": "Image", "color": "#ffffff", "fillAmount": 0.25, "fillMethod": "Vertical"}]},
      {"name": "Clock", "position": [400, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
         {"type": "Image", "sprite": "shape:rect", "color": "#ffffff", "fillAmount": 0.25, "fillMethod": "Radial360"}]})");
    Draw();
    struct Case {
        float x, y;
        bool filled;
    };
    for (const Case c : {Case{-4.5f, 0, true}, Case{-3.5f, 0, false},        // left half of the bar
                         Case{0, -0.8f, true}, Case{0, 0.2f, false},         // bottom quarter of the tall one
                         Case{3.5f, -0.3f, true}, Case{4.5f, -0.3f, false},  // radial: bottom left quarter
                         Case{3.5f, 0.5f, false}}) {
        EXPECT_EQ(At(c.x, c.y) == 0xffffffu, c.filled) << c.x << "," << c.y;
    }
}

TEST_F(RendererTest, EmojiAndTextDrawAndMissingSpritesShowAPlaceholderLoggedOnce) {
    Load(R"(
      {"name": "Dress", "position": [-400, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
         {"type": "Image", "sprite": "emoji:👗"}]},
      {"name": "Card", "position": [0, 0], "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
         {"type": "Image", "color": "#ffffff"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
         {"type": "Text", "text": "$25", "fontSize": 60, "color": "#000000"}]}]},
      {"name": "Lost", "position": [400, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
         {"type": "Image"}]})");
    // Scene files are checked for their pictures; one that went missing since still draws.
    engine.Find("Canvas/Lost")->GetComponent<Image>()->sprite = std::make_shared<Sprite>(
        Sprite{.kind = Sprite::Kind::Png, .source = "sprites/none-such.png", .name = "png:sprites/none-such.png"});
    Draw();
    Draw();
    // The dress has several colours of its own; the label puts dark pixels on the white card.
    EXPECT_GE(Colours(-4, 0, 0.6f).size(), 20u);
    const auto card = Colours(0, 0, 0.4f);
    EXPECT_TRUE(card.contains(0xffffffu));
    EXPECT_TRUE(std::any_of(card.begin(), card.end(), [](std::uint32_t c) { return c < 0x404040u; }));
    // The placeholder's magenta.
    EXPECT_TRUE(Colours(4, 0, 0.8f).contains(0xff00ffu));
    EXPECT_EQ(DebugLog::Count("Sprite 'png:sprites/none-such.png' cannot be drawn (no such picture under assets/); "
                              "showing a placeholder"),
              1u);
    EXPECT_THAT(target.Renderer().MissingSprites(), ::testing::ElementsAre("png:sprites/none-such.png"));
}

TEST_F(RendererTest, StarBurstIsVisibleAndFadesAway) {
    Load(R"({"name": "Dummy", "components": []})");
    SceneObject& fx = engine.CreateObject("Stars");
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.color = {1, 1, 0, 1};
    ps.size = 0.5f;
    ps.lifetime = 1;
    ps.Play();
    auto yellowPixels = [&] {
        int n = 0;
        for (int y = 0; y < kH; y += 3)
            for (int x = 0; x < kW; x += 3)
                if (const auto c = target.Pixel(x, y);
                    (c >> 16) > 0x80 && ((c >> 8) & 0xff) > 0x80 && (c & 0xff) < 0x60)
                    ++n;
        return n;
    };
    Frames(10);  // out of the single point they start from
    Draw();
    const int start = yellowPixels();
    EXPECT_GT(start, 100);
    Frames(30);
    Draw();
    const int later = yellowPixels();
    EXPECT_GT(later, 0);
    EXPECT_LT(later, start);
    Frames(30);
    Draw();
    EXPECT_EQ(yellowPixels(), 0);
}

TEST_F(RendererTest, ShapesAndGuiAreDrawn) {
    for (const char* name : {"rect", "circle", "star", "roundrect", "heart", "triangle", "ring"}) {
        ASSERT_TRUE(IsShape(name));
        const auto p = DrawShape(name, 64, 64);
        ASSERT_TRUE(p) << name;
        int covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) covered += p->Alpha(x, y) > 128;
        // Each shape covers part of its square, and rect all of it.
        EXPECT_GT(covered, 64 * 64 / 5) << name;
        if (std::string(name) == "rect")
            EXPECT_EQ(covered, 64 * 64);
        else
            EXPECT_LT(covered, 64 * 64 * 95 / 100) << name;
    }
    EXPECT_FALSE(DrawShape("hexagon", 64, 64));
    // The ring is open in the middle, the circle is not.
    EXPECT_EQ(DrawShape("ring", 64, 64)->Alpha(32, 32), 0);
    EXPECT_EQ(DrawShape("circle", 64, 64)->Alpha(32, 32), 255);

    Load(R"({"name": "Dummy", "components": []})");
    RegisterType<RedButtonPanel>("RedButtonPanel");
    engine.CreateObject("Panel").AddComponent<RedButtonPanel>();
    Frames(1);
    Draw();
    EXPECT_EQ(target.Pixel(105, 105), 0xff0000u);
    EXPECT_EQ(target.Pixel(95, 95), kBackground);
    int white = 0;  // the label's text
    for (int y = 100; y < 250; ++y)
        for (int x = 100; x < 400; ++x) white += target.Pixel(x, y) == 0xffffffu;
    EXPECT_GT(white, 50);
}

TEST_F(RendererTest, ScreenshotsAreWrittenAtScreenSizeAndViewportsLetterbox) {
    Load(R"({"name": "Red", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                           {"type": "Image", "color": "#ff0000"}]})");
    const auto file =
        std::filesystem::temp_directory_path() / ("fs_renderer_test_shot_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(sdl::SaveScreenshot(engine, file.string(), &error)) << error;
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, kW);
    EXPECT_EQ(back->h, kH);
    SDL_FreeSurface(back);
    std::filesystem::remove(file);
    EXPECT_FALSE(sdl::SaveScreenshot(engine, "/nonexistent-dir/x.png", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("/nonexistent-dir/x.png"));

    // A square window gets bars above and below the widest view it can show.
    sdl::Offscreen square(800, 800);
    const PixelRect vp = FitViewport({800, 800});
    square.Renderer().Draw(BuildDrawList(engine, {vp.w, vp.h}), vp);
    EXPECT_EQ(square.Pixel(400, 10), 0u);           // bar
    EXPECT_EQ(square.Pixel(10, 400), kBackground);  // view
    EXPECT_EQ(square.Pixel(400, 400), 0xff0000u);   // the square in the middle
    // 600 pixels tall for 10 units: the 2-unit square is 120 pixels across.
    EXPECT_EQ(square.Pixel(400 - 55, 400), 0xff0000u);
    EXPECT_EQ(square.Pixel(400 - 65, 400), kBackground);
}

// ---- Pictures of part of the frame, and photos drawn back as sprites ----------------------

/// The colour at (x, y) of a picture read back from a file, as 0xRRGGBB.
std::uint32_t PixelOf(SDL_Surface* s, int x, int y) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
    std::uint32_t v = 0;
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    SDL_FreeSurface(argb);
    return v & 0xFFFFFFu;
}

/// A folder of the test's own for pictures written.
struct TempFolder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fs_renderer_test_pictures_" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(dir); }
    ~TempFolder() { std::filesystem::remove_all(dir); }
};

TEST_F(RendererTest, APartOfTheFrameIsWrittenAtItsPixelsAndClippedToTheScreen) {
    // Red left of the middle, green right of it.
    Load(R"({"name": "Red", "position": [-100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                    {"type": "Image", "color": "#ff0000"}]},
            {"name": "Green", "position": [100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                    {"type": "Image", "color": "#00ff00"}]})");
    TempFolder temp;
    const auto& dir = temp.dir;
    sdl::DesktopServices services(false);
    services.SetPictures(engine);
    std::string error;
    const auto file = dir / "part.png";
    // The right half of the red square and the left half of the green one.
    ASSERT_TRUE(services.CapturePicture({710, 360, 180, 90}, file.string(), error)) << error;
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 180);
    EXPECT_EQ(back->h, 90);
    EXPECT_EQ(PixelOf(back, 10, 45), 0xff0000u);
    EXPECT_EQ(PixelOf(back, 170, 45), 0x00ff00u);
    SDL_FreeSurface(back);

    // Past the edge: what lies on the screen.
    ASSERT_TRUE(services.CapturePicture({1500, 800, 400, 400}, file.string(), error)) << error;
    back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 100);
    EXPECT_EQ(back->h, 100);
    SDL_FreeSurface(back);

    // Nothing of it on the screen: no picture, and the file is not made.
    const auto outside = dir / "outside.png";
    EXPECT_FALSE(services.CapturePicture({2000, 0, 50, 50}, outside.string(), error));
    EXPECT_THAT(error, ::testing::HasSubstr("outside the picture"));
    EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(RendererTest, PhotosDrawFromTheirOwnFilesAndTwoNeverShareATexture) {
    // Two photos of one name in two folders: each draws its own colour.
    TempFolder temp;
    const auto& dir = temp.dir;
    ASSERT_NO_FATAL_FAILURE(RedAndDarkPictures(dir / "a" / "photo.png", dir / "b" / "photo.png"));

    SpriteRef red = PictureFile(dir / "a" / "photo.png");
    SpriteRef dark = PictureFile(dir / "b" / "photo.png");
    ASSERT_TRUE(red && dark);
    EXPECT_EQ(red->kind, Sprite::Kind::File);
    EXPECT_EQ(red->name, "photo.png");
    EXPECT_EQ(red->width, 90);
    engine.Find("Canvas/Red")->GetComponent<Image>()->color = {1, 1, 1, 1};
    engine.Find("Canvas/Red")->GetComponent<Image>()->sprite = red;
    target.Draw(engine);
    EXPECT_EQ(target.Pixel(700, 450), 0xff0000u);
    engine.Find("Canvas/Red")->GetComponent<Image>()->sprite = dark;
    target.Draw(engine);
    EXPECT_EQ(target.Pixel(700, 450), 0x102030u);

    // A file that is no PNG makes no sprite.
    std::ofstream(dir / "text.png") << "not a picture";
    EXPECT_EQ(PictureFile(dir / "text.png"), nullptr);
    EXPECT_EQ(PictureFile(dir / "none-such.png"), nullptr);
}

TEST_F(RendererTest, PhotosAreKeptAsSmallAsTheyAreDrawnAndTooLargeOnesAreNeverDecoded) {
    TempFolder temp;
    // A page of six large photos (2000x1500 each, 3 MP) shown 180 pixels wide.
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 2000, 1500, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(big, nullptr);
    SDL_FillRect(big, nullptr, SDL_MapRGB(big->format, 0xff, 0x80, 0x00));
    std::string tiles;
    for (int i = 0; i < 6; ++i) {
        std::string error;
        ASSERT_TRUE(sdl::SavePng(big, (temp.dir / ("p" + std::to_string(i) + ".png")).string(), &error)) << error;
        tiles += std::string(i ? "," : "") + R"({"name": "T)" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(-600 + 240 * i) +
                 R"(, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 150]},
                 {"type": "Image", "color": "#ffffff"}]})";
    }
    SDL_FreeSurface(big);
    // And one whose header says 8192x8192 pixels (only its header is there).
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\0\0\0\x20\0\x08\x02\0\0\0\0\0\0\0", 33);
    std::ofstream(temp.dir / "huge.png", std::ios::binary) << header;
    tiles +=
        R"(,{"name": "Huge", "position": [0, 300], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                 {"type": "Image", "color": "#ffffff"}]})";
    Load(tiles);
    for (int i = 0; i < 6; ++i) {
        SpriteRef photo = PictureFile(temp.dir / ("p" + std::to_string(i) + ".png"));
        ASSERT_TRUE(photo);
        engine.Find("Canvas/T" + std::to_string(i))->GetComponent<Image>()->sprite = photo;
    }
    SpriteRef huge = PictureFile(temp.dir / "huge.png");
    ASSERT_TRUE(huge);
    engine.Find("Canvas/Huge")->GetComponent<Image>()->sprite = huge;
    Draw();
    // Held at 256x192 each (the power of two above the 180 pixels drawn), not at 2000x1500.
    EXPECT_EQ(target.Renderer().LastCounts().filePixels, 6LL * 256 * 192);
    EXPECT_EQ(At(-6, 0), 0xff8000u);
    EXPECT_EQ(At(6, 0), 0xff8000u);
    EXPECT_EQ(DebugLog::Count("Sprite 'huge.png' cannot be drawn (8192x8192 pixels, more than a picture may have); "
                              "showing a placeholder"),
              1u);
}

TEST_F(RendererTest, APictureOfOneNameInTwoAssetsFoldersDrawsEachFoldersOwn) {
    TempFolder temp;
    const auto& dir = temp.dir;
    ASSERT_NO_FATAL_FAILURE(RedAndDarkPictures(dir / "a" / "sprites" / "p.png", dir / "b" / "sprites" / "p.png"));

    Image& image = *engine.Find("Canvas/Red")->GetComponent<Image>();
    image.color = {1, 1, 1, 1};
    image.sprite = std::make_shared<Sprite>(
        Sprite{.kind = Sprite::Kind::Png, .source = "sprites/p.png", .name = "png:sprites/p.png"});
    const std::filesystem::path before = Assets::Root();
    Assets::SetRoot(dir / "a");
    target.Draw(engine);
    EXPECT_EQ(target.Pixel(700, 450), 0xff0000u);
    Assets::SetRoot(dir / "b");
    target.Draw(engine);
    EXPECT_EQ(target.Pixel(700, 450), 0x102030u) << "the other folder's picture, not the first one's texture";
    Assets::SetRoot(before);
}

TEST_F(RendererTest, ALargeShapeNoLongerDrawnGivesItsTextureBackAndASmallOneKeepsIt) {
    Load(R"({"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [1400, 800]},
                                            {"type": "Image", "sprite": "shape:roundrect"}]},
            {"name": "Dot", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
                                           {"type": "Image", "sprite": "shape:circle"}]})");
    Draw();
    const std::size_t both = target.Renderer().LastCounts().textures;
    engine.Find("Canvas/Card")->SetActive(false);
    engine.Find("Canvas/Dot")->SetActive(false);
    for (int i = 0; i < 250; ++i) Draw();
    // The card's picture (a thousand pixels wide) is gone; the dot's small one stays cached.
    EXPECT_EQ(target.Renderer().LastCounts().textures, both - 1);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

/// The largest step in brightness between two neighbouring pixels along row `y` from `x0` to
/// `x1`: how hard the sharpest edge there is.
int SharpestStep(sdl::Offscreen& target, int y, int x0, int x1) {
    int most = 0;
    auto grey = [&](int x) {
        const std::uint32_t p = target.Pixel(x, y);
        return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff));
    };
    for (int x = x0; x < x1; ++x) most = std::max(most, std::abs(grey(x + 1) - grey(x)));
    return most;
}

TEST_F(RendererTest, APictureWithItsSvgIsDrawnAtTheSizeItShowsTintedAndWithinItsBound) {
    TempFolder temp;
    // A white disc on nothing, 20 pixels as a PNG, and its SVG beside it.
    const auto svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
                     R"(<circle cx="10" cy="10" r="9" fill="#ffffff"/></svg>)";
    for (const char* folder : {"vector", "png"}) {
        const auto dir = temp.dir / folder / "sprites";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "disc.svg") << svg;
        std::string error;
        SDL_Surface* s = sdl::DrawSvg(dir / "disc.svg", 20, 20, error);
        ASSERT_NE(s, nullptr) << error;
        ASSERT_TRUE(sdl::SavePng(s, (dir / "disc.png").string(), &error)) << error;
        SDL_FreeSurface(s);
    }
    std::filesystem::remove(temp.dir / "png" / "sprites" / "disc.svg");  // this folder has the PNG alone

    // Shown 720 pixels wide (8 world units), tinted red.
    Load(R"({"name": "Disc", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]},
                                            {"type": "Image", "color": "#ff0000"}]})");
    Image& image = *engine.Find("Canvas/Disc")->GetComponent<Image>();
    image.sprite = std::make_shared<Sprite>(
        Sprite{.kind = Sprite::Kind::Png, .source = "sprites/disc.png", .name = "png:sprites/disc.png"});
    const std::filesystem::path before = Assets::Root();
    Assets::SetRoot(temp.dir / "png");
    Draw();
    const int scaledUp = SharpestStep(target, 450, 400, 800);
    EXPECT_EQ(At(0, 0), 0xff0000u);
    Assets::SetRoot(temp.dir / "vector");
    Draw();
    const int drawnAtSize = SharpestStep(target, 450, 400, 800);
    EXPECT_EQ(At(0, 0), 0xff0000u) << "tinted as the PNG is";
    EXPECT_EQ(At(3.9f, 3.9f), kBackground) << "round, not the square of the picture";
    // The edge from the PNG spreads over 36 pixels; drawn at its size it is a pixel or two.
    EXPECT_GT(drawnAtSize, 2 * scaledUp) << "drawn at " << drawnAtSize << ", scaled up " << scaledUp;
    // Held at the least size that covers 720 pixels (768), and once only.
    EXPECT_EQ(target.Renderer().LastCounts().vectorPixels, 768LL * 768);

    // Larger and larger: each size is kept while they fit in 64 MiB; past it, what this frame
    // did not draw goes.
    auto& rect = *engine.Find("Canvas/Disc")->GetComponent<RectTransform>();
    rect.sizeDelta = {2200, 2200};  // 1980 pixels: drawn at 2048
    Draw();
    rect.sizeDelta = {3300, 3300};  // 2970: at 3072
    Draw();
    EXPECT_EQ(target.Renderer().LastCounts().vectorPixels, 768LL * 768 + 2048LL * 2048 + 3072LL * 3072);
    rect.sizeDelta = {4400, 4400};  // 3960: at 4096, which fills the bound alone
    Draw();
    EXPECT_EQ(target.Renderer().LastCounts().vectorPixels, 4096LL * 4096);
    Assets::SetRoot(before);
}

}  // namespace
}  // namespace fs::testing
