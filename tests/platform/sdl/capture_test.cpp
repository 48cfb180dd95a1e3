// Pictures of part of the frame (the camera button's photos) and photos drawn back as sprites.

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/components.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/scene_manager.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/offscreen.h"

namespace fs::testing {
namespace {

constexpr int kW = 1600, kH = 900;  // 90 pixels to a world unit, (0, 0) at pixel (800, 450)

class CaptureTest : public EngineTest {
protected:
    CaptureTest() {
        engine.SetScreenSize({kW, kH});
        dir = std::filesystem::temp_directory_path() / ("fs_capture_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~CaptureTest() override { std::filesystem::remove_all(dir); }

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
    /// The colour at (x, y) of a PNG file, as 0xRRGGBB, and its size.
    static std::uint32_t PixelOf(SDL_Surface* s, int x, int y) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
        std::uint32_t v = 0;
        std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        SDL_FreeSurface(argb);
        return v & 0xFFFFFFu;
    }

    std::filesystem::path dir;
};

TEST_F(CaptureTest, APartOfTheFrameIsWrittenAtItsPixelsAndClippedToTheScreen) {
    // Red left of the middle, green right of it.
    Load(R"({"name": "Red", "position": [-100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                    {"type": "Image", "color": "#ff0000"}]},
            {"name": "Green", "position": [100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                    {"type": "Image", "color": "#00ff00"}]})");
    sdl::DesktopServices services(false);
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

TEST_F(CaptureTest, PhotosDrawFromTheirOwnFilesAndTwoNeverShareATexture) {
    // Two photos of one name in two folders: each draws its own colour.
    Load(R"({"name": "Red", "position": [-100, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                    {"type": "Image", "color": "#ff0000"}]})");
    sdl::DesktopServices services(false);
    std::string error;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    ASSERT_TRUE(services.CapturePicture({710, 405, 90, 90}, (dir / "a" / "photo.png").string(), error)) << error;
    ASSERT_TRUE(services.CapturePicture({800, 405, 90, 90}, (dir / "b" / "photo.png").string(), error)) << error;

    SpriteRef red = PictureFile(dir / "a" / "photo.png");
    SpriteRef dark = PictureFile(dir / "b" / "photo.png");
    ASSERT_TRUE(red && dark);
    EXPECT_EQ(red->kind, Sprite::Kind::File);
    EXPECT_EQ(red->name, "photo.png");
    EXPECT_EQ(red->width, 90);
    engine.Find("Canvas/Red")->GetComponent<Image>()->color = {1, 1, 1, 1};
    engine.Find("Canvas/Red")->GetComponent<Image>()->sprite = red;
    sdl::Offscreen target(kW, kH);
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

}  // namespace
}  // namespace fs::testing
