// The photos' folder, names and files: where they go, that one never replaces another, and
// what the gallery reads back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/log.h"
#include "support/photos.h"

namespace fs::game {
namespace {

namespace sfs = std::filesystem;
using ::testing::ElementsAre;

class PhotosTest : public ::testing::Test {
protected:
    PhotosTest() {
        DebugLog::SetEcho(false);
        DebugLog::Clear();
        dir = sfs::temp_directory_path() / ("fs_photos_test_" + std::to_string(::getpid()));
        sfs::remove_all(dir);
        sfs::create_directories(dir);
    }
    ~PhotosTest() override { sfs::remove_all(dir); }

    static void Write(const sfs::path& file, const std::string& text) {
        sfs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const sfs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// A valid PNG header of w×h pixels (enough for the gallery's reading of sizes).
    static std::string PngHeader(int w, int h) {
        std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (int v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
        return s + std::string("\x08\x02\0\0\0", 5);
    }
    std::vector<std::string> Names(const std::vector<Photo>& photos) {
        std::vector<std::string> out;
        for (const auto& p : photos) out.push_back(p.file.filename().string());
        return out;
    }
    PictureWriter Writing(const std::string& content) {
        return [content](const std::string& file, std::string&) {
            std::ofstream(file, std::ios::binary) << content;
            return true;
        };
    }

    sfs::path dir;
};

TEST_F(PhotosTest, ThePicturesFolderIsFoundAsXdgUserDirFindsIt) {
    const std::string home = (dir / "home").string();
    const std::string config = (dir / "config").string();
    Write(dir / "config" / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    Write(dir / "home" / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/family/pictures\"\n");
    Write(dir / "off" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    Write(dir / "relative" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"Pictures\"\n");
    const sfs::path data = dir / "data";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        sfs::path want;
    };
    const std::vector<Case> cases = {
        {"the environment", {{"XDG_PICTURES_DIR", "/media/pics"}, {"HOME", home}, {"XDG_CONFIG_HOME", config}},
         "/media/pics/Fashion Street"},
        {"the environment with $HOME", {{"XDG_PICTURES_DIR", "$HOME/Fotos"}, {"HOME", home}},
         sfs::path(home) / "Fotos" / "Fashion Street"},
        {"user-dirs.dirs of XDG_CONFIG_HOME, $HOME expanded", {{"HOME", home}, {"XDG_CONFIG_HOME", config}},
         sfs::path(home) / "Bilder" / "Fashion Street"},
        {"user-dirs.dirs of ~/.config", {{"HOME", home}}, "/srv/family/pictures/Fashion Street"},
        {"a relative value in the environment is ignored", {{"XDG_PICTURES_DIR", "pics"}, {"HOME", home}},
         "/srv/family/pictures/Fashion Street"},
        {"the home folder itself means none", {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "off").string()}},
         data / "photos"},
        {"a relative value in the file is ignored",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "relative").string()}}, data / "photos"},
        {"no file and no variable", {{"HOME", (dir / "nobody").string()}}, data / "photos"},
        {"no home at all", {}, data / "photos"},
    };
    for (const Case& c : cases) {
        const EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
            const auto it = c.env.find(std::string(name));
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(PhotoFolder(env, data), c.want) << c.what;
    }
}

TEST_F(PhotosTest, UserDirsLinesAreReadAsTheShellReadsThem) {
    const std::optional<std::string> home = "/home/kim";
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "XDG_PICTURES_DIR", home),
              sfs::path("/home/kim/B"));
    EXPECT_EQ(UserDirsValue("  # XDG_PICTURES_DIR=\"/x\"\nXDG_MUSIC_DIR=\"/m\"\n", "XDG_PICTURES_DIR", home),
              std::nullopt);
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"${HOME}/My \\\"Pics\\\"\"", "XDG_PICTURES_DIR", home),
              sfs::path("/home/kim/My \"Pics\""));
    // Another variable that starts like HOME, or $HOME with no home known, names nothing.
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOMEDIR/x\"", "XDG_PICTURES_DIR", home), std::nullopt);
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOME/x\"", "XDG_PICTURES_DIR", std::nullopt), std::nullopt);
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIRS=\"/x\"", "XDG_PICTURES_DIR", home), std::nullopt);
}

TEST_F(PhotosTest, OnlyTheGamesOwnNamesArePhotoNames) {
    for (const char* good : {"photo-20261223-190112.png", "photo-20261223-190112-2.png", "photo-20261223-190112-99.png"})
        EXPECT_TRUE(IsPhotoName(good)) << good;
    for (const char* bad : {"photo-20261223-190112.jpg", "photo-2026122-190112.png", "photo-20261223_190112.png",
                            "photo-20261223-190112-.png", "photo-20261223-190112-100.png",
                            "photo-20261223-190112-02.png", "../photo-20261223-190112.png", "holiday.png",
                            "photo-20261223-190112.png.png", ".photo-1234.tmp"})
        EXPECT_FALSE(IsPhotoName(bad)) << bad;
    const auto when = std::chrono::system_clock::now();
    EXPECT_TRUE(IsPhotoName(PhotoName(when, 1)));
    EXPECT_TRUE(IsPhotoName(PhotoName(when, 2)));
    EXPECT_NE(PhotoName(when, 1), PhotoName(when, 2));
}

