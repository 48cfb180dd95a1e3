// The photos' folder, names and files: where they go, that one never replaces another, and
// what the gallery reads back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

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
        // Makes the parent folders first, so tests can name nested paths directly.
        sfs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const sfs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// A valid PNG header of w×h pixels (enough for the gallery's reading of sizes).
    static std::string PngHeader(int w, int h) {
        // The explicit 16 keeps the zero bytes: 8 of signature, 4 of chunk length and 4 of type.
        // With two sizes of 4 bytes and the last 5 the header comes to 29 bytes.
        std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // Sizes are stored with the highest byte first: 4096 becomes 0, 0, 16, 0.
        for (int v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
        return s + std::string("\x08\x02\0\0\0", 5);
    }
    std::vector<std::string> Names(const std::vector<Photo>& photos) {
        std::vector<std::string> out;
        for (const auto& p : photos) out.push_back(p.file.filename().string());
        return out;
    }
    /// A whole PNG (as far as its chunks go) of 60×100 pixels that carries `tag` in a text chunk.
    static std::string WholePng(const std::string& tag) {
        const auto chunk = [](const char* type, const std::string& data) {
            std::string s;
            for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((data.size() >> shift) & 0xff);
            return s + type + data + std::string(4, '\0');  // the CRC is not read
        };
        // PngHeader stops short of the CRC, so four zero bytes close that chunk before the next
        // begins. The total is 57 bytes plus the tag: 33 for the header, 12 around the tag and 12
        // for IEND.
        return PngHeader(60, 100) + std::string(4, '\0') + chunk("tEXt", tag) + chunk("IEND", "");
    }
    /// The tag WholePng put in `png`, or the whole text when it is no such PNG.
    static std::string TagOf(const std::string& png) {
        const auto at = png.find("tEXt");
        if (at == std::string::npos || at < 4) return png;
        // The chunk length stands in the four bytes before the type, and the lower two are read
        // here, so tags may have up to 65535 bytes. For "first" they are 0 and 5. The casts stop
        // bytes of 128 and above from turning negative.
        const std::size_t n = (static_cast<unsigned char>(png[at - 2]) << 8) | static_cast<unsigned char>(png[at - 1]);
        return png.substr(at + 4, n);
    }
    /// A writer as the platform's are: the picture goes to the file given, and the writer says
    /// it went well whatever the file system did with it.
    static PictureWriter Writing(const std::string& tag) { return WritingBytes(WholePng(tag)); }
    // The bytes are captured by copy, because Writing passes a temporary that is gone before the
    // writer is called.
    static PictureWriter WritingBytes(const std::string& bytes) {
        return [bytes](const std::string& file, std::string&) {
            std::ofstream(file, std::ios::binary) << bytes;
            return true;
        };
    }
    static std::size_t FilesIn(const sfs::path& folder) {
        std::size_t n = 0;
        // Counts hidden files as well, so a forgotten temporary file shows. It throws when the
        // folder does not exist.
        for ([[maybe_unused]] const auto& e : sfs::directory_iterator(folder)) ++n;
        return n;
    }

    sfs::path dir;
};

