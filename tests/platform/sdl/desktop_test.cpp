/*
 * Runs the desktop program inside the test process and judges it by what a user would see: its
 * exit status, its messages on stderr and the pictures it writes. The fixture builds a small
 * assets folder and headless options; a test adjusts those options, calls sdl::Run and reads the
 * PNG files back through SDL_image. The scenes are plain colours, so two pixels tell which one was
 * drawn. The last test alters the environment to make the display fail and puts it back
 * afterwards.
 */
#include "platform/sdl/desktop.h"

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/base/log.h"
#include "platform/run/script.h"
#include "platform/sdl/window.h"

namespace fs::testing {
namespace {

namespace fsys = std::filesystem;
using ::testing::HasSubstr;

TEST(DesktopOptions, ScriptScreenshotLinesNameTheirFile) {
    // Screenshot lines are commands like the others: the five lines give four, as the last is a
    // comment. The indented line and the quoted name with a space both have to come through clean.
    const Script script =
        ParseScript("load Home\n  screenshot home.png\nframes 2\r\nscreenshot \"a b.png\"\n# screenshot no\n", "t.txt");
    ASSERT_TRUE(script) << script.error;
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_TRUE(script.TakesScreenshots());
    EXPECT_EQ(script.commands[1].Name(), "screenshot");
    EXPECT_EQ(script.commands[1].a, "home.png");
    EXPECT_EQ(script.commands[3].a, "a b.png");
    EXPECT_EQ(script.commands[3].line, 4);
    EXPECT_FALSE(ParseScript("frames 1\n", "t.txt").TakesScreenshots());
    EXPECT_THAT(ParseScript("frames 1\nscreenshot\n", "t.txt").error,
                ::testing::StartsWith("t.txt:2: malformed: screenshot"));
}

// A run of the program in-process, headless, in an assets folder of its own with two
// scenes of plain colours.
class DesktopRun : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files. The options name this folder, so a run uses these scenes and not the game's.
    DesktopRun() {
        DebugLog::SetEcho(false);
        dir = fsys::temp_directory_path() / ("fs_desktop_test_" + std::to_string(::getpid()));
        fsys::create_directories(dir / "assets/scenes");
        Scene("Red", "#ff0000");
        Scene("Blue", "#0000ff");
        std::ofstream(dir / "assets/scenes/build.json") << R"(["Red", "Blue"])";
        options.headless = true;
        options.assets = (dir / "assets").string();
        options.prefs = ":memory:";
    }
    ~DesktopRun() override { fsys::remove_all(dir); }
    // Writes a scene whose camera clears to the given colour, with a white card of 300 x 0.01 = 3
    // world units in the middle. The background then shows at the edge of the picture and white at
    // its centre.
    void Scene(const std::string& name, const std::string& colour) {
        std::ofstream(dir / "assets/scenes" / (name + ".json")) << R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": ")" +
                                                                       colour + R"("}]},
          {"name": "Canvas", "scale": 0.01, "children": [
            {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                            {"type": "Image", "color": "#ffffff"}]}]}]})";
    }
    /// The middle-left and centre pixels of a PNG written by a run, as 0xRRGGBB.
    std::pair<std::uint32_t, std::uint32_t> Look(const fsys::path& png) {
        SDL_Surface* raw = IMG_Load(png.string().c_str());
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void. The early return below gives two zeros, which match neither scene's colours.
        EXPECT_NE(raw, nullptr) << png;
        if (!raw) return {};
        // A PNG may load in another pixel layout. In ARGB8888 each pixel read as a 32-bit number
        // is 0xAARRGGBB, so the mask below leaves the colour alone.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        auto at = [&](int x, int y) {
            std::uint32_t v = 0;
            // Rows are pitch bytes apart, which can be more than the width times 4.
            std::memcpy(&v, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            return v & 0xFFFFFFu;
        };
        // Twenty pixels in at half height lies left of the card, on the background; the second
        // point is on the card.
        auto out = std::pair{at(20, s->h / 2), at(s->w / 2, s->h / 2)};
        SDL_FreeSurface(s);
        return out;
    }
    fsys::path dir;
    ProgramOptions options;
};