TEST_F(PhotosTest, AKeptPhotoNeverReplacesAnotherFile) {
    const sfs::path folder = dir / "Pictures" / "Fashion Street";
    const auto when = std::chrono::system_clock::now();
    const KeptPhoto first = KeepPhoto(folder, when, Writing("first"));
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_EQ(first.file, folder / PhotoName(when, 1));
    EXPECT_EQ(Read(first.file), "first");

    // The same second again, and a file of the third name already there (put by someone else).
    Write(folder / PhotoName(when, 3), "someone else's");
    const KeptPhoto second = KeepPhoto(folder, when, Writing("second"));
    const KeptPhoto third = KeepPhoto(folder, when, Writing("third"));
    EXPECT_EQ(second.file, folder / PhotoName(when, 2));
    EXPECT_EQ(third.file, folder / PhotoName(when, 4));
    EXPECT_EQ(Read(first.file), "first");
    EXPECT_EQ(Read(second.file), "second");
    EXPECT_EQ(Read(folder / PhotoName(when, 3)), "someone else's");
    EXPECT_EQ(Read(third.file), "third");

    // No temporary file is left behind.
    std::size_t files = 0;
    for (const auto& e : sfs::directory_iterator(folder)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
        ++files;
    }
    EXPECT_EQ(files, 4u);
}

TEST_F(PhotosTest, APictureThatCannotBeTakenLeavesNothing) {
    const sfs::path folder = dir / "photos";
    const KeptPhoto kept =
        KeepPhoto(folder, std::chrono::system_clock::now(), [](const std::string& file, std::string& error) {
            std::ofstream(file) << "half a pic";  // a writer that fails midway
            error = "no renderer";
            return false;
        });
    EXPECT_TRUE(kept.file.empty());
    EXPECT_EQ(kept.error, "no renderer");
    EXPECT_TRUE(sfs::is_empty(folder));

    // A folder that cannot be made (a file stands in its place).
    Write(dir / "blocked", "x");
    const KeptPhoto blocked = KeepPhoto(dir / "blocked" / "photos", std::chrono::system_clock::now(), Writing("x"));
    EXPECT_TRUE(blocked.file.empty());
    EXPECT_THAT(blocked.error, ::testing::HasSubstr("cannot make the folder"));
}

TEST_F(PhotosTest, TheGalleryReadsPhotosNewestFirstAndSkipsTheRestWithOneLineEach) {
    const sfs::path folder = dir / "Fashion Street";
    Write(folder / "photo-20260101-100000.png", PngHeader(60, 100));
    Write(folder / "photo-20260101-100000-2.png", PngHeader(60, 100));
    Write(folder / "photo-20260101-100000-10.png", PngHeader(60, 100));
    Write(folder / "photo-20251231-235959.png", PngHeader(100, 60));
    Write(folder / "photo-20260102-080000.png", "not a png");
    Write(folder / "photo-20260102-090000.png", PngHeader(100000, 10));  // beyond any screen
    Write(folder / "notes.txt", "shopping list");
    Write(folder / ".photo-abc.tmp", PngHeader(60, 100));
    sfs::create_directory(folder / "photo-20260103-090000.png");
    sfs::create_symlink(folder / "photo-20260101-100000.png", folder / "photo-20260104-090000.png");

    const auto photos = ListPhotos(folder);
    EXPECT_THAT(Names(photos), ElementsAre("photo-20260101-100000-10.png", "photo-20260101-100000-2.png",
                                           "photo-20260101-100000.png", "photo-20251231-235959.png"));
    EXPECT_EQ(photos[3].picture->width, 100);
    EXPECT_EQ(photos[3].picture->height, 60);
    EXPECT_EQ(photos[3].picture->source, (folder / "photo-20251231-235959.png").string());
    EXPECT_EQ(DebugLog::Count("Gallery: skipped 'notes.txt': not a photo of the game"), 1u);
    EXPECT_EQ(DebugLog::Count("Gallery: skipped 'photo-20260102-080000.png': not a readable PNG"), 1u);
    EXPECT_EQ(DebugLog::Count("Gallery: skipped 'photo-20260102-090000.png': not a readable PNG"), 1u);
    EXPECT_EQ(DebugLog::Count("Gallery: skipped 'photo-20260103-090000.png': not a photo of the game"), 1u);
    EXPECT_EQ(DebugLog::Count("Gallery: skipped 'photo-20260104-090000.png': not a photo of the game"), 1u);
    EXPECT_EQ(DebugLog::Lines().size(), 5u);

    // A folder not made yet holds none, quietly.
    DebugLog::Clear();
    EXPECT_TRUE(ListPhotos(dir / "none-such").empty());
    EXPECT_TRUE(DebugLog::Lines().empty());
}

}  // namespace
}  // namespace fs::game