TEST_F(PhotosTest, ThePicturesFolderIsFoundAsXdgUserDirFindsIt) {
    const std::string home = (dir / "home").string();
    const std::string config = (dir / "config").string();
    // Four files with different answers, so the path returned tells which one was read: a folder
    // under $HOME, an absolute path, the home folder itself and a relative path.
    Write(dir / "config" / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    Write(dir / "home" / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/family/pictures\"\n");
    Write(dir / "off" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    Write(dir / "relative" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"Pictures\"\n");
    // This file is never written; only its path matters, as the last resort is a photos folder
    // beside it.
    const std::string prefs = (dir / "data" / "preferences.db").string();
    const sfs::path data = dir / "data";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::optional<sfs::path> want;
        std::string prefs;  // the run's preferences file; empty: the one above
    };
    // The cases give the order of the search: the environment variable, then user-dirs.dirs, then
    // the folder beside the preferences. With preferences in memory that last place is missing and
    // the result is nullopt. When XDG_CONFIG_HOME is set, the file in ~/.config is not tried, or
    // the "off" cases would give /srv/family/pictures.
    const std::vector<Case> cases = {
        {"the environment",
         {{"XDG_PICTURES_DIR", "/media/pics"}, {"HOME", home}, {"XDG_CONFIG_HOME", config}},
         "/media/pics/Fashion Street"},
        {"the environment with $HOME",
         {{"XDG_PICTURES_DIR", "$HOME/Fotos"}, {"HOME", home}},
         sfs::path(home) / "Fotos" / "Fashion Street"},
        {"user-dirs.dirs of XDG_CONFIG_HOME, $HOME expanded",
         {{"HOME", home}, {"XDG_CONFIG_HOME", config}},
         sfs::path(home) / "Bilder" / "Fashion Street"},
        {"user-dirs.dirs of ~/.config", {{"HOME", home}}, "/srv/family/pictures/Fashion Street"},
        {"a relative value in the environment is ignored",
         {{"XDG_PICTURES_DIR", "pics"}, {"HOME", home}},
         "/srv/family/pictures/Fashion Street"},
        {"the home folder itself means none",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "off").string()}},
         data / "photos"},
        {"a relative value in the file is ignored",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "relative").string()}},
         data / "photos"},
        {"no file and no variable", {{"HOME", (dir / "nobody").string()}}, data / "photos"},
        {"no home at all", {}, data / "photos"},
        {"beside preferences given elsewhere",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "off").string()}},
         dir / "elsewhere" / "photos",
         (dir / "elsewhere" / "game.db").string()},
        {"preferences kept in memory: none",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "off").string()}},
         std::nullopt,
         ":memory:"},
        {"preferences in memory, a pictures folder still serves",
         {{"XDG_PICTURES_DIR", "/media/pics"}},
         "/media/pics/Fashion Street",
         ":memory:"},
    };
    for (const Case& c : cases) {
        // Looks in the case's own map and nowhere else, so the environment of the machine running
        // the test has no influence.
        const EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
            const auto it = c.env.find(std::string(name));
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(PhotoFolder(env, c.prefs.empty() ? prefs : c.prefs), c.want) << c.what;
    }
}

TEST_F(PhotosTest, UserDirsLinesAreReadAsTheShellReadsThem) {
    const std::optional<std::string> home = "/home/kim";
    // The later of two assignments wins, as it would in a shell.
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "XDG_PICTURES_DIR", home),
              sfs::path("/home/kim/B"));
    EXPECT_EQ(UserDirsValue("  # XDG_PICTURES_DIR=\"/x\"\nXDG_MUSIC_DIR=\"/m\"\n", "XDG_PICTURES_DIR", home),
              std::nullopt);
    // The braces form of $HOME is expanded too, and each backslash before a quote is removed, so
    // the folder name contains real quotation marks.
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"${HOME}/My \\\"Pics\\\"\"", "XDG_PICTURES_DIR", home),
              sfs::path("/home/kim/My \"Pics\""));
    // Another variable that starts like HOME, or $HOME with no home known, names nothing.
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOMEDIR/x\"", "XDG_PICTURES_DIR", home), std::nullopt);
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIR=\"$HOME/x\"", "XDG_PICTURES_DIR", std::nullopt), std::nullopt);
    // The whole name has to match: a longer variable that begins with the same letters is a
    // different one.
    EXPECT_EQ(UserDirsValue("XDG_PICTURES_DIRS=\"/x\"", "XDG_PICTURES_DIR", home), std::nullopt);
}