TEST_F(DesktopRun, HeadlessScreenshotAtTheEndOfTheRun) {
    options.frames = 5;
    options.screenshot = (dir / "end.png").string();
    EXPECT_EQ(sdl::Run(options), 0);
    // No script picks a scene here, and the run shows Red, the first one in build.json: red at the
    // edge, the white card in the centre.
    EXPECT_EQ(Look(dir / "end.png"), (std::pair<std::uint32_t, std::uint32_t>{0xff0000, 0xffffff}));

    options.screenshot = (dir / "missing-folder/end.png").string();
    // The folder does not exist, so the picture cannot be written, and the run has to report that
    // in its exit status.
    EXPECT_EQ(sdl::Run(options), 1);
}

TEST_F(DesktopRun, ScriptScreenshotsFallBetweenTheirCommands) {
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // on disk before Run reads it.
    std::ofstream(dir / "play.txt") << "load Red\nframes 2\nscreenshot " << (dir / "one.png").string()
                                    << "\nload Blue\nframes 1\nscreenshot " << (dir / "two.png").string()
                                    << "\nexpect-scene Blue\n";
    options.script = (dir / "play.txt").string();
    EXPECT_EQ(sdl::Run(options), 0);
    // The first picture was taken while Red was loaded, although the script had gone on to Blue by
    // its end. Taking both pictures after the script would make them alike.
    EXPECT_EQ(Look(dir / "one.png").first, 0xff0000u);
    EXPECT_EQ(Look(dir / "two.png").first, 0x0000ffu);

    // A failing line is reported with its own line number, the screenshot lines counted.
    std::ofstream(dir / "bad.txt") << "load Red\nscreenshot " << (dir / "three.png").string()
                                   << "\nexpect-scene Blue\n";
    options.script = (dir / "bad.txt").string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sdl::Run(options), 1);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("bad.txt:3: failed: expect-scene Blue"));
    EXPECT_TRUE(fsys::exists(dir / "three.png"));
}

/// Sets an environment variable for the life of the scope (unset when `value` is null).
struct EnvScope {
    // The name is kept as a pointer, so it has to outlive the scope; string literals do. The old
    // value is copied, because the pointer from getenv may no longer hold once the variable is
    // changed.
    EnvScope(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(name)) before = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // The optional tells a variable that was unset from one set to an empty text, and each goes
    // back to what it was.
    ~EnvScope() { before ? ::setenv(name, before->c_str(), 1) : ::unsetenv(name); }
    const char* name;
    std::optional<std::string> before;
};

TEST_F(DesktopRun, ADisplayThatDoesNotAnswerIsSaidAndTheGameRunsHeadless) {
    // A display number no X server holds: SDL falls back to its offscreen driver.
    ASSERT_FALSE(fsys::exists("/tmp/.X11-unix/X31999"));
    // The other two variables are cleared so that neither a Wayland session nor a driver forced
    // from outside answers in place of the X display.
    EnvScope display("DISPLAY", ":31999"), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    std::string why;
    EXPECT_FALSE(sdl::DisplayAvailable(&why));
    EXPECT_EQ(why, "the X display ':31999' does not answer (SDL chose its offscreen driver, whose window no one sees)");

    // A window is asked for, so running without one is the program's own choice here.
    options.headless = false;
    options.frames = 3;
    ::testing::internal::CaptureStderr();
    // A missing display is reported but is no failure: the run still ends with 0.
    EXPECT_EQ(sdl::Run(options), 0);
    // (Other lines there are the system libraries' own.)
    EXPECT_THAT(
        ::testing::internal::GetCapturedStderr(),
        HasSubstr(
            "fashion-street: the X display ':31999' does not answer (SDL chose its offscreen driver, whose window "
            "no one sees); running headless\n"));
    // A picture of that run is drawn off screen, as without a display, at the window's size.
    options.screenshot = (dir / "fallback.png").string();
    options.width = 640;
    options.height = 480;
    ::testing::internal::CaptureStderr();
    // Stderr is captured again only to keep the repeated message out of the test's output; the
    // text is dropped.
    EXPECT_EQ(sdl::Run(options), 0);
    ::testing::internal::GetCapturedStderr();
    SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 480);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace fs::testing
