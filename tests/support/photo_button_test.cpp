// The camera button: shown with the scene's way on, one photo of the frame's pixels per visit,
// and a clear line when the platform cannot take one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/recording_services.h"
#include "platform/storage/preferences.h"
#include "support/photo_button.h"
#include "support/photos.h"
#include "support/registration.h"

namespace fs::game {
namespace {

namespace sfs = std::filesystem;

/// A PNG's chunk (its CRC left zero: nothing here reads it).
std::string Chunk(const char* type, const std::string& data) {
    std::string s;
    // The length goes first, as four bytes with the highest first: 15 bytes of data give 0, 0, 0,
    // 15. Length, type and CRC add 12 bytes to the data, so that chunk is 27 bytes long.
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((data.size() >> shift) & 0xff);
    return s + type + data + std::string(4, '\0');
}

/// A back end that "draws" by writing a PNG whose text chunk holds the rectangle asked for;
/// with `cutShort` it writes half of it and still says all went well (a full disk).
class PictureWriting final : public PlatformServices {
public:
    explicit PictureWriting(bool cutShort = false) : cutShort_(cutShort) {}
    void OpenURL(const std::string&) override {}
    void OnPlay(const AudioSource&, const AudioClip&, bool) override {}
    void OnStop(const AudioSource&) override {}
    void OnPause(const AudioSource&, bool) override {}
    bool CapturePicture(const PixelRect& r, const std::string& file, std::string&) override {
        std::ostringstream rect;
        rect << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h;
        // The explicit 13 is needed because the data holds zero bytes; without it the string would
        // end at the first one and be empty.
        const std::string ihdr("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13);
        const std::string png =
            std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("tEXt", rect.str()) + Chunk("IEND", "");
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the caller is told that all went well.
        std::ofstream(file, std::ios::binary) << (cutShort_ ? png.substr(0, png.size() / 2) : png);
        return true;
    }

private:
    bool cutShort_;
};

/// XDG_PICTURES_DIR points into a folder of the test's own while it runs.
class PicturesFolder {
public:
    // The process id keeps test programs running side by side apart, and remove_all clears what an
    // earlier process with the same id may have left. The folder is not created here.
    PicturesFolder() : dir(sfs::temp_directory_path() / ("fs_photo_button_test_" + std::to_string(::getpid()))) {
        sfs::remove_all(dir);
        // Copied into a string before setenv runs, since the pointer from getenv may not outlast
        // the change. An empty optional means that the variable was not set, so the destructor
        // unsets it rather than leaving it blank.
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) previous = old;
        ::setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    }
    ~PicturesFolder() {
        if (previous)
            ::setenv("XDG_PICTURES_DIR", previous->c_str(), 1);
        else
            ::unsetenv("XDG_PICTURES_DIR");
        sfs::remove_all(dir);
    }
    sfs::path Photos() const { return dir / "Fashion Street"; }
    std::size_t Count() const {
        std::error_code ec;
        std::size_t n = 0;
        // Uses the error_code forms, which do not throw: a folder that was never made sets ec and
        // counts as 0. Hidden files are counted too, so a leftover temporary file would show.
        for (sfs::directory_iterator it(Photos(), ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    }

    sfs::path dir;
    std::optional<std::string> previous;
};

class PhotoButtonTest : public ::testing::Test {
protected:
    // Without a renderer the recording services get a null inner back end; cutShort is passed on
    // to PictureWriting. The derived fixtures choose the case through these two flags, because the
    // engine has to be built with its services.
    explicit PhotoButtonTest(bool withRenderer = true, bool cutShort = false)
        : engine(std::make_unique<RecordingServices>(withRenderer ? std::make_unique<PictureWriting>(cutShort)
                                                                  : nullptr)) {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        InstallPreferences(MakeMemoryPreferences());
        RegisterSupportTypes();
        engine.SetScreenSize({1920, 1080});
        SceneObject& cam = engine.CreateObject("Main Camera");
        cam.SetPosition({0, 0, -100});
        cam.AddComponent<Camera>();
        // A frame 2 by 1 world units whose middle stands at (1, 0).
        frame = &engine.CreateObject("Frame");
        frame->SetPosition({1, 0, 0});
        frame->AddComponent<RectTransform>().sizeDelta = {2, 1};
        done = &engine.CreateObject("Done");
        done->SetActive(false);
        SceneObject& photo = engine.CreateObject("Photo");
        camera = &engine.CreateObject("Camera");
        camera->SetParent(&photo);
        camera->SetActive(false);
        icon = &camera->AddComponent<Image>();
        // The button sits on Photo, the parent, which stays active. Its child Camera is what gets
        // hidden and shown, so the component keeps being stepped while the camera is out of sight.
        button = &photo.AddComponent<PhotoButton>();
        button->Frame = frame;
        button->ShowWith = done;
        button->CameraBtn = camera;
        button->Icon = icon;
        button->TakenSprite =
            std::make_shared<const Sprite>(Sprite{.kind = Sprite::Kind::Emoji, .source = "✅", .name = "emoji:✅"});
        engine.Step(1.0f / 60);
    }

    // Declared before the engine, so the variable is set before the engine is built and restored
    // after the engine is gone.
    PicturesFolder folder;
    Engine engine{std::make_unique<RecordingServices>()};
    SceneObject* frame = nullptr;
    SceneObject* done = nullptr;
    SceneObject* camera = nullptr;
    Image* icon = nullptr;
    PhotoButton* button = nullptr;
};

TEST_F(PhotoButtonTest, TheCameraShowsWithTheWayOnAndKeepsOnePhotoOfTheFramesPixels) {
    EXPECT_FALSE(camera->ActiveSelf());
    done->SetActive(true);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(camera->ActiveSelf());

    // HiddenInPhoto is empty here, so the capture happens inside this call and can be checked
    // without another Step.
    button->TakePhoto();
    // 108 pixels to a world unit, (0, 0) in the middle of 1920×1080; pictures count from the top.
    const auto& captures = Recorded(engine).captures;
    ASSERT_EQ(captures.size(), 1u);
    // The frame spans x from 0 to 2 and y from -0.5 to 0.5. Its left edge is 960 + 0 × 108 = 960,
    // its top 540 - 0.5 × 108 = 486, and its size 2 × 108 = 216 by 108.
    EXPECT_NEAR(captures[0].x, 960, 0.01);
    EXPECT_NEAR(captures[0].y, 486, 0.01);
    EXPECT_NEAR(captures[0].w, 216, 0.01);
    EXPECT_NEAR(captures[0].h, 108, 0.01);
    // An ASSERT, because the next line dereferences the directory iterator, which must not be done
    // on an empty folder.
    ASSERT_EQ(folder.Count(), 1u);
    const sfs::path kept = sfs::directory_iterator(folder.Photos())->path();
    EXPECT_TRUE(IsPhotoName(kept.filename().string())) << kept;
    std::ifstream in(kept, std::ios::binary);
    // The rectangle is inside the file itself, so this shows that the photo kept is the one the
    // back end wrote for this capture.
    EXPECT_THAT(std::string(std::istreambuf_iterator<char>(in), {}), ::testing::HasSubstr("tEXt960 486 216 108"));
    EXPECT_TRUE(button->Taken());
    EXPECT_EQ(icon->sprite->name, "emoji:✅");
    EXPECT_TRUE(DebugLog::Contains("Photo kept: " + kept.filename().string()));

    // One photo a visit.
    button->TakePhoto();
    EXPECT_EQ(Recorded(engine).captures.size(), 1u);
    EXPECT_EQ(folder.Count(), 1u);

    // The way on hidden again (a scene that takes it back): the camera goes with it.
    done->SetActive(false);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(camera->ActiveSelf());
}

TEST_F(PhotoButtonTest, AControlInTheFrameIsHiddenForTheFrameThePhotoIsTakenFromAndShownAgain) {
    SceneObject& look = engine.CreateObject("LookButton");
    SceneObject& gone = engine.CreateObject("Hidden");
    gone.SetActive(false);
    button->HiddenInPhoto = {&look, &gone};
    done->SetActive(true);
    engine.Step(1.0f / 60);

    // With something to hide, the photo takes two stages: this call hides it, and the next Step
    // captures the picture and shows it again.
    button->TakePhoto();
    EXPECT_FALSE(look.ActiveSelf()) << "the button is out of the frame that is drawn next";
    EXPECT_TRUE(Recorded(engine).captures.empty()) << "the frame on the screen still shows it";
    button->TakePhoto();  // a second tap meanwhile takes no second photo
    engine.Step(1.0f / 60);
    EXPECT_EQ(Recorded(engine).captures.size(), 1u);
    EXPECT_EQ(folder.Count(), 1u);
    EXPECT_TRUE(button->Taken());
    EXPECT_TRUE(look.ActiveSelf()) << "shown again once the photo is kept";
    EXPECT_FALSE(gone.ActiveSelf()) << "what was hidden before stays hidden";
    engine.Step(1.0f / 60);
    EXPECT_EQ(Recorded(engine).captures.size(), 1u);
}

class NoRendererTest : public PhotoButtonTest {
protected:
    NoRendererTest() : PhotoButtonTest(false) {}
};

TEST_F(NoRendererTest, WithoutARendererOneLineSaysSoAndNothingIsWritten) {
    done->SetActive(true);
    engine.Step(1.0f / 60);
    button->TakePhoto();
    EXPECT_EQ(DebugLog::Count("Photo not taken: this back end has no renderer to take pictures"), 1u);
    EXPECT_EQ(folder.Count(), 0u);
    EXPECT_FALSE(button->Taken());
    EXPECT_EQ(icon->sprite, nullptr);
}

class CutShortTest : public PhotoButtonTest {
protected:
    CutShortTest() : PhotoButtonTest(true, true) {}
};

TEST_F(CutShortTest, APictureCutShortIsNotTakenAndTheCameraStaysReady) {
    done->SetActive(true);
    engine.Step(1.0f / 60);
    button->TakePhoto();
    // The whole picture is 8 bytes of signature, 25 of IHDR, 27 of text chunk ("960 486 216 108"
    // is 15 characters) and 12 of IEND: 72 bytes, of which half are written.
    EXPECT_EQ(DebugLog::Count("Photo not taken: the picture written is not a whole PNG (36 bytes)"), 1u);
    for (const std::string& line : DebugLog::Lines()) EXPECT_FALSE(line.starts_with("Photo kept")) << line;
    EXPECT_EQ(folder.Count(), 0u);
    EXPECT_FALSE(button->Taken());
    // The icon changes only for a photo that was kept, so it still has no sprite here.
    EXPECT_EQ(icon->sprite, nullptr);
}

}  // namespace
}  // namespace fs::game