TEST_F(PhotosTest, OnlyTheGamesOwnNamesArePhotoNames) {
    for (const char* good :
         {"photo-20261223-190112.png", "photo-20261223-190112-2.png", "photo-20261223-190112-99.png"})
        EXPECT_TRUE(IsPhotoName(good)) << good;
    // The bad names mark out the rule for the number at the end: it cannot be empty, has no
    // leading zero and stops at 99. A path in front is refused too, so an accepted name cannot
    // lead out of the folder.
    for (const char* bad :
         {"photo-20261223-190112.jpg", "photo-2026122-190112.png", "photo-20261223_190112.png",
          "photo-20261223-190112-.png", "photo-20261223-190112-100.png", "photo-20261223-190112-02.png",
          "../photo-20261223-190112.png", "holiday.png", "photo-20261223-190112.png.png", ".photo-1234.tmp"})
        EXPECT_FALSE(IsPhotoName(bad)) << bad;
    const auto when = std::chrono::system_clock::now();
    EXPECT_TRUE(IsPhotoName(PhotoName(when, 1)));
    EXPECT_TRUE(IsPhotoName(PhotoName(when, 2)));
    // Both names come from the same moment, so the number alone has to tell them apart.
    EXPECT_NE(PhotoName(when, 1), PhotoName(when, 2));
}

TEST_F(PhotosTest, AKeptPhotoNeverReplacesAnotherFile) {
    const sfs::path folder = dir / "Pictures" / "Fashion Street";
    const auto when = std::chrono::system_clock::now();
    const KeptPhoto first = KeepPhoto(folder, when, Writing("first"));
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_EQ(first.file, folder / PhotoName(when, 1));
    EXPECT_EQ(TagOf(Read(first.file)), "first");

    // The same second again, and a file of the third name already there (put by someone else).
    Write(folder / PhotoName(when, 3), "someone else's");
    const KeptPhoto second = KeepPhoto(folder, when, Writing("second"));
    const KeptPhoto third = KeepPhoto(folder, when, Writing("third"));
    EXPECT_EQ(second.file, folder / PhotoName(when, 2));
    EXPECT_EQ(third.file, folder / PhotoName(when, 4));
    EXPECT_EQ(TagOf(Read(first.file)), "first");
    EXPECT_EQ(TagOf(Read(second.file)), "second");
    EXPECT_EQ(Read(folder / PhotoName(when, 3)), "someone else's");
    EXPECT_EQ(TagOf(Read(third.file)), "third");

    // No temporary file is left behind.
    std::size_t files = 0;
    for (const auto& e : sfs::directory_iterator(folder)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
        ++files;
    }
    // Three photos and the foreign file.
    EXPECT_EQ(files, 4u);
}

TEST_F(PhotosTest, TwoGamesTakingPhotosInTheSameSecondNeverOverwriteOne) {
    // Each way of naming, as the file system of a card without links has only the last.
    for (const NamingWay way : {NamingWay::Rename, NamingWay::Link, NamingWay::Reserve}) {
        // A folder for each way, so numbering starts from an empty folder and the file count
        // belongs to one way.
        const sfs::path folder = dir / ("same-second-" + std::to_string(static_cast<int>(way)));
        const auto when = std::chrono::system_clock::now();
        // Two games with 45 photos each need 90 names for one second, which fits within the 99
        // that IsPhotoName accepts. Above 49 each, the names would run out.
        constexpr int kEach = 45;
        // Each thread appends only to its own list, so no lock is needed. The lists are read after
        // join.
        std::vector<KeptPhoto> kept[2];
        const auto take = [&](int game) {
            for (int i = 0; i < kEach; ++i)
                kept[game].push_back(
                    KeepPhoto(folder, when, Writing(std::to_string(game) + "/" + std::to_string(i)), way));
        };
        std::thread other(take, 1);
        take(0);
        other.join();
        std::set<std::string> tags;
        for (int game = 0; game < 2; ++game)
            for (int i = 0; i < kEach; ++i) {
                const KeptPhoto& k = kept[game][static_cast<std::size_t>(i)];
                ASSERT_FALSE(k.file.empty()) << "way " << static_cast<int>(way) << ": " << k.error;
                // What was said kept under that name is that game's picture, not the other's.
                EXPECT_EQ(TagOf(Read(k.file)), std::to_string(game) + "/" + std::to_string(i)) << k.file;
                tags.insert(TagOf(Read(k.file)));
            }
        // Ninety different tags show that no picture was lost or replaced by another; the file
        // count below adds that nothing extra was left behind.
        EXPECT_EQ(tags.size(), 2u * kEach) << "way " << static_cast<int>(way);
        EXPECT_EQ(FilesIn(folder), 2u * kEach) << "way " << static_cast<int>(way);
    }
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
    // The folder has been made by then, so this looks at an existing but empty folder: the
    // half-written file is gone.
    EXPECT_TRUE(sfs::is_empty(folder));

    // A folder that cannot be made (a file stands in its place).
    Write(dir / "blocked", "x");
    const KeptPhoto blocked = KeepPhoto(dir / "blocked" / "photos", std::chrono::system_clock::now(), Writing("x"));
    EXPECT_TRUE(blocked.file.empty());
    EXPECT_THAT(blocked.error, ::testing::HasSubstr("cannot make the folder"));
}

TEST_F(PhotosTest, APictureThatIsNotAWholePngIsNotKept) {
    // What a writer leaves on a full disk while it says all went well.
    const std::string whole = WholePng("a dressed model");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The whole picture is 57 + 15 = 72 bytes. The first 20 end inside the header. Leaving off 14
    // loses the 12 bytes of IEND and two of the chunk before. Leaving off exactly 12 keeps whole
    // chunks only, so nothing but the absence of IEND gives that case away.
    const std::vector<Case> cases = {
        {"nothing written", ""},
        {"cut short in its header", whole.substr(0, 20)},
        {"cut short in a chunk", whole.substr(0, whole.size() - 14)},
        {"cut short before its last chunk", whole.substr(0, whole.size() - 12)},
        {"no PNG", "GIF89a and more"},
    };
    for (const Case& c : cases) {
        const sfs::path folder = dir / "cut";
        DebugLog::Clear();
        const KeptPhoto kept = KeepPhoto(folder, std::chrono::system_clock::now(), WritingBytes(c.bytes));
        EXPECT_TRUE(kept.file.empty()) << c.what << ": kept " << kept.file;
        EXPECT_THAT(kept.error, ::testing::HasSubstr("not a whole PNG")) << c.what;
        EXPECT_EQ(FilesIn(folder), 0u) << c.what << ": something was left behind";
        // Removed after each case, so the next count starts from nothing.
        sfs::remove_all(folder);
    }
    // The whole picture is kept, byte for byte.
    const KeptPhoto kept = KeepPhoto(dir / "cut", std::chrono::system_clock::now(), WritingBytes(whole));
    ASSERT_FALSE(kept.file.empty()) << kept.error;
    EXPECT_EQ(Read(kept.file), whole);
}

/// A tmpfs of `bytes` mounted on `at` for the test's length, where the machine lets us.
class SmallDisk {
public:
    SmallDisk(const sfs::path& at, std::size_t bytes) : at_(at) {
        // The mount point has to exist before mount is called.
        sfs::create_directories(at);
        const std::string size = "size=" + std::to_string(bytes);
        // Mounting usually needs special rights. On failure the reason is taken from errno at
        // once, before another call can change it, and the test uses it in its skip message.
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, size.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // MNT_DETACH takes the mount out of the tree even if something still uses it, so the
        // fixture can remove the folder afterwards.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

private:
    sfs::path at_;
    bool mounted_ = false;
    std::string why_;
};

TEST_F(PhotosTest, OnAFullDiskNoPhotoIsSaidKeptAndNothingIsLeft) {
    const sfs::path disk = dir / "card";
    // A local of the test, so it is unmounted before the fixture's destructor deletes the folder
    // that contains it.
    SmallDisk small(disk, 64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "no 64 KiB tmpfs to fill on this machine (mount: " << small.Why() << ")";
    const sfs::path folder = disk / "Fashion Street";
    // A picture larger than the whole disk: its writer fills the disk and says nothing.
    const KeptPhoto big = KeepPhoto(folder, std::chrono::system_clock::now(),
                                    WritingBytes(WholePng(std::string(60000, 'x') + std::string(60000, 'y'))));
    EXPECT_TRUE(big.file.empty()) << "kept " << big.file;
    EXPECT_FALSE(big.error.empty());
    EXPECT_EQ(FilesIn(folder), 0u) << "a partial picture was left on the disk";
    // The disk itself works: a small photo fits.
    const KeptPhoto small_ = KeepPhoto(folder, std::chrono::system_clock::now(), Writing("small"));
    ASSERT_FALSE(small_.file.empty()) << small_.error;
    EXPECT_EQ(TagOf(Read(small_.file)), "small");
}

TEST_F(PhotosTest, PicturesTooLargeToDecodeAreSkippedWithOneLine) {
    const sfs::path folder = dir / "Fashion Street";
    struct Case {
        const char* name;
        int w, h;
        const char* line;  // null: shown
    };
    // The limit is on the product of the sides. 4096 × 4096 = 16777216 is still shown, while 4097
    // × 4096 = 16781312 and 8192 × 2049 = 16785408 are not. A side of 8192 is fine by itself, as
    // 8192 × 1024 shows.
    const std::vector<Case> cases = {
        {"photo-20260101-100000.png", 4096, 4096, nullptr},
        {"photo-20260101-100001.png", 8192, 1024, nullptr},
        {"photo-20260101-100002.png", 8192, 8192,
         "Gallery: skipped 'photo-20260101-100002.png': 8192x8192 pixels, more than a picture may have"},
        {"photo-20260101-100003.png", 4097, 4096,
         "Gallery: skipped 'photo-20260101-100003.png': 4097x4096 pixels, more than a picture may have"},
        {"photo-20260101-100004.png", 8192, 2049,
         "Gallery: skipped 'photo-20260101-100004.png': 8192x2049 pixels, more than a picture may have"},
    };
    for (const Case& c : cases) Write(folder / c.name, PngHeader(c.w, c.h));
    const auto photos = ListPhotos(folder);
    std::vector<std::string> shown;
    for (const Case& c : cases) {
        // The case names rise in time and the gallery lists the newest first, so shown names are
        // inserted at the front.
        if (c.line)
            EXPECT_EQ(DebugLog::Count(c.line), 1u) << c.name;
        else
            shown.insert(shown.begin(), c.name);
    }
    EXPECT_EQ(Names(photos), shown);
    EXPECT_EQ(DebugLog::Lines().size(), 3u);
}

TEST_F(PhotosTest, TheGalleryReadsPhotosNewestFirstAndSkipsTheRestWithOneLineEach) {
    const sfs::path folder = dir / "Fashion Street";
    Write(folder / "photo-20260101-100000.png", PngHeader(60, 100));
    Write(folder / "photo-20260101-100000-2.png", PngHeader(60, 100));
    // Tells numeric order from text order: 10 is newer than 2, although "-10" sorts before "-2" as
    // text.
    Write(folder / "photo-20260101-100000-10.png", PngHeader(60, 100));
    Write(folder / "photo-20251231-235959.png", PngHeader(100, 60));
    Write(folder / "photo-20260102-080000.png", "not a png");
    // Only a million pixels, well under the limit on the product, so this one is refused for its
    // width and gets the other message.
    Write(folder / "photo-20260102-090000.png", PngHeader(100000, 10));  // beyond any screen
    Write(folder / "notes.txt", "shopping list");
    // Passed over without a line, unlike notes.txt; that is why the total at the end is five and
    // not six.
    Write(folder / ".photo-abc.tmp", PngHeader(60, 100));
    // A directory and a symbolic link with valid photo names. Both are skipped, the link even
    // though its target is a good photo, so a proper name is not enough: the entry must be a
    // regular file.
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
